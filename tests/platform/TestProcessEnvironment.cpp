// The environment the program gives itself before Qt starts: quiet logging
// unless the user chose rules, the browser engine's sandbox off for root only.
#include "platform/ProcessEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "ScopedVariable.h"

#ifndef _WIN32
#include <unistd.h>
#endif

namespace korvex::platform {
namespace {

using korvex::testing::ScopedVariable;

struct PlanCase {
    ProcessFacts facts;
    std::vector<EnvironmentVariable> variables;
    const char* loggingRules;
    bool notice;
};

class StartEnvironmentPlan : public ::testing::TestWithParam<PlanCase> {};

TEST_P(StartEnvironmentPlan, QuietLoggingUnlessChosenAndNoSandboxForRootOnly) {
    const StartEnvironment plan = PlanStartEnvironment(GetParam().facts);
    EXPECT_EQ(plan.variables, GetParam().variables);
    EXPECT_EQ(plan.loggingRules, GetParam().loggingRules);
    if (GetParam().notice) {
        EXPECT_EQ(plan.notice, "korvex: running as root: the browser engine's sandbox is turned off");
    } else {
        EXPECT_EQ(plan.notice, "");
    }
}

const EnvironmentVariable kNoSandbox{"QTWEBENGINE_DISABLE_SANDBOX", "1"};

INSTANTIATE_TEST_SUITE_P(
    Facts, StartEnvironmentPlan,
    ::testing::Values(
        // Only the engine's start-up report at info level: its warnings, and
        // every other category, still print.
        PlanCase{{false, false}, {}, "qt.webenginecontext.info=false", false},
        // The user's own rules are left alone.
        PlanCase{{true, false}, {}, "", false},
        // Root: the engine's own line about the sandbox gives way to ours.
        PlanCase{{false, true}, {kNoSandbox}, "qt.webenginecontext.info=false\ndefault.info=false", true},
        PlanCase{{true, true}, {kNoSandbox}, "", true}));

#ifndef _WIN32
TEST(ProcessFactsOfThisProcess, EitherLoggingVariableIsTheUsersChoice) {
    {
        ScopedVariable rules("QT_LOGGING_RULES", nullptr);
        ScopedVariable file("QT_LOGGING_CONF", nullptr);
        EXPECT_FALSE(CurrentProcessFacts().userLoggingRules);
    }
    {
        ScopedVariable rules("QT_LOGGING_RULES", "");  // set, even if empty
        ScopedVariable file("QT_LOGGING_CONF", nullptr);
        EXPECT_TRUE(CurrentProcessFacts().userLoggingRules);
    }
    {
        ScopedVariable rules("QT_LOGGING_RULES", nullptr);
        ScopedVariable file("QT_LOGGING_CONF", "/home/op/qtlogging.ini");
        EXPECT_TRUE(CurrentProcessFacts().userLoggingRules);
    }
}

TEST(ProcessFactsOfThisProcess, RootIsTheEffectiveUser) {
    EXPECT_EQ(CurrentProcessFacts().runsAsRoot, ::geteuid() == 0);
}

TEST(ApplyingThePlan, SetsTheVariablesOverWhatIsThere) {
    ScopedVariable sandbox("QTWEBENGINE_DISABLE_SANDBOX", "0");
    ApplyStartEnvironment({{{"QTWEBENGINE_DISABLE_SANDBOX", "1"}}, ""});
    EXPECT_STREQ(std::getenv("QTWEBENGINE_DISABLE_SANDBOX"), "1");
}
#endif

}  // namespace
}  // namespace korvex::platform
