#include "entry/UpperAsciiValidator.h"

#include "text/Cp932.h"
#include "text/QtText.h"

namespace korvex::entry {

QValidator::State UpperAsciiValidator::validate(QString& input, int& pos) const {
    // The text as this program holds it: code page 932, ASCII letters upper-cased.
    const QString upper = korvex::text::ToQString(korvex::text::UpperAscii(korvex::text::ToCp932(input)));
    if (upper != input) {
        input = upper;
        if (pos > input.size()) pos = static_cast<int>(input.size());
    }
    return Acceptable;
}

}  // namespace korvex::entry
