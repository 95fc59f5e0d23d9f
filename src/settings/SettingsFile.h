// Where the settings file lives, and its one load and one save.
//
// The file lives beside the executable and is named like it with "ini":
// "C:\Tools\Korvex.exe" gives "C:\Tools\Korvex.ini"; a POSIX executable
// without an extension, "/opt/korvex/korvex", gives "/opt/korvex/korvex.ini".
// The file of that name in the user's configuration folder takes its place
// when the executable is installed in the system's folders (/usr/bin/korvex:
// a package's files are never written to, not even by root, who could), or
// when the executable's folder cannot be written and holds no settings file
// yet. When that folder is not at hand either (no home, or a folder that is
// not the user's own: platform/UserFolders.h), there is no settings file:
// the path is empty, the load gives the defaults and the save keeps nothing.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>

#include "settings/IniDocument.h"

namespace korvex::settings {

// The settings file's path beside the executable: the last three
// characters replaced by "ini" when the name ends in ".exe" (any case),
// else ".ini" appended.
std::string SettingsPathBesideExecutable(const std::string& executablePath);

struct SettingsLocationProbe {
    std::function<bool(const std::string& path)> fileExists;
    std::function<bool(const std::string& folder)> folderIsWritable;
    std::string userConfigFolder;  // empty when there is none
    // Whether the folder belongs to the system's installed software; none
    // does when not given.
    std::function<bool(const std::string& folder)> isSystemFolder;
};
// The settings file to use for the executable, by the rule above.
std::string ChooseSettingsPath(const std::string& executablePath, const SettingsLocationProbe& probe);
// The same with the real file system and UserConfigFolder(); the result is
// an absolute path.
std::string SettingsPathFor(const std::string& executablePath);

// A save that the file system refused. what() is code page 932 text:
// "<full path> に書き込めません".
class SettingsWriteError : public std::runtime_error {
public:
    explicit SettingsWriteError(const std::string& path);
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// The file's content; an empty document when the file is missing or cannot
// be read, or the path is empty (every key then takes its default).
IniDocument LoadSettingsDocument(const std::string& path);

// Reads the file as it is now (to keep what the program does not know),
// lets `edit` write its keys, and replaces the file with the result in one
// step. Throws SettingsWriteError when the file system refuses. An empty
// path keeps nothing.
void SaveSettingsDocument(const std::string& path, const std::function<void(IniDocument&)>& edit);

}  // namespace korvex::settings
