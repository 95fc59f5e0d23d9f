// The Hamlog transport over the Win32 messages: EnumWindows and
// GetClassNameA to find Hamlog's windows, WM_COPYDATA requests sent with
// SendMessageTimeoutA, and a message-only window that receives the answers.
#pragma once

#include <chrono>

#include "hamlog/HamlogTransport.h"
#include "hamlog/WindowsApi.h"  // first, so that GetClassName stays ours

namespace korvex::hamlog {

class Win32HamlogTransport final : public HamlogTransport {
public:
    // How long one request may keep Korvex waiting for Hamlog's handler.
    static constexpr std::chrono::milliseconds kDefaultBound{3000};

    explicit Win32HamlogTransport(std::chrono::milliseconds bound = kDefaultBound);

    void EnumWindows(const std::function<bool(WindowHandle)>& visit) override;
    bool GetClassName(WindowHandle window, std::string& className) override;
    // Each request gets a receiver window of its own, destroyed when the
    // request returns: an answer that comes later finds no window and is
    // lost instead of being taken for the next request's answer.
    SendOutcome Send(WindowHandle window, std::uint32_t code, std::string_view data,
                     const std::function<void(std::string_view answer)>& onAnswer) override;

private:
    std::chrono::milliseconds bound_;
};

}  // namespace korvex::hamlog
