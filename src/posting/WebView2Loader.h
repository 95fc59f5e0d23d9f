// The WebView2 loader (WebView2Loader.dll), loaded at run time from the
// program's own folder only, never through the search path, and what it
// says of the Microsoft Edge WebView2 Runtime on this machine.
#pragma once

#include <windows.h>

#include <string>

struct ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler;

namespace korvex::posting {

class WebView2Loader {
public:
    // The loader of this process, loaded on first use.
    static const WebView2Loader& Instance();

    bool loaded() const { return createEnvironment_ != nullptr; }
    // The runtime's version; empty when no runtime is installed.
    const std::wstring& runtimeVersion() const { return runtimeVersion_; }

    // CreateCoreWebView2EnvironmentWithOptions with the installed runtime and
    // the given user data folder; E_FAIL without a loader.
    HRESULT CreateEnvironment(const std::wstring& userDataFolder,
                              ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* handler) const;

private:
    WebView2Loader();

    using CreateEnvironmentFunction = HRESULT(STDAPICALLTYPE*)(PCWSTR, PCWSTR, void*, void*);
    CreateEnvironmentFunction createEnvironment_ = nullptr;
    std::wstring runtimeVersion_;
};

}  // namespace korvex::posting
