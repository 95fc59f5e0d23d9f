// WebResourceRequested's arguments as WebView2 gives them for a request the
// program's filter matched: the request (its address, method, headers and
// body as a stream, null for a request without one) and the context of the
// resource asked for. The response is left to the network: the stand-in
// takes no response of the program's.
#pragma once

#include <shlwapi.h>

#include <string>
#include <utility>
#include <vector>

#include "ComObject.h"
#include "TaskMemoryText.h"
#include "WebView2Stubs.h"

namespace korvex::standin {

using HttpHeaders = std::vector<std::pair<std::wstring, std::wstring>>;

inline bool SameHeaderName(const std::wstring& a, const std::wstring& b) {
    return a.size() == b.size() && CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(),
                                                        static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

class HttpRequestHeaders final : public ComObject<ICoreWebView2HttpRequestHeadersStubs> {
public:
    explicit HttpRequestHeaders(HttpHeaders headers) : headers_(std::move(headers)) {}

    HRESULT STDMETHODCALLTYPE GetHeader(LPCWSTR name, LPWSTR* value) override {
        if (name == nullptr || value == nullptr) return E_POINTER;
        for (const auto& [key, text] : headers_) {
            if (SameHeaderName(key, name)) return CopyToTaskMemory(text, value);
        }
        *value = nullptr;
        return HRESULT_FROM_WIN32(ERROR_NOT_FOUND);
    }
    HRESULT STDMETHODCALLTYPE Contains(LPCWSTR name, BOOL* contains) override {
        if (name == nullptr) return E_POINTER;
        bool found = false;
        for (const auto& header : headers_) found = found || SameHeaderName(header.first, name);
        return Put(contains, found ? TRUE : FALSE);
    }

private:
    HttpHeaders headers_;
};

class WebResourceRequest final : public ComObject<ICoreWebView2WebResourceRequestStubs> {
public:
    WebResourceRequest(std::wstring uri, std::wstring method, HttpHeaders headers, const std::string* body)
        : uri_(std::move(uri)),
          method_(std::move(method)),
          headers_(Make<HttpRequestHeaders>(std::move(headers))) {
        // The new stream's one reference goes to the pointer (not through
        // Attach: mingw-w64's adds one of its own).
        if (body != nullptr)
            *content_.GetAddressOf() = SHCreateMemStream(reinterpret_cast<const BYTE*>(body->data()),
                                                         static_cast<UINT>(body->size()));
    }

    HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* uri) override { return CopyToTaskMemory(uri_, uri); }
    HRESULT STDMETHODCALLTYPE get_Method(LPWSTR* method) override {
        return CopyToTaskMemory(method_, method);
    }
    HRESULT STDMETHODCALLTYPE get_Content(IStream** content) override {
        return HandOut<IStream>(content_.Get(), content);
    }
    HRESULT STDMETHODCALLTYPE get_Headers(ICoreWebView2HttpRequestHeaders** headers) override {
        return HandOut<ICoreWebView2HttpRequestHeaders>(headers_.Get(), headers);
    }

private:
    std::wstring uri_;
    std::wstring method_;
    ComPtr<HttpRequestHeaders> headers_;
    ComPtr<IStream> content_;
};

class WebResourceRequestedArgs final : public ComObject<ICoreWebView2WebResourceRequestedEventArgsStubs> {
public:
    WebResourceRequestedArgs(ComPtr<WebResourceRequest> request, COREWEBVIEW2_WEB_RESOURCE_CONTEXT context)
        : request_(std::move(request)), context_(context) {}

    HRESULT STDMETHODCALLTYPE get_Request(ICoreWebView2WebResourceRequest** request) override {
        return HandOut<ICoreWebView2WebResourceRequest>(request_.Get(), request);
    }
    HRESULT STDMETHODCALLTYPE get_ResourceContext(COREWEBVIEW2_WEB_RESOURCE_CONTEXT* context) override {
        return Put(context, context_);
    }

private:
    ComPtr<WebResourceRequest> request_;
    COREWEBVIEW2_WEB_RESOURCE_CONTEXT context_;
};

}  // namespace korvex::standin
