// A stand-in for `wine korvex-hamlog-bridge.exe` in the warm-up tests: run as
// the transport's Wine program, it writes one line to the file named by
// KORVEX_STAND_IN_LOG when it starts, waits until the file named by
// KORVEX_STAND_IN_RELEASE exists (Wine still starting), then answers as a
// bridge that sees no window: an empty list for an enumeration, a failed
// send for a request. It ends when its input closes.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "hamlog/BridgeProtocol.h"

using namespace korvex::hamlog;

int main() {
    const char* log = std::getenv("KORVEX_STAND_IN_LOG");
    const char* release = std::getenv("KORVEX_STAND_IN_RELEASE");
    if (log == nullptr || release == nullptr) return 2;
    std::ofstream(log, std::ios::app) << getpid() << "\n";
    // Polls, as nothing can signal a file's making to a plain program; the
    // test waits for this program's answer, not for the time.
    while (!std::filesystem::exists(release)) std::this_thread::sleep_for(std::chrono::milliseconds(5));

    bridge::FrameReader frames;
    char buffer[4096];
    for (;;) {
        std::string payload;
        while (!frames.Next(payload)) {
            if (frames.broken()) return 1;
            const ssize_t got = read(STDIN_FILENO, buffer, sizeof buffer);
            if (got <= 0) return 0;
            frames.Append(std::string_view(buffer, static_cast<std::size_t>(got)));
        }
        bridge::Message message;
        if (!bridge::DecodeMessage(payload, message)) return 1;
        const std::string reply = message.type == bridge::Message::Type::Enumerate
                                      ? bridge::EncodeWindowList({})
                                      : bridge::EncodeResult(SendOutcome{});
        if (write(STDOUT_FILENO, reply.data(), reply.size()) != static_cast<ssize_t>(reply.size())) return 1;
    }
}
