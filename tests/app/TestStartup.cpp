// Starts the built program: one running copy per executable path.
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
        // Both this test and the programs it starts keep their locks here.
        setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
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
    }

    std::string CopyProgram(const std::string& folder) {
        const std::string dir = root_ + "/" + folder;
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

    // True when the kernel lists an flock of `pid` on the program's lock file.
    static bool HoldsLock(pid_t pid, const std::string& program) {
        struct stat info {};
        if (stat(korvex::platform::InstanceLockFilePath(program).c_str(), &info) != 0) return false;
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

    std::string root_;
    std::string runtime_;
    std::vector<pid_t> running_;
};

TEST_F(StartupTest, OneRunningCopyPerExecutablePath) {
    const std::string programA = CopyProgram("a");
    const std::string programB = CopyProgram("b");

    const pid_t first = Start(programA);
    ASSERT_TRUE(WaitUntilLocked(first, programA));

    // A second start from the same path ends with 1 and leaves the first alone.
    const pid_t second = Start(programA);
    EXPECT_EQ(WaitForExit(second), 1);
    EXPECT_EQ(ExitCodeIfEnded(first), -1);
    EXPECT_TRUE(HoldsLock(first, programA));

    // A copy in another folder runs beside it.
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

}  // namespace
