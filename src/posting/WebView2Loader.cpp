/*
 * Loads the DLL, looks up two of its functions and asks for the runtime's version. The constructor
 * does this once, on the first call of Instance(), and the outcome stays: a DLL or runtime
 * installed later is seen only after a restart. CreateEnvironment goes through the stored pointer.
 */
#include "posting/WebView2Loader.h"

#include <objbase.h>

namespace korvex::posting {

namespace {

constexpr const wchar_t* kLoaderName = L"WebView2Loader.dll";

// The folder of the running program, with its trailing separator.
std::wstring ProgramFolder() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD size = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (size == 0) return {};
        // A path cut short returns the buffer's own size, not the size needed: 260 out of 260
        // means another try with 520.
        if (size < path.size()) {
            path.resize(size);
            break;
        }
        path.resize(path.size() * 2);
    }
    const std::size_t separator = path.find_last_of(L"\\/");
    return separator == std::wstring::npos ? std::wstring() : path.substr(0, separator + 1);
}

}  // namespace

const WebView2Loader& WebView2Loader::Instance() {
    static const WebView2Loader loader;
    return loader;
}

WebView2Loader::WebView2Loader() {
    const std::wstring folder = ProgramFolder();
    if (folder.empty()) return;
    // By its full path, and its own dependencies from the system folder: a
    // DLL planted in the current folder or on the search path is never used.
    HMODULE module = LoadLibraryExW((folder + kLoaderName).c_str(), nullptr,
                                    LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (module == nullptr) return;
    using VersionFunction = HRESULT(STDAPICALLTYPE*)(PCWSTR, LPWSTR*);
    const auto version = reinterpret_cast<VersionFunction>(
        GetProcAddress(module, "GetAvailableCoreWebView2BrowserVersionString"));
    // The module stays loaded, because this pointer leads into it.
    createEnvironment_ = reinterpret_cast<CreateEnvironmentFunction>(
        GetProcAddress(module, "CreateCoreWebView2EnvironmentWithOptions"));
    if (version == nullptr || createEnvironment_ == nullptr) {
        // loaded() tests this pointer alone, so a missing version function must clear it too.
        createEnvironment_ = nullptr;
        return;
    }
    LPWSTR text = nullptr;
    // On failure the version stays empty, which the page engine reports as a missing runtime.
    if (SUCCEEDED(version(nullptr, &text)) && text != nullptr) runtimeVersion_ = text;
    // The text is the caller's to free; null is accepted.
    CoTaskMemFree(text);
}

HRESULT WebView2Loader::CreateEnvironment(
    const std::wstring& userDataFolder,
    ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* handler) const {
    if (createEnvironment_ == nullptr) return E_FAIL;
    return createEnvironment_(nullptr, userDataFolder.c_str(), nullptr, handler);
}

}  // namespace korvex::posting
