// Which radio the program reads, and how it reaches it: a Hamlib model
// number, the port (a serial device or "host:port") and the serial speed,
// kept in the settings file's section [Rig] (keys Model, Port, Speed).
#pragma once

#include <string>

#include "settings/IniDocument.h"

namespace korvex::rig {

// Hamlib's "NET rigctl": a rigctld on a host and port, the usual way to
// share one radio among several programs.
inline constexpr int kRigctldModel = 2;
inline constexpr const char* kRigctldDefaultPort = "localhost:4532";

struct RigSettings {
    // False until the operator has chosen a rig; the values are then the
    // defaults and the settings file gets no [Rig] section.
    bool configured = false;
    int model = kRigctldModel;
    std::string port = kRigctldDefaultPort;  // code page 932, as the file holds it
    int serialSpeed = 0;                     // bits per second; 0 is the model's own default
};

bool operator==(const RigSettings& a, const RigSettings& b);

inline constexpr const char* kRigSection = "Rig";

// A document whose [Rig] section has no usable Model reads as not
// configured, with the defaults: files written before the rig existed, or by
// the Windows form, load as they always did.
RigSettings ReadRigSettings(const settings::IniDocument& document);

// Writes Model, Port and Speed into [Rig]. Settings that are not configured
// write nothing, so a file without the section stays without it; a section
// already present (from another copy of the program) is left as it is.
void WriteRigSettings(settings::IniDocument& document, const RigSettings& rig);

}  // namespace korvex::rig
