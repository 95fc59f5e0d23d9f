// Protection of the posting password for the current user, so that the
// settings file never holds it in the clear: DPAPI on Windows, libsodium's
// secretbox with a per-user key file elsewhere.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace korvex::settings {

class SecretProtector {
public:
    virtual ~SecretProtector() = default;
    // The protected bytes for `plain`; throws std::runtime_error on failure.
    // Empty when no secret can be kept for this user at all (on POSIX: no
    // per-user folder for the key): the secret is then not stored.
    virtual std::string Protect(std::string_view plain) = 0;
    // False when `protectedBytes` does not unprotect for this user.
    virtual bool Unprotect(std::string_view protectedBytes, std::string& plain) = 0;
    // Whether `bytes` have the form of what Protect makes, whether or not
    // they unprotect here (another user's, or made with a key now missing).
    virtual bool LooksProtected(std::string_view bytes) const = 0;
};

// The platform's protector for the current user.
std::unique_ptr<SecretProtector> CreatePlatformSecretProtector();

}  // namespace korvex::settings
