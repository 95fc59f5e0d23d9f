// A rig of the stand-in (IRigX): Status, StatusStr, Freq, FreqA, FreqB, Vfo,
// Mode and RigType, read by name and answered from the state file.
#pragma once

#include <string>

#include "Dispatch.h"

namespace korvex::omnirig_standin {

class RigObject : public DispatchObject {
public:
    RigObject(std::wstring stateFile, int number);

protected:
    HRESULT Get(DISPID id, VARIANT& result) override;

private:
    std::wstring stateFile_;
    int number_;
};

}  // namespace korvex::omnirig_standin
