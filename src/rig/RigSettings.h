// Which radio the program reads, and how it reaches it: a Hamlib model
// number, the port (a serial device or "host:port") and the serial speed,
// kept in the settings file's section [Rig] (keys Model, Port, Speed). Or,
// instead of the radio, WSJT-X or JTDX, heard over UDP on a port of
// 127.0.0.1 or on a multicast group (keys Source, UdpPort, UdpGroup). Or
// the radio that FLRig serves over XML-RPC (keys Source, FlrigAddress). Or, on
// Windows, a rig of OmniRig 1 or 2 (keys Source=omnirig, OmniRig, OmniRigRig).
#pragma once

#include <string>

#include "settings/IniDocument.h"

namespace korvex::rig {

// Hamlib's "NET rigctl": a rigctld on a host and port, the usual way to
// share one radio among several programs.
inline constexpr int kRigctldModel = 2;
inline constexpr const char* kRigctldDefaultPort = "localhost:4532";

// Where the button takes its reading from.
enum class RigSource {
    Hamlib,   // the radio, through Hamlib
    Wsjtx,    // the station on WSJT-X's or JTDX's screen, from their UDP messages
    OmniRig,  // a rig of OmniRig (Windows), through its COM server
    Flrig,    // the radio that FLRig runs, through its XML-RPC server
};

// The port both programs send to unless told otherwise.
inline constexpr int kWsjtxDefaultUdpPort = 2237;

// FLRig's XML-RPC server as FLRig sets it up unless told otherwise.
inline constexpr const char* kFlrigDefaultAddress = "127.0.0.1:12345";
inline constexpr int kFlrigDefaultTcpPort = 12345;

struct RigSettings {
    // False until the operator has chosen a rig; the values are then the
    // defaults and the settings file gets no [Rig] section.
    bool configured = false;
    int model = kRigctldModel;
    std::string port = kRigctldDefaultPort;  // code page 932, as the file holds it
    int serialSpeed = 0;                     // bits per second; 0 is the model's own default
    RigSource source = RigSource::Hamlib;
    int udpPort = kWsjtxDefaultUdpPort;               // 1 to 65535
    std::string udpGroup{};                           // a multicast group address; empty: 127.0.0.1 alone
    std::string flrigAddress = kFlrigDefaultAddress;  // "host:port", code page 932 as the file holds it
    int omniRigVersion = 1;                           // OmniRig 1 or 2
    int omniRigRig = 1;                               // its Rig 1 or 2 (3 and 4 with OmniRig 2)
};

bool operator==(const RigSettings& a, const RigSettings& b);

inline constexpr const char* kRigSection = "Rig";

// A document whose [Rig] section has no usable Model, and no Source=wsjtx,
// Source=omnirig or Source=flrig, reads as not configured, with the defaults: files written
// before the rig existed, or by the Windows form, load as they always did.
// Without Source (or with one this copy does not know) the source is Hamlib;
// an unusable UdpPort is the default port, an empty FlrigAddress FLRig's
// default address.
RigSettings ReadRigSettings(const settings::IniDocument& document);

// Writes Model, Port and Speed into [Rig], and Source, UdpPort and UdpGroup
// where they say more than the defaults do or the section has them already
// (so that a Hamlib rig's section stays as it was); FlrigAddress, OmniRig and
// OmniRigRig likewise. Settings that are not
// configured write nothing, so a file without the section stays without it;
// a section already present (from another copy of the program) is left as it
// is.
void WriteRigSettings(settings::IniDocument& document, const RigSettings& rig);

}  // namespace korvex::rig
