// The program's set-up of its own process, before the application object is
// made: see platform/ProcessEnvironment.h for what and why.
#pragma once

namespace korvex::app {

// Sets the environment variables, applies the Qt logging rules and prints the
// notice of platform::PlanStartEnvironment for this process.
void PrepareStartEnvironment();

}  // namespace korvex::app
