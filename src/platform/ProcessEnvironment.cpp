#include "platform/ProcessEnvironment.h"

namespace korvex::platform {

namespace {

// The browser engine's start-up report (GL type, surface, start parameters)
// is logged at info level in this category; its warnings stay on.
constexpr const char* kQuietEngineStart = "qt.webenginecontext.info=false";
// With the sandbox off the engine also says "Sandboxing disabled by user."
// through the uncategorised info messages, which Korvex itself never uses;
// our own line says it instead.
constexpr const char* kQuietUncategorisedInfo = "default.info=false";

}  // namespace

StartEnvironment PlanStartEnvironment(const ProcessFacts& facts) {
    StartEnvironment plan;
    if (!facts.userLoggingRules) plan.loggingRules = kQuietEngineStart;
    if (facts.runsAsRoot) {
        plan.variables.push_back({"QTWEBENGINE_DISABLE_SANDBOX", "1"});
        plan.notice = "korvex: running as root: the browser engine's sandbox is turned off";
        if (!facts.userLoggingRules) plan.loggingRules += std::string("\n") + kQuietUncategorisedInfo;
    }
    return plan;
}

}  // namespace korvex::platform
