#include "settings/PasswordValue.h"

#include "settings/Base64.h"

namespace korvex::settings {

StoredPassword ReadPasswordValue(std::string_view value, SecretProtector& protector) {
    std::string protectedBytes;
    if (value.empty() || !DecodeBase64(value, protectedBytes)) return {std::string(value), false};
    StoredPassword stored;
    if (protector.Unprotect(protectedBytes, stored.password)) return stored;
    if (protector.LooksProtected(protectedBytes)) {
        stored.password.clear();
        stored.unreadable = true;
        return stored;
    }
    return {std::string(value), false};
}

std::string WritePasswordValue(std::string_view password, std::string_view stored,
                               SecretProtector& protector) {
    if (password.empty()) {
        if (ReadPasswordValue(stored, protector).unreadable) return std::string(stored);
        return {};
    }
    const std::string protectedBytes = protector.Protect(password);
    // Never newly in the clear: the file keeps what it holds.
    if (protectedBytes.empty()) return std::string(stored);
    return EncodeBase64(protectedBytes);
}

}  // namespace korvex::settings
