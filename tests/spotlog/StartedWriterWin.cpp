#include <windows.h>

#include "StartedWriter.h"

namespace korvex::spotlog {

namespace {

std::string WriterPath() {
    char self[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameA(nullptr, self, MAX_PATH);
    std::string path(self, length);
    return path.substr(0, path.find_last_of("\\/") + 1) + "spot_log_writer.exe";
}

}  // namespace

struct StartedWriter::Process {
    PROCESS_INFORMATION info{};
    HANDLE input = nullptr;  // the write end of its standard input
};

StartedWriter::StartedWriter(const std::vector<std::string>& arguments) : process_(new Process) {
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    HANDLE read = nullptr;
    if (!CreatePipe(&read, &process_->input, &inherited, 0)) return;
    // Only the read end goes to the writer: the input ends when this closes.
    SetHandleInformation(process_->input, HANDLE_FLAG_INHERIT, 0);
    std::string commandLine = "\"" + WriterPath() + "\"";
    for (const std::string& argument : arguments) commandLine += " \"" + argument + "\"";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = read;
    startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                        &process_->info))
        process_->info = {};
    CloseHandle(read);
}

StartedWriter::~StartedWriter() {
    release();
    wait();
}

bool StartedWriter::started() const { return process_->info.hProcess != nullptr; }

void StartedWriter::release() {
    if (process_->input != nullptr) CloseHandle(process_->input);
    process_->input = nullptr;
}

int StartedWriter::wait() {
    if (!started()) return -1;
    WaitForSingleObject(process_->info.hProcess, INFINITE);
    DWORD code = 0;
    const bool known = GetExitCodeProcess(process_->info.hProcess, &code);
    CloseHandle(process_->info.hProcess);
    CloseHandle(process_->info.hThread);
    process_->info = {};
    return known ? static_cast<int>(code) : -1;
}

}  // namespace korvex::spotlog
