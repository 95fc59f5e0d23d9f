// korvex-hamlog-limit-bench: what one Hamlog query (one peer, 13 requests)
// costs at the least, as the limit beside Korvex's figures. Plain Win32 code
// without Korvex's transport or link: one hidden message-only receiver window
// created once, the peer's window found by EnumWindows and GetClassNameA, and
// the 13 requests of a query sent with SendMessageTimeoutA to
// korvex-hamlog-limit-peer, which answers each at once.
//
// Also times, after the queries, what a query cost when each request had a
// receiver window of its own: creating and destroying 13 message-only
// windows ("13-windows").
//
//   korvex-hamlog-limit-bench [queries] [--raw]     (default 50 queries)
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "PeerProcess.h"
#include "QueryTimes.h"

namespace {

constexpr const char* kReceiverClass = "KorvexLimitAnswer";
constexpr UINT kBoundMs = 3000;
constexpr int kRequestsPerWindow = 13;

char answerText[1024];  // the last answer, zero-terminated

LRESULT CALLBACK ReceiverProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_COPYDATA) return DefWindowProcA(window, message, wParam, lParam);
    const auto* answer = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    const DWORD length = (std::min)(answer->cbData, static_cast<DWORD>(sizeof answerText - 1));
    std::memcpy(answerText, answer->lpData, length);
    answerText[length] = '\0';
    return 0;
}

HWND CreateReceiver() {
    return CreateWindowExA(0, kReceiverClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
}

BOOL CALLBACK CollectHamlogWindow(HWND window, LPARAM list) {
    char name[256] = {};
    if (GetClassNameA(window, name, sizeof name) > 0 && std::strcmp(name, "TThwin") == 0)
        reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
    return TRUE;
}

// One query: the Hamlog windows, then 13 requests to each, as Korvex's link
// sends them (input window, selection, newest number, ten records).
// Returns the number of requests answered.
int Query(HWND receiver) {
    std::vector<HWND> windows;
    EnumWindows(CollectHamlogWindow, reinterpret_cast<LPARAM>(&windows));
    int answered = 0;
    for (HWND window : windows) {
        auto send = [&](DWORD code, const std::string& data) {
            COPYDATASTRUCT request{};
            request.dwData = code;
            request.cbData = static_cast<DWORD>(data.size());
            request.lpData = data.empty() ? nullptr : const_cast<char*>(data.data());
            answerText[0] = '\0';
            DWORD_PTR result = 0;
            if (SendMessageTimeoutA(window, WM_COPYDATA, reinterpret_cast<WPARAM>(receiver),
                                    reinterpret_cast<LPARAM>(&request), SMTO_NORMAL, kBoundMs,
                                    &result) != 0 &&
                result != 0 && answerText[0] != '\0')
                ++answered;
        };
        send(0x100073, {});
        send(0x100076, {});
        send(0x100074, {});
        for (int record = 20; record > 10; --record) send(0x100077, std::to_string(record));
    }
    return answered;
}

double Milliseconds(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    const int queries = argc > 1 && argv[1][0] != '-' ? (std::max)(1, std::atoi(argv[1])) : 50;
    const std::string scratch = korvex::tools::MakeScratchFolder();
    korvex::tools::PeerProcess peer(korvex::tools::ProgramFolder() + "korvex-hamlog-limit-peer.exe", {},
                                    scratch);
    if (!peer.ready()) {
        std::fprintf(stderr, "the limit peer did not start\n");
        return 1;
    }
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = ReceiverProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = kReceiverClass;
    RegisterClassExA(&windowClass);
    HWND receiver = CreateReceiver();
    if (receiver == nullptr || Query(receiver) != kRequestsPerWindow) {  // the first query is not timed
        std::fprintf(stderr, "the limit peer did not answer every request\n");
        return 1;
    }

    std::vector<double> queryTimes;
    for (int i = 0; i < queries; ++i) {
        const auto start = std::chrono::steady_clock::now();
        const int answered = Query(receiver);
        queryTimes.push_back(Milliseconds(start));
        if (answered != kRequestsPerWindow) {
            std::fprintf(stderr, "unexpected answer count %d\n", answered);
            return 1;
        }
    }
    // Afterwards, so that the windows' creation leaves no trace in the queries' times.
    std::vector<double> windowTimes;
    for (int i = 0; i < queries; ++i) {
        const auto start = std::chrono::steady_clock::now();
        for (int k = 0; k < kRequestsPerWindow; ++k) DestroyWindow(CreateReceiver());
        windowTimes.push_back(Milliseconds(start));
    }
    const bool raw = korvex::tools::WantsRawTimes(argc, argv);
    korvex::tools::PrintQueryTimes("limit", queryTimes, raw);
    korvex::tools::PrintQueryTimes("13-windows", windowTimes, raw);
    DestroyWindow(receiver);
    return 0;
}
