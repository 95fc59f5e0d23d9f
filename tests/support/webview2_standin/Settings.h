// A web view's settings (up to ICoreWebView2Settings3): each value the
// program puts is kept here and in the record the tests read.
#pragma once

#include "ComObject.h"
#include "WebView2Stubs.h"

namespace korvex::standin {

class Settings final : public ComObject<ICoreWebView2Settings3Stubs> {
public:
    // The web view closed: every call fails from now on.
    void close() { closed_ = true; }

    HRESULT STDMETHODCALLTYPE get_IsBuiltInErrorPageEnabled(BOOL* value) override {
        return Get(value, builtInErrorPage_);
    }
    HRESULT STDMETHODCALLTYPE put_IsBuiltInErrorPageEnabled(BOOL value) override {
        return Set(builtInErrorPage_, State().record.builtInErrorPageEnabled, value);
    }
    HRESULT STDMETHODCALLTYPE get_AreDevToolsEnabled(BOOL* value) override { return Get(value, devTools_); }
    HRESULT STDMETHODCALLTYPE put_AreDevToolsEnabled(BOOL value) override {
        return Set(devTools_, State().record.devToolsEnabled, value);
    }
    HRESULT STDMETHODCALLTYPE get_AreBrowserAcceleratorKeysEnabled(BOOL* value) override {
        return Get(value, acceleratorKeys_);
    }
    HRESULT STDMETHODCALLTYPE put_AreBrowserAcceleratorKeysEnabled(BOOL value) override {
        return Set(acceleratorKeys_, State().record.browserAcceleratorKeysEnabled, value);
    }
    HRESULT STDMETHODCALLTYPE get_AreDefaultContextMenusEnabled(BOOL* value) override {
        return Get(value, contextMenus_);
    }
    HRESULT STDMETHODCALLTYPE put_AreDefaultContextMenusEnabled(BOOL value) override {
        return Set(contextMenus_, State().record.defaultContextMenusEnabled, value);
    }
    HRESULT STDMETHODCALLTYPE get_AreDefaultScriptDialogsEnabled(BOOL* value) override {
        return Get(value, scriptDialogs_);
    }
    HRESULT STDMETHODCALLTYPE put_AreDefaultScriptDialogsEnabled(BOOL value) override {
        return Set(scriptDialogs_, State().record.defaultScriptDialogsEnabled, value);
    }
    HRESULT STDMETHODCALLTYPE get_IsScriptEnabled(BOOL* value) override { return Get(value, TRUE); }

private:
    HRESULT Get(BOOL* out, BOOL value) const { return closed_ ? kInvalidState : Put(out, value); }
    HRESULT Set(BOOL& value, BOOL& recorded, BOOL given) {
        if (closed_) return kInvalidState;
        value = recorded = given ? TRUE : FALSE;
        return S_OK;
    }

    bool closed_ = false;
    BOOL builtInErrorPage_ = TRUE;
    BOOL devTools_ = TRUE;
    BOOL acceleratorKeys_ = TRUE;
    BOOL contextMenus_ = TRUE;
    BOOL scriptDialogs_ = TRUE;
};

}  // namespace korvex::standin
