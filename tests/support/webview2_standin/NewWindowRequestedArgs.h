// NewWindowRequested's arguments: the target, and Handled for the handler
// (a handled request without a new window opens nothing).
#pragma once

#include <string>

#include "ComObject.h"
#include "TaskMemoryText.h"
#include "WebView2Stubs.h"

namespace korvex::standin {

class NewWindowRequestedArgs final : public ComObject<ICoreWebView2NewWindowRequestedEventArgsStubs> {
public:
    explicit NewWindowRequestedArgs(std::wstring uri) : uri_(std::move(uri)) {}

    bool handled() const { return handled_; }

    HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* uri) override { return CopyToTaskMemory(uri_, uri); }
    HRESULT STDMETHODCALLTYPE put_NewWindow(ICoreWebView2* window) override {
        newWindow_ = window;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_NewWindow(ICoreWebView2** window) override {
        return HandOut(newWindow_.Get(), window);
    }
    HRESULT STDMETHODCALLTYPE put_Handled(BOOL handled) override {
        handled_ = handled != FALSE;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_Handled(BOOL* handled) override {
        return Put(handled, handled_ ? TRUE : FALSE);
    }
    HRESULT STDMETHODCALLTYPE get_IsUserInitiated(BOOL* value) override { return Put(value, TRUE); }

private:
    std::wstring uri_;
    ComPtr<ICoreWebView2> newWindow_;
    bool handled_ = false;
};

}  // namespace korvex::standin
