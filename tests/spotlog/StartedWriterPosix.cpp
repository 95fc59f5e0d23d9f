#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>

#include "StartedWriter.h"

extern char** environ;

namespace korvex::spotlog {

namespace {

std::string WriterPath() {
    char self[PATH_MAX] = {};
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    std::string path(self, length > 0 ? static_cast<std::size_t>(length) : 0);
    return path.substr(0, path.rfind('/') + 1) + "spot_log_writer";
}

}  // namespace

struct StartedWriter::Process {
    pid_t pid = -1;
    int input = -1;  // the write end of its standard input
};

StartedWriter::StartedWriter(const std::vector<std::string>& arguments) : process_(new Process) {
    int pipe[2];
    // Close-on-exec, so that no other writer holds this one's input open.
    if (::pipe2(pipe, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe[0], STDIN_FILENO);
    const std::string path = WriterPath();
    std::vector<char*> argv{const_cast<char*>(path.c_str())};
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    if (posix_spawn(&process_->pid, path.c_str(), &actions, nullptr, argv.data(), environ) != 0)
        process_->pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe[0]);
    process_->input = pipe[1];
}

StartedWriter::~StartedWriter() {
    release();
    wait();
}

bool StartedWriter::started() const { return process_->pid > 0; }

void StartedWriter::release() {
    if (process_->input >= 0) ::close(process_->input);
    process_->input = -1;
}

int StartedWriter::wait() {
    if (process_->pid <= 0) return -1;
    int status = 0;
    const pid_t ended = ::waitpid(process_->pid, &status, 0);
    process_->pid = -1;
    return ended > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace korvex::spotlog
