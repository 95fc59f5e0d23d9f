// Text a peer sent (a radio program's answer, an XML parser's complaint
// about it) as a message shows it: printable ASCII only, anything else a
// '?', cut short after `limit` characters with "...".
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace korvex::rig {

inline constexpr std::size_t kPeerTextShown = 40;

std::string ShownPeerText(std::string_view text, std::size_t limit = kPeerTextShown);
// The same in double quotes.
std::string QuotedPeerText(std::string_view text, std::size_t limit = kPeerTextShown);

}  // namespace korvex::rig
