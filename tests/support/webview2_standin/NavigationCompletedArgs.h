// NavigationCompleted's arguments, with the HTTP status of ...Args2.
#pragma once

#include "ComObject.h"
#include "StandInState.h"
#include "WebView2Stubs.h"

namespace korvex::standin {

class NavigationCompletedArgs final : public ComObject<ICoreWebView2NavigationCompletedEventArgs2Stubs> {
public:
    NavigationCompletedArgs(const NavigationOutcome& outcome, UINT64 navigationId)
        : outcome_(outcome), id_(navigationId) {}

    HRESULT STDMETHODCALLTYPE get_IsSuccess(BOOL* value) override {
        return Put(value, outcome_.isSuccess ? TRUE : FALSE);
    }
    HRESULT STDMETHODCALLTYPE get_WebErrorStatus(COREWEBVIEW2_WEB_ERROR_STATUS* status) override {
        return Put(status, outcome_.webErrorStatus);
    }
    HRESULT STDMETHODCALLTYPE get_NavigationId(UINT64* id) override { return Put(id, id_); }
    HRESULT STDMETHODCALLTYPE get_HttpStatusCode(int* status) override {
        return Put(status, outcome_.httpStatusCode);
    }

private:
    NavigationOutcome outcome_;
    UINT64 id_;
};

}  // namespace korvex::standin
