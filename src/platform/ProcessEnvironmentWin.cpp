/*
 * Gathers the logging facts from the environment, with root false for every user, and carries out
 * a finished plan on this process.
 */
#include <cstdio>
#include <cstdlib>

#include "platform/ProcessEnvironment.h"

namespace korvex::platform {

ProcessFacts CurrentProcessFacts() {
    ProcessFacts facts;
    facts.userLoggingRules =
        std::getenv("QT_LOGGING_RULES") != nullptr || std::getenv("QT_LOGGING_CONF") != nullptr;
    // The browser engine's sandbox runs for administrators on Windows.
    facts.runsAsRoot = false;
    return facts;
}

void ApplyStartEnvironment(const StartEnvironment& plan) {
    for (const EnvironmentVariable& variable : plan.variables) {
        // An empty value removes the variable here, while POSIX setenv would keep it, set but
        // empty.
        _putenv_s(variable.name.c_str(), variable.value.c_str());
    }
    if (!plan.notice.empty()) std::fprintf(stderr, "%s\n", plan.notice.c_str());
}

}  // namespace korvex::platform
