// Windows: _strtod_l with a "C" locale object made once.
#include <locale.h>
#include <stdlib.h>

#include "text/CLocaleStrtod.h"

namespace korvex::text {

double StrtodInCLocale(const char* text, char** end) {
    // Never freed: it lives as long as the program.
    static const _locale_t cLocale = _create_locale(LC_ALL, "C");
    return _strtod_l(text, end, cLocale);
}

}  // namespace korvex::text
