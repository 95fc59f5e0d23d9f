// The controller's AcceleratorKeyPressed arguments for a key going down;
// Handled when the host took the key from the page.
#pragma once

#include "ComObject.h"
#include "WebView2Stubs.h"

namespace korvex::standin {

class AcceleratorKeyPressedArgs final : public ComObject<ICoreWebView2AcceleratorKeyPressedEventArgsStubs> {
public:
    explicit AcceleratorKeyPressedArgs(UINT virtualKey) : virtualKey_(virtualKey) {}

    bool handled() const { return handled_; }

    HRESULT STDMETHODCALLTYPE get_KeyEventKind(COREWEBVIEW2_KEY_EVENT_KIND* kind) override {
        return Put(kind, COREWEBVIEW2_KEY_EVENT_KIND_KEY_DOWN);
    }
    HRESULT STDMETHODCALLTYPE get_VirtualKey(UINT* key) override { return Put(key, virtualKey_); }
    HRESULT STDMETHODCALLTYPE get_KeyEventLParam(INT* lParam) override { return Put(lParam, 1); }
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
    bool handled_ = false;
};

}  // namespace korvex::standin
