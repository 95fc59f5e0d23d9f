#include "hamlog/HamlogLink.h"

#include <climits>
#include <cstring>

#include "text/Cp932.h"

namespace korvex::hamlog {

namespace {

// "入力" (input window) and "選択" (selection), the row tags in captions.
constexpr std::string_view kInputWindowTag = "\x93\xFC\x97\xCD";
constexpr std::string_view kSelectionTag = "\x91\x49\x91\xF0";

// Hamlog puts a six-byte label in front of the newest record's number.
constexpr std::size_t kNewestNumberLabelBytes = 6;

std::string Caption(int windowNumber, std::string_view tag) {
    return text::FormatInt(windowNumber) + "-" + std::string(tag);
}

// Fourteen trimmed fields from line `first` on; missing lines give empty fields.
QsoRow FieldsFrom(const std::vector<std::string>& lines, std::size_t first) {
    QsoRow fields;
    for (std::size_t i = 0; i < fields.size(); ++i) fields[i] = text::Trim(text::LineAt(lines, first + i));
    return fields;
}

}  // namespace

void HamlogLink::Query(HamlogTransport& transport, ReferenceRowSink& list) {
    hamlogWindows_.fill(0);
    hamlogWindowCount_ = 0;
    hamlogAnswered_ = false;
    transport.EnumWindows([&](WindowHandle window) { return FindHamlogWindow(transport, window); });

    if (hamlogWindowCount_ > 0) list.RemoveAllRows();
    for (int i = 0; i < hamlogWindowCount_; ++i) {
        AskWindow(transport, list, i + 1);
        if (list.RowCount() > 0) list.SelectRow(0);
    }
}

bool HamlogLink::FindHamlogWindow(HamlogTransport& transport, WindowHandle window) {
    std::string className;
    if (!transport.GetClassName(window, className)) return true;
    if (className != kHamlogWindowClass) return true;
    if (hamlogWindowCount_ == kMaxWindows) return false;
    hamlogWindows_[static_cast<std::size_t>(hamlogWindowCount_)] = window;
    ++hamlogWindowCount_;
    return true;
}

void HamlogLink::AskWindow(HamlogTransport& transport, ReferenceRowSink& list, int number) {
    const WindowHandle window = hamlogWindows_[static_cast<std::size_t>(number - 1)];
    windowTimedOut_ = false;

    // The input window's answer carries its fields from line 1, the
    // selection's from line 0. Neither gives a row without a call sign.
    struct QsoRequest {
        std::uint32_t code;
        std::size_t firstLine;
        std::string_view tag;
    };
    for (const QsoRequest& request : {QsoRequest{kRequestInputWindow, 1, kInputWindowTag},
                                      QsoRequest{kRequestSelection, 0, kSelectionTag}}) {
        if (Request(transport, window, request.code, {}) == 0) continue;
        const std::vector<std::string> lines = AnswerLines();
        if (text::Trim(text::LineAt(lines, request.firstLine)).empty()) continue;
        list.AddRow(Caption(number, request.tag), FieldsFrom(lines, request.firstLine));
    }

    long newest = 0;
    if (Request(transport, window, kRequestNewestNumber, {}) != 0) {
        const std::string line = text::Trim(text::LineAt(AnswerLines(), 0));
        newest =
            text::ReadLong(line.size() > kNewestNumberLabelBytes ? line.substr(kNewestNumberLabelBytes) : "");
    }
    // Keeps newest - 9 representable whatever number the answer held.
    if (newest < LONG_MIN + (kRecordRequests - 1)) newest = LONG_MIN + (kRecordRequests - 1);

    // The ten newest records, asked for whatever the newest number is; a
    // record Hamlog does not have simply gives no row.
    for (int i = 0; i < kRecordRequests; ++i) {
        const std::string recordNumber = text::FormatInt(newest - i);
        if (Request(transport, window, kRequestRecord, recordNumber) == 0) continue;
        list.AddRow(Caption(number, recordNumber), FieldsFrom(AnswerLines(), 0));
    }
}

long HamlogLink::Request(HamlogTransport& transport, WindowHandle window, std::uint32_t code,
                         std::string_view data) {
    copyDataText_[0] = '\0';
    if (windowTimedOut_) return 0;
    const SendOutcome outcome =
        transport.Send(window, code, data, [this](std::string_view answer) { WMCopyData(answer); });
    if (outcome.timedOut) {
        // Whatever arrived for the request that ran out is not trusted.
        windowTimedOut_ = true;
        copyDataText_[0] = '\0';
        return 0;
    }
    hamlogAnswered_ = hamlogAnswered_ || outcome.result != 0;
    return outcome.result;
}

void HamlogLink::WMCopyData(std::string_view data) {
    if (data.size() > kLongestAnswer) {
        copyDataText_[0] = '\0';
        return;
    }
    std::memcpy(copyDataText_.data(), data.data(), data.size());
    copyDataText_[data.size()] = '\0';
}

std::string HamlogLink::copyDataText() const { return std::string(copyDataText_.data()); }

std::vector<std::string> HamlogLink::AnswerLines() {
    lastCutAnswer_ = copyDataText();
    return text::SplitLines(lastCutAnswer_);
}

}  // namespace korvex::hamlog
