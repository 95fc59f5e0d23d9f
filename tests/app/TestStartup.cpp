// Starts the built program: one running copy per settings file.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/InstanceLockFile.h"
#include "settings/SettingsFile.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Generous: the first start of the browser engine on a loaded machine.
constexpr auto kPatience = std::chrono::seconds(120);

class StartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/korvex-start-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
        runtime_ = root_ + "/run";
        ASSERT_TRUE(fs::create_directory(runtime_));
        fs::permissions(runtime_, fs::perms::owner_all, fs::perm_options::replace);
        // Both this test and the programs it starts keep their locks here,
        // and the programs' per-user files below root_.
        setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
        for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
            const std::string folder = root_ + "/" + variable;
            ASSERT_TRUE(fs::create_directory(folder));
            setenv(variable, folder.c_str(), 1);
        }
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
        setenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu", 1);
    }

    void TearDown() override {
        for (pid_t pid : running_) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        fs::remove_all(root_);
        if (!systemRoot_.empty()) fs::remove_all(systemRoot_);
    }

    // A copy of the program in a folder below root_, or (`installed`) below
    // a fresh folder in /opt, one of the system's program folders.
    std::string CopyProgram(const std::string& folder, bool installed = false) {
        if (installed && systemRoot_.empty()) {
            char pattern[] = "/opt/korvex-start-test-XXXXXX";
            if (mkdtemp(pattern) == nullptr) {
                ADD_FAILURE() << "cannot make a folder in /opt";
                return {};
            }
            systemRoot_ = pattern;
        }
        const std::string dir = (installed ? systemRoot_ : root_) + "/" + folder;
        fs::create_directories(dir);
        const std::string path = dir + "/korvex";
        fs::copy_file(KORVEX_PROGRAM, path);
        fs::permissions(path, fs::perms::owner_all);
        return path;
    }

    pid_t Start(const std::string& program) {
        pid_t pid = 0;
        char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
        EXPECT_EQ(posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ), 0);
        running_.push_back(pid);
        return pid;
    }

    // Exit code once the process has ended, or -1 if it is still running.
    int ExitCodeIfEnded(pid_t pid) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) != pid) return -1;
        std::erase(running_, pid);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    int WaitForExit(pid_t pid) {
        const auto until = std::chrono::steady_clock::now() + kPatience;
        while (std::chrono::steady_clock::now() < until) {
            if (int code = ExitCodeIfEnded(pid); code >= 0) return code;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return -1;
    }

    // True when the kernel lists an flock of `pid` on the lock file of the
    // program's settings file.
    static bool HoldsLock(pid_t pid, const std::string& program) {
        const std::string key = korvex::settings::SettingsPathFor(program);
        struct stat info {};
        if (stat(korvex::platform::InstanceLockFilePath(key).c_str(), &info) != 0) return false;
        std::ifstream locks("/proc/locks");
        const std::string inodeSuffix = ":" + std::to_string(info.st_ino);
        for (std::string line; std::getline(locks, line);) {
            std::istringstream fields(line);
            std::string number, kind, mode, access, device;
            long owner = 0;
            fields >> number >> kind >> mode >> access >> owner >> device;
            if (kind == "FLOCK" && owner == pid && device.ends_with(inodeSuffix)) return true;
        }
        return false;
    }

    // Waits until the process holds its lock; false if it ended first.
    bool WaitUntilLocked(pid_t pid, const std::string& program) {
        const auto until = std::chrono::steady_clock::now() + kPatience;
        while (std::chrono::steady_clock::now() < until) {
            if (HoldsLock(pid, program)) return true;
            if (ExitCodeIfEnded(pid) >= 0) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    // Starts `program` while `first` (started from `firstProgram`) runs: the
    // new start ends with 1 and leaves the first alone.
    void ExpectRefusedBeside(pid_t first, const std::string& firstProgram, const std::string& program) {
        const pid_t second = Start(program);
        EXPECT_EQ(WaitForExit(second), 1);
        EXPECT_EQ(ExitCodeIfEnded(first), -1);
        EXPECT_TRUE(HoldsLock(first, firstProgram));
    }

    std::string root_;
    std::string systemRoot_;
    std::string runtime_;
    std::vector<pid_t> running_;
};

TEST_F(StartupTest, OneRunningCopyPerSettingsFile) {
    const std::string programA = CopyProgram("a");
    const std::string programB = CopyProgram("b");

    const pid_t first = Start(programA);
    ASSERT_TRUE(WaitUntilLocked(first, programA));

    // A second start from the same path.
    ExpectRefusedBeside(first, programA, programA);

    // A copy in another folder of the user's own keeps its settings beside
    // itself and runs beside it.
    const pid_t copy = Start(programB);
    ASSERT_TRUE(WaitUntilLocked(copy, programB));
    EXPECT_EQ(ExitCodeIfEnded(copy), -1);

    // However the first ends, the kernel frees its lock for a new start.
    kill(first, SIGKILL);
    EXPECT_EQ(WaitForExit(first), 128 + SIGKILL);
    const pid_t again = Start(programA);
    ASSERT_TRUE(WaitUntilLocked(again, programA));
    EXPECT_EQ(ExitCodeIfEnded(again), -1);
}

// Installed copies (the package's, one installed by hand into /usr/local)
// share the user's settings file, password key and browser profile: only one
// of them runs.
TEST_F(StartupTest, InstalledCopiesShareOneRunningCopy) {
    if (geteuid() != 0) GTEST_SKIP() << "copies in /opt need root";
    const std::string programA = CopyProgram("a", true);
    const std::string programB = CopyProgram("b", true);
    const std::string shared = root_ + "/XDG_CONFIG_HOME/Korvex/korvex.ini";
    ASSERT_EQ(korvex::settings::SettingsPathFor(programA), shared);
    ASSERT_EQ(korvex::settings::SettingsPathFor(programB), shared);

    const pid_t first = Start(programA);
    ASSERT_TRUE(WaitUntilLocked(first, programA));
    ExpectRefusedBeside(first, programA, programB);
}

}  // namespace
