// The operator's message when a rig cannot be read: what failed, the model,
// the port and, where there is one, Hamlib's own error text. For FLRig, its
// address instead of the model and the port.
#pragma once

#include <string>
#include <string_view>

#include "rig/RigModelInfo.h"
#include "rig/RigSettings.h"

namespace korvex::rig {

// The bound of one whole read, from the press to the message: the window
// never waits longer for a rig.
inline constexpr int kRigReadBoundSeconds = 2;

// The longest single wait of a read: for the connection, or for one answer.
// A read that meets a silent or unreachable rig ends after one or two such
// waits, well within the bound, so the operator learns what failed rather
// than that the bound has passed.
inline constexpr int kRigWaitMilliseconds = 500;

enum class RigFailure {
    UnknownModel,     // Hamlib has no such model
    PortNotAccepted,  // Hamlib refused the port or the serial speed
    PortMissing,      // no serial device at the port's path
    CannotConnect,    // the port could not be opened or the connection was refused
    NoAnswer,         // the rig did not answer within Hamlib's timeout
    NoFrequency,      // the rig refused or garbled the frequency request
    NotAFrequency,    // the rig's answer is no radio frequency
    NoMode,           // the rig refused or garbled the mode request
    TimedOut,         // the whole read did not end within its bound
    StillBusy,        // an earlier read is still waiting on its rig
    NotInstalled,     // OmniRig is not registered on this Windows
    NotOnline,        // OmniRig's rig is not online (the detail says why, in OmniRig's words)
    NotOnThisSystem,  // the source does not run on this system (OmniRig off Windows)
    NoRadioBehind,    // FLRig runs without a transceiver (it would answer made-up values)
    PeerFault,        // FLRig answered with an XML-RPC fault
    WrongType,        // an XML-RPC value of another type than the one asked for
    AnswerCut,        // the answer ended before it was whole
    AnswerEndless,    // the answer went on past any answer's length or time
    NotXmlRpc,        // the answer is no XML-RPC method response
};

// Code page 932 lines, for example
//   リグに接続できません。
//   機種: 2 Hamlib NET rigctl
//   ポート: localhost:4532
//   Hamlib: IO error
// In place of the model and the port lines, an OmniRig rig is named
// ("OmniRig 2 の Rig 1") and FLRig's address given ("FLRig: 127.0.0.1:12345"),
// by settings.source. `model` is null when Hamlib does not know
// settings.model. `detail` (ASCII or code page 932) is the last line when not
// empty.
std::string RigFailureMessage(RigFailure what, const RigSettings& settings, const RigModelInfo* model,
                              std::string_view detail = {});

// The detail line for Hamlib's error text: "Hamlib: IO error".
std::string HamlibErrorDetail(std::string_view errorText);

// The detail line when a network rig takes no connection within
// kRigWaitMilliseconds: "TCP: no connection within 500 ms".
std::string ConnectionWaitDetail();

}  // namespace korvex::rig
