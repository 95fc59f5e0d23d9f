/*
 * Stateless yes-or-no tests on a field's text or list index; colours and focus are left to the
 * caller.
 */
#include "entry/FieldChecks.h"

#include "text/Cp932.h"

namespace korvex::entry {

bool CallSignAccepted(std::string_view text) { return text.size() > 2; }

bool QthAccepted(std::string_view text) { return korvex::text::Trim(text).size() >= 4; }

bool PasswordAccepted(std::string_view text) { return korvex::text::Trim(text).size() >= 2; }

bool ListChoiceAccepted(int itemIndex) { return itemIndex >= 1; }

bool HasCwDecimal(std::string_view freqText) {
    const std::string trimmed = korvex::text::Trim(freqText);
    const std::size_t point = korvex::text::Find(trimmed, ".");
    // "7024." has its point at 4 and size 5, so 5 < 5 fails; "7024.5" passes with 5 < 6.
    return point != korvex::text::npos && point + 1 < trimmed.size();
}

}  // namespace korvex::entry
