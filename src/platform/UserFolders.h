// Per-user folders, for what cannot live beside the executable: the browser
// profile, the password key, and the settings or dump files when the
// executable's folder cannot be written.
#pragma once

#include <string>

namespace korvex::platform {

// $XDG_DATA_HOME/Korvex, else ~/.local/share/Korvex (Windows: %APPDATA%\Korvex).
std::string UserDataFolder();
// $XDG_CONFIG_HOME/Korvex, else ~/.config/Korvex (Windows: %APPDATA%\Korvex).
std::string UserConfigFolder();
// Creates the folder and its parents, readable by its owner alone when new;
// false when it cannot be made.
bool EnsureFolder(const std::string& path);

}  // namespace korvex::platform
