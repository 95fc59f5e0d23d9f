// The tests' OmniRig (tests/support/omnirig_standin) registered in this Wine
// prefix's HKEY_CLASSES_ROOT as OmniRig 1 (ProgID and CLSID) and OmniRig 2
// (CLSID alone), each with a state file of its own that the test writes
// between reads; the registrations go again at the end. Windows only.
#pragma once

#include <windows.h>

#include <string>

#include "rig/OmniRigInterface.h"

namespace korvex::testing {

class OmniRigStandInRegistration {
public:
    // The stand-in lies beside the test program.
    OmniRigStandInRegistration();
    ~OmniRigStandInRegistration();
    OmniRigStandInRegistration(const OmniRigStandInRegistration&) = delete;
    OmniRigStandInRegistration& operator=(const OmniRigStandInRegistration&) = delete;

    // Registers `version` to start the stand-in as it; `failing`: to start it
    // with --fail, so that it ends before serving; `command` (when not empty)
    // instead: another LocalServer32 command line.
    void Register(rig::omnirig::Version version, bool failing = false, const std::wstring& command = {});
    void Unregister(rig::omnirig::Version version);
    void UnregisterAll();

    // Sets a key of [Rig<rig>] in the version's state file ("Status", "Freq"...).
    void Set(rig::omnirig::Version version, int rig, const wchar_t* key, const std::wstring& value);
    void Set(rig::omnirig::Version version, int rig, const wchar_t* key, long value) {
        Set(version, rig, key, std::to_wstring(value));
    }
    // Empties [Rig<rig>]: every value reads 0.
    void Clear(rig::omnirig::Version version, int rig);

    const std::wstring& standInPath() const { return standIn_; }
    std::wstring StateFile(rig::omnirig::Version version) const;

private:
    std::wstring standIn_;
    std::wstring folder_;
};

}  // namespace korvex::testing
