#include "settings/SettingsFile.h"

#include "platform/SystemFolders.h"
#include "platform/UserFolders.h"
#include "settings/SettingsFileSystem.h"
#include "text/Cp932.h"
#include "text/Cp932Codec.h"

namespace korvex::settings {

std::string SettingsPathBesideExecutable(const std::string& executablePath) {
    const std::size_t size = executablePath.size();
    if (size >= 4 &&
        korvex::text::EqualsIgnoreAsciiCase(std::string_view(executablePath).substr(size - 4), ".exe")) {
        return executablePath.substr(0, size - 3) + "ini";
    }
    return executablePath + ".ini";
}

std::string ChooseSettingsPath(const std::string& executablePath, const SettingsLocationProbe& probe) {
    const std::string beside = SettingsPathBesideExecutable(executablePath);
    const std::string folder = FolderOfPath(beside);
    const bool installed = probe.isSystemFolder && probe.isSystemFolder(folder);
    if (!installed && (probe.fileExists(beside) || probe.folderIsWritable(folder))) return beside;
    if (probe.userConfigFolder.empty()) return {};
    return JoinPath(probe.userConfigFolder, FileNameOfPath(beside));
}

std::string SettingsPathFor(const std::string& executablePath) {
    return ChooseSettingsPath(
        AbsolutePath(executablePath),
        {FileExists, FolderIsWritable, platform::UserConfigFolder(), platform::IsSystemProgramFolder});
}

SettingsWriteError::SettingsWriteError(const std::string& path)
    : std::runtime_error(PathForMessage(path) + korvex::text::Utf8ToCp932(" に書き込めません")),
      path_(path) {}

IniDocument LoadSettingsDocument(const std::string& path) {
    if (path.empty()) return {};
    std::string bytes;
    bool missing = false;
    if (!ReadWholeFile(path, bytes, missing)) return {};
    return IniDocument::Parse(bytes);
}

void SaveSettingsDocument(const std::string& path, const std::function<void(IniDocument&)>& edit) {
    if (path.empty()) return;
    std::string bytes;
    bool missing = false;
    // A file that exists but cannot be read is not overwritten: what it
    // holds would be lost.
    if (!ReadWholeFile(path, bytes, missing) && !missing) throw SettingsWriteError(path);
    IniDocument document = IniDocument::Parse(bytes);
    edit(document);
    // The user's configuration folder may not exist yet.
    if (missing) platform::EnsureFolder(FolderOfPath(path));
    if (!ReplaceFileDurably(path, document.Serialize())) throw SettingsWriteError(path);
}

}  // namespace korvex::settings
