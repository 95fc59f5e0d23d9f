// rigctld's answers to "f" and "m" as any peer on the network may send them.
//
// Input: "frequency answer\0mode answer".
//
// Promises checked: an answer, once complete, stays the same whatever
// follows it; a complete answer is either a value or a failure with a
// detail line of printable ASCII that starts "rigctld: " and is short; a
// frequency value is a radio frequency; a mode name is letters, digits and
// '-'; an answer stays incomplete only while it is short.
#include "FuzzSupport.h"
#include "rig/RigFrequency.h"
#include "rig/RigctldProtocol.h"

namespace {

using korvex::rig::RigctldAnswer;

bool Same(const RigctldAnswer& a, const RigctldAnswer& b) {
    return a.complete == b.complete && a.failure == b.failure && a.detail == b.detail &&
           a.frequencyHz == b.frequencyHz && a.modeName == b.modeName;
}

void Check(RigctldAnswer (*read)(std::string_view), const std::string& received) {
    const RigctldAnswer answer = read(received);
    KORVEX_FUZZ_CHECK(answer.complete || received.size() <= 256 * 2 + 4);
    if (!answer.complete) {
        KORVEX_FUZZ_CHECK(!answer.failure && answer.detail.empty());
        return;
    }
    KORVEX_FUZZ_CHECK(Same(read(received + "\n7024500\nUSB\n"), answer));
    KORVEX_FUZZ_CHECK(Same(read(received + std::string(300, 'x')), answer));
    if (answer.failure) {
        KORVEX_FUZZ_CHECK(answer.detail.starts_with("rigctld: "));
        KORVEX_FUZZ_CHECK(answer.detail.size() <= 80);
        for (char c : answer.detail) KORVEX_FUZZ_CHECK(c >= 0x20 && c < 0x7F);
        return;
    }
    KORVEX_FUZZ_CHECK(answer.detail.empty());
    for (char c : answer.modeName) {
        KORVEX_FUZZ_CHECK((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                          c == '-');
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string> parts = korvex::fuzz::SplitParts(korvex::fuzz::AsText(data, size), 2);
    Check(korvex::rig::ReadFrequencyAnswer, parts[0]);
    Check(korvex::rig::ReadModeAnswer, parts[1]);
    const RigctldAnswer frequency = korvex::rig::ReadFrequencyAnswer(parts[0]);
    if (frequency.complete && !frequency.failure) {
        KORVEX_FUZZ_CHECK(korvex::rig::RadioFrequencyHz(frequency.frequencyHz).has_value());
    }
    return 0;
}
