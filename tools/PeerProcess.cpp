/*
 * Runs a helper program as a child process and learns its window handle through a file. The
 * constructor passes the child a file name, then polls that file until a number appears in it,
 * which becomes window_. If the start fails, the child ends early or time runs out, window_ stays
 * null and ready() returns false, so callers check that first.
 */
#include "PeerProcess.h"

#include <atomic>
#include <cstdint>
#include <fstream>

namespace korvex::tools {

std::string ProgramFolder() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path);
    return folder.substr(0, folder.find_last_of('\\') + 1);
}

std::string MakeScratchFolder() {
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    static std::atomic<int> counter{0};
    for (;;) {
        // In process 840 the first try ends in "korvex-840-0\"; a name already taken moves on to
        // 1.
        std::string folder = std::string(temp) + "korvex-" + std::to_string(GetCurrentProcessId()) + "-" +
                             std::to_string(counter++) + "\\";
        if (CreateDirectoryA(folder.c_str(), nullptr)) return folder;
        if (GetLastError() != ERROR_ALREADY_EXISTS) return std::string(temp);
    }
}

namespace {

// Appends one argument in quotes, with a space before it unless it is the first.
void AppendArgument(std::string& commandLine, const std::string& argument) {
    if (!commandLine.empty()) commandLine += ' ';
    commandLine += '"';
    commandLine += argument;
    commandLine += '"';
}

}  // namespace

PeerProcess::PeerProcess(const std::string& peerPath, const std::vector<std::string>& options,
                         const std::string& scratchFolder) {
    static std::atomic<int> counter{0};
    const std::string readyFile = scratchFolder + "peer-ready-" + std::to_string(counter++) + ".txt";
    // A leftover file of the same name would otherwise be read as this child's handle.
    DeleteFileA(readyFile.c_str());
    std::string commandLine;
    AppendArgument(commandLine, peerPath);
    for (const std::string& option : options) AppendArgument(commandLine, option);
    AppendArgument(commandLine, "--ready-file");
    AppendArgument(commandLine, readyFile);

    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process_))
        return;
    // 300 rounds of 100 ms give the 30 s limit.
    for (int i = 0; i < 300 && window_ == nullptr; ++i) {
        std::ifstream ready(readyFile);
        std::uintptr_t handle = 0;
        // Fails while the file is missing or still empty, so the loop tries again.
        if (ready >> handle) {
            window_ = reinterpret_cast<HWND>(handle);
            break;
        }
        // Doubles as the pause between two reads.
        if (WaitForSingleObject(process_.hProcess, 100) == WAIT_OBJECT_0) break;  // it ended early
    }
}

PeerProcess::~PeerProcess() {
    // Null when CreateProcessA failed, which leaves nothing to end or close.
    if (process_.hProcess == nullptr) return;
    TerminateProcess(process_.hProcess, 0);
    // TerminateProcess returns before the process is gone, hence the wait of up to 5 s.
    WaitForSingleObject(process_.hProcess, 5000);
    CloseHandle(process_.hThread);
    CloseHandle(process_.hProcess);
}

}  // namespace korvex::tools
