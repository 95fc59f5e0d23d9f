// The controller's MoveFocusRequested arguments: Tab or Shift+Tab left the
// page's last or first element; Handled when the host took the focus.
#pragma once

#include "ComObject.h"
#include "WebView2Stubs.h"

namespace korvex::standin {

class MoveFocusRequestedArgs final : public ComObject<ICoreWebView2MoveFocusRequestedEventArgsStubs> {
public:
    explicit MoveFocusRequestedArgs(COREWEBVIEW2_MOVE_FOCUS_REASON reason) : reason_(reason) {}

    bool handled() const { return handled_; }

    HRESULT STDMETHODCALLTYPE get_Reason(COREWEBVIEW2_MOVE_FOCUS_REASON* reason) override {
        return Put(reason, reason_);
    }
    HRESULT STDMETHODCALLTYPE get_Handled(BOOL* handled) override {
        return Put(handled, handled_ ? TRUE : FALSE);
    }
    HRESULT STDMETHODCALLTYPE put_Handled(BOOL handled) override {
        handled_ = handled != FALSE;
        return S_OK;
    }

private:
    COREWEBVIEW2_MOVE_FOCUS_REASON reason_;
    bool handled_ = false;
};

}  // namespace korvex::standin
