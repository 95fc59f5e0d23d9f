// What Korvex asks FLRig's XML-RPC server, and what the answer says. One
// reading is one request: system.multicall with rig.get_xcvr (the
// transceiver's name; empty when FLRig has none, and then FLRig answers the
// other calls with made-up defaults), rig.get_vfo (the active VFO in hertz,
// as a string) and rig.get_mode (FLRig's name for the mode), run by FLRig in
// that order. Plain rules; the transport is FlrigRigControl.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rig/RigFailureMessage.h"
#include "rig/RigReading.h"
#include "rig/XmlRpcValue.h"

namespace korvex::rig {

inline constexpr std::string_view kFlrigTransceiverMethod = "rig.get_xcvr";
inline constexpr std::string_view kFlrigFrequencyMethod = "rig.get_vfo";
inline constexpr std::string_view kFlrigModeMethod = "rig.get_mode";

// The calls of one reading, in the order FLRig runs them.
std::vector<std::string_view> FlrigReadingCalls();

// No answer of FLRig's comes near this; more is a peer that does not stop.
inline constexpr long long kFlrigAnswerByteLimit = 64 * 1024;

struct FlrigAnswer {
    std::optional<RigFailure> failure;
    std::string detail;  // for a failure: "XML-RPC: rig.get_vfo gave an int, not a string"
    RigReading reading;  // without a failure; the mode by Hamlib's name (HamlibModeForFlrigMode)
};

// The reading in FLRig's answer to the calls of FlrigReadingCalls().
FlrigAnswer ReadFlrigAnswer(const XmlRpcResponse& response);

// The detail line for what the client saw: "XML-RPC: no answer within 500 ms".
std::string XmlRpcDetail(std::string_view text);

}  // namespace korvex::rig
