// The radio through Hamlib, against a real rigctld with Hamlib's dummy rig
// and against peers that are no rig.
#include "rig/HamlibRigControl.h"

#include <gtest/gtest.h>

#include <chrono>
#include <clocale>
#include <functional>
#include <tuple>

#include "rig/HamlibLibrary.h"
#include "rig/LocalRigctld.h"
#include "rig/RigFailureMessage.h"
#include "text/Cp932.h"
#include "text/Cp932Codec.h"

namespace korvex::rig {
namespace {

using korvex::testing::FreeLocalPort;
using korvex::testing::LocalRigctld;
using korvex::testing::SilentListener;
using korvex::testing::UnansweredListener;
using text::Cp932ToUtf8;

// The last value is the serial speed, which a network port has no use for, so it stays 0.
RigSettings Rigctld(const std::string& address) { return {true, kRigctldModel, address, 0}; }

// The program runs in the user's locale, as Qt sets it up (setlocale(LC_ALL,
// "")); C.UTF-8 is the one every Debian has. Set before any test touches
// Hamlib.
class UsersLocale : public ::testing::Environment {
public:
    // setlocale returns null and changes nothing when the locale is not installed. The fatal
    // assertion then keeps googletest from running any test under the wrong locale.
    void SetUp() override { ASSERT_NE(std::setlocale(LC_ALL, "C.UTF-8"), nullptr); }
};
// The variable exists for its initializer, which registers the environment before main() runs the
// tests. googletest owns the object from then on and deletes it.
const auto* const kUsersLocale = ::testing::AddGlobalTestEnvironment(new UsersLocale);

// One rigctld for the whole suite: starting it is the slow part.
class HamlibRigctld : public ::testing::Test {
protected:
    // HamlibReading inherits this, so it runs once for that suite and once for HamlibRigctld's own
    // tests. The two share the pointer but not the process, as one suite is torn down before the
    // next is set up.
    static void SetUpTestSuite() { rigctld_ = new LocalRigctld; }
    static void TearDownTestSuite() {
        delete rigctld_;
        rigctld_ = nullptr;
    }

    // The dummy rig keeps its tuning from one test to the next, so each test must call Tune()
    // before it reads.
    static LocalRigctld* rigctld_;
    // googletest builds a new fixture object for each test, so no test gets a control that another
    // has used.
    HamlibRigControl control_;
};

LocalRigctld* HamlibRigctld::rigctld_ = nullptr;

struct TuneCase {
    long long hz;
    const char* mode;
};

// HamlibRigctld already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class HamlibReading : public HamlibRigctld, public ::testing::WithParamInterface<TuneCase> {};

TEST_P(HamlibReading, GivesTheRigsFrequencyAndMode) {
    // The tuning goes through rigctl and not through the control under test, so a wrong value
    // can't cancel itself out.
    rigctld_->Tune(GetParam().hz, GetParam().mode);
    const RigReadResult result = control_.ReadFrequencyAndMode(Rigctld(rigctld_->address()));
    // This has to be fatal, as the lines below dereference the optional. The message is CP932 and
    // is converted so that it prints readably.
    ASSERT_TRUE(result.reading.has_value()) << Cp932ToUtf8(result.failureMessage);
    EXPECT_EQ(result.reading->frequencyHz, GetParam().hz);
    EXPECT_EQ(result.reading->modeName, GetParam().mode);
    EXPECT_TRUE(result.failureMessage.empty());
}

// Mode names must come back as Hamlib spells them, PKTUSB included. 21080123 has a last digit of
// single hertz, so rounding to 10 or 100 Hz anywhere on the way would fail the comparison.
INSTANTIATE_TEST_SUITE_P(Tunings, HamlibReading,
                         ::testing::Values(TuneCase{7024500, "CW"}, TuneCase{14200000, "USB"},
                                           TuneCase{3535000, "LSB"}, TuneCase{430050000, "FM"},
                                           TuneCase{7074000, "PKTUSB"}, TuneCase{21080123, "RTTYR"},
                                           TuneCase{1910000, "CWR"}));

TEST_F(HamlibRigctld, ReadsLeaveTheNumericLocaleAtCAndTheRestAsItWas) {
    rigctld_->Tune(7024500, "CW");
    ASSERT_TRUE(control_.ReadFrequencyAndMode(Rigctld(rigctld_->address())).reading.has_value());
    // Hamlib switches LC_NUMERIC to "C" and back around its number reads,
    // with a name it has freed; the library keeps it at "C" from its start.
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    // A null name only asks for the current locale. UsersLocale set both categories to C.UTF-8, so
    // the "C" above comes from the rig code, and LC_CTYPE stands for the categories it must leave
    // alone.
    EXPECT_STREQ(std::setlocale(LC_CTYPE, nullptr), "C.UTF-8");
}

// Each read is a session of its own: opened, read, closed and cleaned up.
TEST_F(HamlibRigctld, ReadsOneAfterAnother) {
    // The frequencies all differ, so an answer left over from the previous pass would not match.
    for (long long hz : {7024500LL, 10116000LL, 18080000LL, 24900000LL}) {
        rigctld_->Tune(hz, "CW");
        const RigReadResult result = control_.ReadFrequencyAndMode(Rigctld(rigctld_->address()));
        ASSERT_TRUE(result.reading.has_value()) << Cp932ToUtf8(result.failureMessage);
        EXPECT_EQ(result.reading->frequencyHz, hz);
    }
}

// The address goes to Hamlib as the numbers that took the connection.
TEST_F(HamlibRigctld, ReadsThroughAHostName) {
    rigctld_->Tune(7024500, "CW");
    const RigReadResult result =
        control_.ReadFrequencyAndMode(Rigctld("localhost:" + std::to_string(rigctld_->port())));
    ASSERT_TRUE(result.reading.has_value()) << Cp932ToUtf8(result.failureMessage);
    EXPECT_EQ(result.reading->frequencyHz, 7024500);
}

TEST_F(HamlibRigctld, AnAnswerThatIsNoFrequencyIsAFailure) {
    // Both values reach the rig and come back as answers. The control has to refuse them, not the
    // connection.
    for (long long hz : {0LL, -7024500LL}) {
        rigctld_->Tune(hz, "CW");
        const RigReadResult result = control_.ReadFrequencyAndMode(Rigctld(rigctld_->address()));
        ASSERT_FALSE(result.reading.has_value()) << hz;
        // The whole text is compared, so line order counts too: what failed, model, port, then the
        // refused value, for 0 as "Hamlib: 0 Hz".
        EXPECT_EQ(Cp932ToUtf8(result.failureMessage),
                  "リグの答えが周波数ではありません。\n機種: 2 Hamlib NET rigctl\nポート: " +
                      rigctld_->address() + "\nHamlib: " + std::to_string(hz) + " Hz");
    }
}

// ---- Failures ----

struct FailureCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    // A function and not a value, so that a peer is started only when its case runs, not when the
    // cases are registered.
    std::function<RigSettings(std::string& port)> settings;  // sets `port` to what the message must name
    // The complete first line of the message, without its line break.
    const char* whatFailed;
    bool namesHamlibsError;
};

class HamlibFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(HamlibFailure, IsAMessageNamingThePortAndWhatFailed) {
    std::string port;
    // Must come first: it fills `port` for the checks below, and setting up the peer stays outside
    // the measured time.
    const RigSettings settings = GetParam().settings(port);
    const auto start = std::chrono::steady_clock::now();
    const RigReadResult result = HamlibRigControl().ReadFrequencyAndMode(settings);
    const auto took = std::chrono::steady_clock::now() - start;
    ASSERT_FALSE(result.reading.has_value());
    const std::string message = Cp932ToUtf8(result.failureMessage);
    EXPECT_EQ(message.substr(0, message.find('\n')), GetParam().whatFailed) << message;
    EXPECT_NE(message.find("ポート: " + port), std::string::npos) << message;
    EXPECT_NE(message.find("機種: " + std::to_string(settings.model)), std::string::npos) << message;
    // Checked both ways: the line must be there when expected and absent when not.
    EXPECT_EQ(message.find("\nHamlib: ") != std::string::npos, GetParam().namesHamlibsError) << message;
    // Hamlib's short timeouts end every failure well within the read's bound.
    EXPECT_LT(took, std::chrono::seconds(kRigReadBoundSeconds)) << message;
}

INSTANTIATE_TEST_SUITE_P(
    Peers, HamlibFailure,
    ::testing::Values(FailureCase{"NothingListening",
                                  [](std::string& port) {
                                      port = "127.0.0.1:" + std::to_string(FreeLocalPort());
                                      return Rigctld(port);
                                  },
                                  "リグに接続できません。", true},
                      FailureCase{"ListenerThatNeverAnswers",
                                  [](std::string& port) {
                                      // The settings carry only the address, so a plain local
                                      // would close its socket on return, before the read begins.
                                      static SilentListener* listener =
                                          new SilentListener;  // lives for the test program
                                      port = listener->address();
                                      return Rigctld(port);
                                  },
                                  "リグから応答がありません。", true},
                      // Hamlib's own connect() would wait minutes here.
                      FailureCase{"HostThatTakesNoConnection",
                                  [](std::string& port) {
                                      static UnansweredListener* listener =
                                          new UnansweredListener;  // lives for the test program
                                      port = listener->address();
                                      return Rigctld(port);
                                  },
                                  "リグに接続できません。", false},
                      FailureCase{"UnknownModel",
                                  [](std::string& port) {
                                      // Whether or not this device exists, the message must be
                                      // about the model, so the model has to be checked before the
                                      // port.
                                      port = "/dev/ttyUSB0";
                                      return RigSettings{true, 99999, port, 0};
                                  },
                                  "リグの機種が Hamlib にありません。", false},
                      FailureCase{
                          "MissingSerialPort",
                          [](std::string& port) {
                              port = "/dev/korvex-no-such-port";
                              return RigSettings{true, 1035, port, 4800};  // a Yaesu FT-991 on a serial port
                          },
                          "リグのポートがありません。", false},
                      FailureCase{"SerialPortThatIsNoRig",
                                  [](std::string& port) {
                                      // The path exists, so it is not a missing port, but it is no
                                      // terminal and cannot be set up as a serial line.
                                      port = "/dev/null";
                                      return RigSettings{true, 1035, port, 4800};
                                  },
                                  "リグに接続できません。", true}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

// ---- The model list ----

TEST(HamlibModels, ListTheRigctldModelFirstThenByManufacturerAndName) {
    const std::vector<RigModelInfo> models = HamlibRigControl().Models();
    // Also guards the front() calls below, which need a list that isn't empty.
    ASSERT_GT(models.size(), 100u);
    EXPECT_EQ(models.front().model, kRigctldModel);
    EXPECT_EQ(models.front().manufacturer, "Hamlib");
    EXPECT_EQ(models.front().name, "NET rigctl");
    EXPECT_FALSE(models.front().serialPort);
    // Letter case does not affect the order, and the model number decides between equal names.
    const auto order = [](const RigModelInfo& m) {
        return std::make_tuple(text::UpperAscii(m.manufacturer), text::UpperAscii(m.name), m.model);
    };
    // Starts at 2 because the first entry is pinned outside the order: the first pair compared is
    // entries 1 and 2. The comparison is strict, so a model listed twice fails as well.
    for (std::size_t i = 2; i < models.size(); ++i) {
        EXPECT_LT(order(models[i - 1]), order(models[i])) << models[i - 1].name << " / " << models[i].name;
    }
    const auto dummy = FindHamlibRigModel(1);
    ASSERT_TRUE(dummy.has_value());
    EXPECT_EQ(dummy->name, "Dummy");
    const auto ft991 = FindHamlibRigModel(1035);
    ASSERT_TRUE(ft991.has_value());
    EXPECT_TRUE(ft991->serialPort);
    EXPECT_FALSE(FindHamlibRigModel(99999).has_value());
}

// A null value stands for a variable that is not set.
struct DebugCase {
    const char* value;
    int level;
};

TEST(HamlibDebug, IsOffUnlessTheOperatorAsksForIt) {
    // Numbers such as 2 and 6 are taken as they stand. A value out of range (7, -1) or not wholly
    // a number (yes, 5x) gives 5, so a mistyped setting still turns the output on.
    const DebugCase cases[] = {{nullptr, 0}, {"", 0},  {"0", 0},  {"2", 2},   {"5", 5},
                               {"6", 6},     {"7", 5}, {"-1", 5}, {"yes", 5}, {"5x", 5}};
    for (const DebugCase& c : cases)
        EXPECT_EQ(HamlibDebugLevelFor(c.value), c.level) << (c.value ? c.value : "unset");
}

}  // namespace
}  // namespace korvex::rig
