#include "entry/OperatingStyle.h"

#include <array>
#include <initializer_list>

#include "text/Cp932.h"

namespace korvex::entry {

namespace {

struct StyleRule {
    std::initializer_list<std::string_view> markers;  // any of them
    int styleIndex;
};

// Tried in order; the first rule with a marker in the call sign wins, so
// JA1ABC/M/1 is portable and JA1ABC/MM is maritime, not mobile.
const std::array kStyleRules{
    StyleRule{{"/0", "/1", "/2", "/3", "/4", "/5", "/6", "/7", "/8", "/9", "/JD1"}, kStylePortable},
    StyleRule{{"/MM"}, kStyleMaritimeMobile},
    StyleRule{{"/M"}, kStyleMobile},
    StyleRule{{"/QRP"}, kStyleQrp},
    StyleRule{{"/"}, kStyleNone},
};

}  // namespace

int OperatingStyleFromCallSign(std::string_view callSignCp932) {
    for (const StyleRule& rule : kStyleRules) {
        for (std::string_view marker : rule.markers) {
            if (korvex::text::Contains(callSignCp932, marker)) return rule.styleIndex;
        }
    }
    return kStyleFixed;
}

}  // namespace korvex::entry
