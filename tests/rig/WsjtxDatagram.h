// Datagrams as WSJT-X and JTDX send them, written field by field for the
// plain tests (the window tests write theirs with Qt's QDataStream): every
// number big-endian, a text as its 32-bit byte count and its bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>

namespace korvex::testing {

class WsjtxDatagram {
public:
    static constexpr std::uint32_t kMagic = 0xadbccbda;
    static constexpr std::uint32_t kNullText = 0xffffffff;

    // The header and the Id: magic, schema, type, Id.
    WsjtxDatagram(std::uint32_t type, std::string_view id, std::uint32_t schema = 3,
                  std::uint32_t magic = kMagic) {
        U32(magic).U32(schema).U32(type).Text(id);
    }
    // Bytes without a header.
    WsjtxDatagram() = default;

    WsjtxDatagram& Number(std::uint64_t value, int size) {
        for (int shift = (size - 1) * 8; shift >= 0; shift -= 8)
            bytes_.push_back(static_cast<char>((value >> shift) & 0xff));
        return *this;
    }
    WsjtxDatagram& U8(std::uint8_t value) { return Number(value, 1); }
    WsjtxDatagram& Bool(bool value) { return Number(value ? 1 : 0, 1); }
    WsjtxDatagram& U32(std::uint32_t value) { return Number(value, 4); }
    WsjtxDatagram& U64(std::uint64_t value) { return Number(value, 8); }
    WsjtxDatagram& Text(std::string_view text) {
        U32(static_cast<std::uint32_t>(text.size()));
        bytes_.append(text);
        return *this;
    }
    WsjtxDatagram& NullText() { return U32(kNullText); }
    WsjtxDatagram& Raw(std::string_view bytes) {
        bytes_.append(bytes);
        return *this;
    }

    const std::string& bytes() const { return bytes_; }
    operator std::string() const { return bytes_; }

private:
    std::string bytes_;
};

// A Status up to its Tx DF, the fields every sender of schema 2 and 3 has.
inline WsjtxDatagram ShortStatus(std::string_view id, std::uint64_t dialHz, std::string_view mode,
                                 std::string_view dxCall, std::uint32_t schema = 3) {
    WsjtxDatagram status(1, id, schema);
    status.U64(dialHz).Text(mode).Text(dxCall).Text("-12").Text(mode);
    status.Bool(false).Bool(false).Bool(true).U32(1500).U32(1200);
    return status;
}

// The fields that senders added to the Status after its Tx DF, in order,
// each with a value as WSJT-X writes it; an older program's Status ends after
// any of them.
struct StatusField {
    const char* name;
    void (*append)(WsjtxDatagram&);
};
inline constexpr StatusField kLaterStatusFields[] = {
    {"DE call", [](WsjtxDatagram& d) { d.Text("JA1KVX"); }},
    {"DE grid", [](WsjtxDatagram& d) { d.Text("PM95"); }},
    {"DX grid", [](WsjtxDatagram& d) { d.Text("QM07"); }},
    {"Tx watchdog", [](WsjtxDatagram& d) { d.Bool(false); }},
    {"sub-mode", [](WsjtxDatagram& d) { d.Text(""); }},
    {"fast mode", [](WsjtxDatagram& d) { d.Bool(false); }},
    {"special operation", [](WsjtxDatagram& d) { d.U8(0); }},
    {"frequency tolerance", [](WsjtxDatagram& d) { d.U32(0xffffffff); }},
    {"T/R period", [](WsjtxDatagram& d) { d.U32(15); }},
    {"configuration name", [](WsjtxDatagram& d) { d.Text("Default"); }},
};
inline constexpr std::size_t kLaterStatusFieldCount = std::size(kLaterStatusFields);

// The short Status followed by its first `count` later fields.
inline WsjtxDatagram StatusWithLaterFields(std::size_t count, std::string_view id, std::uint64_t dialHz,
                                           std::string_view mode, std::string_view dxCall,
                                           std::uint32_t schema = 3) {
    WsjtxDatagram status = ShortStatus(id, dialHz, mode, dxCall, schema);
    for (std::size_t i = 0; i < count && i < kLaterStatusFieldCount; ++i)
        kLaterStatusFields[i].append(status);
    return status;
}

// A whole Status of today's WSJT-X: the short one and every later field.
inline WsjtxDatagram FullStatus(std::string_view id, std::uint64_t dialHz, std::string_view mode,
                                std::string_view dxCall, std::uint32_t schema = 3) {
    return StatusWithLaterFields(kLaterStatusFieldCount, id, dialHz, mode, dxCall, schema);
}

}  // namespace korvex::testing
