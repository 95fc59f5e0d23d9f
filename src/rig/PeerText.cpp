#include "rig/PeerText.h"

namespace korvex::rig {

std::string ShownPeerText(std::string_view text, std::size_t limit) {
    std::string shown;
    for (char c : text.substr(0, limit)) {
        const auto byte = static_cast<unsigned char>(c);
        shown += byte >= 0x20 && byte < 0x7F ? c : '?';
    }
    if (text.size() > limit) shown += "...";
    return shown;
}

std::string QuotedPeerText(std::string_view text, std::size_t limit) {
    // Appended piece by piece: gcc 12 warns falsely (-Wrestrict) about
    // "\"" + std::string&&.
    std::string quoted = "\"";
    quoted += ShownPeerText(text, limit);
    quoted += '"';
    return quoted;
}

}  // namespace korvex::rig
