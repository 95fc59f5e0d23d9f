// The controller's AcceleratorKeyPressed arguments for a key going down
// (with Alt held: a system key, as WM_SYSKEYDOWN); Handled when the host
// took the key from the page.
#pragma once

#include "ComObject.h"
#include "WebView2Stubs.h"

namespace korvex::standin {

class AcceleratorKeyPressedArgs final : public ComObject<ICoreWebView2AcceleratorKeyPressedEventArgsStubs> {
public:
    AcceleratorKeyPressedArgs(UINT virtualKey, COREWEBVIEW2_KEY_EVENT_KIND kind)
        : virtualKey_(virtualKey), kind_(kind) {}

    bool handled() const { return handled_; }

    HRESULT STDMETHODCALLTYPE get_KeyEventKind(COREWEBVIEW2_KEY_EVENT_KIND* kind) override {
        return Put(kind, kind_);
    }
    HRESULT STDMETHODCALLTYPE get_VirtualKey(UINT* key) override { return Put(key, virtualKey_); }
    // A repeat count of 1, and the context code (bit 29) of a system key.
    HRESULT STDMETHODCALLTYPE get_KeyEventLParam(INT* lParam) override {
        return Put(lParam, kind_ == COREWEBVIEW2_KEY_EVENT_KIND_SYSTEM_KEY_DOWN ? 0x20000001 : 1);
    }
    HRESULT STDMETHODCALLTYPE get_PhysicalKeyStatus(COREWEBVIEW2_PHYSICAL_KEY_STATUS* status) override {
        COREWEBVIEW2_PHYSICAL_KEY_STATUS down{};
        down.RepeatCount = 1;
        down.ScanCode = MapVirtualKeyW(virtualKey_, MAPVK_VK_TO_VSC);
        return Put(status, down);
    }
    HRESULT STDMETHODCALLTYPE get_Handled(BOOL* handled) override {
        return Put(handled, handled_ ? TRUE : FALSE);
    }
    HRESULT STDMETHODCALLTYPE put_Handled(BOOL handled) override {
        handled_ = handled != FALSE;
        return S_OK;
    }

private:
    UINT virtualKey_;
    COREWEBVIEW2_KEY_EVENT_KIND kind_;
    bool handled_ = false;
};

}  // namespace korvex::standin
