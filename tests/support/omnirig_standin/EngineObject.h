// The stand-in's OmniRigX (IOmniRigX): InterfaceVersion, SoftwareVersion and
// the rig objects, Rig1 and Rig2 (also Rig3 and Rig4 as OmniRig 2), with the
// dispatch ids of the version it plays.
#pragma once

#include <string>

#include "Dispatch.h"
#include "rig/OmniRigInterface.h"

namespace korvex::omnirig_standin {

class EngineObject : public DispatchObject {
public:
    EngineObject(korvex::rig::omnirig::Version version, std::wstring stateFile);

protected:
    HRESULT Get(DISPID id, VARIANT& result) override;

private:
    korvex::rig::omnirig::Version version_;
    std::wstring stateFile_;
};

}  // namespace korvex::omnirig_standin
