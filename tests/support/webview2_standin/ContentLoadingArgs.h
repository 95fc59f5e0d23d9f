// ContentLoading's arguments: the navigation whose new document is loading.
#pragma once

#include "ComObject.h"
#include "WebView2Stubs.h"

namespace korvex::standin {

class ContentLoadingArgs final : public ComObject<ICoreWebView2ContentLoadingEventArgsStubs> {
public:
    explicit ContentLoadingArgs(UINT64 navigationId) : id_(navigationId) {}

    HRESULT STDMETHODCALLTYPE get_IsErrorPage(BOOL* value) override { return Put(value, FALSE); }
    HRESULT STDMETHODCALLTYPE get_NavigationId(UINT64* id) override { return Put(id, id_); }

private:
    UINT64 id_;
};

}  // namespace korvex::standin
