// The password in the settings file, protected with the user's own key.
#include "settings/SecretProtectorSodium.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "TempFolder.h"
#include "settings/PasswordValue.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsValues.h"
#include "text/Cp932Codec.h"

namespace korvex::settings {
namespace {

using korvex::testing::ReadFileBytes;
using korvex::testing::TempFolder;
using korvex::testing::WriteFileBytes;

constexpr const char* kPassword = "s3cret-PW";

TEST(SodiumProtector, RoundTripsWithItsKeyAndNeverTheSameBytesTwice) {
    TempFolder folder;
    auto protector = CreateSodiumSecretProtector(folder / "keys/password.key");
    const std::string first = protector->Protect(kPassword);
    const std::string second = protector->Protect(kPassword);
    EXPECT_NE(first, second);  // a fresh nonce each time
    EXPECT_EQ(first.find(kPassword), std::string::npos);
    std::string plain;
    ASSERT_TRUE(protector->Unprotect(first, plain));
    EXPECT_EQ(plain, kPassword);
    ASSERT_TRUE(CreateSodiumSecretProtector(folder / "keys/password.key")->Unprotect(second, plain));
    EXPECT_EQ(plain, kPassword);
}

TEST(SodiumProtector, TheKeyFileIsMadeOnFirstUseForItsOwnerAlone) {
    TempFolder folder;
    const std::string keyFile = folder / "data/Korvex/password.key";
    auto protector = CreateSodiumSecretProtector(keyFile);
    std::string plain;
    EXPECT_FALSE(protector->Unprotect(std::string(64, 'x'), plain));
    EXPECT_FALSE(std::filesystem::exists(keyFile)) << "reading must not make a key";
    protector->Protect(kPassword);
    struct stat info {};
    ASSERT_EQ(::stat(keyFile.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(info.st_size, 32);
    // No temporary file stays beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder / "data/Korvex"),
                            std::filesystem::directory_iterator()),
              1);
}

// No per-user folder for the key (no home): the password is not kept at all,
// never in the clear.
TEST(SodiumProtector, WithoutAKeyFileNothingIsKept) {
    auto protector = CreateSodiumSecretProtector("");
    EXPECT_EQ(protector->Protect(kPassword), "");
    EXPECT_EQ(WritePasswordValue(kPassword, *protector), "");
    std::string plain = "unchanged";
    EXPECT_FALSE(protector->Unprotect(std::string(64, 'x'), plain));
    EXPECT_EQ(plain, "unchanged");
}

TEST(SodiumProtector, RefusesDamagedOrForeignBytes) {
    TempFolder folder;
    auto protector = CreateSodiumSecretProtector(folder / "password.key");
    std::string protectedBytes = protector->Protect(kPassword);
    std::string plain = "unchanged";
    for (const std::string& bad : {std::string(), std::string("short"), protectedBytes.substr(1),
                                   protectedBytes.substr(0, protectedBytes.size() - 1)}) {
        EXPECT_FALSE(protector->Unprotect(bad, plain));
    }
    protectedBytes.back() ^= 1;
    EXPECT_FALSE(protector->Unprotect(protectedBytes, plain));
    EXPECT_EQ(plain, "unchanged");
}

TEST(SodiumProtector, ADamagedKeyFileIsReplacedOnTheNextProtect) {
    TempFolder folder;
    const std::string keyFile = folder / "password.key";
    WriteFileBytes(keyFile, "too short");
    auto protector = CreateSodiumSecretProtector(keyFile);
    std::string plain;
    const std::string protectedBytes = protector->Protect(kPassword);
    EXPECT_EQ(std::filesystem::file_size(keyFile), 32u);
    ASSERT_TRUE(protector->Unprotect(protectedBytes, plain));
    EXPECT_EQ(plain, kPassword);
}

TEST(SodiumProtector, AKeyFileThatCannotBeMadeIsNamedAndThePasswordIsNot) {
    TempFolder folder;
    WriteFileBytes(folder / "blocked", "a file, not a folder");
    const std::string keyFile = folder / "blocked/password.key";
    try {
        CreateSodiumSecretProtector(keyFile)->Protect(kPassword);
        FAIL() << "protecting without a key file did not fail";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()), keyFile + korvex::text::Utf8ToCp932(" に書き込めません"));
    }
}

// The settings file as a whole: the password never stands in it, and a copy
// taken to another user (another key) does not give it away.
TEST(PasswordInSettings, NeverInTheFileAndUselessUnderAnotherKey) {
    TempFolder folder;
    const std::string path = folder / "korvex.ini";
    auto mine = CreateSodiumSecretProtector(folder / "mine.key");
    SettingsValues values;
    values.password = kPassword;
    SaveSettingsDocument(path, [&](IniDocument& document) { WriteSettingsValues(document, values, *mine); });

    const std::string text = ReadFileBytes(path);
    EXPECT_EQ(text.find(kPassword), std::string::npos);
    const std::string stored = LoadSettingsDocument(path).ReadString("Main", "Pass", "");
    EXPECT_FALSE(stored.empty());

    EXPECT_EQ(ReadSettingsValues(LoadSettingsDocument(path), {}, true, *mine).password, kPassword);

    // Another user's key: the value does not unprotect and is taken as text,
    // which is the protected form, not the password.
    std::filesystem::copy_file(path, folder / "copy.ini");
    auto theirs = CreateSodiumSecretProtector(folder / "theirs.key");
    theirs->Protect("their own");  // they have a key of their own
    const std::string seen =
        ReadSettingsValues(LoadSettingsDocument(folder / "copy.ini"), {}, true, *theirs).password;
    EXPECT_EQ(seen, stored);
    EXPECT_EQ(seen.find(kPassword), std::string::npos);
}

TEST(PasswordInSettings, EmptyStaysEmptyAndPlainTextIsTakenAsItIs) {
    TempFolder folder;
    auto protector = CreateSodiumSecretProtector(folder / "password.key");
    EXPECT_EQ(WritePasswordValue("", *protector), "");
    EXPECT_FALSE(std::filesystem::exists(folder / "password.key"));
    for (const char* plain : {"", "abcd", "secret", "Zm9vYmFy", "p@ss word"}) {
        EXPECT_EQ(ReadPasswordValue(plain, *protector), plain);
    }
}

}  // namespace
}  // namespace korvex::settings
