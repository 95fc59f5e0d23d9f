/*
 * Runs the platform's secret protector against real DPAPI: passwords must come back unchanged from
 * Protect and Unprotect, while bytes made with other entropy, plain text and shortened data must
 * be refused. The foreign bytes come from a direct CryptProtectData call with a different entropy
 * string, so no second user account is needed. The DpapiPasswordValue tests then put the same
 * protector under WritePasswordValue and ReadPasswordValue, which work on the text kept in the
 * settings file. Each test creates its own protector, so the tests can run in any order.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <wincrypt.h>

#include <string>

#include "settings/Base64.h"
#include "settings/PasswordValue.h"
#include "settings/SecretProtector.h"

using korvex::settings::CreatePlatformSecretProtector;

namespace {

class DpapiRoundTrip : public ::testing::TestWithParam<std::string> {};

TEST_P(DpapiRoundTrip, UnprotectsToThePlainText) {
    auto protector = CreatePlatformSecretProtector();
    const std::string protectedBytes = protector->Protect(GetParam());
    // An empty search string is found at position 0 of any string, so an empty password needs 0
    // here instead of npos.
    EXPECT_EQ(protectedBytes.find(GetParam()), GetParam().empty() ? 0 : std::string::npos)
        << "the password must not show in the protected bytes";
    // Not empty at the start, so an Unprotect that appended to the output or left it alone would
    // fail the comparison.
    std::string plain = "left over";
    ASSERT_TRUE(protector->Unprotect(protectedBytes, plain));
    EXPECT_EQ(plain, GetParam());
}

// Covers ASCII, bytes that are not valid UTF-8, a long value and an embedded zero byte; the
// explicit length 3 keeps that last string from ending at "a".
INSTANTIATE_TEST_SUITE_P(Passwords, DpapiRoundTrip,
                         ::testing::Values(std::string("secret12"),
                                           std::string("\x83\x70\x83\x58"),  // "パス"
                                           std::string(300, 'x'), std::string("a\0b", 3)));

// What another user's (or another machine's) protected value looks like to
// us: DPAPI data that does not unprotect with our key material.
std::string ProtectedWithOtherEntropy(const std::string& plain) {
    DATA_BLOB in{static_cast<DWORD>(plain.size()), reinterpret_cast<BYTE*>(const_cast<char*>(plain.data()))};
    std::string salt = "another user";
    DATA_BLOB entropy{static_cast<DWORD>(salt.size()), reinterpret_cast<BYTE*>(salt.data())};
    DATA_BLOB out{};
    if (!CryptProtectData(&in, nullptr, &entropy, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out))
        return {};
    std::string bytes(reinterpret_cast<const char*>(out.pbData), out.cbData);
    // DPAPI allocates the output buffer and leaves it to the caller to free, which must wait until
    // the bytes are copied.
    LocalFree(out.pbData);
    return bytes;
}

TEST(Dpapi, ValueFromAnotherKeyDoesNotUnprotect) {
    auto protector = CreatePlatformSecretProtector();
    const std::string foreign = ProtectedWithOtherEntropy("secret12");
    // Empty means that CryptProtectData itself failed; the refusal below would then prove nothing
    // about the entropy.
    ASSERT_FALSE(foreign.empty());
    std::string plain;
    EXPECT_FALSE(protector->Unprotect(foreign, plain));
}

TEST(Dpapi, PlainTextAndCutDataDoNotUnprotect) {
    auto protector = CreatePlatformSecretProtector();
    std::string plain;
    EXPECT_FALSE(protector->Unprotect("", plain));
    EXPECT_FALSE(protector->Unprotect("secret12", plain));
    const std::string cut = protector->Protect("secret12");
    EXPECT_FALSE(protector->Unprotect(cut.substr(0, cut.size() - 1), plain));
}

// The settings file's "Pass" value: protected by DPAPI and stored as Base64.
TEST(DpapiPasswordValue, StoredProtectedAndReadBack) {
    auto protector = CreatePlatformSecretProtector();
    const std::string stored = korvex::settings::WritePasswordValue("secret12", "", *protector);
    EXPECT_EQ(stored.find("secret12"), std::string::npos);
    EXPECT_EQ(korvex::settings::ReadPasswordValue(stored, *protector).password, "secret12");
    // An empty password clears a stored value that can be read; one that cannot be read is
    // returned as it was (see the next test).
    EXPECT_EQ(korvex::settings::WritePasswordValue("", stored, *protector), "");
}

// A DPAPI blob that does not unprotect for this user is no password to show
// or post, and stays in the file; a value in the clear is the password.
TEST(DpapiPasswordValue, ValueFromAnotherUsersStoreIsUnreadableAndKept) {
    auto protector = CreatePlatformSecretProtector();
    const std::string foreign = korvex::settings::EncodeBase64(ProtectedWithOtherEntropy("secret12"));
    const korvex::settings::StoredPassword read = korvex::settings::ReadPasswordValue(foreign, *protector);
    EXPECT_TRUE(read.unreadable);
    EXPECT_EQ(read.password, "");
    EXPECT_EQ(korvex::settings::WritePasswordValue("", foreign, *protector), foreign);
    EXPECT_EQ(korvex::settings::ReadPasswordValue("plain pw", *protector).password, "plain pw");
    EXPECT_FALSE(korvex::settings::ReadPasswordValue("plain pw", *protector).unreadable);
}

// DPAPI puts random data into each blob, so comparing protected bytes cannot tell whether two
// passwords are equal.
TEST(Dpapi, EachProtectionIsFresh) {
    auto protector = CreatePlatformSecretProtector();
    EXPECT_NE(protector->Protect("secret12"), protector->Protect("secret12"));
}

}  // namespace
