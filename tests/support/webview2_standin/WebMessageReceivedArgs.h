// WebMessageReceived's arguments: the address of the document that posted
// the message, and the message as JSON and, when it is a string, as text.
#pragma once

#include <string>

#include "ComObject.h"
#include "PageContext.h"
#include "TaskMemoryText.h"
#include "WebView2Stubs.h"

namespace korvex::standin {

class WebMessageReceivedArgs final : public ComObject<ICoreWebView2WebMessageReceivedEventArgsStubs> {
public:
    WebMessageReceivedArgs(std::wstring source, WebMessage message)
        : source_(std::move(source)), message_(std::move(message)) {}

    HRESULT STDMETHODCALLTYPE get_Source(LPWSTR* source) override {
        return CopyToTaskMemory(source_, source);
    }
    HRESULT STDMETHODCALLTYPE get_WebMessageAsJson(LPWSTR* json) override {
        return CopyToTaskMemory(message_.json, json);
    }
    // As WebView2: E_INVALIDARG for a message that is not a string.
    HRESULT STDMETHODCALLTYPE TryGetWebMessageAsString(LPWSTR* text) override {
        if (!message_.text) {
            if (text != nullptr) *text = nullptr;
            return E_INVALIDARG;
        }
        return CopyToTaskMemory(*message_.text, text);
    }

private:
    std::wstring source_;
    WebMessage message_;
};

}  // namespace korvex::standin
