// The POSIX secret protector: libsodium's secretbox (XSalsa20-Poly1305) with
// a random key kept in a file that only its owner can read. The protected
// bytes are the 24-byte nonce followed by the ciphertext and its tag.
#pragma once

#include <memory>
#include <string>

#include "settings/SecretProtector.h"

namespace korvex::settings {

// The key file is created on the first Protect (folder made if needed, file
// mode 0600, never seen half-written); Unprotect never creates it. An empty
// path: no key can be kept, Protect gives empty bytes.
std::unique_ptr<SecretProtector> CreateSodiumSecretProtector(std::string keyFilePath);

// The key file of the current user: UserDataFolder()/password.key; empty
// when there is no such folder.
std::string DefaultSecretKeyFile();

}  // namespace korvex::settings
