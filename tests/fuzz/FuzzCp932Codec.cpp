// The conversion between code page 932 and UTF-16 over any bytes.
//
// Input: any bytes, read as code page 932 and as UTF-16 (little-endian
// pairs); the first byte also picks where each text is cut in two.
//
// Promises checked: a malformed unit becomes one "?" and takes nothing after
// it, so converting two pieces cut between characters gives the whole's
// conversion; a text converted once converts the same again after a round
// trip; neither direction grows a text by more than its units allow; the
// UTF-8 helpers give valid UTF-8.
#include "FuzzSupport.h"
#include "text/Cp932Codec.h"

using namespace korvex::text;

namespace {

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

bool ValidUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        std::size_t length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (length == 0 || c == 0xC0 || c == 0xC1 || c > 0xF4 || i + length > s.size()) return false;
        for (std::size_t j = 1; j < length; ++j) {
            if ((static_cast<unsigned char>(s[i + j]) & 0xC0) != 0x80) return false;
        }
        i += length;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view cp932 = korvex::fuzz::AsText(data, size);
    std::u16string utf16;
    for (std::size_t i = 0; i + 1 < size; i += 2) utf16 += static_cast<char16_t>(data[i] | data[i + 1] << 8);
    const unsigned pick = size > 0 ? data[0] : 0;

    // Code page 932 to UTF-16.
    const std::u16string decoded = Cp932ToUtf16(cp932);
    KORVEX_FUZZ_CHECK(decoded.size() <= cp932.size());
    const std::vector<bool> starts = korvex::fuzz::CharacterStarts(cp932);
    std::size_t cut = cp932.empty() ? 0 : pick % (cp932.size() + 1);
    while (!starts[cut]) --cut;
    KORVEX_FUZZ_CHECK(Cp932ToUtf16(cp932.substr(0, cut)) + Cp932ToUtf16(cp932.substr(cut)) == decoded);
    const std::string encoded = Utf16ToCp932(decoded);
    KORVEX_FUZZ_CHECK(Cp932ToUtf16(encoded) == decoded);

    // UTF-16 to code page 932.
    const std::string narrowed = Utf16ToCp932(utf16);
    KORVEX_FUZZ_CHECK(narrowed.size() <= 2 * utf16.size());
    std::size_t unitCut = utf16.empty() ? 0 : pick % (utf16.size() + 1);
    if (unitCut > 0 && unitCut < utf16.size() && IsHighSurrogate(utf16[unitCut - 1]) &&
        IsLowSurrogate(utf16[unitCut]))
        --unitCut;  // never between the halves of a pair
    const std::u16string_view units(utf16);
    KORVEX_FUZZ_CHECK(Utf16ToCp932(units.substr(0, unitCut)) + Utf16ToCp932(units.substr(unitCut)) ==
                      narrowed);
    KORVEX_FUZZ_CHECK(Utf16ToCp932(Cp932ToUtf16(narrowed)) == narrowed);

    // The UTF-8 helpers.
    const std::string utf8 = Cp932ToUtf8(cp932);
    KORVEX_FUZZ_CHECK(ValidUtf8(utf8));
    KORVEX_FUZZ_CHECK(Utf8ToCp932(utf8) == encoded);
    Utf8ToCp932(cp932);
    return 0;
}
