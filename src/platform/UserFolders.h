// Per-user folders, for what cannot live beside the executable: the browser
// profile, the password key, and the settings or dump files of a program
// that is installed or whose folder cannot be written.
//
// Only the user's own folders are used. A folder that is there already is
// used when it is a real folder of this user's (on POSIX: not a link, owned
// by this user); a new one is made readable by its owner alone. Where there
// is no such folder (no home at all, or a folder that is a link or another
// user's) the folder functions give an empty path and one line on stderr
// says why, once: the program then keeps nothing of that kind rather than
// write into a place others share.
#pragma once

#include <string>

namespace korvex::platform {

// $XDG_DATA_HOME/Korvex, else <home>/.local/share/Korvex, where <home> is
// $HOME or, when that is unset or empty, the home folder that the password
// database gives this user (Windows: %LOCALAPPDATA%\Korvex). Empty when
// there is none.
std::string UserDataFolder();
// $XDG_CONFIG_HOME/Korvex, else <home>/.config/Korvex (Windows:
// %APPDATA%\Korvex). Empty when there is none.
std::string UserConfigFolder();
// Creates the folder and its missing parents, each new one readable by its
// owner alone (POSIX mode 0700); true when the folder then is a real folder
// of this user's.
bool EnsureFolder(const std::string& path);

}  // namespace korvex::platform
