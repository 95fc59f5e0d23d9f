// What the entry takes from the radio or from the digital-mode program
// beside it, in code page 932: the frequency always, the call sign and the
// mode item where the source has them.
#pragma once

#include <string>

namespace korvex::entry {

struct RadioReading {
    std::string callText;       // empty: the call field stays as it is
    std::string frequencyText;  // kHz with one decimal, "7074.0"
    std::string modeItem;       // the mode list's item text; empty: the mode stays as it is
};

}  // namespace korvex::entry
