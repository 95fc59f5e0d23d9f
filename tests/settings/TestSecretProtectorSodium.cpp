// The password in the settings file, protected with the user's own key.
#include "settings/SecretProtectorSodium.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "TempFolder.h"
#include "settings/Base64.h"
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

// No per-user folder for the key (no home): a new password is not kept at
// all, never in the clear, and what the file holds stays as it is.
TEST(SodiumProtector, WithoutAKeyFileNothingIsKeptAndNothingLost) {
    TempFolder folder;
    const std::string stored =
        EncodeBase64(CreateSodiumSecretProtector(folder / "password.key")->Protect(kPassword));
    auto protector = CreateSodiumSecretProtector("");
    EXPECT_EQ(protector->Protect(kPassword), "");
    EXPECT_EQ(WritePasswordValue(kPassword, "", *protector), "");
    std::string plain = "unchanged";
    EXPECT_FALSE(protector->Unprotect(std::string(64, 'x'), plain));
    EXPECT_EQ(plain, "unchanged");

    const StoredPassword read = ReadPasswordValue(stored, *protector);
    EXPECT_TRUE(read.unreadable);
    EXPECT_EQ(read.password, "");
    EXPECT_EQ(WritePasswordValue(read.password, stored, *protector), stored);
    EXPECT_EQ(WritePasswordValue("new one", stored, *protector), stored);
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

    // Another user's key: the value does not unprotect, so there is no
    // password to show or post (not the protected form either), and saving
    // with the field left empty keeps it for the user it belongs to.
    std::filesystem::copy_file(path, folder / "copy.ini");
    auto theirs = CreateSodiumSecretProtector(folder / "theirs.key");
    theirs->Protect("their own");  // they have a key of their own
    const SettingsValues seen =
        ReadSettingsValues(LoadSettingsDocument(folder / "copy.ini"), {}, true, *theirs);
    EXPECT_EQ(seen.password, "");
    EXPECT_TRUE(seen.passwordUnreadable);
    SaveSettingsDocument(folder / "copy.ini",
                         [&](IniDocument& document) { WriteSettingsValues(document, seen, *theirs); });
    EXPECT_EQ(LoadSettingsDocument(folder / "copy.ini").ReadString("Main", "Pass", ""), stored);
}

// A key file that went missing (a profile restored without it): the stored
// password waits in the file, comes back with the key, and gives way only to
// a password the operator types.
TEST(PasswordInSettings, AnUnreadablePasswordStaysUntilAnotherIsSaved) {
    TempFolder folder;
    const std::string path = folder / "korvex.ini";
    const std::string keyFile = folder / "password.key";
    auto protector = CreateSodiumSecretProtector(keyFile);
    SettingsValues values;
    values.password = kPassword;
    const auto save = [&](const SettingsValues& saved) {
        SaveSettingsDocument(
            path, [&](IniDocument& document) { WriteSettingsValues(document, saved, *protector); });
    };
    const auto load = [&] { return ReadSettingsValues(LoadSettingsDocument(path), {}, true, *protector); };
    save(values);
    const std::string key = ReadFileBytes(keyFile);

    std::filesystem::rename(keyFile, folder / "password.key.away");
    SettingsValues loaded = load();
    EXPECT_TRUE(loaded.passwordUnreadable);
    EXPECT_EQ(loaded.password, "");
    save(loaded);
    EXPECT_FALSE(std::filesystem::exists(keyFile)) << "keeping the value must not make a key";

    std::filesystem::rename(folder / "password.key.away", keyFile);
    loaded = load();
    EXPECT_FALSE(loaded.passwordUnreadable);
    EXPECT_EQ(loaded.password, kPassword);

    std::filesystem::remove(keyFile);
    loaded = load();
    loaded.password = "typed anew";
    save(loaded);
    EXPECT_EQ(load().password, "typed anew");
    EXPECT_NE(ReadFileBytes(keyFile), key);
}

TEST(PasswordInSettings, EmptyStaysEmptyAndPlainTextIsTakenAsItIs) {
    TempFolder folder;
    auto protector = CreateSodiumSecretProtector(folder / "password.key");
    EXPECT_EQ(WritePasswordValue("", "", *protector), "");
    EXPECT_FALSE(std::filesystem::exists(folder / "password.key"));
    for (const char* plain : {"", "abcd", "secret", "Zm9vYmFy", "p@ss word"}) {
        const StoredPassword read = ReadPasswordValue(plain, *protector);
        EXPECT_EQ(read.password, plain);
        EXPECT_FALSE(read.unreadable);
        // Emptied by the operator: gone from the file.
        EXPECT_EQ(WritePasswordValue("", plain, *protector), "");
    }
}

}  // namespace
}  // namespace korvex::settings
