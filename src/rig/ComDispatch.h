// Late-bound automation calls on one IDispatch: a property read by name
// (GetIDsOfNames, then Invoke with DISPATCH_PROPERTYGET), and an owning
// reference that releases its interface. Windows only.
#pragma once

#include <oaidl.h>
#include <windows.h>

#include <cstdint>
#include <string>
#include <utility>

namespace korvex::rig {

// One reference to a COM interface, released when it goes.
template <typename Interface>
class ComRef {
public:
    ComRef() = default;
    explicit ComRef(Interface* owned) : pointer_(owned) {}
    ~ComRef() { Reset(); }
    ComRef(ComRef&& other) noexcept : pointer_(std::exchange(other.pointer_, nullptr)) {}
    ComRef& operator=(ComRef&& other) noexcept {
        if (this != &other) {
            Reset();
            pointer_ = std::exchange(other.pointer_, nullptr);
        }
        return *this;
    }
    ComRef(const ComRef&) = delete;
    ComRef& operator=(const ComRef&) = delete;

    Interface* get() const { return pointer_; }
    Interface* operator->() const { return pointer_; }
    explicit operator bool() const { return pointer_ != nullptr; }
    // For functions that hand out a new reference.
    Interface** Receive() {
        Reset();
        return &pointer_;
    }
    void Reset() {
        if (pointer_ != nullptr) std::exchange(pointer_, nullptr)->Release();
    }

private:
    Interface* pointer_ = nullptr;
};

// The property `name` of `object` as a 32-bit integer (converted from
// whatever number type it answers), an object, or a text (UTF-16); or the
// failure's HRESULT.
HRESULT ReadInteger(IDispatch* object, const wchar_t* name, std::int32_t& value);
HRESULT ReadObject(IDispatch* object, const wchar_t* name, ComRef<IDispatch>& value);
HRESULT ReadText(IDispatch* object, const wchar_t* name, std::u16string& value);

// "0x80080005".
std::string HresultText(HRESULT result);

}  // namespace korvex::rig
