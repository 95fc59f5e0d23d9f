// What a logged QSO's remarks give the QTH and comment fields: a prefecture
// reference written as a prefecture marker ("□13埼玉県-07,") or as an RS
// token with the location code's prefecture ("RS-12" with code "1001")
// becomes the QTH, and the notation leaves the comment. Without either, the
// QTH is the location code and the comment the remarks in half-width form.
#pragma once

#include <string>
#include <string_view>

namespace korvex::hamlog {

// "道の駅" (roadside station), code page 932.
inline constexpr std::string_view kRoadsideStation = "\x93\xB9\x82\xCC\x89\x77";

struct QthAndComment {
    std::string qthText;      // code page 932
    std::string commentText;  // code page 932
    bool derived = false;     // a notation was found; both fields want review
};

// remarksText and codeText are trimmed code page 932 texts.
QthAndComment DeriveQthAndComment(std::string_view remarksText, std::string_view codeText);

}  // namespace korvex::hamlog
