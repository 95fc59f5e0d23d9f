// The page dump for diagnosis: with the switch "/textout" on the command
// line, every completed page body is saved, before the pre-fill touches it,
// to "KorvexDbg.txt"; the save before it survives as "KorvexDbg.bak".
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/AppContext.h"

namespace korvex::posting {

inline constexpr const char* kDumpFileName = "KorvexDbg.txt";
inline constexpr const char* kDumpBackupName = "KorvexDbg.bak";

// True when one argument (argument 0 included) is "/textout" in any letter case.
bool DumpSwitchGiven(const std::vector<std::string>& arguments);

// Saves `pageText` (code page 932) in the data folder (platform/DataFolder.h): the old dump
// becomes the backup, the new file holds the text's bytes and nothing else,
// except that the values of the page's password inputs and every spelling
// of `password` (the entry's posting password, code page 932) are masked
// (MaskPassword in PasswordMask.h). The dump is made as a new file that only
// its owner can read (platform/Files.h). Does nothing without the switch or
// without a folder; failures are ignored.
void DumpPage(std::string_view pageText, std::string_view password,
              const korvex::platform::AppContext& context);

}  // namespace korvex::posting
