/*
 * Answers window enumeration, class name queries and sends from an in-memory window list, so code
 * that talks to Hamlog can run without real windows. Tests add windows first; a send is logged,
 * then passed to the target window's responder, whose reply becomes callbacks and an outcome.
 * ScriptedHamlog supplies such a responder from fixed answers. Once Interrupt is called, waits end
 * at once and enumeration and sends do nothing, as no code here clears the flag.
 */
#include "FakeHamlogTransport.h"

#include "hamlog/QsoRowMapping.h"

namespace korvex::hamlog::testing {

namespace {

constexpr WindowHandle kFirstHandle = 0x10010;

}  // namespace

WindowHandle FakeHamlogTransport::AddWindow(std::string className, Responder responder) {
    // Handles stay unique because the list only grows: the third window gets 0x10010 + 0x20 =
    // 0x10030.
    const WindowHandle handle = kFirstHandle + 0x10 * windows_.size();
    windows_.push_back(Window{handle, std::move(className), std::move(responder)});
    return handle;
}

WindowHandle FakeHamlogTransport::AddUnreadableWindow() {
    const WindowHandle handle = kFirstHandle + 0x10 * windows_.size();
    // The missing class name makes GetClassName fail, and the empty responder makes Send return a
    // default outcome.
    windows_.push_back(Window{handle, std::nullopt, {}});
    return handle;
}

std::vector<SentRequest> FakeHamlogTransport::SentTo(WindowHandle window) const {
    std::vector<SentRequest> requests;
    for (const SentRequest& request : sent_) {
        if (request.window == window) requests.push_back(request);
    }
    return requests;
}

bool FakeHamlogTransport::WaitForInterrupt(std::chrono::milliseconds wait) {
    std::unique_lock lock(interruptMutex_);
    // The predicate also catches an interrupt raised before the wait began; false means the time
    // ran out.
    return interruptSignal_.wait_for(lock, wait, [this] { return interrupted_; });
}

void FakeHamlogTransport::Interrupt() {
    {
        std::lock_guard lock(interruptMutex_);
        // Set under the mutex, or a waiter between its check and its sleep could miss the signal.
        interrupted_ = true;
    }
    interruptSignal_.notify_all();
}

bool FakeHamlogTransport::interrupted() {
    std::lock_guard lock(interruptMutex_);
    return interrupted_;
}

void FakeHamlogTransport::EnumWindows(const std::function<bool(WindowHandle)>& visit) {
    visitedWindows_ = 0;
    if (interrupted()) return;
    for (const Window& window : windows_) {
        // Counted before the visit, so the window that stops the enumeration is included.
        ++visitedWindows_;
        if (!visit(window.handle)) return;
    }
}

bool FakeHamlogTransport::GetClassName(WindowHandle window, std::string& className) {
    for (const Window& candidate : windows_) {
        if (candidate.handle != window) continue;
        if (!candidate.className) return false;
        className = *candidate.className;
        return true;
    }
    return false;
}

SendOutcome FakeHamlogTransport::Send(WindowHandle window, std::uint32_t code, std::string_view data,
                                      const std::function<void(std::string_view answer)>& onAnswer) {
    if (interrupted()) return SendOutcome{};
    // Logged before the lookup, so requests to unknown handles show up in SentTo too.
    sent_.push_back(SentRequest{window, code, std::string(data)});
    for (const Window& candidate : windows_) {
        if (candidate.handle != window || !candidate.responder) continue;
        const FakeReply reply = candidate.responder(code, data);
        // Answers are delivered before a timeout is reported, so a send can both answer and time
        // out.
        for (const std::string& answer : reply.answers) onAnswer(answer);
        if (reply.timedOut) return SendOutcome{0, true};
        return SendOutcome{reply.result, false};
    }
    return SendOutcome{};
}

FakeHamlogTransport::Responder ScriptedHamlog::AsResponder() const {
    // The responder holds a copy: later changes to the script don't reach it.
    return [script = *this](std::uint32_t code, std::string_view data) {
        if (script.hung) return FakeReply{0, script.hungAnswers, true};
        auto answer = [](const std::optional<std::string>& text) {
            return text ? FakeReply{1, {*text}, false} : FakeReply{0, {}, false};
        };
        switch (code) {
            case kRequestInputWindow:
                return answer(script.inputWindow);
            case kRequestSelection:
                return answer(script.selection);
            case kRequestNewestNumber:
                return answer(script.newestNumber);
            case kRequestRecord: {
                // std::stol throws when the data doesn't start with a number.
                auto found = script.records.find(std::stol(std::string(data)));
                return found == script.records.end() ? FakeReply{0, {}, false}
                                                     : FakeReply{1, {found->second}, false};
            }
            default:
                return FakeReply{0, {}, false};
        }
    };
}

std::string AnswerText(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

std::vector<std::string> QsoLines(std::vector<std::string> fields) {
    // Pads short rows with empty fields and cuts long ones.
    fields.resize(kQsoFieldCount);
    return fields;
}

std::string NewestNumberAnswer(long number) { return "LAST: " + std::to_string(number); }

}  // namespace korvex::hamlog::testing
