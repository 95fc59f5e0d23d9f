// The stored password over any settings value, with the real POSIX
// protector (libsodium, a key file in a folder of its own for the run).
//
// Input: "password\0stored value".
//
// Promises checked: a password written reads back the same and is never
// stored in the clear; any stored value reads as a password that it
// protected, as unreadable (nothing to show, and kept when the password stays
// empty), or as itself.
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "FuzzSupport.h"
#include "settings/Base64.h"
#include "settings/PasswordValue.h"
#include "settings/SecretProtectorSodium.h"

using namespace korvex::settings;

namespace {

std::string& KeyFolder() {
    static std::string folder;
    return folder;
}

void RemoveKeyFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(KeyFolder(), ignored);
}

SecretProtector& Protector() {
    static const std::unique_ptr<SecretProtector> protector = [] {
        char pattern[] = "/tmp/korvex-fuzz-key.XXXXXX";
        KORVEX_FUZZ_CHECK(mkdtemp(pattern) != nullptr);
        KeyFolder() = pattern;
        std::atexit(RemoveKeyFolder);
        return CreateSodiumSecretProtector(KeyFolder() + "/password.key");
    }();
    return *protector;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string> parts = korvex::fuzz::SplitParts(korvex::fuzz::AsText(data, size), 2);
    const std::string& password = parts[0];
    const std::string& value = parts[1];
    SecretProtector& protector = Protector();

    const std::string stored = WritePasswordValue(password, value, protector);
    if (!password.empty()) {
        KORVEX_FUZZ_CHECK(ReadPasswordValue(stored, protector).password == password);
        if (password.size() >= 8) KORVEX_FUZZ_CHECK(stored.find(password) == std::string::npos);
    }

    const StoredPassword read = ReadPasswordValue(value, protector);
    std::string protectedBytes;
    if (read.unreadable) {
        KORVEX_FUZZ_CHECK(read.password.empty());
        KORVEX_FUZZ_CHECK(DecodeBase64(value, protectedBytes) && protector.LooksProtected(protectedBytes));
        KORVEX_FUZZ_CHECK(WritePasswordValue("", value, protector) == value);
    } else if (read.password != value) {
        std::string plain;
        KORVEX_FUZZ_CHECK(DecodeBase64(value, protectedBytes));
        KORVEX_FUZZ_CHECK(protector.Unprotect(protectedBytes, plain) && plain == read.password);
    }
    if (password.empty()) KORVEX_FUZZ_CHECK(stored == (read.unreadable ? value : ""));
    return 0;
}
