// What one read of a rig gives: the frequency and mode, or why there are none.
#pragma once

#include <optional>
#include <string>

namespace korvex::rig {

struct RigReading {
    long long frequencyHz = 0;  // positive
    std::string modeName;       // Hamlib's name ("USB", "CW", "PKTUSB", ...); empty when the rig tells none
    // The mode list's item, for a source that names the mode in its own
    // words (OmniRig: modeName "CW_U", item "CW"); empty: from modeName.
    std::string modeItem{};
};

struct RigReadResult {
    std::optional<RigReading> reading;  // set on success
    std::string failureMessage;         // code page 932; set on failure

    static RigReadResult Success(RigReading reading) { return {std::move(reading), {}}; }
    static RigReadResult Failure(std::string messageCp932) { return {std::nullopt, std::move(messageCp932)}; }
};

}  // namespace korvex::rig
