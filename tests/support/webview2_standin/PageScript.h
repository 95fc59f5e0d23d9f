// ExecuteScript's work: a script run by Duktape against a document that
// offers location.href and document.body.innerHTML (read and written), its
// value handed back as JSON text the way WebView2 does.
#pragma once

#include <windows.h>

#include <string>

#include "PageDocument.h"

namespace korvex::standin {

struct ScriptResult {
    HRESULT result = S_OK;  // E_FAIL when the script threw
    std::wstring json;      // JSON.stringify of the value; "null" for undefined
};

// Runs `script` in a fresh interpreter; what it writes into the body stays
// in `document`.
ScriptResult RunPageScript(PageDocument& document, const std::wstring& script);

}  // namespace korvex::standin
