#include "text/Cp932.h"

#include <charconv>
#include <climits>

#include "text/CLocaleStrtod.h"

namespace korvex::text {

namespace {

bool IsBlank(unsigned char c) { return c <= 32; }

// strtod and strtol skip what isspace() accepts in the C locale.
bool IsCSpace(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// What strtod and strtol skip before the digits: white space, then one sign.
std::string_view SkipBlanksAndSign(std::string_view s, bool& negative) {
    std::size_t i = 0;
    while (i < s.size() && IsCSpace(static_cast<unsigned char>(s[i]))) ++i;
    negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    return s.substr(i);
}

// A lead byte makes a character with the byte after it only when that byte
// can end one; otherwise it stands alone, as the conversion reads it.
std::size_t CharLength(std::string_view s, std::size_t pos) {
    return (pos + 1 < s.size() && IsLeadByte(static_cast<unsigned char>(s[pos])) &&
            IsTrailByte(static_cast<unsigned char>(s[pos + 1])))
               ? 2
               : 1;
}

}  // namespace

bool IsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

bool IsTrailByte(unsigned char c) { return (c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFC); }

bool IsCharacterStart(std::string_view s, std::size_t pos) {
    if (pos >= s.size()) return pos == s.size();
    // A byte that cannot lead a character ends one (as a character of its
    // own or as a second byte), so a character starts right after it; from
    // there the lead-range bytes before pos pair up two by two (every one of
    // them can end a character). An odd run leaves a lead byte right before
    // pos, which takes the byte at pos only when that byte can end a
    // character.
    std::size_t leads = 0;
    while (leads < pos && IsLeadByte(static_cast<unsigned char>(s[pos - leads - 1]))) ++leads;
    return leads % 2 == 0 || !IsTrailByte(static_cast<unsigned char>(s[pos]));
}

std::string Trim(std::string_view s) {
    std::size_t begin = 0;
    std::size_t end = s.size();
    while (begin < end && IsBlank(static_cast<unsigned char>(s[begin]))) ++begin;
    while (end > begin && IsBlank(static_cast<unsigned char>(s[end - 1]))) --end;
    return std::string(s.substr(begin, end - begin));
}

std::string TrimRight(std::string_view s) {
    std::size_t end = s.size();
    while (end > 0 && IsBlank(static_cast<unsigned char>(s[end - 1]))) --end;
    return std::string(s.substr(0, end));
}

std::size_t Find(std::string_view s, std::string_view needle, std::size_t from) {
    if (from > s.size()) return npos;
    if (needle.empty()) return from;
    // Let the library find byte matches quickly; a character cursor that only
    // moves forward tells whether a match begins on a character start, so the
    // whole search stays linear in the text.
    std::size_t cursor = from;
    std::size_t candidate = s.find(needle, from);
    while (candidate != npos) {
        while (cursor < candidate) cursor += CharLength(s, cursor);
        if (cursor == candidate) return candidate;
        candidate = s.find(needle, candidate + 1);
    }
    return npos;
}

std::string ReplaceAll(std::string_view s, std::string_view from, std::string_view to) {
    if (from.empty()) return std::string(s);
    std::string out;
    out.reserve(s.size());
    std::size_t done = 0;
    for (std::size_t hit = Find(s, from, 0); hit != npos; hit = Find(s, from, done)) {
        out.append(s.substr(done, hit - done));
        out.append(to);
        done = hit + from.size();
    }
    out.append(s.substr(done));
    return out;
}

std::vector<std::string> SplitLines(std::string_view s) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t pos = s.find("\r\n"); pos != npos; pos = s.find("\r\n", start)) {
        lines.emplace_back(s.substr(start, pos - start));
        start = pos + 2;
    }
    if (start < s.size()) lines.emplace_back(s.substr(start));
    return lines;
}

const std::string& LineAt(const std::vector<std::string>& lines, std::size_t i) {
    static const std::string empty;
    return i < lines.size() ? lines[i] : empty;
}

double ReadDouble(std::string_view s) {
    // The C library reads the number (its own overflow and underflow rules
    // included) in the "C" locale; it needs the text to end with a NUL.
    const std::string text(s);
    return StrtodInCLocale(text.c_str(), nullptr);
}

long ReadLong(std::string_view s) {
    bool negative = false;
    const std::string_view rest = SkipBlanksAndSign(s, negative);
    if (rest.empty() || rest[0] < '0' || rest[0] > '9') return 0;
    unsigned long magnitude = 0;
    auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), magnitude);
    (void)end;
    const unsigned long limit = negative ? static_cast<unsigned long>(LONG_MAX) + 1UL : LONG_MAX;
    if (ec == std::errc::result_out_of_range || magnitude > limit) return negative ? LONG_MIN : LONG_MAX;
    if (negative) return magnitude == limit ? LONG_MIN : -static_cast<long>(magnitude);
    return static_cast<long>(magnitude);
}

std::string FormatInt(long value, int minDigits) {
    char digits[32];
    unsigned long magnitude =
        value < 0 ? 0UL - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
    auto [end, ec] = std::to_chars(digits, digits + sizeof digits, magnitude);
    (void)ec;
    std::string out;
    if (value < 0) out.push_back('-');
    for (int pad = minDigits - static_cast<int>(end - digits); pad > 0; --pad) out.push_back('0');
    out.append(digits, end);
    return out;
}

std::string FormatFixed(double value, int decimals) {
    char buffer[400];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    if (ec != std::errc()) return std::string();
    return std::string(buffer, end);
}

std::string UpperAscii(std::string_view s) {
    std::string out(s);
    for (std::size_t i = 0; i < out.size(); i += CharLength(out, i)) {
        if (out[i] >= 'a' && out[i] <= 'z') out[i] = static_cast<char>(out[i] - 'a' + 'A');
    }
    return out;
}

std::string LowerAscii(std::string_view s) {
    std::string out(s);
    for (std::size_t i = 0; i < out.size(); i += CharLength(out, i)) {
        if (out[i] >= 'A' && out[i] <= 'Z') out[i] = static_cast<char>(out[i] - 'A' + 'a');
    }
    return out;
}

bool EqualsIgnoreAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // LowerAscii(a) == LowerAscii(b) without the two copies (the post
    // button's guard compares a call sign on every recent line): each side's
    // letters lowered at its own character starts only.
    const auto lowered = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    std::size_t nextInA = 0, nextInB = 0;  // the next character start of each
    for (std::size_t i = 0; i < a.size(); ++i) {
        char inA = a[i], inB = b[i];
        if (i == nextInA) {
            inA = lowered(inA);
            nextInA += CharLength(a, i);
        }
        if (i == nextInB) {
            inB = lowered(inB);
            nextInB += CharLength(b, i);
        }
        if (inA != inB) return false;
    }
    return true;
}

}  // namespace korvex::text
