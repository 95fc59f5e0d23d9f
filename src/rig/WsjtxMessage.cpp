#include "rig/WsjtxMessage.h"

#include <algorithm>
#include <initializer_list>

#include "rig/RigFrequency.h"

namespace korvex::rig {

namespace {

constexpr std::uint32_t kNullText = 0xffffffff;

// Reads big-endian numbers and counted texts off the front of a datagram.
// A read that would run past the end fails and leaves the rest as it was.
class FieldReader {
public:
    explicit FieldReader(std::string_view bytes) : rest_(bytes) {}

    bool AtEnd() const { return rest_.empty(); }

    bool Number(std::uint64_t& value, std::size_t size) {
        if (rest_.size() < size) return false;
        value = 0;
        for (std::size_t i = 0; i < size; ++i) value = (value << 8) | static_cast<unsigned char>(rest_[i]);
        rest_.remove_prefix(size);
        return true;
    }

    bool U32(std::uint32_t& value) {
        std::uint64_t wide = 0;
        if (!Number(wide, 4)) return false;
        value = static_cast<std::uint32_t>(wide);
        return true;
    }

    bool U64(std::uint64_t& value) { return Number(value, 8); }

    // A null text reads as an empty one.
    bool Text(std::string& value) {
        FieldReader ahead = *this;
        std::uint32_t size = 0;
        if (!ahead.U32(size)) return false;
        if (size == kNullText) size = 0;
        if (ahead.rest_.size() < size) return false;
        value.assign(ahead.rest_.substr(0, size));
        ahead.rest_.remove_prefix(size);
        *this = ahead;
        return true;
    }

    bool SkipText() {
        std::string ignored;
        return Text(ignored);
    }

    bool Skip(std::size_t size) {
        std::uint64_t ignored = 0;
        return size == 0 || Number(ignored, size);
    }

private:
    std::string_view rest_;
};

// A field whose value is not needed: a text, or a number of so many bytes
// (a bool and a quint8 take one).
struct Field {
    bool text;
    std::size_t size;
};
constexpr Field kText{true, 0};
constexpr Field kBool{false, 1};
constexpr Field kU8{false, 1};
constexpr Field kU32{false, 4};

bool SkipField(FieldReader& in, const Field& field) {
    return field.text ? in.SkipText() : in.Skip(field.size);
}

bool SkipFields(FieldReader& in, std::initializer_list<Field> fields) {
    return std::all_of(fields.begin(), fields.end(),
                       [&](const Field& field) { return SkipField(in, field); });
}

// Fields that newer programs added at the end: each one there must be whole,
// and the message may end before any of them.
bool SkipTrailingFields(FieldReader& in, std::initializer_list<Field> fields) {
    for (const Field& field : fields) {
        if (in.AtEnd()) return true;
        if (!SkipField(in, field)) return false;
    }
    return true;
}

bool IsCallSign(std::string_view call) {
    return call.size() <= kWsjtxLongestCall &&
           std::all_of(call.begin(), call.end(), [](char c) { return c > ' ' && c < 0x7f; });
}

bool ReadStatus(FieldReader& in, WsjtxStatus& status) {
    std::uint64_t frequency = 0;
    if (!in.U64(frequency) || !in.Text(status.mode) || !in.Text(status.dxCall)) return false;
    // Report, Tx mode, Tx enabled, transmitting, decoding, Rx DF, Tx DF.
    if (!SkipFields(in, {kText, kText, kBool, kBool, kBool, kU32, kU32})) return false;
    // DE call, DE grid, DX grid, Tx watchdog, sub-mode, fast mode, special
    // operation, frequency tolerance, T/R period, configuration name.
    if (!SkipTrailingFields(in, {kText, kText, kText, kBool, kText, kBool, kU8, kU32, kU32, kText}))
        return false;
    // A dial frequency is a radio frequency as any rig's would be.
    if (!RadioFrequencyHz(static_cast<double>(frequency))) return false;
    status.dialFrequencyHz = frequency;
    return IsCallSign(status.dxCall);
}

}  // namespace

std::optional<WsjtxMessage> DecodeWsjtxMessage(std::string_view datagram) {
    FieldReader in(datagram);
    std::uint32_t magic = 0;
    std::uint32_t schema = 0;
    std::uint32_t type = 0;
    WsjtxMessage message;
    if (!in.U32(magic) || magic != kWsjtxMagic || !in.U32(schema) || (schema != 2 && schema != 3) ||
        !in.U32(type) || !in.Text(message.id)) {
        return std::nullopt;
    }
    switch (static_cast<WsjtxMessageType>(type)) {
        case WsjtxMessageType::Heartbeat:
            // Maximum schema, version, revision.
            if (!SkipTrailingFields(in, {kU32, kText, kText})) return std::nullopt;
            message.kind = WsjtxMessage::Kind::Heartbeat;
            break;
        case WsjtxMessageType::Status:
            if (!ReadStatus(in, message.status)) return std::nullopt;
            message.kind = WsjtxMessage::Kind::Status;
            break;
        case WsjtxMessageType::Close:
            message.kind = WsjtxMessage::Kind::Close;
            break;
        default:
            message.kind = WsjtxMessage::Kind::Other;
    }
    return message;
}

}  // namespace korvex::rig
