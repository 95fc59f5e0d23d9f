// The operating style that a call sign's suffix implies.
#pragma once

#include <string_view>

namespace korvex::entry {

// Item indexes of the operating-style list.
enum OperatingStyleIndex : int {
    kStyleNone = 0,
    kStyleQrp = 1,
    kStyleMobile = 2,
    kStylePortable = 5,
    kStyleFixed = 6,
    kStyleMaritimeMobile = 9,
};

// The style index chosen by the first rule whose marker the call sign holds:
// an area suffix ("/0".."/9", "/JD1") means portable, then "/MM", "/M",
// "/QRP", any other "/" chooses none, and a plain call sign the fixed station.
int OperatingStyleFromCallSign(std::string_view callSignCp932);

}  // namespace korvex::entry
