#include "Dispatch.h"

#include <objbase.h>

namespace korvex::omnirig_standin {

DispatchObject::DispatchObject(std::vector<Member> members) : members_(std::move(members)) {
    CoAddRefServerProcess();
}

DispatchObject::~DispatchObject() { ServerObjectGone(); }

HRESULT DispatchObject::QueryInterface(REFIID id, void** object) {
    if (object == nullptr) return E_POINTER;
    if (id != IID_IUnknown && id != IID_IDispatch) {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    *object = static_cast<IDispatch*>(this);
    AddRef();
    return S_OK;
}

ULONG DispatchObject::Release() {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
}

HRESULT DispatchObject::GetTypeInfoCount(UINT* count) {
    if (count == nullptr) return E_POINTER;
    *count = 0;
    return S_OK;
}

HRESULT DispatchObject::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
    if (info != nullptr) *info = nullptr;
    return DISP_E_BADINDEX;
}

HRESULT DispatchObject::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
    if (names == nullptr || ids == nullptr || count == 0) return E_POINTER;
    // Names after the first are parameters': these members have none.
    for (UINT index = 0; index < count; ++index) ids[index] = DISPID_UNKNOWN;
    for (const Member& member : members_) {
        if (lstrcmpiW(member.name, names[0]) == 0) ids[0] = member.id;
    }
    return ids[0] == DISPID_UNKNOWN || count > 1 ? DISP_E_UNKNOWNNAME : S_OK;
}

HRESULT DispatchObject::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* parameters, VARIANT* result,
                               EXCEPINFO*, UINT*) {
    bool known = false;
    for (const Member& member : members_) known = known || member.id == id;
    if (!known) return DISP_E_MEMBERNOTFOUND;
    if ((flags & DISPATCH_PROPERTYGET) == 0) return DISP_E_MEMBERNOTFOUND;
    if (parameters != nullptr && parameters->cArgs != 0) return DISP_E_BADPARAMCOUNT;
    if (result == nullptr) return E_POINTER;
    VariantInit(result);
    return Get(id, *result);
}

}  // namespace korvex::omnirig_standin
