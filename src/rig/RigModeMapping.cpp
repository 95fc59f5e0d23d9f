#include "rig/RigModeMapping.h"

#include <array>
#include <utility>

#include "rig/RigReading.h"

namespace korvex::rig {

namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 12> kModeItems = {{
    {"USB", "SSB"},
    {"LSB", "SSB"},
    {"CW", "CW"},
    {"CWR", "CW"},
    {"FM", "FM"},
    {"FMN", "FM"},
    {"WFM", "FM"},
    {"AM", "AM"},
    {"AMS", "AM"},
    {"SAM", "AM"},
    {"RTTY", "RTTY"},
    {"RTTYR", "RTTY"},
}};

// FLRig's mode names across the rigs it drives, by Hamlib's name for the same
// mode. Kenwood: FSK for RTTY, CW-R and FSK-R reversed; Yaesu: CW-U/CW-L
// (CW on the upper or the lower side, Hamlib's CW and CWR), RTTY-L/RTTY-U,
// DATA-U/DATA-L/DATA-FM; Icom: USB-D, LSB-D (also -D1..-D3), RTTY-R; Elecraft
// and others: PKT-U, PKT-L, DIGU, DIGL, DATA; narrow and wide FM and AM.
constexpr std::array<std::pair<std::string_view, std::string_view>, 43> kFlrigModes = {{
    {"CW-R", "CWR"},        {"CW-U", "CW"},         {"CW-L", "CWR"},      {"CW-N", "CW"},
    {"CWN", "CW"},          {"FSK", "RTTY"},        {"FSK-R", "RTTYR"},   {"RTTY-R", "RTTYR"},
    {"RTTY-L", "RTTY"},     {"RTTY-U", "RTTYR"},    {"FSK-L", "RTTY"},    {"FSK-U", "RTTYR"},
    {"FM-N", "FMN"},        {"NFM", "FMN"},         {"FM-W", "WFM"},      {"W-FM", "WFM"},
    {"AM-N", "AMN"},        {"S-AM", "SAM"},        {"USB-D", "PKTUSB"},  {"USB-D1", "PKTUSB"},
    {"USB-D2", "PKTUSB"},   {"USB-D3", "PKTUSB"},   {"LSB-D", "PKTLSB"},  {"LSB-D1", "PKTLSB"},
    {"LSB-D2", "PKTLSB"},   {"LSB-D3", "PKTLSB"},   {"PKT-U", "PKTUSB"},  {"PKT-L", "PKTLSB"},
    {"PKT-FM", "PKTFM"},    {"DATA-U", "PKTUSB"},   {"DATA-L", "PKTLSB"}, {"DATA-FM", "PKTFM"},
    {"DATA-USB", "PKTUSB"}, {"DATA-LSB", "PKTLSB"}, {"D-USB", "PKTUSB"},  {"D-LSB", "PKTLSB"},
    {"DIGU", "PKTUSB"},     {"DIGL", "PKTLSB"},     {"DATA", "PKTUSB"},   {"FM-D", "PKTFM"},
    {"AM-D", "PKTAM"},      {"PSK", "PKTUSB"},      {"PSK-R", "PKTLSB"},
}};

}  // namespace

std::string HamlibModeForFlrigMode(std::string_view flrigModeName) {
    for (const auto& [flrigMode, hamlibMode] : kFlrigModes) {
        if (flrigMode == flrigModeName) return std::string(hamlibMode);
    }
    return std::string(flrigModeName);
}

std::optional<std::string_view> ModeItemForRigMode(std::string_view hamlibModeName) {
    for (const auto& [rigMode, item] : kModeItems) {
        if (rigMode == hamlibModeName) return item;
    }
    return std::nullopt;
}

std::optional<std::string_view> ModeItemOfReading(const RigReading& reading) {
    if (!reading.modeItem.empty()) return reading.modeItem;
    return ModeItemForRigMode(reading.modeName);
}

}  // namespace korvex::rig
