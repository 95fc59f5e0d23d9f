#include "Controller.h"

#include "AcceleratorKeyPressedArgs.h"
#include "Environment.h"
#include "MessageLoopQueue.h"
#include "MoveFocusRequestedArgs.h"

namespace korvex::standin {

Controller::Controller(ComPtr<Environment> environment, HWND parentWindow)
    : environment_(std::move(environment)), view_(Make<WebView>()), parentWindow_(parentWindow) {
    State().currentController = this;
    State().record.parentWindow = parentWindow;
    ++State().record.controllersMade;
}

Controller::~Controller() {
    if (State().currentController == this) State().currentController = nullptr;
}

void Controller::raiseProcessFailed(COREWEBVIEW2_PROCESS_FAILED_KIND kind, int event) {
    ComPtr<Controller> self(this);
    Later([self, kind, event] {
        if (self->closed_) return;
        self->view_->raiseProcessFailed(kind);
        // The browser process takes every controller of its environment
        // with it.
        if (kind == COREWEBVIEW2_PROCESS_FAILED_KIND_BROWSER_PROCESS_EXITED) {
            self->environment_->browserProcessExited();
            self->Close();
        }
        State().outcomes[event] = 0;
    });
}

void Controller::raiseNewWindowRequested(const std::wstring& uri, int event) {
    ComPtr<Controller> self(this);
    Later([self, uri, event] {
        if (!self->closed_) self->view_->raiseNewWindowRequested(uri, event);
    });
}

void Controller::raiseDownloadStarting(const std::wstring& uri, int event) {
    ComPtr<Controller> self(this);
    Later([self, uri, event] {
        if (!self->closed_) self->view_->raiseDownloadStarting(uri, event);
    });
}

void Controller::submitForm(int event) {
    ComPtr<Controller> self(this);
    Later([self, event] {
        if (!self->closed_) self->view_->submitForm(event);
    });
}

void Controller::runPageScript(const std::wstring& script, int event) {
    ComPtr<Controller> self(this);
    Later([self, script, event] {
        if (!self->closed_) self->view_->runPageScript(script, event);
    });
}

void Controller::raiseMoveFocusRequested(COREWEBVIEW2_MOVE_FOCUS_REASON reason, int event) {
    ComPtr<Controller> self(this);
    Later([self, reason, event] {
        if (self->closed_) return;
        const auto arguments = Make<MoveFocusRequestedArgs>(reason);
        self->moveFocusRequested_.raise(self.Get(), arguments.Get());
        State().outcomes[event] = arguments->handled() ? 1 : 0;
    });
}

void Controller::raiseAcceleratorKeyPressed(UINT virtualKey, COREWEBVIEW2_KEY_EVENT_KIND kind, int event) {
    ComPtr<Controller> self(this);
    Later([self, virtualKey, kind, event] {
        if (self->closed_) return;
        const auto arguments = Make<AcceleratorKeyPressedArgs>(virtualKey, kind);
        self->acceleratorKeyPressed_.raise(self.Get(), arguments.Get());
        State().outcomes[event] = arguments->handled() ? 1 : 0;
    });
}

HRESULT Controller::get_IsVisible(BOOL* visible) { return closed_ ? kInvalidState : Put(visible, visible_); }

HRESULT Controller::put_IsVisible(BOOL visible) {
    if (closed_) return kInvalidState;
    visible_ = State().record.visible = visible ? TRUE : FALSE;
    return S_OK;
}

HRESULT Controller::get_Bounds(RECT* bounds) { return closed_ ? kInvalidState : Put(bounds, bounds_); }

HRESULT Controller::put_Bounds(RECT bounds) {
    if (closed_) return kInvalidState;
    bounds_ = State().record.bounds = bounds;
    // What the bounds should fill, as the parent has it now.
    RECT client{};
    GetClientRect(parentWindow_, &client);
    State().record.parentClientRect = client;
    return S_OK;
}

HRESULT Controller::get_ZoomFactor(double* factor) { return closed_ ? kInvalidState : Put(factor, 1.0); }

HRESULT Controller::SetBoundsAndZoomFactor(RECT bounds, double) { return put_Bounds(bounds); }

HRESULT Controller::MoveFocus(COREWEBVIEW2_MOVE_FOCUS_REASON reason) {
    if (closed_) return kInvalidState;
    ++State().record.moveFocusCalls;
    State().record.lastMoveFocusReason = reason;
    return S_OK;
}

HRESULT Controller::add_MoveFocusRequested(ICoreWebView2MoveFocusRequestedEventHandler* handler,
                                           EventRegistrationToken* token) {
    return closed_ ? kInvalidState : moveFocusRequested_.add(handler, token);
}

HRESULT Controller::remove_MoveFocusRequested(EventRegistrationToken token) {
    return closed_ ? kInvalidState : moveFocusRequested_.remove(token);
}

HRESULT Controller::add_AcceleratorKeyPressed(ICoreWebView2AcceleratorKeyPressedEventHandler* handler,
                                              EventRegistrationToken* token) {
    return closed_ ? kInvalidState : acceleratorKeyPressed_.add(handler, token);
}

HRESULT Controller::remove_AcceleratorKeyPressed(EventRegistrationToken token) {
    return closed_ ? kInvalidState : acceleratorKeyPressed_.remove(token);
}

HRESULT Controller::get_ParentWindow(HWND* window) {
    return closed_ ? kInvalidState : Put(window, parentWindow_);
}

HRESULT Controller::put_ParentWindow(HWND window) {
    if (closed_) return kInvalidState;
    if (!CanParent(window)) return kInvalidWindow;
    parentWindow_ = State().record.parentWindow = window;
    return S_OK;
}

HRESULT Controller::NotifyParentWindowPositionChanged() {
    if (closed_) return kInvalidState;
    ++State().record.parentPositionNotifications;
    return S_OK;
}

HRESULT Controller::Close() {
    if (closed_) return kInvalidState;
    closed_ = true;
    view_->close();
    moveFocusRequested_.clear();
    acceleratorKeyPressed_.clear();
    if (State().currentController == this) State().currentController = nullptr;
    return S_OK;
}

HRESULT Controller::get_CoreWebView2(ICoreWebView2** view) {
    if (closed_) return kInvalidState;
    return HandOut<ICoreWebView2>(view_.Get(), view);
}

}  // namespace korvex::standin
