// The single-instance lock: its name rule and the POSIX lock file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/InstanceLock.h"
#include "platform/InstanceLockFile.h"

namespace korvex::platform {
namespace {

namespace fs = std::filesystem;

struct NameCase {
    const char* path;
    const char* lockName;
    const char* fileName;
};

class LockNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(LockNameTest, MapsSeparatorsColonsAndDots) {
    EXPECT_EQ(InstanceLockName(GetParam().path), GetParam().lockName);
    EXPECT_EQ(InstanceLockFileName(GetParam().path), GetParam().fileName);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, LockNameTest,
    ::testing::Values(NameCase{"C:\\Tools\\Korvex.exe", "zm7trwzm8fyvKorvexC__Tools_Korvex_exe",
                               "zm7trwzm8fyvKorvexC__Tools_Korvex_exe"},
                      NameCase{"/opt/ham.radio/korvex", "zm7trwzm8fyvKorvex/opt/ham_radio/korvex",
                               "zm7trwzm8fyvKorvex_opt_ham_radio_korvex"},
                      // Exact replacements: no case folding, other characters kept.
                      NameCase{"D:\\Ham Tools\\KORVEX.EXE", "zm7trwzm8fyvKorvexD__Ham Tools_KORVEX_EXE",
                               "zm7trwzm8fyvKorvexD__Ham Tools_KORVEX_EXE"},
                      NameCase{"", "zm7trwzm8fyvKorvex", "zm7trwzm8fyvKorvex"}));

TEST(LockFileNameTest, OverlongNamesAreCutButStayApart) {
    const std::string deep = "/" + std::string(300, 'a');
    const std::string a = InstanceLockFileName(deep + "/x/korvex");
    const std::string b = InstanceLockFileName(deep + "/y/korvex");
    EXPECT_LE(a.size(), 255u);
    EXPECT_LE(b.size(), 255u);
    EXPECT_NE(a, b);
    EXPECT_EQ(a.find('/'), std::string::npos);
}

// POSIX paths are UTF-8: a byte of a Japanese folder name that a code page 932
// reading would take for a lead byte must not hide the "/" or "." after it.
TEST(LockFileNameTest, JapaneseFolderNamesKeepEverySeparatorReplaced) {
    EXPECT_EQ(InstanceLockFileName("/home/ham/\xE3\x81\x82/korvex"),
              "zm7trwzm8fyvKorvex_home_ham_\xE3\x81\x82_korvex");
    EXPECT_EQ(InstanceLockFileName("/opt/\xE3\x81\x82.d/korvex"),
              "zm7trwzm8fyvKorvex_opt_\xE3\x81\x82_d_korvex");
}

class LockFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/korvex-lock-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
        const char* old = std::getenv("XDG_RUNTIME_DIR");
        oldRuntime_ = old ? old : "";
        hadRuntime_ = old != nullptr;
        setenv("XDG_RUNTIME_DIR", folder_.c_str(), 1);
    }
    void TearDown() override {
        if (hadRuntime_) {
            setenv("XDG_RUNTIME_DIR", oldRuntime_.c_str(), 1);
        } else {
            unsetenv("XDG_RUNTIME_DIR");
        }
        fs::remove_all(folder_);
    }
    std::string folder_;
    std::string oldRuntime_;
    bool hadRuntime_ = false;
};

TEST_F(LockFileTest, SecondTakerFromSamePathIsRefused) {
    auto first = AcquireInstanceLock("/opt/korvex/korvex");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(AcquireInstanceLock("/opt/korvex/korvex"), nullptr);
    // Another folder, another lock.
    auto other = AcquireInstanceLock("/opt/korvex2/korvex");
    EXPECT_NE(other, nullptr);
    first.reset();
    EXPECT_NE(AcquireInstanceLock("/opt/korvex/korvex"), nullptr);
}

TEST_F(LockFileTest, SecondTakerFromAJapaneseFolderIsRefused) {
    const char* path = "/home/ham/\xE3\x81\x82/korvex";
    auto first = AcquireInstanceLock(path);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(AcquireInstanceLock(path), nullptr);
}

TEST_F(LockFileTest, FileIsPrivateAndInTheRuntimeFolder) {
    auto lock = AcquireInstanceLock("/opt/korvex/korvex");
    ASSERT_NE(lock, nullptr);
    const std::string path = folder_ + "/zm7trwzm8fyvKorvex_opt_korvex_korvex";
    EXPECT_EQ(InstanceLockFilePath("/opt/korvex/korvex"), path);
    struct stat info {};
    ASSERT_EQ(lstat(path.c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(LockFileTest, PlantedLinkIsNotFollowed) {
    const std::string target = folder_ + "/target";
    const std::string path = InstanceLockFilePath("/opt/korvex/korvex");
    ASSERT_EQ(symlink(target.c_str(), path.c_str()), 0);
    ::testing::internal::CaptureStderr();
    auto lock = AcquireInstanceLock("/opt/korvex/korvex");
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(lock, nullptr);  // runs unguarded rather than not at all, and says so in one line
    EXPECT_EQ(said.rfind("korvex: no single-instance lock (" + path + ": ", 0), 0u) << said;
    EXPECT_EQ(said.find('\n'), said.size() - 1) << said;
    EXPECT_FALSE(fs::exists(target));
}

TEST_F(LockFileTest, SharedRuntimeFolderIsNotUsed) {
    ASSERT_EQ(chmod(folder_.c_str(), 0755), 0);
    const std::string folder = InstanceLockFolder();
    EXPECT_NE(folder, folder_);
    EXPECT_EQ(folder, "/tmp/korvex-" + std::to_string(geteuid()));
}

}  // namespace
}  // namespace korvex::platform
