// A controller (ICoreWebView2Controller): the web view's place in the host's
// window (parent, bounds, visibility), the keyboard focus, and the events of
// the host's keys. The newest one still open receives the events the tests
// raise.
#pragma once

#include "ComObject.h"
#include "EventHandlers.h"
#include "WebView.h"
#include "WebView2Stubs.h"

namespace korvex::standin {

class Environment;

// Whether WebView2 takes `window` as a controller's parent: a window, or
// HWND_MESSAGE for a web view never shown.
inline bool CanParent(HWND window) { return window == HWND_MESSAGE || IsWindow(window); }

class Controller final : public ComObject<ICoreWebView2ControllerStubs> {
public:
    Controller(ComPtr<Environment> environment, HWND parentWindow);
    ~Controller() override;

    const PageDocument& shownDocument() const { return view_->document(); }

    // The events the tests raise, each later from the message loop.
    void raiseProcessFailed(COREWEBVIEW2_PROCESS_FAILED_KIND kind, int event);
    void raiseNewWindowRequested(const std::wstring& uri, int event);
    void raiseDownloadStarting(const std::wstring& uri, int event);
    void raiseMoveFocusRequested(COREWEBVIEW2_MOVE_FOCUS_REASON reason, int event);
    void raiseAcceleratorKeyPressed(UINT virtualKey, COREWEBVIEW2_KEY_EVENT_KIND kind, int event);
    // What the page itself does, also later.
    void submitForm(int event);
    void runPageScript(const std::wstring& script, int event);

    HRESULT STDMETHODCALLTYPE get_IsVisible(BOOL* visible) override;
    HRESULT STDMETHODCALLTYPE put_IsVisible(BOOL visible) override;
    HRESULT STDMETHODCALLTYPE get_Bounds(RECT* bounds) override;
    HRESULT STDMETHODCALLTYPE put_Bounds(RECT bounds) override;
    HRESULT STDMETHODCALLTYPE get_ZoomFactor(double* factor) override;
    HRESULT STDMETHODCALLTYPE SetBoundsAndZoomFactor(RECT bounds, double zoomFactor) override;
    HRESULT STDMETHODCALLTYPE MoveFocus(COREWEBVIEW2_MOVE_FOCUS_REASON reason) override;
    HRESULT STDMETHODCALLTYPE add_MoveFocusRequested(ICoreWebView2MoveFocusRequestedEventHandler* handler,
                                                     EventRegistrationToken* token) override;
    HRESULT STDMETHODCALLTYPE remove_MoveFocusRequested(EventRegistrationToken token) override;
    HRESULT STDMETHODCALLTYPE add_AcceleratorKeyPressed(
        ICoreWebView2AcceleratorKeyPressedEventHandler* handler, EventRegistrationToken* token) override;
    HRESULT STDMETHODCALLTYPE remove_AcceleratorKeyPressed(EventRegistrationToken token) override;
    HRESULT STDMETHODCALLTYPE get_ParentWindow(HWND* window) override;
    HRESULT STDMETHODCALLTYPE put_ParentWindow(HWND window) override;
    HRESULT STDMETHODCALLTYPE NotifyParentWindowPositionChanged() override;
    HRESULT STDMETHODCALLTYPE Close() override;
    HRESULT STDMETHODCALLTYPE get_CoreWebView2(ICoreWebView2** view) override;

private:
    bool closed_ = false;
    ComPtr<Environment> environment_;
    ComPtr<WebView> view_;
    HWND parentWindow_;
    RECT bounds_{};
    BOOL visible_ = TRUE;
    EventHandlers<ICoreWebView2MoveFocusRequestedEventHandler> moveFocusRequested_;
    EventHandlers<ICoreWebView2AcceleratorKeyPressedEventHandler> acceleratorKeyPressed_;
};

}  // namespace korvex::standin
