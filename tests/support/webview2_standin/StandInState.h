// What the tests scripted and what the program did: one per process, used
// on the GUI thread only (liveObjects also from the fetching threads).
#pragma once

#include <windows.h>

#include <atomic>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "HandedHandlers.h"
#include "support/WebView2StandIn.h"

namespace korvex::standin {

class Controller;

// How the next environment or controller fails.
struct ScriptedFailure {
    HRESULT result;
    bool atOnce;
};

// What NavigationCompleted says of the next navigation.
struct NavigationOutcome {
    bool isSuccess = true;
    int httpStatusCode = 0;
    COREWEBVIEW2_WEB_ERROR_STATUS webErrorStatus = COREWEBVIEW2_WEB_ERROR_STATUS_UNKNOWN;
};

struct StandInState {
    std::atomic<LONG> liveObjects{0};
    // Kept across Reset, as the live objects are.
    HandedHandlers handedHandlers;
    KorvexStandInRecord record{};
    std::vector<std::wstring> navigations;
    std::vector<std::wstring> userDataFolders;

    std::wstring browserVersion;
    std::optional<ScriptedFailure> environmentFailure;
    std::optional<ScriptedFailure> controllerFailure;
    std::optional<NavigationOutcome> nextNavigation;

    // The newest controller not yet closed, which raised events go to.
    Controller* currentController = nullptr;
    // Raised events: -1 until handled, then the outcome.
    std::map<int, int> outcomes;
    int lastEvent = 0;

    // Everything but the live objects back to the start.
    void Reset();
};

StandInState& State();

// A handler the program hands over (an event's, a call's completion
// handler): counted, and kept to tell whether the program lets go of it.
void KeepHandedHandler(IUnknown* handler);

}  // namespace korvex::standin
