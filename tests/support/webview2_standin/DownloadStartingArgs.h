// DownloadStarting's arguments: Cancel refuses the download, Handled hides
// the browser's download box.
#pragma once

#include <string>

#include "ComObject.h"
#include "TaskMemoryText.h"
#include "WebView2Stubs.h"

namespace korvex::standin {

class DownloadStartingArgs final : public ComObject<ICoreWebView2DownloadStartingEventArgsStubs> {
public:
    explicit DownloadStartingArgs(std::wstring resultFilePath) : resultFilePath_(std::move(resultFilePath)) {}

    bool cancelled() const { return cancel_; }

    HRESULT STDMETHODCALLTYPE get_Cancel(BOOL* cancel) override {
        return Put(cancel, cancel_ ? TRUE : FALSE);
    }
    HRESULT STDMETHODCALLTYPE put_Cancel(BOOL cancel) override {
        cancel_ = cancel != FALSE;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_ResultFilePath(LPWSTR* path) override {
        return CopyToTaskMemory(resultFilePath_, path);
    }
    HRESULT STDMETHODCALLTYPE put_ResultFilePath(LPCWSTR path) override {
        if (path == nullptr) return E_INVALIDARG;
        resultFilePath_ = path;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_Handled(BOOL* handled) override {
        return Put(handled, handled_ ? TRUE : FALSE);
    }
    HRESULT STDMETHODCALLTYPE put_Handled(BOOL handled) override {
        handled_ = handled != FALSE;
        return S_OK;
    }

private:
    std::wstring resultFilePath_;
    bool cancel_ = false;
    bool handled_ = false;
};

}  // namespace korvex::standin
