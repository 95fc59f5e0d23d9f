// ProcessFailed's arguments: which process ended.
#pragma once

#include "ComObject.h"
#include "WebView2Stubs.h"

namespace korvex::standin {

class ProcessFailedArgs final : public ComObject<ICoreWebView2ProcessFailedEventArgsStubs> {
public:
    explicit ProcessFailedArgs(COREWEBVIEW2_PROCESS_FAILED_KIND kind) : kind_(kind) {}

    HRESULT STDMETHODCALLTYPE get_ProcessFailedKind(COREWEBVIEW2_PROCESS_FAILED_KIND* kind) override {
        return Put(kind, kind_);
    }

private:
    COREWEBVIEW2_PROCESS_FAILED_KIND kind_;
};

}  // namespace korvex::standin
