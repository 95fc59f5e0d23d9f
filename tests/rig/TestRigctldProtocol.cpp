// What rigctld's answers to "f" and "m" say, whole, in parts, and garbled.
#include "rig/RigctldProtocol.h"

#include <gtest/gtest.h>

#include <string>

namespace korvex::rig {
namespace {

// A carriage return before the line end and a fraction of zeros do not change the number. In the
// last case a second line follows, and the first one alone decides.
TEST(RigctldFrequencyAnswer, IsTheNumberOnItsLine) {
    for (const char* received : {"14200000\n", "14200000\r\n", "14200000.000000\n", "14200000\nUSB\n"}) {
        const RigctldAnswer answer = ReadFrequencyAnswer(received);
        EXPECT_TRUE(answer.complete) << received;
        EXPECT_FALSE(answer.failure.has_value()) << received;
        EXPECT_EQ(answer.frequencyHz, 14200000.0) << received;
    }
}

// A part must not be judged early: "1420" may be the start of 14200000, and "RPRT -1" may become
// "RPRT -11", which means something else in an answer to "m".
TEST(RigctldFrequencyAnswer, IsIncompleteUntilItsLineEnds) {
    for (const char* received : {"", "1420", "14200000", "RPRT -1"}) {
        EXPECT_FALSE(ReadFrequencyAnswer(received).complete) << received;
    }
}

// The detail is compared in full, with its "rigctld: " prefix and any quotes.
struct FailureCase {
    const char* received;
    RigFailure failure;
    const char* detail;
};

// Each case is read as an answer to "f" (Frequency) or to "m" (Mode).
template <RigctldAnswer (*Read)(std::string_view)>
class RigctldFailure : public ::testing::TestWithParam<FailureCase> {
protected:
    // The function under test is a template argument, so each command gets a fixture type of its
    // own with its own list of cases. The ASSERT stops the check before an empty failure is
    // dereferenced.
    void Check() {
        const RigctldAnswer answer = Read(GetParam().received);
        EXPECT_TRUE(answer.complete);
        ASSERT_TRUE(answer.failure.has_value());
        EXPECT_EQ(*answer.failure, GetParam().failure);
        EXPECT_EQ(answer.detail, GetParam().detail);
    }
};
using RigctldFrequencyFailure = RigctldFailure<ReadFrequencyAnswer>;
using RigctldModeFailure = RigctldFailure<ReadModeAnswer>;

TEST_P(RigctldFrequencyFailure, NamesWhatCame) { Check(); }
// TEST_P pastes the fixture's name into new identifiers, so it needs a plain name such as this
// alias and cannot take the template with its argument.
TEST_P(RigctldModeFailure, NamesWhatCame) { Check(); }

// Three outcomes are told apart. An error line or text that is no plain number gives NoFrequency,
// and "1e7" is such text although C's strtod would take it. The code -5 gives NoAnswer. A number
// that cannot be a radio frequency, such as 0 or 2000000000000, gives NotAFrequency. Bytes that
// cannot be printed appear as "?". The literal with \xff is split because the 7 after it would
// otherwise be read as part of the hex escape.
INSTANTIATE_TEST_SUITE_P(
    Answers, RigctldFrequencyFailure,
    ::testing::Values(
        FailureCase{"RPRT -11\n", RigFailure::NoFrequency, "rigctld: RPRT -11"},
        FailureCase{"RPRT -1\n", RigFailure::NoFrequency, "rigctld: RPRT -1"},
        // The rig behind rigctld timed out.
        FailureCase{"RPRT -5\n", RigFailure::NoAnswer, "rigctld: RPRT -5"},
        FailureCase{"abc\n", RigFailure::NoFrequency, "rigctld: \"abc\""},
        FailureCase{"\n", RigFailure::NoFrequency, "rigctld: \"\""},
        FailureCase{"14.2 MHz\n", RigFailure::NoFrequency, "rigctld: \"14.2 MHz\""},
        FailureCase{"1e7\n", RigFailure::NoFrequency, "rigctld: \"1e7\""},
        FailureCase{"RPRT x\n", RigFailure::NoFrequency, "rigctld: \"RPRT x\""},
        // Leading zeros do not make the message long; a code
        // that cannot be negated is no error line.
        FailureCase{"RPRT -00000000000000000000000000000000000000000000000000000000011\n",
                    RigFailure::NoFrequency, "rigctld: RPRT -11"},
        FailureCase{"RPRT -2147483648\n", RigFailure::NoFrequency, "rigctld: \"RPRT -2147483648\""},
        FailureCase{"\x01\xff"
                    "7\n",
                    RigFailure::NoFrequency, "rigctld: \"??7\""},
        FailureCase{"0\n", RigFailure::NotAFrequency, "rigctld: 0 Hz"},
        FailureCase{"-7024500\n", RigFailure::NotAFrequency, "rigctld: -7024500 Hz"},
        FailureCase{"2000000000000\n", RigFailure::NotAFrequency, "rigctld: 2000000000000 Hz"}));

// 300 characters without a line end count as complete, so a peer that never ends its line is not
// waited for. The message shows the first 40 and then dots. Although all of them are digits, the
// answer is garbled text and not a number out of range.
TEST(RigctldFrequencyAnswer, AnEndlessLineIsGarbledAndShownCut) {
    const std::string received(300, '7');
    const RigctldAnswer answer = ReadFrequencyAnswer(received);
    EXPECT_TRUE(answer.complete);
    ASSERT_TRUE(answer.failure.has_value());
    EXPECT_EQ(*answer.failure, RigFailure::NoFrequency);
    EXPECT_EQ(answer.detail, "rigctld: \"" + std::string(40, '7') + "...\"");
}

// A line of the longest length may arrive without its "\n" yet; it is
// judged once the line ends, the same as if it had come in one piece.
TEST(RigctldModeAnswer, ALongestLineWaitsForItsEndAfterCarriageReturn) {
    const std::string longest = "USB\n" + std::string(256, 'x');
    // The "\r" is character 257 of the line, one more than the longest, but it may belong to a
    // "\r\n" still on its way, so the answer has to wait.
    EXPECT_FALSE(ReadModeAnswer(longest + "\r").complete);
    const RigctldAnswer whole = ReadModeAnswer(longest + "\r\n");
    ASSERT_TRUE(whole.failure.has_value());
    EXPECT_EQ(whole.detail, "rigctld: \"" + std::string(40, 'x') + "...\"");
    // Here character 257 is part of the text, so the line is too long whatever follows. In the
    // next check the 7 shows that the "\r" did not end the line, which settles it as well.
    EXPECT_TRUE(ReadModeAnswer(longest + "7").complete);
    EXPECT_TRUE(ReadModeAnswer(longest + "\r7").complete);
}

struct ModeCase {
    const char* received;
    const char* modeName;
};

class RigctldModeReading : public ::testing::TestWithParam<ModeCase> {};

// An empty name is a valid result here, so the missing failure is what tells a rig without a mode
// from an answer that could not be read.
TEST_P(RigctldModeReading, IsTheNameOnTheFirstLine) {
    const RigctldAnswer answer = ReadModeAnswer(GetParam().received);
    EXPECT_TRUE(answer.complete);
    EXPECT_FALSE(answer.failure.has_value()) << answer.detail;
    EXPECT_EQ(answer.modeName, GetParam().modeName);
}

// The passband may be 0 or -1. An error line stands alone: after "RPRT -4" or "RPRT -11" no second
// line is awaited, and the mode is left empty.
INSTANTIATE_TEST_SUITE_P(Answers, RigctldModeReading,
                         ::testing::Values(ModeCase{"USB\n2400\n", "USB"}, ModeCase{"CW\r\n500\r\n", "CW"},
                                           ModeCase{"PKTUSB\n3000\n", "PKTUSB"},
                                           ModeCase{"D-STAR\n0\n", "D-STAR"}, ModeCase{"FM\n-1\n", "FM"},
                                           // No mode, and a rig that cannot tell it.
                                           ModeCase{"\n0\n", ""}, ModeCase{"RPRT -4\n", ""},
                                           ModeCase{"RPRT -11\n", ""}));

// "USB\n" already holds the name, but the passband line is still to come, and an answer called
// complete here would leave that line unread. "2400" without its line end might yet grow.
TEST(RigctldModeAnswer, IsIncompleteUntilBothLinesEnd) {
    for (const char* received : {"", "USB", "USB\n", "USB\n2400", "RPRT -11"}) {
        EXPECT_FALSE(ReadModeAnswer(received).complete) << received;
    }
}

// The detail quotes whichever of the two lines is wrong. A passband must be a whole number, so
// "2400.5" fails, while a frequency may have a fraction. The last name has 17 characters and is
// refused for its length alone.
INSTANTIATE_TEST_SUITE_P(
    Answers, RigctldModeFailure,
    ::testing::Values(FailureCase{"RPRT -1\n", RigFailure::NoMode, "rigctld: RPRT -1"},
                      FailureCase{"RPRT -5\n", RigFailure::NoAnswer, "rigctld: RPRT -5"},
                      FailureCase{"U S B\n2400\n", RigFailure::NoMode, "rigctld: \"U S B\""},
                      FailureCase{"USB\nwide\n", RigFailure::NoMode, "rigctld: \"wide\""},
                      FailureCase{"USB\n2400.5\n", RigFailure::NoMode, "rigctld: \"2400.5\""},
                      FailureCase{"VERYLONGMODENAME1\n0\n", RigFailure::NoMode,
                                  "rigctld: \"VERYLONGMODENAME1\""}));

// There is no serial port because this model is reached by host and port. The maker and the name
// are the words that failure messages show after the model number.
TEST(RigctldModel, IsHamlibsNetRigctl) {
    const RigModelInfo model = RigctldModelInfo();
    EXPECT_EQ(model.model, kRigctldModel);
    EXPECT_EQ(model.manufacturer, "Hamlib");
    EXPECT_EQ(model.name, "NET rigctl");
    EXPECT_FALSE(model.serialPort);
}

}  // namespace
}  // namespace korvex::rig
