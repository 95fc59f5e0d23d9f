// A document's script world: one Duktape interpreter for the document's
// whole life, offering what the program's scripts and the tests' page
// scripts use of a page's main world: window (its own top frame), location
// (href and hash, following a fragment and history.pushState), history,
// document.body.innerHTML (read and written), document.characterSet,
// document.forms and a few selectors, the first form's elements with their
// current values (a script sets them as the operator types them), events
// with their capture, target and bubble phases (addEventListener,
// dispatchEvent, stopPropagation, stopImmediatePropagation, preventDefault,
// an isTrusted of the browser's own), form.submit(), form.requestSubmit()
// and the submit button's click(), and chrome.webview.postMessage. The
// scripts added on document creation, ExecuteScript's scripts and the
// page's own (those of the document and those a test runs) share it, as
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

// What the document asks of its web view, each inside the script that does
// it.
struct PageCallbacks {
    std::function<void(const WebMessage& message)> posted;
    // The document's form is being sent with these fields (its current
    // values, in document order).
    std::function<void(const PageForm& form)> formSent;
};

class PageContext {
public:
    PageContext(PageDocument document, PageCallbacks callbacks);
    ~PageContext();
    PageContext(const PageContext&) = delete;
    PageContext& operator=(const PageContext&) = delete;

    const PageDocument& document() const { return document_; }

    // Runs `script`; what it writes into the body stays in the document.
    ScriptResult run(const std::wstring& script);
    // The operator's click on the first form's submit button: a trusted
    // submit event through its phases and, unless a listener prevented it,
    // the form sent. Whether it went out.
    bool clickSubmit();

private:
    friend struct PageContextAccess;

    // The form with the current values of its elements.
    PageForm currentForm(const std::vector<std::wstring>& names,
                         const std::vector<std::wstring>& values) const;

    PageDocument document_;
    PageCallbacks callbacks_;
    // Changes with each write of the body: the elements are made anew.
    int bodyVersion_ = 0;
    duk_hthread* heap_ = nullptr;
};

}  // namespace korvex::standin
