// A message-only window that receives Hamlog's WM_COPYDATA answers and hands
// each one to whoever listens at the moment; with nobody listening, an answer
// is read by nobody. The window belongs to the thread that created it: only
// that thread's message handling (or its waiting SendMessageTimeout) takes
// answers off it.
#pragma once

#include <exception>
#include <functional>
#include <string_view>

#include "hamlog/WindowsApi.h"

namespace korvex::hamlog {

class Win32ReceiverWindow {
public:
    using Listener = std::function<void(std::string_view answer)>;

    // handle() is null when the window could not be created.
    Win32ReceiverWindow();
    ~Win32ReceiverWindow();
    Win32ReceiverWindow(const Win32ReceiverWindow&) = delete;
    Win32ReceiverWindow& operator=(const Win32ReceiverWindow&) = delete;

    HWND handle() const { return window_; }
    DWORD thread() const { return thread_; }

    // From now on, answers go to `listener`; nullptr drops them. The listener
    // must outlive the time it is set.
    void Listen(const Listener* listener) { listener_ = listener; }

    // The exception a listener raised (it must not unwind through the
    // system's dispatch), once; null when there was none.
    std::exception_ptr TakeError();

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void Receive(const COPYDATASTRUCT& answer);

    HWND window_ = nullptr;
    DWORD thread_ = 0;
    const Listener* listener_ = nullptr;
    std::exception_ptr error_;
};

}  // namespace korvex::hamlog
