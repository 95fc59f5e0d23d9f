// Windows conversion through the system's code page 932 table.
#include <windows.h>

#include <string>

#include "text/Cp932Codec.h"

namespace korvex::text {

namespace {

std::u16string ToWide(UINT codePage, std::string_view in) {
    if (in.empty()) return {};
    int n = MultiByteToWideChar(codePage, 0, in.data(), static_cast<int>(in.size()), nullptr, 0);
    std::u16string out(static_cast<std::size_t>(n), u'\0');
    MultiByteToWideChar(codePage, 0, in.data(), static_cast<int>(in.size()),
                        reinterpret_cast<wchar_t*>(out.data()), n);
    return out;
}

std::string FromWide(UINT codePage, std::u16string_view in) {
    if (in.empty()) return {};
    const wchar_t* src = reinterpret_cast<const wchar_t*>(in.data());
    // The default character of code page 932 is "?"; UTF-8 takes no default.
    const char* defaultChar = codePage == CP_UTF8 ? nullptr : "?";
    int n =
        WideCharToMultiByte(codePage, 0, src, static_cast<int>(in.size()), nullptr, 0, defaultChar, nullptr);
    std::string out(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(codePage, 0, src, static_cast<int>(in.size()), out.data(), n, defaultChar, nullptr);
    return out;
}

}  // namespace

std::u16string Cp932ToUtf16(std::string_view cp932) { return ToWide(932, cp932); }
std::string Utf16ToCp932(std::u16string_view utf16) { return FromWide(932, utf16); }
std::string Utf8ToCp932(std::string_view utf8) { return FromWide(932, ToWide(CP_UTF8, utf8)); }
std::string Cp932ToUtf8(std::string_view cp932) { return FromWide(CP_UTF8, ToWide(932, cp932)); }

}  // namespace korvex::text
