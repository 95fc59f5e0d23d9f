// The DLL's exports: the two loader functions the program calls, and the
// control functions of support/WebView2StandIn.h for the tests.
#include <windows.h>

#include <algorithm>
#include <cwchar>
#include <type_traits>
#include <vector>

#include "Controller.h"
#include "Environment.h"
#include "MessageLoopQueue.h"
#include "StandInState.h"
#include "TaskMemoryText.h"

using korvex::standin::ComPtr;
using korvex::standin::Controller;
using korvex::standin::Environment;
using korvex::standin::Later;
using korvex::standin::Make;
using korvex::standin::State;

namespace {

// What the loader says where no runtime is installed.
constexpr HRESULT kNoRuntime = HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);

// A new event number, its outcome pending; 0 without a controller to raise
// it on.
int NewEvent() {
    if (State().currentController == nullptr) return 0;
    const int event = ++State().lastEvent;
    State().outcomes[event] = -1;
    return event;
}

}  // namespace

#define KORVEX_STANDIN_EXPORT extern "C" __declspec(dllexport)

KORVEX_STANDIN_EXPORT HRESULT STDAPICALLTYPE GetAvailableCoreWebView2BrowserVersionString(PCWSTR,
                                                                                          LPWSTR* version) {
    if (version == nullptr) return E_POINTER;
    *version = nullptr;
    if (State().browserVersion.empty()) return kNoRuntime;
    return korvex::standin::CopyToTaskMemory(State().browserVersion, version);
}

KORVEX_STANDIN_EXPORT HRESULT STDAPICALLTYPE CreateCoreWebView2EnvironmentWithOptions(
    PCWSTR, PCWSTR userDataFolder, ICoreWebView2EnvironmentOptions*,
    ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* handler) {
    if (handler == nullptr) return E_POINTER;
    if (State().browserVersion.empty()) return kNoRuntime;
    State().userDataFolders.emplace_back(userDataFolder != nullptr ? userDataFolder : L"");
    const auto failure = std::exchange(State().environmentFailure, std::nullopt);
    if (failure && failure->atOnce) return failure->result;
    // The queue's window belongs to this thread from now on.
    korvex::standin::MessageLoopQueue::Instance();
    korvex::standin::KeepHandedHandler(handler);
    ComPtr<ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler> done(handler);
    Later([done, failure] {
        if (failure) {
            done->Invoke(failure->result, nullptr);
            return;
        }
        const auto environment = Make<Environment>();
        ++State().record.environmentsMade;
        done->Invoke(S_OK, environment.Get());
    });
    return S_OK;
}

KORVEX_STANDIN_EXPORT void WINAPI KorvexStandInReset() { State().Reset(); }

KORVEX_STANDIN_EXPORT void WINAPI KorvexStandInRead(KorvexStandInRecord* record) {
    *record = State().record;
    // Letting go of the handlers no one holds may free what they held.
    record->handlersHeld = State().handedHandlers.stillHeld();
    record->liveObjects = State().liveObjects;
}

KORVEX_STANDIN_EXPORT int WINAPI KorvexStandInListedText(int list, int index, wchar_t* text, int capacity) {
    std::vector<std::wstring> shown;
    if (list == korvex::testing::kShownDocument && State().currentController != nullptr) {
        const korvex::standin::PageDocument& document = State().currentController->shownDocument();
        shown = {document.address, document.body};
    }
    const auto& texts = list == korvex::testing::kNavigations       ? State().navigations
                        : list == korvex::testing::kUserDataFolders ? State().userDataFolders
                                                                    : shown;
    if (index < 0 || static_cast<std::size_t>(index) >= texts.size()) return -1;
    const std::wstring& found = texts[static_cast<std::size_t>(index)];
    if (text != nullptr && capacity > 0) {
        const std::size_t copied = std::min(found.size(), static_cast<std::size_t>(capacity - 1));
        wmemcpy(text, found.c_str(), copied);
        text[copied] = L'\0';
    }
    return static_cast<int>(found.size());
}

KORVEX_STANDIN_EXPORT void WINAPI KorvexStandInSetBrowserVersion(const wchar_t* version) {
    State().browserVersion = version != nullptr ? version : L"";
}

KORVEX_STANDIN_EXPORT void WINAPI KorvexStandInFailNextEnvironment(HRESULT result, BOOL atOnce) {
    State().environmentFailure = korvex::standin::ScriptedFailure{result, atOnce != FALSE};
}

KORVEX_STANDIN_EXPORT void WINAPI KorvexStandInFailNextController(HRESULT result, BOOL atOnce) {
    State().controllerFailure = korvex::standin::ScriptedFailure{result, atOnce != FALSE};
}

KORVEX_STANDIN_EXPORT void WINAPI KorvexStandInScriptNextNavigation(BOOL isSuccess, int httpStatusCode,
                                                                    COREWEBVIEW2_WEB_ERROR_STATUS status) {
    State().nextNavigation = korvex::standin::NavigationOutcome{isSuccess != FALSE, httpStatusCode, status};
}

KORVEX_STANDIN_EXPORT int WINAPI KorvexStandInRaiseProcessFailed(COREWEBVIEW2_PROCESS_FAILED_KIND kind) {
    const int event = NewEvent();
    if (event != 0) State().currentController->raiseProcessFailed(kind, event);
    return event;
}

KORVEX_STANDIN_EXPORT int WINAPI KorvexStandInRaiseNewWindowRequested(const wchar_t* uri) {
    const int event = NewEvent();
    if (event != 0) State().currentController->raiseNewWindowRequested(uri, event);
    return event;
}

KORVEX_STANDIN_EXPORT int WINAPI KorvexStandInRaiseMoveFocusRequested(COREWEBVIEW2_MOVE_FOCUS_REASON reason) {
    const int event = NewEvent();
    if (event != 0) State().currentController->raiseMoveFocusRequested(reason, event);
    return event;
}

KORVEX_STANDIN_EXPORT int WINAPI KorvexStandInRaiseAcceleratorKeyPressed(UINT virtualKey,
                                                                         COREWEBVIEW2_KEY_EVENT_KIND kind) {
    const int event = NewEvent();
    if (event != 0) State().currentController->raiseAcceleratorKeyPressed(virtualKey, kind, event);
    return event;
}

KORVEX_STANDIN_EXPORT int WINAPI KorvexStandInRaiseDownloadStarting(const wchar_t* uri) {
    const int event = NewEvent();
    if (event != 0) State().currentController->raiseDownloadStarting(uri, event);
    return event;
}

KORVEX_STANDIN_EXPORT int WINAPI KorvexStandInSubmitForm() {
    const int event = NewEvent();
    if (event != 0) State().currentController->submitForm(event);
    return event;
}

KORVEX_STANDIN_EXPORT int WINAPI KorvexStandInRunPageScript(const wchar_t* script) {
    const int event = script != nullptr ? NewEvent() : 0;
    if (event != 0) State().currentController->runPageScript(script, event);
    return event;
}

KORVEX_STANDIN_EXPORT int WINAPI KorvexStandInOutcome(int event) {
    const auto found = State().outcomes.find(event);
    return found == State().outcomes.end() ? -1 : found->second;
}

// The exports match the header the tests call them through.
static_assert(std::is_same_v<decltype(&KorvexStandInReset), KorvexStandInResetFunction>);
static_assert(std::is_same_v<decltype(&KorvexStandInRead), KorvexStandInReadFunction>);
static_assert(std::is_same_v<decltype(&KorvexStandInListedText), KorvexStandInListedTextFunction>);
static_assert(
    std::is_same_v<decltype(&KorvexStandInSetBrowserVersion), KorvexStandInSetBrowserVersionFunction>);
static_assert(std::is_same_v<decltype(&KorvexStandInFailNextEnvironment), KorvexStandInFailNextFunction>);
static_assert(std::is_same_v<decltype(&KorvexStandInFailNextController), KorvexStandInFailNextFunction>);
static_assert(
    std::is_same_v<decltype(&KorvexStandInScriptNextNavigation), KorvexStandInScriptNextNavigationFunction>);
static_assert(
    std::is_same_v<decltype(&KorvexStandInRaiseProcessFailed), KorvexStandInRaiseProcessFailedFunction>);
static_assert(
    std::is_same_v<decltype(&KorvexStandInRaiseNewWindowRequested), KorvexStandInRaiseWithUriFunction>);
static_assert(std::is_same_v<decltype(&KorvexStandInRaiseMoveFocusRequested),
                             KorvexStandInRaiseMoveFocusRequestedFunction>);
static_assert(std::is_same_v<decltype(&KorvexStandInRaiseAcceleratorKeyPressed),
                             KorvexStandInRaiseAcceleratorKeyPressedFunction>);
static_assert(
    std::is_same_v<decltype(&KorvexStandInRaiseDownloadStarting), KorvexStandInRaiseWithUriFunction>);
static_assert(std::is_same_v<decltype(&KorvexStandInSubmitForm), KorvexStandInSubmitFormFunction>);
static_assert(std::is_same_v<decltype(&KorvexStandInRunPageScript), KorvexStandInRunPageScriptFunction>);
static_assert(std::is_same_v<decltype(&KorvexStandInOutcome), KorvexStandInOutcomeFunction>);
