// Windows conversion through the system's code page 932 table, with the same
// substitutions as the iconv build: "?" for every byte sequence or character
// the other side cannot hold (Windows itself would put U+30FB for bad code
// page 932 bytes and best-fit look-alikes such as "e" for "é").
#include <windows.h>

#include <string>

#include "text/Cp932.h"
#include "text/Cp932Codec.h"

namespace korvex::text {

namespace {

constexpr UINT kCp932 = 932;

// Strict conversion; false when `in` holds a sequence invalid in `codePage`.
bool ToWideStrict(UINT codePage, std::string_view in, std::u16string& out) {
    out.clear();
    if (in.empty()) return true;
    const int size = static_cast<int>(in.size());
    int n = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, in.data(), size, nullptr, 0);
    if (n <= 0) return false;
    out.resize(static_cast<std::size_t>(n));
    MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, in.data(), size,
                        reinterpret_cast<wchar_t*>(out.data()), n);
    return true;
}

std::u16string Cp932ToWide(std::string_view in) {
    std::u16string out;
    if (ToWideStrict(kCp932, in, out)) return out;
    // Some bytes are invalid: go character by character so that each bad one
    // becomes a single "?". A lead byte takes the byte after it only when
    // that byte can end a two-byte character: in "\x81<" the "<" stays.
    out.clear();
    std::u16string piece;
    for (std::size_t i = 0; i < in.size();) {
        const bool pair = i + 1 < in.size() && IsLeadByte(static_cast<unsigned char>(in[i])) &&
                          IsTrailByte(static_cast<unsigned char>(in[i + 1]));
        const std::size_t length = pair ? 2 : 1;
        if (ToWideStrict(kCp932, in.substr(i, length), piece)) {
            out += piece;
        } else {
            out += u'?';
        }
        i += length;
    }
    return out;
}

std::u16string Utf8ToWide(std::string_view in) {
    if (in.empty()) return {};
    const int size = static_cast<int>(in.size());
    int n = MultiByteToWideChar(CP_UTF8, 0, in.data(), size, nullptr, 0);
    std::u16string out(static_cast<std::size_t>(n), u'\0');
    MultiByteToWideChar(CP_UTF8, 0, in.data(), size, reinterpret_cast<wchar_t*>(out.data()), n);
    return out;
}

std::string WideToCp932(std::u16string_view in) {
    // Code page 932 has nothing outside the basic plane: a surrogate pair (or a
    // lone surrogate) is one character that becomes one "?".
    std::u16string basic;
    basic.reserve(in.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
        char16_t unit = in[i];
        if (unit >= 0xD800 && unit <= 0xDFFF) {
            if (unit <= 0xDBFF && i + 1 < in.size() && in[i + 1] >= 0xDC00 && in[i + 1] <= 0xDFFF) ++i;
            basic += u'?';
        } else {
            basic += unit;
        }
    }
    if (basic.empty()) return {};
    const wchar_t* src = reinterpret_cast<const wchar_t*>(basic.data());
    const int size = static_cast<int>(basic.size());
    int n = WideCharToMultiByte(kCp932, WC_NO_BEST_FIT_CHARS, src, size, nullptr, 0, "?", nullptr);
    std::string out(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(kCp932, WC_NO_BEST_FIT_CHARS, src, size, out.data(), n, "?", nullptr);
    return out;
}

std::string WideToUtf8(std::u16string_view in) {
    if (in.empty()) return {};
    const wchar_t* src = reinterpret_cast<const wchar_t*>(in.data());
    const int size = static_cast<int>(in.size());
    int n = WideCharToMultiByte(CP_UTF8, 0, src, size, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, src, size, out.data(), n, nullptr, nullptr);
    return out;
}

}  // namespace

std::u16string Cp932ToUtf16(std::string_view cp932) { return Cp932ToWide(cp932); }
std::string Utf16ToCp932(std::u16string_view utf16) { return WideToCp932(utf16); }
std::string Utf8ToCp932(std::string_view utf8) { return WideToCp932(Utf8ToWide(utf8)); }
std::string Cp932ToUtf8(std::string_view cp932) { return WideToUtf8(Cp932ToWide(cp932)); }

}  // namespace korvex::text
