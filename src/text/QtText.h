// The one crossing between Korvex's code page 932 texts and Qt's QString.
#pragma once

#include <QString>
#include <string>
#include <string_view>

#include "text/Cp932Codec.h"

namespace korvex::text {

inline QString ToQString(std::string_view cp932) {
    return QString::fromStdU16String(korvex::text::Cp932ToUtf16(cp932));
}

inline std::string ToCp932(const QString& text) { return korvex::text::Utf16ToCp932(text.toStdU16String()); }

}  // namespace korvex::text
