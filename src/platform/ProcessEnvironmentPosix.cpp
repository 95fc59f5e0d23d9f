/*
 * Gathers the logging and root facts from this process, and carries out a finished plan on its
 * environment and stderr.
 */
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "platform/ProcessEnvironment.h"

namespace korvex::platform {

ProcessFacts CurrentProcessFacts() {
    ProcessFacts facts;
    // A variable set to an empty string counts as well.
    facts.userLoggingRules =
        std::getenv("QT_LOGGING_RULES") != nullptr || std::getenv("QT_LOGGING_CONF") != nullptr;
    // A set-user-ID root start counts, whoever the real user is.
    facts.runsAsRoot = ::geteuid() == 0;
    return facts;
}

void ApplyStartEnvironment(const StartEnvironment& plan) {
    for (const EnvironmentVariable& variable : plan.variables) {
        ::setenv(variable.name.c_str(), variable.value.c_str(), 1);
    }
    if (!plan.notice.empty()) std::fprintf(stderr, "%s\n", plan.notice.c_str());
}

}  // namespace korvex::platform
