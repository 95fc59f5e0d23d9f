// The control functions of the tests' WebView2Loader.dll (the stand-in under
// tests/support/webview2_standin), which window tests of the Windows program
// run against instead of the Microsoft Edge WebView2 Runtime: what the test
// makes the runtime do, and what the program made of it.
//
//   const auto& standIn = korvex::testing::WebView2StandIn::Instance();
//   standIn.reset();
//   ... the program makes its browser and loads a page ...
//   const int event = standIn.raiseNewWindowRequested(L"http://127.0.0.1:1/popup.html");
//   QTRY_VERIFY(standIn.outcome(event) >= 0);   // its handlers have run
//
// Every event the test raises arrives later, through the thread's message
// loop, as the runtime's do. The functions are called on the program's GUI
// thread, the one that made the browser.
#pragma once

#include <windows.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "WebView2.h"

extern "C" {

// What the program did with the runtime, kept after its objects are gone.
// Settings hold the last value put (TRUE before any, as in WebView2).
struct KorvexStandInRecord {
    LONG liveObjects;      // the stand-in's objects not yet released
    int handlersHanded;    // handlers the program handed over (its events', its calls' completion)
    LONG handlersHeld;     // of all it ever handed, those still held (by it, or by a live object)
    int environmentsMade;  // environments and controllers handed to the program
    int controllersMade;
    HWND parentWindow;                // the controller's, the last given
    RECT bounds;                      // the last put_Bounds
    RECT parentClientRect;            // the parent window's client rectangle at that put_Bounds
    BOOL visible;                     // the last put_IsVisible (TRUE before any)
    int parentPositionNotifications;  // NotifyParentWindowPositionChanged calls
    BOOL builtInErrorPageEnabled;
    BOOL devToolsEnabled;
    BOOL browserAcceleratorKeysEnabled;
    BOOL defaultContextMenusEnabled;
    BOOL defaultScriptDialogsEnabled;
    int moveFocusCalls;  // the controller's MoveFocus calls
    COREWEBVIEW2_MOVE_FOCUS_REASON lastMoveFocusReason;
    int navigationsCompleted;  // NavigationCompleted events raised
    int scriptCalls;           // ExecuteScript calls accepted
    int scriptsRun;            // of those, the ones run (their handler called)
    int webMessagesDelivered;  // WebMessageReceived events raised, their handlers run
};

// Back to a fresh state: records empty, nothing scripted, a runtime there.
// Objects alive stay alive and counted.
typedef void(WINAPI* KorvexStandInResetFunction)(void);
// The record as it stands.
typedef void(WINAPI* KorvexStandInReadFunction)(KorvexStandInRecord* record);
// The index-th text of a list (0: the URIs passed to Navigate, in order; 1:
// the user data folders passed to CreateCoreWebView2EnvironmentWithOptions;
// 2: the address and the body's HTML of the document the newest open web
// view shows) copied into `text`: its length, or -1 past the list's end.
typedef int(WINAPI* KorvexStandInListedTextFunction)(int list, int index, wchar_t* text, int capacity);
// The version GetAvailableCoreWebView2BrowserVersionString gives; empty for
// a machine without the runtime.
typedef void(WINAPI* KorvexStandInSetBrowserVersionFunction)(const wchar_t* version);
// The next environment (or controller) made fails with `result`: at once,
// returned by the call, or later, through its completion handler.
typedef void(WINAPI* KorvexStandInFailNextFunction)(HRESULT result, BOOL atOnce);
// The next Navigate ends with these values in NavigationCompleted, whatever
// the server answers; its answer is still shown when `httpStatusCode` > 0.
typedef void(WINAPI* KorvexStandInScriptNextNavigationFunction)(BOOL isSuccess, int httpStatusCode,
                                                                COREWEBVIEW2_WEB_ERROR_STATUS status);
// Events raised on the newest web view (controller) still open: an event
// number for KorvexStandInOutcome, or 0 when there is none. A browser process
// that exits closes the controller and its web view after the event.
typedef int(WINAPI* KorvexStandInRaiseProcessFailedFunction)(COREWEBVIEW2_PROCESS_FAILED_KIND kind);
typedef int(WINAPI* KorvexStandInRaiseWithUriFunction)(const wchar_t* uri);
typedef int(WINAPI* KorvexStandInRaiseMoveFocusRequestedFunction)(COREWEBVIEW2_MOVE_FOCUS_REASON reason);
// A key going down (KEY_DOWN; SYSTEM_KEY_DOWN for one with Alt held).
typedef int(WINAPI* KorvexStandInRaiseAcceleratorKeyPressedFunction)(UINT virtualKey,
                                                                     COREWEBVIEW2_KEY_EVENT_KIND kind);
// A click on the submit button of the shown document's form: the document's
// submit listeners run, then, unless one prevented it, the form is sent (a
// POST in the page's encoding) and the answer shown as a navigation of the
// page's own. Outcome 1 when the form went out, 0 when there was none or it
// was prevented.
typedef int(WINAPI* KorvexStandInSubmitFormFunction)(void);
// A script of the page's own, run in the shown document (as a page's script
// may call chrome.webview.postMessage itself). Outcome 1 when it ran
// without throwing.
typedef int(WINAPI* KorvexStandInRunPageScriptFunction)(const wchar_t* script);
// -1 while the event's handlers have not run yet; then 1 when they set
// Handled (Cancel for a download), else 0.
typedef int(WINAPI* KorvexStandInOutcomeFunction)(int event);

}  // extern "C"

namespace korvex::testing {

// The lists of KorvexStandInListedText.
enum StandInList { kNavigations = 0, kUserDataFolders = 1, kShownDocument = 2 };

// The stand-in's control functions, found in the WebView2Loader.dll of the
// program's folder (loaded here when the program has not yet).
class WebView2StandIn {
public:
    static const WebView2StandIn& Instance() {
        static const WebView2StandIn standIn;
        return standIn;
    }

    KorvexStandInResetFunction reset;
    KorvexStandInSetBrowserVersionFunction setBrowserVersion;
    KorvexStandInFailNextFunction failNextEnvironment;
    KorvexStandInFailNextFunction failNextController;
    KorvexStandInScriptNextNavigationFunction scriptNextNavigation;
    KorvexStandInRaiseProcessFailedFunction raiseProcessFailed;
    KorvexStandInRaiseWithUriFunction raiseNewWindowRequested;
    KorvexStandInRaiseMoveFocusRequestedFunction raiseMoveFocusRequested;
    KorvexStandInRaiseAcceleratorKeyPressedFunction raiseAcceleratorKeyPressed;
    KorvexStandInRaiseWithUriFunction raiseDownloadStarting;
    KorvexStandInSubmitFormFunction submitForm;
    KorvexStandInRunPageScriptFunction runPageScript;
    KorvexStandInOutcomeFunction outcome;

    KorvexStandInRecord record() const {
        KorvexStandInRecord record{};
        read_(&record);
        return record;
    }
    // The address and the body's HTML of the document shown; empty without one.
    std::wstring shownAddress() const { return shown(0); }
    std::wstring shownBody() const { return shown(1); }
    std::vector<std::wstring> list(StandInList which) const {
        std::vector<std::wstring> texts;
        for (int index = 0;; ++index) {
            const int length = listedText_(which, index, nullptr, 0);
            if (length < 0) return texts;
            std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
            listedText_(which, index, text.data(), length + 1);
            text.resize(static_cast<std::size_t>(length));
            texts.push_back(std::move(text));
        }
    }

private:
    WebView2StandIn() {
        wchar_t path[MAX_PATH];
        const DWORD size = GetModuleFileNameW(nullptr, path, MAX_PATH);
        std::wstring loader(path, size);
        loader = loader.substr(0, loader.find_last_of(L"\\/") + 1) + L"WebView2Loader.dll";
        module_ = LoadLibraryW(loader.c_str());
        if (module_ == nullptr || GetProcAddress(module_, "KorvexStandInReset") == nullptr)
            throw std::runtime_error("the program's WebView2Loader.dll is not the tests' stand-in");
        Resolve(reset, "KorvexStandInReset");
        Resolve(read_, "KorvexStandInRead");
        Resolve(listedText_, "KorvexStandInListedText");
        Resolve(setBrowserVersion, "KorvexStandInSetBrowserVersion");
        Resolve(failNextEnvironment, "KorvexStandInFailNextEnvironment");
        Resolve(failNextController, "KorvexStandInFailNextController");
        Resolve(scriptNextNavigation, "KorvexStandInScriptNextNavigation");
        Resolve(raiseProcessFailed, "KorvexStandInRaiseProcessFailed");
        Resolve(raiseNewWindowRequested, "KorvexStandInRaiseNewWindowRequested");
        Resolve(raiseMoveFocusRequested, "KorvexStandInRaiseMoveFocusRequested");
        Resolve(raiseAcceleratorKeyPressed, "KorvexStandInRaiseAcceleratorKeyPressed");
        Resolve(raiseDownloadStarting, "KorvexStandInRaiseDownloadStarting");
        Resolve(submitForm, "KorvexStandInSubmitForm");
        Resolve(runPageScript, "KorvexStandInRunPageScript");
        Resolve(outcome, "KorvexStandInOutcome");
    }

    std::wstring shown(std::size_t part) const {
        const std::vector<std::wstring> document = list(kShownDocument);
        return document.size() == 2 ? document[part] : std::wstring();
    }

    template <class Function>
    void Resolve(Function& function, const char* name) {
        function = reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module_, name)));
        if (function == nullptr) throw std::runtime_error(std::string("the stand-in lacks ") + name);
    }

    HMODULE module_ = nullptr;
    KorvexStandInReadFunction read_;
    KorvexStandInListedTextFunction listedText_;
};

}  // namespace korvex::testing
