// The exchange with every running Hamlog: find their main windows, ask each
// for the QSO in its input window, its selected QSO and its ten newest log
// records, and turn the answers into rows of the reference list. Written
// against HamlogTransport, so it runs the same over the Win32 messages and
// over the tests' fake.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "hamlog/HamlogTransport.h"
#include "hamlog/QsoRowMapping.h"

namespace korvex::hamlog {

// The reference list as the query fills it.
class ReferenceRowSink {
public:
    virtual ~ReferenceRowSink() = default;
    virtual void RemoveAllRows() = 0;
    // caption and fields in code page 932, each field already trimmed.
    virtual void AddRow(const std::string& caption, const QsoRow& fields) = 0;
    virtual int RowCount() const = 0;
    virtual void SelectRow(int index) = 0;
};

class HamlogLink {
public:
    static constexpr int kMaxWindows = 10;
    // The answer buffer: 1024 bytes, of which an answer may fill 1021.
    static constexpr std::size_t kCopyDataBufferBytes = 1024;
    static constexpr std::size_t kLongestAnswer = 1021;
    // Newest records asked for per window.
    static constexpr int kRecordRequests = 10;

    HamlogLink() = default;
    HamlogLink(const HamlogLink&) = delete;
    HamlogLink& operator=(const HamlogLink&) = delete;

    // Finds the Hamlog windows and fills `list` with their answers. With no
    // window found the list keeps its rows. Requests go out one at a time;
    // a window that lets one request run out its time is sent nothing more
    // in this query, so a hung Hamlog costs one wait, not thirteen.
    void Query(HamlogTransport& transport, ReferenceRowSink& list);

    // Stores an answer that reached the main window: one of 1022 bytes or
    // more leaves the empty text, a shorter one is kept up to its first zero
    // byte.
    void WMCopyData(std::string_view data);

    // The text in the answer buffer (code page 932).
    std::string copyDataText() const;

    int hamlogWindowCount() const { return hamlogWindowCount_; }
    // A Hamlog window of the last query handled a request (a send's result
    // other than 0, in time): a Hamlog is there at the link's far end.
    bool hamlogAnswered() const { return hamlogAnswered_; }
    WindowHandle hamlogWindow(int index) const { return hamlogWindows_.at(static_cast<std::size_t>(index)); }
    // The last answer text cut into lines during the last query.
    const std::string& lastCutAnswer() const { return lastCutAnswer_; }

private:
    bool FindHamlogWindow(HamlogTransport& transport, WindowHandle window);
    // Clears the answer buffer and sends one request; 0 for a failed send,
    // a timed-out one, or any request to a window that has timed out before.
    long Request(HamlogTransport& transport, WindowHandle window, std::uint32_t code, std::string_view data);
    // The answer buffer's text cut at CR LF.
    std::vector<std::string> AnswerLines();
    void AskWindow(HamlogTransport& transport, ReferenceRowSink& list, int number);

    std::array<WindowHandle, kMaxWindows> hamlogWindows_{};
    int hamlogWindowCount_ = 0;
    std::array<char, kCopyDataBufferBytes> copyDataText_{};
    bool windowTimedOut_ = false;
    bool hamlogAnswered_ = false;
    std::string lastCutAnswer_;
};

}  // namespace korvex::hamlog
