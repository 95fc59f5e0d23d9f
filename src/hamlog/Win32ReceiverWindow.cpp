/*
 * Owns a hidden window and routes the WM_COPYDATA messages that reach it to the current listener.
 * The constructor stores the object's address in the window, and the static Procedure reads it
 * back to call Receive. An exception from the listener waits in error_ until TakeError collects
 * it, which Send does after its wait ends.
 */
#include "hamlog/Win32ReceiverWindow.h"

#include <utility>

namespace korvex::hamlog {

namespace {

constexpr const char* kReceiverClass = "KorvexHamlogAnswer";

}  // namespace

Win32ReceiverWindow::Win32ReceiverWindow() {
    // Runs once per process, on the first construction; later windows reuse the registered class.
    static const ATOM registered = [] {
        WNDCLASSEXA windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = Procedure;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = kReceiverClass;
        return RegisterClassExA(&windowClass);
    }();
    (void)registered;
    window_ = CreateWindowExA(0, kReceiverClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                              GetModuleHandleA(nullptr), nullptr);
    if (window_ == nullptr) return;
    thread_ = GetCurrentThreadId();
    SetWindowLongPtrA(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

Win32ReceiverWindow::~Win32ReceiverWindow() {
    if (window_ == nullptr) return;
    // Cleared first, because DestroyWindow itself sends messages through Procedure.
    SetWindowLongPtrA(window_, GWLP_USERDATA, 0);
    DestroyWindow(window_);
}

std::exception_ptr Win32ReceiverWindow::TakeError() { return std::exchange(error_, nullptr); }

LRESULT CALLBACK Win32ReceiverWindow::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_COPYDATA) return DefWindowProcA(window, message, wParam, lParam);
    auto* self = reinterpret_cast<Win32ReceiverWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    const auto* answer = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    if (self != nullptr && answer != nullptr) self->Receive(*answer);
    return 0;  // the answer's result stays 0
}

void Win32ReceiverWindow::Receive(const COPYDATASTRUCT& answer) {
    if (listener_ == nullptr) return;
    // The view covers memory that is valid only while this message is handled, so a listener must
    // copy what it keeps.
    const std::string_view bytes(static_cast<const char*>(answer.lpData),
                                 answer.lpData != nullptr ? answer.cbData : 0);
    try {
        (*listener_)(bytes);
    } catch (...) {
        error_ = std::current_exception();
    }
}

}  // namespace korvex::hamlog
