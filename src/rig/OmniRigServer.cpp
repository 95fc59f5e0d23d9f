#include "rig/OmniRigServer.h"

#include <objbase.h>

#include <string>

namespace korvex::rig::omnirig {

namespace {

CLSID KnownClass(const wchar_t* text) {
    CLSID clsid{};
    CLSIDFromString(const_cast<LPOLESTR>(text), &clsid);
    return clsid;
}

bool HasLocalServer(const CLSID& clsid, REGSAM view) {
    wchar_t text[40];
    if (StringFromGUID2(clsid, text, 40) == 0) return false;
    const std::wstring key = std::wstring(L"CLSID\\") + text + L"\\LocalServer32";
    HKEY opened = nullptr;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_QUERY_VALUE | view, &opened) != ERROR_SUCCESS) {
        return false;
    }
    RegCloseKey(opened);
    return true;
}

}  // namespace

CLSID ServerClass(Version version) {
    if (version == Version::Two) return KnownClass(kOmniRig2Clsid);
    CLSID clsid{};
    if (SUCCEEDED(CLSIDFromProgID(kOmniRig1ProgId, &clsid))) return clsid;
    return KnownClass(kOmniRig1Clsid);
}

bool ServerRegistered(const CLSID& serverClass) {
    return HasLocalServer(serverClass, KEY_WOW64_32KEY) || HasLocalServer(serverClass, KEY_WOW64_64KEY);
}

}  // namespace korvex::rig::omnirig
