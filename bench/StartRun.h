// What the start benchmarks share: each run is the benchmark program again
// (its "--child" mode) in a process of its own, whose figures come back as
// one line on its standard output.
#pragma once

#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

extern char** environ;

namespace korvex::bench {

inline long long NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

inline double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// This program started again with `arguments` after its own path; what it
// wrote on its standard output once it has ended (empty when it could not
// start). `started` gets the child's process id at once; while the child
// runs, `onReady` is called whenever `watchedFd` (when not -1) has something
// to read.
inline std::string RunSelf(const std::vector<std::string>& arguments,
                           const std::function<void(pid_t)>& started = {}, int watchedFd = -1,
                           const std::function<void()>& onReady = {}) {
    const std::string self = std::filesystem::canonical("/proc/self/exe").string();
    int output[2];
    if (pipe(output) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, output[0]);
    std::vector<std::string> strings{self};
    strings.insert(strings.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& argument : strings) argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t child = -1;
    const int spawned = posix_spawn(&child, self.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(output[1]);
    if (spawned != 0) {
        close(output[0]);
        return {};
    }
    if (started) started(child);
    std::string line;
    for (;;) {
        pollfd ready[2] = {{output[0], POLLIN, 0}, {watchedFd, POLLIN, 0}};
        poll(ready, watchedFd >= 0 ? 2 : 1, -1);
        if (watchedFd >= 0 && ready[1].revents != 0 && onReady) onReady();
        if (ready[0].revents == 0) continue;
        char buffer[256];
        const ssize_t got = read(output[0], buffer, sizeof buffer);
        if (got <= 0) break;
        line.append(buffer, static_cast<std::size_t>(got));
    }
    close(output[0]);
    waitpid(child, nullptr, 0);
    return line;
}

}  // namespace korvex::bench
