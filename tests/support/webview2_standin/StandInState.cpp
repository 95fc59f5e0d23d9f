#include "StandInState.h"

namespace korvex::standin {

void StandInState::Reset() {
    record = KorvexStandInRecord{};
    record.visible = TRUE;
    record.builtInErrorPageEnabled = TRUE;
    record.devToolsEnabled = TRUE;
    record.browserAcceleratorKeysEnabled = TRUE;
    record.defaultContextMenusEnabled = TRUE;
    record.defaultScriptDialogsEnabled = TRUE;
    navigations.clear();
    userDataFolders.clear();
    browserVersion = L"131.0.2903.40";
    environmentFailure.reset();
    controllerFailure.reset();
    nextNavigation.reset();
    outcomes.clear();
}

void KeepHandedHandler(IUnknown* handler) {
    if (handler == nullptr) return;
    ++State().record.handlersHanded;
    State().handedHandlers.keep(handler);
}

StandInState& State() {
    // Never destroyed: a fetching thread may still end after the program's
    // main has returned.
    static StandInState* const state = [] {
        auto* made = new StandInState;
        made->Reset();
        return made;
    }();
    return *state;
}

}  // namespace korvex::standin
