#include "Environment.h"

#include "Controller.h"
#include "MessageLoopQueue.h"
#include "TaskMemoryText.h"

namespace korvex::standin {

HRESULT Environment::CreateCoreWebView2Controller(
    HWND parentWindow, ICoreWebView2CreateCoreWebView2ControllerCompletedHandler* handler) {
    if (handler == nullptr) return E_POINTER;
    if (browserExited_) return kInvalidState;
    const std::optional<ScriptedFailure> failure = std::exchange(State().controllerFailure, std::nullopt);
    if (failure && failure->atOnce) return failure->result;
    KeepHandedHandler(handler);
    ComPtr<ICoreWebView2CreateCoreWebView2ControllerCompletedHandler> done(handler);
    ComPtr<Environment> self(this);
    Later([self, done, parentWindow, failure] {
        if (failure) {
            done->Invoke(failure->result, nullptr);
            return;
        }
        // A parent that is no window (or one destroyed meanwhile) makes no
        // controller, as in WebView2.
        if (!CanParent(parentWindow)) {
            done->Invoke(kInvalidWindow, nullptr);
            return;
        }
        const auto controller = Make<Controller>(self, parentWindow);
        done->Invoke(S_OK, controller.Get());
    });
    return S_OK;
}

HRESULT Environment::get_BrowserVersionString(LPWSTR* version) {
    return CopyToTaskMemory(State().browserVersion, version);
}

}  // namespace korvex::standin
