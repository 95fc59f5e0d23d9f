// POSIX: strtod_l with a "C" locale object made once.
#include <locale.h>
#include <stdlib.h>

#include "text/CLocaleStrtod.h"

namespace korvex::text {

double StrtodInCLocale(const char* text, char** end) {
    // Never freed: it lives as long as the program.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return strtod_l(text, end, cLocale);
}

}  // namespace korvex::text
