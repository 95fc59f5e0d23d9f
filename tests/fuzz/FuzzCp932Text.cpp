// The code page 932 text helpers over any texts.
//
// Input: "text\0needle\0replacement"; the needle's first byte also gives a
// start position and a number of digits.
//
// Promises checked: Find finds the first match at a character start and
// nothing else; ReplaceAll replaces left to right at character starts;
// Trim, TrimRight, UpperAscii and LowerAscii never cut a character and
// change only what they say; SplitLines gives the text back when joined;
// ReadDouble and ReadLong agree with strtod and strtol in the C locale;
// FormatInt and FormatFixed agree with printf.
#include <climits>
#include <cstdio>

#include "FuzzSupport.h"

using namespace korvex::text;
using korvex::fuzz::CharacterLength;

namespace {

// The reference search: walk the characters from `from` and compare.
std::size_t SlowFind(std::string_view s, std::string_view needle, std::size_t from) {
    if (from > s.size()) return npos;
    for (std::size_t at = from; at + needle.size() <= s.size(); at += CharacterLength(s, at)) {
        if (s.compare(at, needle.size(), needle) == 0) return at;
    }
    return npos;
}

std::string SlowReplaceAll(std::string_view s, std::string_view from, std::string_view to) {
    if (from.empty()) return std::string(s);
    std::string out;
    std::size_t done = 0;
    for (std::size_t hit = SlowFind(s, from, 0); hit != npos; hit = SlowFind(s, from, done)) {
        out.append(s.substr(done, hit - done)).append(to);
        done = hit + from.size();
    }
    return out.append(s.substr(done));
}

// Only ASCII letters at character starts may differ, and only in case.
void CheckCaseChange(std::string_view s, const std::string& changed, bool upper) {
    KORVEX_FUZZ_CHECK(changed.size() == s.size());
    const std::vector<bool> starts = korvex::fuzz::CharacterStarts(s);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        const bool letter = upper ? (c >= 'a' && c <= 'z') : (c >= 'A' && c <= 'Z');
        const char expected = starts[i] && letter ? static_cast<char>(upper ? c - 32 : c + 32) : c;
        KORVEX_FUZZ_CHECK(changed[i] == expected);
    }
}

std::string Printf(const char* format, int precision, double value) {
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, format, precision, value);
    return buffer;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string> parts = korvex::fuzz::SplitParts(korvex::fuzz::AsText(data, size), 3);
    const std::string& s = parts[0];
    const std::string& needle = parts[1];
    const std::string& replacement = parts[2];
    const unsigned pick = needle.empty() ? 0 : static_cast<unsigned char>(needle[0]);
    const std::vector<bool> starts = korvex::fuzz::CharacterStarts(s);

    // Find from a character start.
    std::size_t from = std::min<std::size_t>(pick, s.size());
    while (!starts[from]) --from;
    KORVEX_FUZZ_CHECK(Find(s, needle, from) == SlowFind(s, needle, from));
    KORVEX_FUZZ_CHECK(Find(s, needle) == SlowFind(s, needle, 0));
    KORVEX_FUZZ_CHECK(ReplaceAll(s, needle, replacement) == SlowReplaceAll(s, needle, replacement));

    // Trimming takes whole blanks off the ends only, and cuts no character.
    const std::string trimmed = Trim(s);
    const std::string right = TrimRight(s);
    KORVEX_FUZZ_CHECK(s.find(trimmed) != std::string::npos);
    KORVEX_FUZZ_CHECK(s.compare(0, right.size(), right) == 0);
    if (korvex::fuzz::WellFormedCp932(s)) {
        KORVEX_FUZZ_CHECK(korvex::fuzz::WellFormedCp932(trimmed));
        KORVEX_FUZZ_CHECK(korvex::fuzz::WellFormedCp932(right));
    }
    KORVEX_FUZZ_CHECK(Trim(trimmed) == trimmed);
    KORVEX_FUZZ_CHECK(starts[right.size()]);

    CheckCaseChange(s, UpperAscii(s), true);
    CheckCaseChange(s, LowerAscii(s), false);
    KORVEX_FUZZ_CHECK(EqualsIgnoreAsciiCase(s, UpperAscii(s)));

    // Lines joined again give the text.
    const std::vector<std::string> lines = SplitLines(s);
    std::string joined;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        KORVEX_FUZZ_CHECK(LineAt(lines, i) == lines[i]);
        if (i > 0) joined += "\r\n";
        joined += lines[i];
    }
    if (s.size() >= 2 && s.compare(s.size() - 2, 2, "\r\n") == 0) joined += "\r\n";
    KORVEX_FUZZ_CHECK(joined == s);
    KORVEX_FUZZ_CHECK(LineAt(lines, lines.size()).empty());

    // Numbers, as the C library reads and prints them.
    for (const std::string& text : parts) {
        KORVEX_FUZZ_CHECK(korvex::fuzz::SameDouble(ReadDouble(text), korvex::fuzz::StrtodC(text)));
        KORVEX_FUZZ_CHECK(ReadLong(text) == korvex::fuzz::StrtolC(text));
    }
    const long number = ReadLong(s);
    const int digits = static_cast<int>(pick % 24);
    char printed[64];
    std::snprintf(printed, sizeof printed, "%.*ld", digits, number);
    if (digits > 0 || number != 0) KORVEX_FUZZ_CHECK(FormatInt(number, digits) == printed);
    const double value = ReadDouble(s);
    if (value == value && value - value == 0) {  // finite
        KORVEX_FUZZ_CHECK(FormatFixed(value, digits % 12) == Printf("%.*f", digits % 12, value));
    }
    return 0;
}
