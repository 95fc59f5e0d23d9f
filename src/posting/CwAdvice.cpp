#include "posting/CwAdvice.h"

#include <string>

#include "text/Cp932.h"

namespace korvex::posting {

namespace {

constexpr int kCwModeIndex = 2;

// Fewer than `digits` characters after the first "." (or no "." at all).
bool TooFewDecimals(std::string_view frequency, std::size_t digits) {
    const std::size_t point = korvex::text::Find(frequency, ".");
    return point == korvex::text::npos || frequency.size() - point - 1 < digits;
}

}  // namespace

bool NeedsCwAdvice(const CwAdviceInput& input) {
    if (input.hamlogApplied) {
        // Four decimals of MHz are 0.1 kHz.
        return input.hamlogModeText == "CW" && TooFewDecimals(input.hamlogFreqText, 4);
    }
    if (input.modeIndex != kCwModeIndex) return false;
    const std::string frequency = korvex::text::Trim(input.frequencyText);
    // The field holds kHz: one decimal is 0.1 kHz.
    return !frequency.empty() && TooFewDecimals(frequency, 1);
}

}  // namespace korvex::posting
