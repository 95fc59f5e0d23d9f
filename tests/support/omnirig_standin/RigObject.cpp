#include "RigObject.h"

#include <oleauto.h>

#include "RigState.h"
#include "rig/OmniRigInterface.h"

namespace korvex::omnirig_standin {

namespace omnirig = korvex::rig::omnirig;

namespace {

constexpr DISPID kDispIdRigType = 1;

}  // namespace

RigObject::RigObject(std::wstring stateFile, int number)
    : DispatchObject({{L"RigType", kDispIdRigType},
                      {L"Status", omnirig::kDispIdStatus},
                      {L"StatusStr", omnirig::kDispIdStatusStr},
                      {L"Freq", omnirig::kDispIdFreq},
                      {L"FreqA", omnirig::kDispIdFreqA},
                      {L"FreqB", omnirig::kDispIdFreqB},
                      {L"Vfo", omnirig::kDispIdVfo},
                      {L"Mode", omnirig::kDispIdMode}}),
      stateFile_(std::move(stateFile)),
      number_(number) {}

HRESULT RigObject::Get(DISPID id, VARIANT& result) {
    const auto text = [&](const wchar_t* key) {
        result.vt = VT_BSTR;
        result.bstrVal = SysAllocString(ReadRigText(stateFile_, number_, key).c_str());
        return result.bstrVal != nullptr ? S_OK : E_OUTOFMEMORY;
    };
    const auto number = [&](const wchar_t* key) {
        result.vt = VT_I4;
        result.lVal = ReadRigNumber(stateFile_, number_, key);
        return S_OK;
    };
    switch (id) {
        case kDispIdRigType:
            return text(L"RigType");
        case omnirig::kDispIdStatus:
            return number(L"Status");
        case omnirig::kDispIdStatusStr:
            return text(L"StatusStr");
        case omnirig::kDispIdFreq:
            return number(L"Freq");
        case omnirig::kDispIdFreqA:
            return number(L"FreqA");
        case omnirig::kDispIdFreqB:
            return number(L"FreqB");
        case omnirig::kDispIdVfo:
            return number(L"Vfo");
        case omnirig::kDispIdMode:
            return number(L"Mode");
        default:
            return DISP_E_MEMBERNOTFOUND;
    }
}

}  // namespace korvex::omnirig_standin
