// Our own half-width table over any text.
//
// Input: a code page 932 text.
//
// Promises checked: the result is never longer than the text; ASCII text
// stays as it is; a second pass changes nothing; no character of a
// well-formed text is cut.
#include "FuzzSupport.h"
#include "hamlog/HalfWidth.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = korvex::fuzz::AsText(data, size);
    const std::string half = korvex::hamlog::ToHalfWidthTable(text);
    KORVEX_FUZZ_CHECK(half.size() <= text.size());
    KORVEX_FUZZ_CHECK(korvex::hamlog::ToHalfWidthTable(half) == half);
    bool ascii = true;
    for (char c : text) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (ascii) KORVEX_FUZZ_CHECK(half == text);
    if (korvex::fuzz::WellFormedCp932(text)) KORVEX_FUZZ_CHECK(korvex::fuzz::WellFormedCp932(half));
    return 0;
}
