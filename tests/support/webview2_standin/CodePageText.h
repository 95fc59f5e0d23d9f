// Text between the stand-in's wide strings and the bytes of a code page (the
// scripts' UTF-8, a page's own encoding), as Windows converts it.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace korvex::standin {

inline std::string Encoded(const std::wstring& text, UINT codePage) {
    if (text.empty()) return {};
    const int length = WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr,
                                           0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), bytes.data(), length,
                        nullptr, nullptr);
    return bytes;
}

inline std::wstring Decoded(std::string_view bytes, UINT codePage) {
    if (bytes.empty()) return {};
    const int length =
        MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring text(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()), text.data(), length);
    return text;
}

}  // namespace korvex::standin
