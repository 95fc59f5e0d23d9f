#include "posting/DumpPage.h"

#include <cstdio>

#include "posting/DumpFolder.h"
#include "posting/PasswordMask.h"
#include "settings/SettingsFileSystem.h"
#include "text/Cp932.h"

namespace korvex::posting {

bool DumpSwitchGiven(const std::vector<std::string>& arguments) {
    for (const std::string& argument : arguments) {
        if (korvex::text::EqualsIgnoreAsciiCase(argument, "/textout")) return true;
    }
    return false;
}

void DumpPage(std::string_view pageText, std::string_view password,
              const korvex::platform::AppContext& context) {
    if (!DumpSwitchGiven(context.arguments)) return;

    // A body that was pre-filled before carries the password in its value
    // attribute, and a page's script may have copied it anywhere else; it
    // must not reach the disk in the clear.
    const std::string text = MaskPassword(pageText, password);

    const std::string folder = DumpFolder(context.executablePath);
    if (folder.empty()) return;
    const std::string dumpPath = settings::JoinPath(folder, kDumpFileName);
    const std::string backupPath = settings::JoinPath(folder, kDumpBackupName);

    if (std::FILE* existing = std::fopen(dumpPath.c_str(), "rb")) {
        std::fclose(existing);
        std::remove(backupPath.c_str());
        std::rename(dumpPath.c_str(), backupPath.c_str());
    }

    std::FILE* file = std::fopen(dumpPath.c_str(), "wb");
    if (file == nullptr) return;
    if (!text.empty()) std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
}

}  // namespace korvex::posting
