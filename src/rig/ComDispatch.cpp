#include "rig/ComDispatch.h"

#include <oleauto.h>

#include <cstdio>

namespace korvex::rig {

namespace {

// Clears its VARIANT however the call ends.
struct VariantHolder {
    VARIANT value;
    VariantHolder() { VariantInit(&value); }
    ~VariantHolder() { VariantClear(&value); }
    VariantHolder(const VariantHolder&) = delete;
    VariantHolder& operator=(const VariantHolder&) = delete;
};

// The property `name` of `object`, or the failure's HRESULT.
HRESULT ReadProperty(IDispatch* object, const wchar_t* name, VARIANT& value) {
    DISPID id = DISPID_UNKNOWN;
    LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
    HRESULT result = object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
    if (FAILED(result)) return result;
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    return object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none, &value, nullptr,
                          nullptr);
}

}  // namespace

HRESULT ReadInteger(IDispatch* object, const wchar_t* name, std::int32_t& value) {
    VariantHolder answer;
    HRESULT result = ReadProperty(object, name, answer.value);
    if (FAILED(result)) return result;
    result = VariantChangeType(&answer.value, &answer.value, 0, VT_I4);
    if (FAILED(result)) return result;
    value = answer.value.lVal;
    return S_OK;
}

HRESULT ReadObject(IDispatch* object, const wchar_t* name, ComRef<IDispatch>& value) {
    VariantHolder answer;
    HRESULT result = ReadProperty(object, name, answer.value);
    if (FAILED(result)) return result;
    if (answer.value.vt != VT_DISPATCH || answer.value.pdispVal == nullptr) return DISP_E_TYPEMISMATCH;
    answer.value.pdispVal->AddRef();
    value = ComRef<IDispatch>(answer.value.pdispVal);
    return S_OK;
}

HRESULT ReadText(IDispatch* object, const wchar_t* name, std::u16string& value) {
    VariantHolder answer;
    HRESULT result = ReadProperty(object, name, answer.value);
    if (FAILED(result)) return result;
    result = VariantChangeType(&answer.value, &answer.value, 0, VT_BSTR);
    if (FAILED(result)) return result;
    const BSTR text = answer.value.bstrVal;
    value.assign(reinterpret_cast<const char16_t*>(text), text != nullptr ? SysStringLen(text) : 0);
    return S_OK;
}

std::string HresultText(HRESULT result) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08lX", static_cast<unsigned long>(result));
    return text;
}

}  // namespace korvex::rig
