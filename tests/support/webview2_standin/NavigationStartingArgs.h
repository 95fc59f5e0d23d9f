// NavigationStarting's arguments: the address, and Cancel for the handler.
#pragma once

#include <string>

#include "ComObject.h"
#include "TaskMemoryText.h"
#include "WebView2Stubs.h"

namespace korvex::standin {

class NavigationStartingArgs final : public ComObject<ICoreWebView2NavigationStartingEventArgsStubs> {
public:
    NavigationStartingArgs(std::wstring uri, UINT64 navigationId) : uri_(std::move(uri)), id_(navigationId) {}

    bool cancelled() const { return cancel_; }

    HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* uri) override { return CopyToTaskMemory(uri_, uri); }
    HRESULT STDMETHODCALLTYPE get_IsUserInitiated(BOOL* value) override { return Put(value, FALSE); }
    HRESULT STDMETHODCALLTYPE get_IsRedirected(BOOL* value) override { return Put(value, FALSE); }
    HRESULT STDMETHODCALLTYPE get_Cancel(BOOL* cancel) override {
        return Put(cancel, cancel_ ? TRUE : FALSE);
    }
    HRESULT STDMETHODCALLTYPE put_Cancel(BOOL cancel) override {
        cancel_ = cancel != FALSE;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_NavigationId(UINT64* id) override { return Put(id, id_); }

private:
    std::wstring uri_;
    UINT64 id_;
    bool cancel_ = false;
};

}  // namespace korvex::standin
