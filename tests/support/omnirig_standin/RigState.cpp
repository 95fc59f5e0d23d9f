#include "RigState.h"

#include <windows.h>

#include <cwchar>

namespace korvex::omnirig_standin {

std::wstring ReadRigText(const std::wstring& stateFile, int rig, const wchar_t* key) {
    const std::wstring section = L"Rig" + std::to_wstring(rig);
    wchar_t value[512] = L"";
    GetPrivateProfileStringW(section.c_str(), key, L"", value, 512, stateFile.c_str());
    return value;
}

long ReadRigNumber(const std::wstring& stateFile, int rig, const wchar_t* key) {
    const std::wstring text = ReadRigText(stateFile, rig, key);
    return static_cast<long>(std::wcstoul(text.c_str(), nullptr, 0));
}

}  // namespace korvex::omnirig_standin
