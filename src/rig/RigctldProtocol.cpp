#include "rig/RigctldProtocol.h"

#include <charconv>
#include <limits>
#include <string>
#include <vector>

#include "rig/PeerText.h"
#include "rig/RigFrequency.h"
#include "rig/RigSettings.h"
#include "text/Cp932.h"

namespace korvex::rig {

namespace {

// Hamlib's error codes that rigctld sends back negated.
constexpr int kNotImplemented = 4;  // RIG_ENIMPL
constexpr int kTimedOut = 5;        // RIG_ETIMEOUT
constexpr int kNotAvailable = 11;   // RIG_ENAVAIL

// An answer line longer than this is no answer of rigctld's.
constexpr std::size_t kLongestLine = 256;
// The first `count` whole lines of `received` (without "\r\n" or "\n"), or
// nothing while one is missing. `tooLong` is set when a line (whole or not)
// is longer than any answer of rigctld's.
std::optional<std::vector<std::string_view>> WholeLines(std::string_view received, std::size_t count,
                                                        bool& tooLong) {
    std::vector<std::string_view> lines;
    tooLong = false;
    while (lines.size() < count) {
        const std::size_t end = received.find('\n');
        if (end == std::string_view::npos) {
            // A line of the longest length may still be waiting for the "\n"
            // after its "\r".
            tooLong = received.size() > kLongestLine + (received.ends_with('\r') ? 1 : 0);
            return std::nullopt;
        }
        std::string_view line = received.substr(0, end);
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (line.size() > kLongestLine) tooLong = true;
        lines.push_back(line);
        received.remove_prefix(end + 1);
    }
    return lines;
}

// The code of an error line "RPRT -n" (a positive n), or nothing for any
// other line.
std::optional<int> ErrorCode(std::string_view line) {
    if (!line.starts_with("RPRT ")) return std::nullopt;
    line.remove_prefix(5);
    int code = 0;
    const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), code);
    if (error != std::errc() || end != line.data() + line.size()) return std::nullopt;
    // Negating the most negative int overflows; no error code of Hamlib's is near it.
    if (code == std::numeric_limits<int>::min()) return std::nullopt;
    return -code;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// An optional sign, digits, and an optional point with more digits: the way
// rigctld prints a number.
bool IsNumber(std::string_view text, bool fraction) {
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) text.remove_prefix(1);
    std::size_t digits = 0;
    while (digits < text.size() && IsDigit(text[digits])) ++digits;
    if (digits == 0) return false;
    text.remove_prefix(digits);
    if (text.empty()) return true;
    if (!fraction || text.front() != '.') return false;
    text.remove_prefix(1);
    for (char c : text) {
        if (!IsDigit(c)) return false;
    }
    return true;
}

// Hamlib's mode names: letters, digits and '-' ("USB", "PKTUSB", "D-STAR").
bool IsModeName(std::string_view text) {
    if (text.size() > 16) return false;
    for (char c : text) {
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        if (!letter && !IsDigit(c) && c != '-') return false;
    }
    return true;
}

RigctldAnswer Failed(RigFailure failure, std::string detail) {
    RigctldAnswer answer;
    answer.complete = true;
    answer.failure = failure;
    answer.detail = RigctldDetail(detail);
    return answer;
}

// An error line, named by its code as rigctld prints it, so that leading
// zeros or a huge number cannot make the message long: a rig that timed out
// behind rigctld has not answered.
RigctldAnswer ErrorAnswer(int code, RigFailure otherwise) {
    std::string line = "RPRT ";
    line += std::to_string(-code);
    return Failed(code == kTimedOut ? RigFailure::NoAnswer : otherwise, line);
}

}  // namespace

RigModelInfo RigctldModelInfo() { return {kRigctldModel, "Hamlib", "NET rigctl", false}; }

RigctldAnswer ReadFrequencyAnswer(std::string_view received) {
    bool tooLong = false;
    const auto lines = WholeLines(received, 1, tooLong);
    if (tooLong) return Failed(RigFailure::NoFrequency, QuotedPeerText(received));
    if (!lines) return {};
    const std::string_view line = (*lines)[0];
    if (const auto code = ErrorCode(line)) return ErrorAnswer(*code, RigFailure::NoFrequency);
    if (!IsNumber(line, true)) return Failed(RigFailure::NoFrequency, QuotedPeerText(line));
    RigctldAnswer answer;
    answer.complete = true;
    answer.frequencyHz = text::ReadDouble(line);
    if (!RadioFrequencyHz(answer.frequencyHz)) {
        return Failed(RigFailure::NotAFrequency, ShownPeerText(line) + " Hz");
    }
    return answer;
}

RigctldAnswer ReadModeAnswer(std::string_view received) {
    bool tooLong = false;
    // An error is one line; a mode is two.
    const auto first = WholeLines(received, 1, tooLong);
    if (tooLong) return Failed(RigFailure::NoMode, QuotedPeerText(received));
    if (!first) return {};
    if (const auto code = ErrorCode((*first)[0])) {
        if (code != kNotImplemented && code != kNotAvailable) return ErrorAnswer(*code, RigFailure::NoMode);
        RigctldAnswer answer;
        answer.complete = true;
        return answer;
    }
    const auto lines = WholeLines(received, 2, tooLong);
    if (tooLong) return Failed(RigFailure::NoMode, QuotedPeerText(received));
    if (!lines) return {};
    if (!IsModeName((*lines)[0])) return Failed(RigFailure::NoMode, QuotedPeerText((*lines)[0]));
    if (!IsNumber((*lines)[1], false)) return Failed(RigFailure::NoMode, QuotedPeerText((*lines)[1]));
    RigctldAnswer answer;
    answer.complete = true;
    answer.modeName = std::string((*lines)[0]);
    return answer;
}

std::string RigctldDetail(std::string_view text) { return "rigctld: " + std::string(text); }

}  // namespace korvex::rig
