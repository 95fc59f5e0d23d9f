#include "hamlog/Win32HamlogTransport.h"

#include "hamlog/WindowsApi.h"

#include <exception>
#include <vector>

namespace korvex::hamlog {

namespace {

constexpr const char* kReceiverClass = "KorvexHamlogAnswer";

HWND ToHwnd(WindowHandle window) { return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(window)); }
WindowHandle FromHwnd(HWND window) {
    return static_cast<WindowHandle>(reinterpret_cast<std::uintptr_t>(window));
}

// What the receiver of one request hands its answers to.
struct Receiver {
    const std::function<void(std::string_view)>* onAnswer;
    std::exception_ptr error;
};

LRESULT CALLBACK ReceiverProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_COPYDATA) return DefWindowProcA(window, message, wParam, lParam);
    auto* receiver = reinterpret_cast<Receiver*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    const auto* copyData = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    if (receiver != nullptr && copyData != nullptr) {
        const std::string_view answer(static_cast<const char*>(copyData->lpData),
                                      copyData->lpData != nullptr ? copyData->cbData : 0);
        // An exception must not unwind through the system's dispatch.
        try {
            (*receiver->onAnswer)(answer);
        } catch (...) {
            receiver->error = std::current_exception();
        }
    }
    return 0;  // the answer's result stays 0
}

ATOM RegisterReceiverClass() {
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = ReceiverProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = kReceiverClass;
    return RegisterClassExA(&windowClass);
}

// A message-only window for one request's answers.
class ReceiverWindow {
public:
    explicit ReceiverWindow(Receiver& receiver) {
        static const ATOM registered = RegisterReceiverClass();
        (void)registered;
        window_ = CreateWindowExA(0, kReceiverClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
        if (window_ != nullptr)
            SetWindowLongPtrA(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&receiver));
    }
    ~ReceiverWindow() {
        if (window_ == nullptr) return;
        SetWindowLongPtrA(window_, GWLP_USERDATA, 0);
        DestroyWindow(window_);
    }
    ReceiverWindow(const ReceiverWindow&) = delete;
    ReceiverWindow& operator=(const ReceiverWindow&) = delete;

    HWND handle() const { return window_; }

private:
    HWND window_ = nullptr;
};

BOOL CALLBACK CollectWindow(HWND window, LPARAM list) {
    reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
    return TRUE;
}

}  // namespace

Win32HamlogTransport::Win32HamlogTransport(std::chrono::milliseconds bound) : bound_(bound) {}

void Win32HamlogTransport::EnumWindows(const std::function<bool(WindowHandle)>& visit) {
    // The list is taken first, so that the visitor's own work (and any
    // exception it raises) stays outside the system's callback.
    std::vector<HWND> windows;
    ::EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&windows));
    for (HWND window : windows) {
        if (!visit(FromHwnd(window))) break;
    }
}

bool Win32HamlogTransport::GetClassName(WindowHandle window, std::string& className) {
    char buffer[256] = {};
    const int length = GetClassNameA(ToHwnd(window), buffer, sizeof buffer);
    if (length <= 0) return false;
    className.assign(buffer, static_cast<std::size_t>(length));
    return true;
}

SendOutcome Win32HamlogTransport::Send(WindowHandle window, std::uint32_t code, std::string_view data,
                                       const std::function<void(std::string_view answer)>& onAnswer) {
    Receiver receiver{&onAnswer, nullptr};
    ReceiverWindow receiverWindow(receiver);
    if (receiverWindow.handle() == nullptr) return {};

    // The data goes without a terminating zero; cbData is its length.
    std::string bytes(data);
    COPYDATASTRUCT request{};
    request.dwData = code;
    request.cbData = static_cast<DWORD>(bytes.size());
    request.lpData = bytes.empty() ? nullptr : bytes.data();

    // SMTO_NORMAL: while waiting, this thread handles the messages other
    // processes send it, Hamlog's answer to the receiver among them.
    DWORD_PTR result = 0;
    SetLastError(ERROR_SUCCESS);
    const LRESULT sent = SendMessageTimeoutA(
        ToHwnd(window), WM_COPYDATA, reinterpret_cast<WPARAM>(receiverWindow.handle()),
        reinterpret_cast<LPARAM>(&request), SMTO_NORMAL, static_cast<UINT>(bound_.count()), &result);
    SendOutcome outcome;
    if (sent == 0) {
        outcome.timedOut = GetLastError() == ERROR_TIMEOUT;
    } else {
        outcome.result = static_cast<long>(result);
    }
    if (receiver.error) std::rethrow_exception(receiver.error);
    return outcome;
}

}  // namespace korvex::hamlog
