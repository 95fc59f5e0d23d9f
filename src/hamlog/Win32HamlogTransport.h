// The Hamlog transport over the Win32 messages: EnumWindows and
// GetClassNameA to find Hamlog's windows, WM_COPYDATA requests sent with
// SendMessageTimeoutA, and a message-only window that receives the answers.
#pragma once

#include <atomic>
#include <chrono>
#include <memory>

#include "hamlog/HamlogTransport.h"
#include "hamlog/WindowsApi.h"  // first, so that GetClassName stays ours

namespace korvex::hamlog {

class Win32ReceiverWindow;

class Win32HamlogTransport final : public HamlogTransport {
public:
    // How long one request may keep Korvex waiting for Hamlog's handler.
    static constexpr std::chrono::milliseconds kDefaultBound{3000};

    explicit Win32HamlogTransport(std::chrono::milliseconds bound = kDefaultBound);
    ~Win32HamlogTransport() override;
    Win32HamlogTransport(const Win32HamlogTransport&) = delete;
    Win32HamlogTransport& operator=(const Win32HamlogTransport&) = delete;

    void EnumWindows(const std::function<bool(WindowHandle)>& visit) override;
    bool GetClassName(WindowHandle window, std::string& className) override;
    // Every request names the same receiver window, created by the first one
    // (a window costs more than a request under Wine). A request that does
    // not come back in time (or fails) retires that window: it is destroyed,
    // so an answer that comes later finds no window instead of being taken
    // for a later request's answer, and the next request gets a new window.
    // A request sent from inside an answer handler, or from a thread other
    // than the window's, gets a window of its own for that request alone.
    // Requests go one at a time: the transport is not for use by several
    // threads at once. Korvex sends them all from its Hamlog thread, which
    // therefore creates the receiver window, takes the answers while it waits
    // in SendMessageTimeout, and destroys the window with the transport.
    SendOutcome Send(WindowHandle window, std::uint32_t code, std::string_view data,
                     const std::function<void(std::string_view answer)>& onAnswer) override;
    // A request already waiting still waits out its bound (nothing cuts
    // SendMessageTimeout short); later ones fail at once.
    void Interrupt() override { interrupted_ = true; }

private:
    // The shared receiver for a request on this thread, created when there
    // is none; null when it cannot serve this request.
    Win32ReceiverWindow* SharedReceiver();

    std::chrono::milliseconds bound_;
    std::unique_ptr<Win32ReceiverWindow> receiver_;
    bool receiverBusy_ = false;  // a request on the shared receiver is waiting
    std::atomic<bool> interrupted_{false};
};

}  // namespace korvex::hamlog
