#include "posting/DumpFolder.h"
#include "text/Cp932.h"

namespace korvex::posting {

std::string DumpFolder(const std::string& executablePath) {
    // The last "\" that starts a character: the second byte of a two-byte
    // character such as "ソ" (0x83 0x5C) is no separator.
    std::size_t lastSeparator = korvex::text::npos;
    for (std::size_t hit = korvex::text::Find(executablePath, "\\"); hit != korvex::text::npos;
         hit = korvex::text::Find(executablePath, "\\", hit + 1)) {
        lastSeparator = hit;
    }
    return lastSeparator == korvex::text::npos ? std::string(".\\")
                                               : executablePath.substr(0, lastSeparator + 1);
}

}  // namespace korvex::posting
