// A QSO logged in Hamlog as the entry takes it over: the texts for the
// fields and what the log said of frequency and mode.
#pragma once

#include <string>

namespace korvex::entry {

struct AppliedQso {
    std::string callText;
    std::string freqText;  // kHz, one decimal
    int modeIndex = 0;     // index into the mode list; 0 when nothing matched
    std::string qthText;
    std::string commentText;
    bool derived = false;        // QTH and comment were derived from the remarks
    std::string hamlogFreqText;  // MHz as Hamlog wrote it, trimmed
    std::string hamlogModeText;  // trimmed
};

}  // namespace korvex::entry
