// Text handed to the program as WebView2 hands it: a copy in COM task memory
// that the caller frees with CoTaskMemFree.
#pragma once

#include <objbase.h>
#include <windows.h>

#include <cwchar>
#include <string>

namespace korvex::standin {

inline HRESULT CopyToTaskMemory(const std::wstring& text, LPWSTR* out) {
    if (out == nullptr) return E_POINTER;
    *out = static_cast<LPWSTR>(CoTaskMemAlloc((text.size() + 1) * sizeof(wchar_t)));
    if (*out == nullptr) return E_OUTOFMEMORY;
    wmemcpy(*out, text.c_str(), text.size() + 1);
    return S_OK;
}

}  // namespace korvex::standin
