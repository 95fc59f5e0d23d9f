// The IUnknown of every object the stand-in hands out: reference counted,
// answering QueryInterface for the interfaces of its chain (Stubs is a
// class of the generated WebView2Stubs.h), and counted among the live objects
// from its making to its last Release.
#pragma once

#include <windows.h>
#include <wrl/client.h>

#include <atomic>
#include <utility>

#include "StandInState.h"

namespace korvex::standin {

using Microsoft::WRL::ComPtr;

template <class Stubs>
class ComObject : public Stubs {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
        if (object == nullptr) return E_POINTER;
        if (!Stubs::Implements(id)) {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        *object = static_cast<Stubs*>(this);
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = --references_;
        if (left == 0) delete this;
        return left;
    }

protected:
    ComObject() { ++State().liveObjects; }
    virtual ~ComObject() { --State().liveObjects; }

private:
    std::atomic<ULONG> references_{1};
};

// A new object, its one reference held by the pointer returned. (Not by
// ComPtr::Attach: mingw-w64's adds a reference of its own, Microsoft's
// does not.)
template <class Object, class... Arguments>
ComPtr<Object> Make(Arguments&&... arguments) {
    ComPtr<Object> object;
    *object.GetAddressOf() = new Object(std::forward<Arguments>(arguments)...);
    return object;
}

// An out parameter's value, as every getter gives it.
template <class Out, class Value>
HRESULT Put(Out* out, const Value& value) {
    if (out == nullptr) return E_POINTER;
    *out = value;
    return S_OK;
}

// `object` given out through `out` with a reference of the caller's own.
template <class Interface>
HRESULT HandOut(Interface* object, Interface** out) {
    if (out == nullptr) return E_POINTER;
    *out = object;
    if (object != nullptr) object->AddRef();
    return S_OK;
}

// What a closed controller or web view answers, as WebView2's do.
inline constexpr HRESULT kInvalidState = HRESULT_FROM_WIN32(ERROR_INVALID_STATE);
// What a parent that is not a window gets.
inline constexpr HRESULT kInvalidWindow = HRESULT_FROM_WIN32(ERROR_INVALID_WINDOW_HANDLE);

}  // namespace korvex::standin
