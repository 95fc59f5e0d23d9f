// korvex-hamlog-bridge: lets Korvex on Linux talk to the copies of Hamlog
// running under Wine. Korvex starts it under `wine` and speaks the bridge
// protocol (hamlog/BridgeProtocol.h) over its standard input and output; the
// bridge does the window work with the Win32 transport, so the exchange is
// exactly the one a Windows Korvex has. It ends when its input closes.
//
//   korvex-hamlog-bridge [--bound-ms N]    N: the wait bound of one request
#include "hamlog/WindowsApi.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "hamlog/BridgeProtocol.h"
#include "hamlog/Win32HamlogTransport.h"

namespace bridge = korvex::hamlog::bridge;
using korvex::hamlog::Win32HamlogTransport;
using korvex::hamlog::WindowHandle;

namespace {

bool WriteAll(HANDLE out, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        DWORD written = 0;
        if (!WriteFile(out, bytes.data() + done, static_cast<DWORD>(bytes.size() - done), &written,
                       nullptr) ||
            written == 0)
            return false;
        done += written;
    }
    return true;
}

std::string Handle(Win32HamlogTransport& transport, const bridge::Message& request) {
    if (request.type == bridge::Message::Type::Enumerate) {
        std::vector<bridge::WindowEntry> windows;
        transport.EnumWindows([&](WindowHandle window) {
            bridge::WindowEntry entry;
            entry.window = window;
            entry.classKnown = transport.GetClassName(window, entry.className);
            windows.push_back(std::move(entry));
            return true;
        });
        return bridge::EncodeWindowList(windows);
    }
    // A send: the answers that reached the receiver, in order, then the result.
    std::string reply;
    const korvex::hamlog::SendOutcome outcome =
        transport.Send(request.window, request.code, request.bytes,
                       [&](std::string_view answer) { reply += bridge::EncodeAnswer(answer); });
    return reply + bridge::EncodeResult(outcome);
}

}  // namespace

int main(int argc, char** argv) {
    auto bound = Win32HamlogTransport::kDefaultBound;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--bound-ms") == 0) bound = std::chrono::milliseconds(std::atoi(argv[++i]));
    }
    if (bound.count() <= 0) bound = Win32HamlogTransport::kDefaultBound;

    HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    Win32HamlogTransport transport(bound);
    bridge::FrameReader frames;
    std::vector<char> buffer(64 * 1024);
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(in, buffer.data(), static_cast<DWORD>(buffer.size()), &got, nullptr) || got == 0)
            return 0;
        frames.Append(std::string_view(buffer.data(), got));
        std::string payload;
        while (frames.Next(payload)) {
            bridge::Message request;
            if (!bridge::DecodeMessage(payload, request) ||
                (request.type != bridge::Message::Type::Enumerate &&
                 request.type != bridge::Message::Type::Send))
                return 2;  // not our protocol: stop rather than guess
            if (!WriteAll(out, Handle(transport, request))) return 0;
        }
        if (frames.broken()) return 2;
    }
}
