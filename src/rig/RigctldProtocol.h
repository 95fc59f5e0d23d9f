// rigctld's network protocol, the part Korvex speaks itself where Hamlib is
// not built in (Windows): a command is one line; "f" gives the frequency in
// hertz on one line, "m" the mode's name and the passband in hertz on two
// lines; a command that fails gives one line "RPRT -n" instead, n being
// Hamlib's error code. Plain rules: what to send, and what an answer says.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "rig/RigFailureMessage.h"
#include "rig/RigModelInfo.h"

namespace korvex::rig {

// rigctld's own port when the address names none.
inline constexpr int kRigctldTcpPort = 4532;

// The rigctld model as Hamlib lists it: the one model the network client knows.
RigModelInfo RigctldModelInfo();

inline constexpr std::string_view kRigctldFrequencyCommand = "f\n";
inline constexpr std::string_view kRigctldModeCommand = "m\n";
// Ends a connection cleanly. rigctld takes a connection that ends without it
// for a fault of its radio, closes the radio and opens it again a second
// later, failing whatever another client asks meanwhile.
inline constexpr std::string_view kRigctldQuitCommand = "q\n";

// What the bytes received so far say of one answer.
struct RigctldAnswer {
    bool complete = false;              // all of the answer's lines are there
    std::optional<RigFailure> failure;  // a complete answer that gives no value
    std::string detail;                 // for a failure: "rigctld: RPRT -11", "rigctld: \"abc\""
    double frequencyHz = 0;             // the answer to "f"
    std::string modeName;               // the answer to "m"; empty when the rig cannot tell its mode
};

// The answer to "f" in `received` (everything read since the command was
// sent). A number that is no radio frequency is the failure NotAFrequency.
RigctldAnswer ReadFrequencyAnswer(std::string_view received);

// The answer to "m" in `received`. A rig that cannot tell its mode (RPRT for
// "not implemented" or "not available") answers with no mode, as Hamlib's own
// reading does.
RigctldAnswer ReadModeAnswer(std::string_view received);

// The detail line for what the client itself saw: "rigctld: Connection refused".
std::string RigctldDetail(std::string_view text);

}  // namespace korvex::rig
