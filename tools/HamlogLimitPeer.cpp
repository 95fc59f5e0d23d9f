// korvex-hamlog-limit-peer: the plainest stand-in for Hamlog, for the limit
// of the Hamlog query benchmark. A hidden top-level window of class "TThwin"
// and a GetMessage loop; every WM_COPYDATA request is answered at once with
// the same QSO text (about the size of a real answer), sent back as
// WM_COPYDATA to the window the request names, and the handler returns 1.
//
//   korvex-hamlog-limit-peer --ready-file FILE   (the window handle is written there)
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>

namespace {

constexpr char kAnswer[] =
    "JA1R20\r\n26/12/15\r\n1203J\r\n599\r\n599\r\n7.0125\r\nCW\r\n1001\r\nPM95\r\nJ\r\nTaro\r\nTokyo\r\n"
    "QRP\r\n";

LRESULT CALLBACK PeerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COPYDATA) {
        COPYDATASTRUCT reply{};
        reply.cbData = sizeof kAnswer - 1;
        reply.lpData = const_cast<char*>(kAnswer);
        SendMessageA(reinterpret_cast<HWND>(wParam), WM_COPYDATA, reinterpret_cast<WPARAM>(window),
                     reinterpret_cast<LPARAM>(&reply));
        return 1;
    }
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

int main(int argc, char** argv) {
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = PeerProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "TThwin";
    if (RegisterClassExA(&windowClass) == 0) return 3;
    HWND window = CreateWindowExA(0, "TThwin", "Hamlog limit peer", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100,
                                  nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    if (window == nullptr) return 3;
    if (argc == 3 && std::strcmp(argv[1], "--ready-file") == 0) {
        const std::string temporary = std::string(argv[2]) + ".tmp";
        {
            std::ofstream ready(temporary, std::ios::binary | std::ios::trunc);
            ready << reinterpret_cast<std::uintptr_t>(window) << '\n';
        }
        MoveFileExA(temporary.c_str(), argv[2], MOVEFILE_REPLACE_EXISTING);
    }
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) DispatchMessageA(&message);
    return 0;
}
