#include "posting/DumpPage.h"

#include <cstdio>

#include "platform/DataFolder.h"
#include "platform/Files.h"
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

    const std::string folder = platform::DataFolder(context.executablePath);
    if (folder.empty()) return;
    const std::string dumpPath = settings::JoinPath(folder, kDumpFileName);
    const std::string backupPath = settings::JoinPath(folder, kDumpBackupName);

    // The old dump, if there is one, becomes the backup, replacing the older
    // one; whatever still stands at the name (a rotation that failed) goes.
    platform::MoveReplacing(dumpPath, backupPath);
    std::remove(dumpPath.c_str());
    // A new file that only its owner can read: the page holds the site's
    // echo of the operator's cookies, call and QTH. Anything put at the name
    // meanwhile makes this fail rather than be written through.
    platform::WriteNewFile(dumpPath, text);
}

}  // namespace korvex::posting
