// What the program sets up for itself before the application object and the
// browser engine exist (both read it once, as they start).
//
// - A quiet terminal: the browser engine reports its GL set-up and start
//   parameters through Qt's logging on every start; Qt logging rules turn
//   those reports off, while warnings and errors still print. The user's own
//   rules (QT_LOGGING_RULES, or a rules file named by QT_LOGGING_CONF) win.
// - Root: the browser engine's sandbox refuses to run as root, so for root,
//   and for root only, it is turned off, with one line on stderr saying so
//   (the engine's own info line about it is left out then).
#pragma once

#include <string>
#include <vector>

namespace korvex::platform {

struct ProcessFacts {
    bool userLoggingRules = false;  // QT_LOGGING_RULES or QT_LOGGING_CONF is set
    bool runsAsRoot = false;        // the effective user is root (never on Windows)
};

struct EnvironmentVariable {
    std::string name;
    std::string value;
    bool operator==(const EnvironmentVariable&) const = default;
};

struct StartEnvironment {
    std::vector<EnvironmentVariable> variables;  // set in this order, replacing what is there
    std::string loggingRules;                    // Qt logging rules, one a line; empty: Qt's defaults
    std::string notice;                          // one line for stderr, or empty
};

StartEnvironment PlanStartEnvironment(const ProcessFacts& facts);

// The facts of this process.
ProcessFacts CurrentProcessFacts();
// Sets the plan's variables in this process and prints its notice on stderr;
// the logging rules are the application's to apply.
void ApplyStartEnvironment(const StartEnvironment& plan);

}  // namespace korvex::platform
