// One Hamlog query over any answers, through the tests' fake transport, and
// the mapping of every row it gives.
//
// Input: "setup\0reply\0reply\0...". setup: byte 0 the number of windows
// (1-3), byte 1 two bits a window (0, 1: a Hamlog; 2: another class; 3: a
// window whose class cannot be read), byte 2 the remarks choice. Each reply
// answers the next request whatever its window: byte 0 bit 0 the send's
// result (1, or with bit 1 a large one), bit 2 a timed-out send, bits 3-4
// the number of answers; the rest the answers' bytes, cut at 0x01.
//
// Promises checked: the answer buffer never holds more than 1021 bytes; a
// window that timed out is sent nothing more; each window is sent at most
// thirteen requests; rows carry trimmed one-line fields; a row's frequency
// is strtod's reading of the logged MHz in kHz with one decimal, its mode
// an index of the list.
#include <cstdio>
#include <deque>
#include <memory>

#include "FakeHamlogTransport.h"
#include "FuzzSupport.h"
#include "hamlog/HamlogLink.h"
#include "hamlog/QsoRowMapping.h"

using namespace korvex::hamlog;
using korvex::hamlog::testing::FakeHamlogTransport;
using korvex::hamlog::testing::FakeReply;

namespace {

struct Row {
    std::string caption;
    QsoRow fields;
};

class RowList : public ReferenceRowSink {
public:
    void RemoveAllRows() override { rows.clear(); }
    void AddRow(const std::string& caption, const QsoRow& fields) override {
        rows.push_back({caption, fields});
    }
    int RowCount() const override { return static_cast<int>(rows.size()); }
    void SelectRow(int index) override { KORVEX_FUZZ_CHECK(index >= 0 && index < RowCount()); }
    std::vector<Row> rows;
};

struct Exchange {
    int window;
    std::uint32_t code;
    bool timedOut;
};

FakeReply ReplyFrom(const std::string& part) {
    FakeReply reply;
    const unsigned control = part.empty() ? 0 : static_cast<unsigned char>(part[0]);
    reply.result = (control & 1) ? ((control & 2) ? 0x7FFFFFFFL : 1L) : 0L;
    reply.timedOut = (control & 4) != 0;
    std::string_view bytes = part.empty() ? std::string_view() : std::string_view(part).substr(1);
    for (unsigned i = 0; i < ((control >> 3) & 3); ++i) {
        const std::size_t cut = bytes.find('\x01');
        reply.answers.emplace_back(bytes.substr(0, cut));
        bytes = cut == std::string_view::npos ? std::string_view() : bytes.substr(cut + 1);
    }
    return reply;
}

std::string PrintfOneDecimal(double value) {
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, "%.1f", value);
    return buffer;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string> parts = korvex::fuzz::SplitParts(korvex::fuzz::AsText(data, size), 40);
    const std::string& setup = parts[0];
    auto setupByte = [&setup](std::size_t i) {
        return i < setup.size() ? static_cast<unsigned char>(setup[i]) : 0u;
    };

    auto replies = std::make_shared<std::deque<FakeReply>>();
    for (std::size_t i = 1; i < parts.size(); ++i) replies->push_back(ReplyFrom(parts[i]));
    auto exchanges = std::make_shared<std::vector<Exchange>>();

    FakeHamlogTransport transport;
    const int windowCount = static_cast<int>(setupByte(0) % 3) + 1;
    for (int w = 0; w < windowCount; ++w) {
        auto responder = [replies, exchanges, w](std::uint32_t code, std::string_view) {
            FakeReply reply;
            if (!replies->empty()) {
                reply = replies->front();
                replies->pop_front();
            } else {
                reply.result = 0;
            }
            exchanges->push_back({w, code, reply.timedOut});
            return reply;
        };
        switch ((setupByte(1) >> (2 * w)) & 3) {
            case 2:
                transport.AddWindow("TForm1", responder);
                break;
            case 3:
                transport.AddUnreadableWindow();
                break;
            default:
                transport.AddWindow(std::string(kHamlogWindowClass), responder);
        }
    }

    HamlogLink link;
    RowList list;
    link.Query(transport, list);

    KORVEX_FUZZ_CHECK(link.copyDataText().size() <= HamlogLink::kLongestAnswer);
    KORVEX_FUZZ_CHECK(link.hamlogWindowCount() <= windowCount);
    for (int w = 0; w < windowCount; ++w) {
        int requests = 0;
        bool timedOut = false;
        for (const Exchange& exchange : *exchanges) {
            if (exchange.window != w) continue;
            KORVEX_FUZZ_CHECK(!timedOut);  // nothing after a timed-out request
            timedOut = exchange.timedOut;
            ++requests;
        }
        KORVEX_FUZZ_CHECK(requests <= 2 + 1 + HamlogLink::kRecordRequests);
    }
    KORVEX_FUZZ_CHECK(list.rows.size() <= static_cast<std::size_t>(windowCount) * 12);

    const std::vector<std::string> modeItems = {"", "SSB", "CW", "FM", "AM", "RTTY"};
    const RemarksChoice choice = static_cast<RemarksChoice>(setupByte(2) % 3);
    for (const Row& row : list.rows) {
        KORVEX_FUZZ_CHECK(!row.caption.empty() && row.caption[0] >= '1' && row.caption[0] <= '3');
        for (const std::string& field : row.fields) {
            KORVEX_FUZZ_CHECK(korvex::text::Trim(field) == field);
            KORVEX_FUZZ_CHECK(field.find("\r\n") == std::string::npos);
        }
        const QsoEntryValues values = MapQsoRowToEntry(row.fields, choice, modeItems);
        KORVEX_FUZZ_CHECK(values.modeIndex >= 0 && values.modeIndex < static_cast<int>(modeItems.size()));
        KORVEX_FUZZ_CHECK(values.callText == row.fields[kFieldCall]);
        const double megahertz = korvex::fuzz::StrtodC(row.fields[kFieldFreq]);
        KORVEX_FUZZ_CHECK(values.freqText == PrintfOneDecimal(megahertz * 1000.0 + 0.00001));
    }
    return 0;
}
