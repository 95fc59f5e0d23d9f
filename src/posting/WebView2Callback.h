// WebView2's callback objects as the engine makes them: IUnknown and an
// Invoke that calls a function, with the interface IDs the engine implements
// or asks for (WebView2.h declares them for MSVC's __uuidof only).
#pragma once

#include <windows.h>
#include <wrl/client.h>

#include <functional>
#include <utility>

namespace korvex::posting::webview2 {

// An interface ID from its registry form, "4e8a3389-c9d8-4bd2-b6b5-124fee6cc14d".
constexpr GUID GuidFromText(const char (&text)[37]) {
    auto hex = [&](int from, int digits) {
        unsigned long long value = 0;
        for (int i = from; i < from + digits; ++i) {
            const char c = text[i];
            value = value * 16 + static_cast<unsigned>(c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
        }
        return value;
    };
    GUID guid{};
    guid.Data1 = static_cast<unsigned long>(hex(0, 8));
    guid.Data2 = static_cast<unsigned short>(hex(9, 4));
    guid.Data3 = static_cast<unsigned short>(hex(14, 4));
    const int bytes[8] = {19, 21, 24, 26, 28, 30, 32, 34};
    for (int i = 0; i < 8; ++i) guid.Data4[i] = static_cast<unsigned char>(hex(bytes[i], 2));
    return guid;
}

inline constexpr GUID kEnvironmentCompletedId = GuidFromText("4e8a3389-c9d8-4bd2-b6b5-124fee6cc14d");
inline constexpr GUID kControllerCompletedId = GuidFromText("6c4819f3-c9b7-4260-8127-c9f5bde7f68c");
inline constexpr GUID kNavigationCompletedId = GuidFromText("d33a35bf-1c49-4f98-93ab-006e0533fe1c");
inline constexpr GUID kNewWindowRequestedId = GuidFromText("d4c185fe-c81c-4989-97af-2d3fa7ab5651");
inline constexpr GUID kScriptCompletedId = GuidFromText("49511172-cc67-4bca-9923-137112f4c4cc");
inline constexpr GUID kProcessFailedId = GuidFromText("79e0aea4-990b-42d9-aa1d-0fcc2e5bc7f1");
inline constexpr GUID kMoveFocusRequestedId = GuidFromText("69035451-6dc7-4cb8-9bce-b2bd70ad289f");
inline constexpr GUID kAcceleratorKeyPressedId = GuidFromText("b29c7e28-fa79-41a8-8e44-65811c76dcb2");
inline constexpr GUID kDownloadStartingId = GuidFromText("efedc989-c396-41ca-83f7-07f845a55724");
inline constexpr GUID kNavigationStartingId = GuidFromText("9adbe429-f36d-432b-9ddc-f8881fbd76e3");
inline constexpr GUID kWebResourceRequestedId = GuidFromText("ab00b74c-15f1-4646-80e8-e76341d25d71");
inline constexpr GUID kContentLoadingId = GuidFromText("364471e7-f2be-4910-bdba-d72077d51c4b");
inline constexpr GUID kNavigationCompletedArgs2Id = GuidFromText("fdf8b738-ee1e-4db2-a329-8d7d7b74d792");
inline constexpr GUID kSettings3Id = GuidFromText("fdb5ab74-af33-4854-84f0-0a631deb5eba");
inline constexpr GUID kWebView4Id = GuidFromText("20d02d59-6df2-42dc-bd06-f98a694b1302");

// WebView2 calls these on the window's thread, from its messages.
template <class Interface, class... Args>
class Callback final : public Interface {
public:
    Callback(const GUID& id, std::function<HRESULT(Args...)> invoke) : id_(id), invoke_(std::move(invoke)) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID asked, void** object) override {
        if (object == nullptr) return E_POINTER;
        if (IsEqualIID(asked, IID_IUnknown) || IsEqualIID(asked, id_)) {
            *object = static_cast<Interface*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&references_); }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = InterlockedDecrement(&references_);
        if (left == 0) delete this;
        return left;
    }
    HRESULT STDMETHODCALLTYPE Invoke(Args... args) override { return invoke_(args...); }

private:
    GUID id_;
    std::function<HRESULT(Args...)> invoke_;
    LONG references_ = 1;
};

// The new object's one reference goes to the returned pointer. (mingw-w64's
// ComPtr::Attach adds a reference of its own, unlike Microsoft's: through it
// every callback, with what it captured, would never be freed.)
template <class Interface, class... Args>
Microsoft::WRL::ComPtr<Interface> MakeCallback(const GUID& id, std::function<HRESULT(Args...)> invoke) {
    Microsoft::WRL::ComPtr<Interface> callback;
    *callback.GetAddressOf() = new Callback<Interface, Args...>(id, std::move(invoke));
    return callback;
}

}  // namespace korvex::posting::webview2
