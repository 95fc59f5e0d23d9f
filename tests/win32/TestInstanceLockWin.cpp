#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "PeerProcess.h"
#include "platform/InstanceLock.h"

using korvex::platform::AcquireInstanceLock;
using korvex::platform::InstanceLockName;
using korvex::platform::InstanceMutexName;

namespace {

std::string ProbePath() { return korvex::tools::ProgramFolder() + "korvex_lock_probe.exe"; }

// Starts the probe as a separate process with `arguments`; `inheritHandles`
// as CreateProcess takes it. An empty result when it cannot start.
PROCESS_INFORMATION StartProbe(const std::vector<std::string>& arguments, bool inheritHandles) {
    std::string commandLine = "\"" + ProbePath() + "\"";
    for (const std::string& argument : arguments) commandLine += " \"" + argument + "\"";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, inheritHandles, 0, nullptr, nullptr,
                        &startup, &process)) {
        ADD_FAILURE() << "cannot start " << commandLine;
        return {};
    }
    return process;
}

// Waits for a started probe and returns its exit code.
DWORD WaitForProbe(PROCESS_INFORMATION process) {
    if (process.hProcess == nullptr) return 99;
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 99;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return code;
}

// Runs the probe for a lock key and returns its exit code.
DWORD ProbeExitCode(const std::string& key) { return WaitForProbe(StartProbe({key}, false)); }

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

// The name rule applied to the path in upper case, as Windows compares
// paths (mutex names themselves are case-sensitive).
TEST(InstanceLockWin, MutexCarriesTheNameBuiltFromThePathAsWindowsComparesIt) {
    const std::string path = "C:\\Tools\\Korvex.exe";
    ASSERT_EQ(InstanceLockName(path), "zm7trwzm8fyvKorvexC__Tools_Korvex_exe");
    ASSERT_EQ(InstanceMutexName(path), "zm7trwzm8fyvKorvexC__TOOLS_KORVEX_EXE");
    EXPECT_FALSE(MutexExists("zm7trwzm8fyvKorvexC__TOOLS_KORVEX_EXE"));
    auto lock = AcquireInstanceLock(path);
    ASSERT_NE(lock, nullptr);
    EXPECT_TRUE(MutexExists("zm7trwzm8fyvKorvexC__TOOLS_KORVEX_EXE"));
    lock.reset();
    EXPECT_FALSE(MutexExists("zm7trwzm8fyvKorvexC__TOOLS_KORVEX_EXE"));
}

// One portable copy started through a path written in another letter case
// keeps the same settings file: it is the same program.
TEST(InstanceLockWin, APathInAnotherLetterCaseIsTheSameLock) {
    auto lock = AcquireInstanceLock("C:\\Tools\\Korvex\\korvex.ini");
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(ProbeExitCode("C:\\Tools\\KORVEX\\korvex.ini"), 1u);
    EXPECT_EQ(ProbeExitCode("c:\\tools\\korvex\\KORVEX.INI"), 1u);
    EXPECT_EQ(ProbeExitCode("C:\\Tools\\Korvex2\\korvex.ini"), 0u);
}

TEST(InstanceLockWin, SameProcessCannotTakeItTwice) {
    auto first = AcquireInstanceLock(kPath);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(AcquireInstanceLock(kPath), nullptr);
}

// The browser engine starts helper processes; one that inherits handles
// must not keep the lock after the program has ended.
TEST(InstanceLockWin, AChildProcessDoesNotKeepTheLock) {
    const std::string eventName = "korvex-lock-test-" + std::to_string(GetCurrentProcessId());
    HANDLE letGo = CreateEventA(nullptr, TRUE, FALSE, eventName.c_str());
    ASSERT_NE(letGo, nullptr);
    auto lock = AcquireInstanceLock(kPath);
    ASSERT_NE(lock, nullptr);
    const PROCESS_INFORMATION child = StartProbe({"--wait", eventName}, true);
    lock.reset();
    EXPECT_FALSE(MutexExists(InstanceMutexName(kPath)));
    EXPECT_EQ(ProbeExitCode(kPath), 0u);
    SetEvent(letGo);
    EXPECT_EQ(WaitForProbe(child), 0u);
    CloseHandle(letGo);
}

// Another kind of object under the lock's name makes CreateMutex fail: no
// other copy holds the lock, so the program runs, unguarded, and says so.
TEST(InstanceLockWin, AMutexThatCannotBeMadeLeavesTheProgramRunningUnguarded) {
    HANDLE squatter = CreateEventA(nullptr, TRUE, FALSE, InstanceMutexName(kPath).c_str());
    ASSERT_NE(squatter, nullptr);
    ::testing::internal::CaptureStderr();
    auto lock = AcquireInstanceLock(kPath);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(lock, nullptr);
    EXPECT_EQ(said.rfind("korvex: ", 0), 0u) << said;
    EXPECT_NE(said.find("unguarded"), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    lock.reset();
    CloseHandle(squatter);
}

}  // namespace
