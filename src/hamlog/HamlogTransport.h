// How Korvex reaches the running copies of Hamlog: the platform's window
// enumeration and its WM_COPYDATA exchange. The request logic (HamlogLink)
// is written against this interface; the Win32 transport, the bridge to a
// Hamlog under Wine and the tests' fake implement it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace korvex::hamlog {

// A top-level window handle, widened to 64 bits.
using WindowHandle = std::uint64_t;

// The window class of Hamlog's main window.
inline constexpr std::string_view kHamlogWindowClass = "TThwin";

// Request codes (the dwData of the WM_COPYDATA request).
inline constexpr std::uint32_t kRequestInputWindow = 0x100073;
inline constexpr std::uint32_t kRequestNewestNumber = 0x100074;
inline constexpr std::uint32_t kRequestSelection = 0x100076;
inline constexpr std::uint32_t kRequestRecord = 0x100077;

struct SendOutcome {
    long result = 0;        // what the receiver's handler returned; 0 also for a failed send
    bool timedOut = false;  // the bound ran out before the receiver's handler returned
};

class HamlogTransport {
public:
    virtual ~HamlogTransport() = default;

    // Calls visit for every top-level window, in the system's enumeration
    // order, until visit returns false.
    virtual void EnumWindows(const std::function<bool(WindowHandle)>& visit) = 0;

    // The window's class name; false when it cannot be read.
    virtual bool GetClassName(WindowHandle window, std::string& className) = 0;

    // Sends one WM_COPYDATA request (dwData = code, the data bytes without a
    // terminating zero, cbData their count) naming Korvex's answer receiver,
    // and waits for the receiver's handler to return, at most a bounded time.
    // Every WM_COPYDATA answer that reaches the receiver for this request is
    // handed to onAnswer with its cbData bytes, untouched. Hamlog answers
    // before its handler returns; the answer to a request that ran out of
    // time (or failed), whenever it comes, is never handed to a later one.
    virtual SendOutcome Send(WindowHandle window, std::uint32_t code, std::string_view data,
                             const std::function<void(std::string_view answer)>& onAnswer) = 0;

    // Why no Hamlog can be reached through this transport at all, as the
    // last enumeration found: a message for the operator (code page 932)
    // saying what to install or set. Empty when the transport works, whether
    // or not any Hamlog runs.
    virtual std::string WhyUnreachable() const { return {}; }

    // Gets ready for the first request ahead of it, on the thread that will
    // send the requests: the bridge starts under Wine and answers once, so
    // that the first query finds it running. Nothing where nothing needs
    // starting (the Win32 messages, the tests' fake).
    virtual void WarmUp() {}

    // Safe to call from any thread while another thread uses the transport:
    // the enumeration or request waiting now gives up as soon as it can, and
    // every later one finds no window or fails at once. For ending Korvex
    // while a query still runs.
    virtual void Interrupt() {}
};

}  // namespace korvex::hamlog
