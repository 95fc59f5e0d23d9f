// OmniRig's automation interface as its type libraries describe it (OmniRig
// 1, "OmniRig Library" 1.0, and OmniRig 2): the servers, the members Korvex
// reads with their dispatch ids, the mode bits and the status values. Korvex
// binds late (IDispatch::GetIDsOfNames and Invoke by these names), so nothing
// of OmniRig's is needed to build; the ids are what the servers answer, kept
// here for the tests' stand-in server.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace korvex::rig::omnirig {

// The two OmniRig programs, each a 32-bit out-of-process COM server.
enum class Version { One = 1, Two = 2 };

// OmniRig 1 registers this ProgID for its OmniRigX class.
inline constexpr wchar_t kOmniRig1ProgId[] = L"OmniRig.OmniRigX";
// The OmniRigX classes. OmniRig 2 may register no ProgID: its class is known
// by its CLSID alone.
inline constexpr wchar_t kOmniRig1Clsid[] = L"{0839E8C6-ED30-4950-8087-966F970F0CAE}";
inline constexpr wchar_t kOmniRig2Clsid[] = L"{74E87CF5-F8CE-4C38-82AE-1673839DB15F}";

// The version a setting's number names: 2, or else 1.
inline constexpr Version VersionOf(int number) { return number == 2 ? Version::Two : Version::One; }

// How many rigs each one serves (Rig1, Rig2; OmniRig 2 also Rig3, Rig4).
inline constexpr int RigCount(Version version) { return version == Version::Two ? 4 : 2; }

// Members of OmniRigX (IOmniRigX): the rig objects, each an IRigX.
inline constexpr long kDispIdRig1 = 3;
inline constexpr long kDispIdRig2 = 4;
inline constexpr long kDispIdRig3 = 5;  // OmniRig 2 only
inline constexpr long kDispIdRig4 = 6;  // OmniRig 2 only

// Members of a rig (IRigX), the same in both versions. All are read with
// DISPATCH_PROPERTYGET and answer a 32-bit integer, StatusStr a BSTR.
inline constexpr long kDispIdStatus = 6;     // RigStatusX, below
inline constexpr long kDispIdStatusStr = 7;  // the status in OmniRig's words
inline constexpr long kDispIdFreq = 8;       // Hz, of the VFO in use; 0 where the rig definition gives none
inline constexpr long kDispIdFreqA = 9;      // Hz, VFO A; 0 where not given
inline constexpr long kDispIdFreqB = 10;     // Hz, VFO B; 0 where not given
inline constexpr long kDispIdVfo = 13;       // RigParamX: which VFO is in use (the PM_VFO* bits)
inline constexpr long kDispIdMode = 18;      // RigParamX: the mode (one of the PM_* mode bits)

// RigParamX values that Korvex reads.
inline constexpr std::int32_t kParamUnknown = 0x00000001;  // PM_UNKNOWN
inline constexpr std::int32_t kVfoAA = 0x00000080;         // PM_VFOAA: receive A, transmit A
inline constexpr std::int32_t kVfoAB = 0x00000100;         // PM_VFOAB: receive A, transmit B
inline constexpr std::int32_t kVfoBA = 0x00000200;         // PM_VFOBA: receive B, transmit A
inline constexpr std::int32_t kVfoBB = 0x00000400;         // PM_VFOBB: receive B, transmit B
inline constexpr std::int32_t kVfoA = 0x00000800;          // PM_VFOA
inline constexpr std::int32_t kVfoB = 0x00001000;          // PM_VFOB
inline constexpr std::int32_t kModeCwU = 0x00800000;       // PM_CW_U: CW, upper side
inline constexpr std::int32_t kModeCwL = 0x01000000;       // PM_CW_L: CW, lower side (CW reverse)
inline constexpr std::int32_t kModeSsbU = 0x02000000;      // PM_SSB_U: USB
inline constexpr std::int32_t kModeSsbL = 0x04000000;      // PM_SSB_L: LSB
inline constexpr std::int32_t kModeDigU = 0x08000000;      // PM_DIG_U: data on the upper side
inline constexpr std::int32_t kModeDigL = 0x10000000;      // PM_DIG_L: data on the lower side
inline constexpr std::int32_t kModeAm = 0x20000000;        // PM_AM
inline constexpr std::int32_t kModeFm = 0x40000000;        // PM_FM

// RigStatusX values.
inline constexpr std::int32_t kStatusNotConfigured = 0;  // ST_NOTCONFIGURED: no rig chosen for it
inline constexpr std::int32_t kStatusDisabled = 1;       // ST_DISABLED
inline constexpr std::int32_t kStatusPortBusy = 2;       // ST_PORTBUSY: the serial port is taken
inline constexpr std::int32_t kStatusNotResponding = 3;  // ST_NOTRESPONDING: the rig does not answer
inline constexpr std::int32_t kStatusOnline = 4;         // ST_ONLINE: answering

// The rig object's property name: "Rig1" to "Rig4".
std::wstring_view RigMemberName(int rig);

// True for the VFO values that receive on VFO B.
inline constexpr bool ReceivesOnVfoB(std::int32_t vfo) {
    return vfo == kVfoB || vfo == kVfoBA || vfo == kVfoBB;
}

// What a mode bit is, in OmniRig's own name ("CW_U") and as the entry's mode
// list item ("CW"); an empty item leaves the entry's mode as it is.
struct ModeMeaning {
    std::int32_t bit;
    std::string_view name;
    std::string_view item;
};

// The data modes stand for what the digital-mode programs run on them (the
// list's "WS", as the station from WSJT-X / JTDX reads).
inline constexpr std::array<ModeMeaning, 8> kModes = {{
    {kModeCwU, "CW_U", "CW"},
    {kModeCwL, "CW_L", "CW"},
    {kModeSsbU, "SSB_U", "SSB"},
    {kModeSsbL, "SSB_L", "SSB"},
    {kModeDigU, "DIG_U", "WS"},
    {kModeDigL, "DIG_L", "WS"},
    {kModeAm, "AM", "AM"},
    {kModeFm, "FM", "FM"},
}};

// The meaning of `mode` (exactly one of the bits above), or null for any
// other value: PM_UNKNOWN, 0, or bits that OmniRig does not define.
const ModeMeaning* FindMode(std::int32_t mode);

}  // namespace korvex::rig::omnirig
