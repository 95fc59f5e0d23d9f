// Which item of the entry's mode list a rig's mode stands for.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace korvex::rig {

// The mode list's item text for a mode by Hamlib's name (rig_strrmode):
// USB, LSB -> "SSB"; CW, CWR -> "CW"; FM, FMN, WFM -> "FM"; AM, AMS, SAM ->
// "AM"; RTTY, RTTYR -> "RTTY". Any other mode gives nothing and the entry
// keeps its mode: the data modes (PKTUSB and the like) carry FT8 as well as
// PSK, so the rig cannot tell which item is meant.
std::optional<std::string_view> ModeItemForRigMode(std::string_view hamlibModeName);

struct RigReading;
// The item for a reading: its own modeItem where the source set one, else
// the item for its Hamlib mode name.
std::optional<std::string_view> ModeItemOfReading(const RigReading& reading);
// Hamlib's name for a mode by FLRig's name for it, which depends on the rig
// FLRig drives ("CW-R", "USB-D", "PKT-U", "FSK", "FM-N", "DATA-L", ...; see
// the table). A name that is Hamlib's too ("USB", "CW") stays; one the
// table does not know (a digital voice mode such as "C4FM") is given as it
// is and maps to no item.
std::string HamlibModeForFlrigMode(std::string_view flrigModeName);

}  // namespace korvex::rig
