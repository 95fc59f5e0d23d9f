#include "hamlog/Win32HamlogTransport.h"

#include "hamlog/Win32ReceiverWindow.h"
#include "hamlog/WindowsApi.h"

#include <exception>
#include <vector>

namespace korvex::hamlog {

namespace {

HWND ToHwnd(WindowHandle window) { return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(window)); }
WindowHandle FromHwnd(HWND window) {
    return static_cast<WindowHandle>(reinterpret_cast<std::uintptr_t>(window));
}

BOOL CALLBACK CollectWindow(HWND window, LPARAM list) {
    reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
    return TRUE;
}

}  // namespace

Win32HamlogTransport::Win32HamlogTransport(std::chrono::milliseconds bound) : bound_(bound) {}

Win32HamlogTransport::~Win32HamlogTransport() = default;

void Win32HamlogTransport::EnumWindows(const std::function<bool(WindowHandle)>& visit) {
    // The list is taken first, so that the visitor's own work (and any
    // exception it raises) stays outside the system's callback.
    if (interrupted_) return;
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

Win32ReceiverWindow* Win32HamlogTransport::SharedReceiver() {
    if (receiverBusy_) return nullptr;
    if (receiver_ && receiver_->thread() != GetCurrentThreadId()) return nullptr;
    if (!receiver_ || receiver_->handle() == nullptr) receiver_ = std::make_unique<Win32ReceiverWindow>();
    return receiver_.get();
}

SendOutcome Win32HamlogTransport::Send(WindowHandle window, std::uint32_t code, std::string_view data,
                                       const std::function<void(std::string_view answer)>& onAnswer) {
    if (interrupted_) return {};
    // The data goes without a terminating zero; cbData is its length.
    std::string bytes(data);
    COPYDATASTRUCT request{};
    request.dwData = code;
    request.cbData = static_cast<DWORD>(bytes.size());
    request.lpData = bytes.empty() ? nullptr : bytes.data();

    std::unique_ptr<Win32ReceiverWindow> ownReceiver;
    Win32ReceiverWindow* receiver = SharedReceiver();
    const bool shared = receiver != nullptr;
    if (!shared) {
        ownReceiver = std::make_unique<Win32ReceiverWindow>();
        receiver = ownReceiver.get();
    }
    if (receiver->handle() == nullptr) return {};

    // SMTO_NORMAL: while waiting, this thread handles the messages other
    // processes send it, Hamlog's answer to the receiver among them.
    DWORD_PTR result = 0;
    if (shared) receiverBusy_ = true;
    receiver->Listen(&onAnswer);
    SetLastError(ERROR_SUCCESS);
    const LRESULT sent = SendMessageTimeoutA(
        ToHwnd(window), WM_COPYDATA, reinterpret_cast<WPARAM>(receiver->handle()),
        reinterpret_cast<LPARAM>(&request), SMTO_NORMAL, static_cast<UINT>(bound_.count()), &result);
    const DWORD sendError = sent == 0 ? GetLastError() : ERROR_SUCCESS;
    receiver->Listen(nullptr);
    if (shared) receiverBusy_ = false;
    const std::exception_ptr error = receiver->TakeError();

    SendOutcome outcome;
    if (sent == 0) {
        outcome.timedOut = sendError == ERROR_TIMEOUT;
        // Hamlog may still answer this request, to the window it names: that
        // window is destroyed now and never named again.
        if (shared) receiver_.reset();
    } else {
        outcome.result = static_cast<long>(result);
    }
    if (error) std::rethrow_exception(error);
    return outcome;
}

}  // namespace korvex::hamlog
