#include "OmniRigStandInRegistration.h"

#include <stdexcept>

namespace korvex::testing {

namespace omnirig = rig::omnirig;

namespace {

std::wstring ClassKey(omnirig::Version version) {
    return std::wstring(L"CLSID\\") +
           (version == omnirig::Version::Two ? omnirig::kOmniRig2Clsid : omnirig::kOmniRig1Clsid);
}

void SetDefaultValue(const std::wstring& key, const std::wstring& value) {
    if (RegSetKeyValueW(HKEY_CLASSES_ROOT, key.c_str(), nullptr, REG_SZ, value.c_str(),
                        static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))) != ERROR_SUCCESS) {
        throw std::runtime_error("cannot write the registry");
    }
}

std::wstring ProgramFolder() {
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path, length);
    return folder.substr(0, folder.find_last_of(L"\\/") + 1);
}

}  // namespace

OmniRigStandInRegistration::OmniRigStandInRegistration()
    : standIn_(ProgramFolder() + L"korvex-omnirig-standin.exe") {
    wchar_t temporary[MAX_PATH];
    GetTempPathW(MAX_PATH, temporary);
    folder_ = std::wstring(temporary) + L"korvex-omnirig-" + std::to_wstring(GetCurrentProcessId()) + L"\\";
    CreateDirectoryW(folder_.c_str(), nullptr);
    UnregisterAll();
}

OmniRigStandInRegistration::~OmniRigStandInRegistration() {
    UnregisterAll();
    for (const omnirig::Version version : {omnirig::Version::One, omnirig::Version::Two}) {
        DeleteFileW(StateFile(version).c_str());
    }
    RemoveDirectoryW(folder_.c_str());
}

std::wstring OmniRigStandInRegistration::StateFile(omnirig::Version version) const {
    return folder_ + (version == omnirig::Version::Two ? L"omnirig2.ini" : L"omnirig1.ini");
}

void OmniRigStandInRegistration::Register(omnirig::Version version, bool failing,
                                          const std::wstring& command) {
    std::wstring line = command;
    if (line.empty()) {
        line = L"\"" + standIn_ + L"\" " +
               (failing ? std::wstring(L"--fail")
                        : L"--version " + std::wstring(version == omnirig::Version::Two ? L"2" : L"1") +
                              L" --state \"" + StateFile(version) + L"\"");
    }
    SetDefaultValue(ClassKey(version) + L"\\LocalServer32", line);
    if (version == omnirig::Version::One) {
        SetDefaultValue(std::wstring(omnirig::kOmniRig1ProgId) + L"\\CLSID", omnirig::kOmniRig1Clsid);
    }
}

void OmniRigStandInRegistration::Unregister(omnirig::Version version) {
    RegDeleteTreeW(HKEY_CLASSES_ROOT, ClassKey(version).c_str());
    if (version == omnirig::Version::One) RegDeleteTreeW(HKEY_CLASSES_ROOT, omnirig::kOmniRig1ProgId);
}

void OmniRigStandInRegistration::UnregisterAll() {
    Unregister(omnirig::Version::One);
    Unregister(omnirig::Version::Two);
}

void OmniRigStandInRegistration::Set(omnirig::Version version, int rig, const wchar_t* key,
                                     const std::wstring& value) {
    const std::wstring section = L"Rig" + std::to_wstring(rig);
    WritePrivateProfileStringW(section.c_str(), key, value.c_str(), StateFile(version).c_str());
}

void OmniRigStandInRegistration::Clear(omnirig::Version version, int rig) {
    const std::wstring section = L"Rig" + std::to_wstring(rig);
    WritePrivateProfileStringW(section.c_str(), nullptr, nullptr, StateFile(version).c_str());
}

}  // namespace korvex::testing
