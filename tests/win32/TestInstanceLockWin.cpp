#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "PeerProcess.h"
#include "platform/InstanceLock.h"

using korvex::platform::AcquireInstanceLock;
using korvex::platform::InstanceLockName;

namespace {

std::string ProbePath() { return korvex::tools::ProgramFolder() + "korvex_lock_probe.exe"; }

// Runs the probe as a separate process and returns its exit code.
DWORD ProbeExitCode(const std::string& executablePath) {
    std::string commandLine;
    for (const std::string& argument : {ProbePath(), executablePath}) commandLine += "\"" + argument + "\" ";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process)) {
        ADD_FAILURE() << "cannot start " << commandLine;
        return 99;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 99;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return code;
}

bool MutexExists(const std::string& name) {
    HANDLE mutex = OpenMutexA(SYNCHRONIZE, FALSE, name.c_str());
    if (mutex == nullptr) return false;
    CloseHandle(mutex);
    return true;
}

const std::string kPath = "C:\\Korvex Test\\Korvex.exe";
const std::string kOtherPath = "C:\\Korvex Test\\Copy\\Korvex.exe";

TEST(InstanceLockWin, SecondProcessWithTheSamePathEndsWithExitCode1) {
    auto lock = AcquireInstanceLock(kPath);
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(ProbeExitCode(kPath), 1u);
    EXPECT_NE(lock, nullptr);  // the holder keeps its lock
    EXPECT_EQ(ProbeExitCode(kPath), 1u);
}

TEST(InstanceLockWin, DifferentPathsDoNotCollide) {
    auto lock = AcquireInstanceLock(kPath);
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(ProbeExitCode(kOtherPath), 0u);
}

TEST(InstanceLockWin, StartSucceedsAfterTheHolderHasEnded) {
    { auto lock = AcquireInstanceLock(kPath); }
    EXPECT_EQ(ProbeExitCode(kPath), 0u);
    EXPECT_NE(AcquireInstanceLock(kPath), nullptr);
}

TEST(InstanceLockWin, MutexCarriesTheNameBuiltFromThePath) {
    const std::string path = "C:\\Tools\\Korvex.exe";
    ASSERT_EQ(InstanceLockName(path), "zm7trwzm8fyvKorvexC__Tools_Korvex_exe");
    EXPECT_FALSE(MutexExists("zm7trwzm8fyvKorvexC__Tools_Korvex_exe"));
    auto lock = AcquireInstanceLock(path);
    ASSERT_NE(lock, nullptr);
    EXPECT_TRUE(MutexExists("zm7trwzm8fyvKorvexC__Tools_Korvex_exe"));
    lock.reset();
    EXPECT_FALSE(MutexExists("zm7trwzm8fyvKorvexC__Tools_Korvex_exe"));
}

TEST(InstanceLockWin, SameProcessCannotTakeItTwice) {
    auto first = AcquireInstanceLock(kPath);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(AcquireInstanceLock(kPath), nullptr);
}

}  // namespace
