// An environment (ICoreWebView2Environment): makes controllers in a host
// window, each later through its completion handler, until its browser
// process exits.
#pragma once

#include "ComObject.h"
#include "WebView2Stubs.h"

namespace korvex::standin {

class Environment final : public ComObject<ICoreWebView2EnvironmentStubs> {
public:
    // Controllers made from now on fail; the program must make a new
    // environment.
    void browserProcessExited() { browserExited_ = true; }

    HRESULT STDMETHODCALLTYPE CreateCoreWebView2Controller(
        HWND parentWindow, ICoreWebView2CreateCoreWebView2ControllerCompletedHandler* handler) override;
    HRESULT STDMETHODCALLTYPE get_BrowserVersionString(LPWSTR* version) override;

private:
    bool browserExited_ = false;
};

}  // namespace korvex::standin
