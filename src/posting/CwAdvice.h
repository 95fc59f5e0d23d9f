// Whether to advise, before the submission page opens, that a CW spot should
// carry its frequency to 0.1 kHz.
#pragma once

#include <string_view>

namespace korvex::posting {

struct CwAdviceInput {
    bool hamlogApplied = false;       // the entry comes from a QSO logged in Hamlog
    std::string_view hamlogModeText;  // the logged mode (code page 932, trimmed)
    std::string_view hamlogFreqText;  // the logged frequency in MHz, e.g. "7.0235"
    int modeIndex = -1;               // selected item of the mode list; 2 is "CW"
    std::string_view frequencyText;   // the frequency field's text, in kHz
};

// A logged QSO in mode "CW" needs four decimals of MHz; a typed CW entry
// needs at least one decimal of kHz (an empty frequency gets no advice).
bool NeedsCwAdvice(const CwAdviceInput& input);

}  // namespace korvex::posting
