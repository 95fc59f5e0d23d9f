#include "entry/OperatingStyle.h"

#include <span>

#include "text/Cp932.h"

namespace korvex::entry {

namespace {

// The markers live in arrays of their own: a table holding
// std::initializer_list members would point at arrays whose lifetime ends
// with the table's initialisation (clang reuses that memory).
constexpr std::string_view kAreaSuffixes[] = {"/0", "/1", "/2", "/3", "/4",  "/5",
                                              "/6", "/7", "/8", "/9", "/JD1"};
constexpr std::string_view kMaritimeMobileMarkers[] = {"/MM"};
constexpr std::string_view kMobileMarkers[] = {"/M"};
constexpr std::string_view kQrpMarkers[] = {"/QRP"};
constexpr std::string_view kOtherSuffixMarkers[] = {"/"};

struct StyleRule {
    std::span<const std::string_view> markers;  // any of them
    int styleIndex;
};

// Tried in order; the first rule with a marker in the call sign wins, so
// JA1ABC/M/1 is portable and JA1ABC/MM is maritime, not mobile.
constexpr StyleRule kStyleRules[] = {
    {kAreaSuffixes, kStylePortable},   {kMaritimeMobileMarkers, kStyleMaritimeMobile},
    {kMobileMarkers, kStyleMobile},    {kQrpMarkers, kStyleQrp},
    {kOtherSuffixMarkers, kStyleNone},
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
