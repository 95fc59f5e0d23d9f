// WSJT-X's UDP messages as the decoder reads them: the Status and Heartbeat
// that senders of schema 2 and 3 write, the types read past, and a table of
// datagrams that are none of theirs, each ignored.
#include "rig/WsjtxMessage.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "rig/WsjtxDatagram.h"

namespace korvex::rig {
namespace {

using korvex::testing::FullStatus;
using korvex::testing::kLaterStatusFieldCount;
using korvex::testing::kLaterStatusFields;
using korvex::testing::ShortStatus;
using korvex::testing::StatusWithLaterFields;
using korvex::testing::WsjtxDatagram;

// A case's description as GoogleTest's name for it: letters and digits, the
// rest as '_'.
std::string TestName(const char* description) {
    // Every character gives exactly one, so "T/R period" becomes "T_R_period". GoogleTest wants
    // names that differ within a suite, so two descriptions that differ only in blanks or
    // punctuation would clash.
    std::string name;
    // std::isalnum is undefined for a negative value other than EOF, and a plain char may be
    // negative, hence the cast to unsigned char.
    for (const char* c = description; *c != '\0'; ++c)
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
}

// For datagrams that must decode; a WsjtxDatagram converts to the string on the way in. The check
// is not fatal: a refused datagram is reported and a default message returned, so the caller's
// comparisons go on without reading an empty optional.
WsjtxMessage Decoded(const std::string& datagram) {
    const auto message = DecodeWsjtxMessage(datagram);
    EXPECT_TRUE(message.has_value());
    return message.value_or(WsjtxMessage{});
}

TEST(WsjtxMessage, AStatusOfEitherSchemaGivesItsFrequencyModeAndDxCall) {
    for (std::uint32_t schema : {2u, 3u}) {
        // With the two schemas this makes four datagrams. The short one ends at the Tx DF, the
        // full one carries the ten later fields too, and the results must not differ.
        for (const WsjtxDatagram& datagram : {ShortStatus("WSJT-X", 7074000, "FT8", "JA1WSJ", schema),
                                              FullStatus("WSJT-X", 7074000, "FT8", "JA1WSJ", schema)}) {
            const WsjtxMessage message = Decoded(datagram);
            EXPECT_EQ(message.kind, WsjtxMessage::Kind::Status);
            EXPECT_EQ(message.id, "WSJT-X");
            EXPECT_EQ(message.status.dialFrequencyHz, 7074000u);
            EXPECT_EQ(message.status.mode, "FT8");
            EXPECT_EQ(message.status.dxCall, "JA1WSJ");
        }
    }
}

TEST(WsjtxMessage, NullTextsReadAsEmptyAndNewerFieldsAreSkipped) {
    WsjtxDatagram status(1, "JTDX");
    // A null text is the length 0xffffffff with no bytes after it. All four have to be written,
    // the mode and the DX call first, because a field is known by its position alone.
    status.U64(21074000).NullText().NullText().NullText().NullText();
    // Here 0xffffffff fills the Rx DF, a plain number, and does not mean a null text.
    status.Bool(true).Bool(false).Bool(false).U32(0xffffffff).U32(0);
    const WsjtxMessage shortOne = Decoded(status);
    EXPECT_EQ(shortOne.kind, WsjtxMessage::Kind::Status);
    EXPECT_EQ(shortOne.status.mode, "");
    EXPECT_EQ(shortOne.status.dxCall, "");

    // A newer program's fields after the configuration name.
    const WsjtxMessage longer =
        Decoded(FullStatus("WSJT-X - IC-7300", 50313000, "FT8", "").U32(7).Text("new"));
    EXPECT_EQ(longer.id, "WSJT-X - IC-7300");
    EXPECT_EQ(longer.status.dialFrequencyHz, 50313000u);
    // The DX call was written with length 0 and reads the same as the null text above.
    EXPECT_EQ(longer.status.dxCall, "");
}

// An older program's Status: it ends after its Tx DF or after any of the
// fields added later, and is read all the same.
class StatusEndingAfter : public ::testing::TestWithParam<std::size_t> {};

// The datagram ends exactly between two fields, which the decoder accepts. An end inside a field
// is refused, as the cut cases of MalformedDatagram check.
TEST_P(StatusEndingAfter, IsReadWhole) {
    const WsjtxMessage message =
        Decoded(StatusWithLaterFields(GetParam(), "WSJT-X", 14074000, "FT4", "JA2ABC"));
    EXPECT_EQ(message.kind, WsjtxMessage::Kind::Status);
    EXPECT_EQ(message.status.dialFrequencyHz, 14074000u);
    EXPECT_EQ(message.status.mode, "FT4");
    EXPECT_EQ(message.status.dxCall, "JA2ABC");
}

// Range leaves out its end, so the + 1 brings in the full Status: the parameter runs from 0 to 10,
// eleven cases for ten later fields.
INSTANTIATE_TEST_SUITE_P(EveryBoundary, StatusEndingAfter,
                         ::testing::Range<std::size_t>(0, kLaterStatusFieldCount + 1),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                             // The parameter is a count, so the last field written is at index
                             // param - 1: 1 gives "DE_call" and 10 gives "configuration_name".
                             // With 0 there is no such entry, and the Tx DF is the last field.
                             return TestName(info.param == 0 ? "Tx DF"
                                                             : kLaterStatusFields[info.param - 1].name);
                         });

TEST(WsjtxMessage, HeartbeatCloseAndOtherTypesGiveTheirSender) {
    // A Heartbeat may end right after its Id. The fields in the next one are optional, but one
    // that has begun must be complete.
    EXPECT_EQ(Decoded(WsjtxDatagram(0, "WSJT-X")).kind, WsjtxMessage::Kind::Heartbeat);
    EXPECT_EQ(Decoded(WsjtxDatagram(0, "WSJT-X", 2).U32(3).Text("2.6.1").Text("abc")).kind,
              WsjtxMessage::Kind::Heartbeat);
    const WsjtxMessage close = Decoded(WsjtxDatagram(6, "JTDX"));
    EXPECT_EQ(close.kind, WsjtxMessage::Kind::Close);
    EXPECT_EQ(close.id, "JTDX");
    // A Decode and a type nobody knows: only the Id is read.
    const WsjtxMessage decode = Decoded(WsjtxDatagram(2, "WSJT-X").Bool(true).Raw("\x01\x02"));
    EXPECT_EQ(decode.kind, WsjtxMessage::Kind::Other);
    EXPECT_EQ(decode.id, "WSJT-X");
    EXPECT_EQ(Decoded(WsjtxDatagram(99, "X")).kind, WsjtxMessage::Kind::Other);
}

struct MalformedCase {
    const char* name;
    std::string datagram;
};

// GoogleTest finds this overload through the namespace of MalformedCase and shows the name in
// place of the raw bytes of the struct.
void PrintTo(const MalformedCase& c, std::ostream* out) { *out << c.name; }

class MalformedDatagram : public ::testing::TestWithParam<MalformedCase> {};

// Calls the decoder directly, since Decoded would report the empty result as a failure.
TEST_P(MalformedDatagram, IsIgnored) { EXPECT_FALSE(DecodeWsjtxMessage(GetParam().datagram).has_value()); }

// Drops bytes from the end. dropped must not exceed the size: the subtraction would wrap and
// substr would return the datagram uncut.
std::string Cut(const std::string& bytes, std::size_t dropped) {
    return bytes.substr(0, bytes.size() - dropped);
}

// Ends with the Rx DF and the Tx DF, four bytes each. Cutting 4 removes the Tx DF, 2 leaves half
// of it, and 6 also takes half of the Rx DF.
const std::string kStatus = ShortStatus("WSJT-X", 7074000, "FT8", "JA1WSJ");
// Ends with the four-byte T/R period and "Default", which takes 4 + 7 = 11 bytes. Cutting 3 leaves
// "Defa" under a length of 7; cutting 11 + 2 leaves half of the T/R period.
const std::string kFullStatus = FullStatus("WSJT-X", 7074000, "FT8", "JA1WSJ");

// One fault for each case, so that a failure points at one rule. 0xfffffffe is one below the null
// mark and therefore a real length; added to an offset in 32 bits it would wrap. Schema 0x03000000
// is 3 with its bytes reversed. The call with a NUL needs its explicit length of 7, or the string
// would stop at "JA1". A bad DX call or dial frequency refuses the whole message, not just the
// field.
INSTANTIATE_TEST_SUITE_P(
    Table, MalformedDatagram,
    ::testing::Values(
        MalformedCase{"empty", ""}, MalformedCase{"three bytes", "\xad\xbc\xcb"},
        MalformedCase{"magic alone", WsjtxDatagram().U32(0xadbccbda)},
        MalformedCase{"no type", WsjtxDatagram().U32(0xadbccbda).U32(3)},
        MalformedCase{"no Id", WsjtxDatagram().U32(0xadbccbda).U32(3).U32(1)},
        MalformedCase{"another magic", std::string(kStatus).replace(3, 1, "\xdb")},
        MalformedCase{"byte-swapped magic", WsjtxDatagram(0, "WSJT-X", 3, 0xdacbbcad)},
        MalformedCase{"schema 1", ShortStatus("WSJT-X", 7074000, "FT8", "JA1WSJ", 1)},
        MalformedCase{"schema 4", ShortStatus("WSJT-X", 7074000, "FT8", "JA1WSJ", 4)},
        MalformedCase{"schema 0x03000000", ShortStatus("WSJT-X", 7074000, "FT8", "JA1WSJ", 0x03000000)},
        MalformedCase{"Id longer than the datagram",
                      WsjtxDatagram().U32(0xadbccbda).U32(3).U32(0).U32(16).Raw("WSJT")},
        MalformedCase{"Id of 0xfffffffe bytes",
                      WsjtxDatagram().U32(0xadbccbda).U32(3).U32(0).U32(0xfffffffe)},
        MalformedCase{"Status without fields", WsjtxDatagram(1, "WSJT-X")},
        MalformedCase{"Status cut in its frequency", WsjtxDatagram(1, "WSJT-X").U32(0)},
        MalformedCase{"Status cut in its mode", WsjtxDatagram(1, "WSJT-X").U64(7074000).U32(3).Raw("FT")},
        MalformedCase{"Status whose DX call runs past the end",
                      WsjtxDatagram(1, "WSJT-X").U64(7074000).Text("FT8").U32(200).Raw("JA1WSJ")},
        MalformedCase{"Status without its Tx DF", Cut(kStatus, 4)},
        MalformedCase{"Status cut in its Tx DF", Cut(kStatus, 2)},
        MalformedCase{"Status cut in its Rx DF", Cut(kStatus, 6)},
        MalformedCase{"Status cut in its configuration name", Cut(kFullStatus, 3)},
        MalformedCase{"Status cut in its T/R period", Cut(kFullStatus, 11 + 2)},
        MalformedCase{"Status whose DE call runs past the end",
                      WsjtxDatagram().Raw(kStatus).U32(40).Raw("JA1KVX")},
        MalformedCase{"Status with a null-length DE call cut short",
                      WsjtxDatagram().Raw(kStatus).Raw("\xff\xff")},
        MalformedCase{"dial frequency 0", ShortStatus("WSJT-X", 0, "FT8", "JA1WSJ")},
        MalformedCase{"dial frequency above 1 THz",
                      ShortStatus("WSJT-X", 1'000'000'000'001ULL, "FT8", "JA1WSJ")},
        MalformedCase{"dial frequency of all ones", ShortStatus("WSJT-X", ~0ULL, "FT8", "JA1WSJ")},
        MalformedCase{"DX call with a blank", ShortStatus("WSJT-X", 7074000, "FT8", "JA1 WSJ")},
        MalformedCase{"DX call with a line break", ShortStatus("WSJT-X", 7074000, "FT8", "JA1WSJ\r\n[Main]")},
        MalformedCase{"DX call with a NUL",
                      ShortStatus("WSJT-X", 7074000, "FT8", std::string("JA1\0WSJ", 7))},
        MalformedCase{"DX call with DEL", ShortStatus("WSJT-X", 7074000, "FT8", "JA1WSJ\x7f")},
        MalformedCase{"DX call in full-width letters",
                      ShortStatus("WSJT-X", 7074000, "FT8", "\xef\xbc\xaa\xef\xbc\xa1")},
        MalformedCase{"DX call of 33 letters", ShortStatus("WSJT-X", 7074000, "FT8", std::string(33, 'A'))},
        MalformedCase{"Heartbeat cut in its maximum schema", WsjtxDatagram(0, "WSJT-X").Number(0, 2)},
        MalformedCase{"Heartbeat whose version runs past the end",
                      WsjtxDatagram(0, "WSJT-X").U32(3).U32(9).Raw("2.6")}),
    [](const ::testing::TestParamInfo<MalformedCase>& info) { return TestName(info.param.name); });

TEST(WsjtxMessage, TheLongestCallIsTaken) {
    // The limit of 32 characters is inclusive; the table above has 33 refused.
    EXPECT_EQ(Decoded(ShortStatus("WSJT-X", 7074000, "FT8", std::string(32, 'A'))).status.dxCall.size(), 32u);
    // 1 THz itself is still accepted, and 1 Hz more is refused in the table.
    EXPECT_EQ(Decoded(ShortStatus("WSJT-X", 1'000'000'000'000ULL, "FT8", "")).status.dialFrequencyHz,
              1'000'000'000'000ULL);
}

}  // namespace
}  // namespace korvex::rig
