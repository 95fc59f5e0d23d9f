// Windows password protection: DPAPI for the current user. The protected
// blob only unprotects for the same user (on the same machine, or with a
// roaming profile), and never with other entropy.
#include <windows.h>

#include <wincrypt.h>

#include <stdexcept>

#include "settings/SecretProtector.h"

namespace korvex::settings {

namespace {

// Frees a blob that DPAPI allocated with LocalAlloc.
struct LocalBlob {
    DATA_BLOB blob{};
    ~LocalBlob() {
        if (blob.pbData != nullptr) {
            SecureZeroMemory(blob.pbData, blob.cbData);
            LocalFree(blob.pbData);
        }
    }
};

DATA_BLOB InputBlob(std::string_view bytes) {
    DATA_BLOB in{};
    in.cbData = static_cast<DWORD>(bytes.size());
    in.pbData = reinterpret_cast<BYTE*>(const_cast<char*>(bytes.data()));
    return in;
}

class DpapiProtector final : public SecretProtector {
public:
    std::string Protect(std::string_view plain) override {
        DATA_BLOB in = InputBlob(plain);
        LocalBlob out;
        if (!CryptProtectData(&in, L"Korvex", nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN,
                              &out.blob))
            throw std::runtime_error("CryptProtectData failed");
        return std::string(reinterpret_cast<const char*>(out.blob.pbData), out.blob.cbData);
    }

    bool Unprotect(std::string_view protectedBytes, std::string& plain) override {
        if (protectedBytes.empty()) return false;
        DATA_BLOB in = InputBlob(protectedBytes);
        LocalBlob out;
        if (!CryptUnprotectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN,
                                &out.blob))
            return false;
        plain.assign(reinterpret_cast<const char*>(out.blob.pbData), out.blob.cbData);
        return true;
    }

    bool LooksProtected(std::string_view bytes) const override {
        // Every DPAPI blob starts with its version (1), the provider's GUID
        // (Windows and Wine name different ones) and the master key's
        // version (1), little-endian.
        constexpr std::string_view kVersionOne{"\x01\x00\x00\x00", 4};
        return bytes.size() > 24 && bytes.substr(0, 4) == kVersionOne && bytes.substr(20, 4) == kVersionOne;
    }
};

}  // namespace

std::unique_ptr<SecretProtector> CreatePlatformSecretProtector() {
    return std::make_unique<DpapiProtector>();
}

}  // namespace korvex::settings
