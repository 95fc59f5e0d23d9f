#include "settings/PasswordValue.h"

#include "settings/Base64.h"

namespace korvex::settings {

std::string WritePasswordValue(std::string_view password, SecretProtector& protector) {
    if (password.empty()) return {};
    const std::string protectedBytes = protector.Protect(password);
    // Never in the clear: a password that cannot be protected is not kept.
    if (protectedBytes.empty()) return {};
    return EncodeBase64(protectedBytes);
}

std::string ReadPasswordValue(std::string_view value, SecretProtector& protector) {
    std::string protectedBytes;
    std::string password;
    if (!value.empty() && DecodeBase64(value, protectedBytes) &&
        protector.Unprotect(protectedBytes, password)) {
        return password;
    }
    return std::string(value);
}

}  // namespace korvex::settings
