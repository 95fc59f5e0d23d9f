// The Hamlog transport of Korvex on Linux, for operators who run Hamlog
// under Wine: a small Win32 program, korvex-hamlog-bridge.exe, runs under
// `wine` in the same prefix as Hamlog and does the window work there; this
// side talks to it over its standard input and output (BridgeProtocol.h).
//
// The bridge is started at the first enumeration (or ahead of it by
// WarmUp()) and stays up between queries; it ends with this object (or by itself when Korvex's end of the
// pipe closes). Where Wine, the bridge or the named Wine prefix is missing,
// or the bridge does not answer, the enumeration finds no window; when the
// bridge could not be started at all, WhyUnreachable() says why
// (hamlog/BridgeObstacle.h).
#pragma once

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <map>
#include <string>

#include "hamlog/BridgeObstacle.h"
#include "hamlog/BridgeProtocol.h"
#include "hamlog/HamlogTransport.h"

namespace korvex::hamlog {

struct BridgeOptions {
    std::string bridgePath;            // korvex-hamlog-bridge.exe
    std::string winePrefix;            // absolute path; empty: the user's default prefix
    std::string wineProgram = "wine";  // looked up in PATH when it holds no "/"
    std::string settingsPath;          // the settings file that names winePrefix (for messages only)
    // How long the bridge lets one request wait for Hamlog's handler.
    std::chrono::milliseconds bound{3000};
    // How long the bridge's first answer may take: Wine starts its server
    // and may set the prefix up first.
    std::chrono::milliseconds startWait{60000};
};

class BridgeHamlogTransport final : public HamlogTransport {
public:
    explicit BridgeHamlogTransport(BridgeOptions options);
    ~BridgeHamlogTransport() override;
    BridgeHamlogTransport(const BridgeHamlogTransport&) = delete;
    BridgeHamlogTransport& operator=(const BridgeHamlogTransport&) = delete;

    void EnumWindows(const std::function<bool(WindowHandle)>& visit) override;
    // The class names come with the enumeration.
    bool GetClassName(WindowHandle window, std::string& className) override;
    SendOutcome Send(WindowHandle window, std::uint32_t code, std::string_view data,
                     const std::function<void(std::string_view answer)>& onAnswer) override;
    std::string WhyUnreachable() const override { return BridgeObstacleMessage(facts_); }
    // Starts the bridge and waits for its first answer (an enumeration whose
    // windows are forgotten), unless it runs already. It runs at Korvex's own
    // priority: when it is the first Wine program, the Wine server it starts
    // serves every Wine program of the prefix (the operator's Hamlog too)
    // for as long as it runs, and would keep a lowered priority for good (an
    // unprivileged process cannot raise it again). The warm-up is asked for
    // once the window is idle instead.
    void WarmUp() override;
    // Wakes the wait for the bridge's reply; the bridge is then stopped and
    // not started again.
    void Interrupt() override;

    bool running() const { return pid_ > 0; }
    pid_t bridgeProcess() const { return pid_; }
    // How many times the bridge has been started (tests check that it stays up).
    int starts() const { return starts_; }

private:
    // Starts the bridge unless it runs; false, with the reason in facts_,
    // when it cannot be started.
    bool Start();
    void Stop();
    bool Write(const std::string& frame);
    // The bridge's next message; false (and the bridge stopped) when it
    // breaks the protocol, ends, or says nothing within `wait`.
    bool Read(bridge::Message& message, std::chrono::milliseconds wait);
    bool interrupted() const { return interrupted_.load(); }

    BridgeOptions options_;
    pid_t pid_ = -1;
    int toBridge_ = -1;
    int fromBridge_ = -1;
    bool answeredOnce_ = false;
    int starts_ = 0;
    bridge::FrameReader frames_;
    std::map<WindowHandle, std::string> classNames_;
    // What the last start found out about the bridge, Wine and the prefix.
    BridgeFacts facts_;
    std::atomic<bool> interrupted_{false};
    int wakeRead_ = -1;  // a pipe that Interrupt() writes to, to end a wait
    int wakeWrite_ = -1;
};

}  // namespace korvex::hamlog
