// An in-process stand-in for the running copies of Hamlog: top-level windows
// with class names, each answering requests from a script. Requests are
// recorded so that tests can check what went out, in which order.
//
// The window tests use it from Korvex's Hamlog thread: read what it
// recorded only after the query's end has been signalled.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hamlog/HamlogTransport.h"

namespace korvex::hamlog::testing {

// What a window does with one request.
struct FakeReply {
    long result = 1;                   // the send's result; 0 for a failed send
    std::vector<std::string> answers;  // WM_COPYDATA answers sent back while handling it, in order
    bool timedOut = false;             // its handler does not return within the bound
};

struct SentRequest {
    WindowHandle window;
    std::uint32_t code;
    std::string data;
};

class FakeHamlogTransport : public HamlogTransport {
public:
    using Responder = std::function<FakeReply(std::uint32_t code, std::string_view data)>;

    // Adds a top-level window at the end of the enumeration order. A window
    // without a responder answers every request with a send result of 0.
    WindowHandle AddWindow(std::string className, Responder responder = {});
    // A window whose class name cannot be read.
    WindowHandle AddUnreadableWindow();

    const std::vector<SentRequest>& sent() const { return sent_; }
    std::vector<SentRequest> SentTo(WindowHandle window) const;
    // How many windows the last enumeration visited.
    int visitedWindows() const { return visitedWindows_; }
    // What WhyUnreachable() says (code page 932); empty by default.
    void SetWhyUnreachable(std::string message) { whyUnreachable_ = std::move(message); }

    // For responders: waits until Interrupt() is called or `wait` has
    // passed (a Hamlog that answers late); true when interrupted.
    bool WaitForInterrupt(std::chrono::milliseconds wait);

    void EnumWindows(const std::function<bool(WindowHandle)>& visit) override;
    bool GetClassName(WindowHandle window, std::string& className) override;
    SendOutcome Send(WindowHandle window, std::uint32_t code, std::string_view data,
                     const std::function<void(std::string_view answer)>& onAnswer) override;
    std::string WhyUnreachable() const override { return whyUnreachable_; }
    // As the real transports: later enumerations find nothing, later
    // requests fail without reaching a responder.
    void Interrupt() override;
    // Counts the warm-ups: the fake has nothing to start.
    void WarmUp() override { ++warmUps_; }
    int warmUps() const { return warmUps_.load(); }

private:
    bool interrupted();

    struct Window {
        WindowHandle handle;
        std::optional<std::string> className;
        Responder responder;
    };
    std::vector<Window> windows_;
    std::vector<SentRequest> sent_;
    int visitedWindows_ = 0;
    std::string whyUnreachable_;
    std::mutex interruptMutex_;
    std::condition_variable interruptSignal_;
    bool interrupted_ = false;
    std::atomic<int> warmUps_{0};
};

// A Hamlog as a script: its answer texts per request. A missing answer
// (nullopt, or a record number not listed) means the send returns 0.
struct ScriptedHamlog {
    std::optional<std::string> inputWindow;
    std::optional<std::string> selection;
    std::optional<std::string> newestNumber;
    std::map<long, std::string> records;
    // Never answers in time: every request runs out the bound. What it
    // sends back before that is in hungAnswers.
    bool hung = false;
    std::vector<std::string> hungAnswers;

    FakeHamlogTransport::Responder AsResponder() const;
};

// Lines joined by CR LF, as Hamlog writes its answers.
std::string AnswerText(const std::vector<std::string>& lines);
// The fourteen fields of a QSO (Call, Date, Time, His, My, Freq, Mode, Code,
// GL, QSL, Name, QTH, Remarks1, Remarks2); missing ones are empty.
std::vector<std::string> QsoLines(std::vector<std::string> fields);
// The newest-number answer: a six-byte label, then the number.
std::string NewestNumberAnswer(long number);

}  // namespace korvex::hamlog::testing
