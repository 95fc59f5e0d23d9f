#include "EngineObject.h"

#include "RigObject.h"

namespace korvex::omnirig_standin {

namespace omnirig = korvex::rig::omnirig;

namespace {

constexpr DISPID kDispIdInterfaceVersion = 1;
constexpr DISPID kDispIdSoftwareVersion = 2;

std::vector<Member> EngineMembers(omnirig::Version version) {
    std::vector<Member> members = {{L"InterfaceVersion", kDispIdInterfaceVersion},
                                   {L"SoftwareVersion", kDispIdSoftwareVersion},
                                   {L"Rig1", omnirig::kDispIdRig1},
                                   {L"Rig2", omnirig::kDispIdRig2}};
    if (version == omnirig::Version::Two) {
        members.push_back({L"Rig3", omnirig::kDispIdRig3});
        members.push_back({L"Rig4", omnirig::kDispIdRig4});
    }
    return members;
}

}  // namespace

EngineObject::EngineObject(omnirig::Version version, std::wstring stateFile)
    : DispatchObject(EngineMembers(version)), version_(version), stateFile_(std::move(stateFile)) {}

HRESULT EngineObject::Get(DISPID id, VARIANT& result) {
    switch (id) {
        case kDispIdInterfaceVersion:
            result.vt = VT_I4;
            result.lVal = 0x0101;
            return S_OK;
        case kDispIdSoftwareVersion:
            result.vt = VT_I4;
            result.lVal = static_cast<long>(version_) << 16;
            return S_OK;
        default:
            break;
    }
    for (int rig = 1; rig <= omnirig::RigCount(version_); ++rig) {
        const DISPID rigIds[] = {omnirig::kDispIdRig1, omnirig::kDispIdRig2, omnirig::kDispIdRig3,
                                 omnirig::kDispIdRig4};
        if (rigIds[rig - 1] != id) continue;
        result.vt = VT_DISPATCH;
        result.pdispVal = new RigObject(stateFile_, rig);  // its one reference goes to the caller
        return S_OK;
    }
    return DISP_E_MEMBERNOTFOUND;
}

}  // namespace korvex::omnirig_standin
