// A document's script world, as far as the program's scripts reach it: one
// Duktape interpreter for the document's whole life, offering window (its
// own top frame), location.href, document.body.innerHTML (read and written),
// document.addEventListener, HTMLFormElement and chrome.webview.postMessage.
// The scripts added on document creation run in it first; ExecuteScript's
// scripts and the page's own (those a test runs) share it afterwards, as
// they share a page's main world in WebView2.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "PageDocument.h"
#include "PageForm.h"

struct duk_hthread;

namespace korvex::standin {

struct ScriptResult {
    HRESULT result = S_OK;  // E_FAIL when the script threw
    std::wstring json;      // JSON.stringify of the value; "null" for undefined
};

// What chrome.webview.postMessage was given: the value as JSON, and the
// text itself when it was a string.
struct WebMessage {
    std::wstring json;
    std::optional<std::wstring> text;
};

class PageContext {
public:
    using MessagePosted = std::function<void(const WebMessage& message)>;

    // `posted` runs inside postMessage, on the calling script's thread.
    PageContext(PageDocument document, MessagePosted posted);
    ~PageContext();
    PageContext(const PageContext&) = delete;
    PageContext& operator=(const PageContext&) = delete;

    const PageDocument& document() const { return document_; }

    // Runs `script`; what it writes into the body stays in the document.
    ScriptResult run(const std::wstring& script);
    // A submit event for a form carrying `fields`, dispatched to the
    // document's submit listeners in the order they were added: whether one
    // of them called preventDefault.
    bool dispatchSubmit(const std::vector<FormField>& fields);

private:
    friend struct PageContextAccess;

    PageDocument document_;
    MessagePosted posted_;
    duk_hthread* heap_ = nullptr;
};

}  // namespace korvex::standin
