// korvex-hamlog-peer: a stand-in for Hamlog, for tests and demonstrations.
// It opens a hidden top-level window of class "TThwin" and answers the four
// Hamlog requests from a small QSO data file, sending each answer back as
// WM_COPYDATA to the window named in the request's wParam before its handler
// returns, as Hamlog does. Several copies may run at once.
//
//   korvex-hamlog-peer [options]
//     --data FILE          QSO data (see below); without it the log is empty
//     --delay-ms N         wait N ms in the handler before answering
//     --hang               never return from the handler of a request
//     --answer-bytes N     pad every answer with spaces to N bytes (1021, 1022...)
//     --ready-file FILE    write the window handle there once the window exists
//     --log FILE           append one line per request: code in hex, data
//     --log-receivers FILE append one line per request: the answer window's handle
//     --title TEXT         the window's caption
//   To put the answers of several peers in a known order (each wait is
//   bounded by a minute; NAME is a named event, created if need be):
//     --answer-on-event NAME   wait in the handler until NAME is set, then answer
//     --signal-event NAME      set NAME once the answer has been sent
//     --return-on-event NAME   after that, wait until NAME is set before returning
//
// Data file (UTF-8, stored in code page 932 inside): one QSO a line, the key
// and the fourteen fields (Call, Date, Time, His, My, Freq, Mode, Code, GL,
// QSL, Name, QTH, Remarks1, Remarks2) separated by tabs. The key is "input"
// (the QSO in the input window), "selection" (the QSO selected in the log) or
// a record number. Empty lines and lines starting with "#" are skipped.
#include "hamlog/WindowsApi.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "hamlog/HamlogTransport.h"
#include "hamlog/QsoRowMapping.h"
#include "text/Cp932Codec.h"

namespace {

using korvex::hamlog::kQsoFieldCount;
using korvex::hamlog::kRequestInputWindow;
using korvex::hamlog::kRequestNewestNumber;
using korvex::hamlog::kRequestRecord;
using korvex::hamlog::kRequestSelection;

struct PeerOptions {
    std::string dataPath;
    DWORD delayMs = 0;
    bool hang = false;
    std::size_t answerBytes = 0;
    std::string readyFile;
    std::string logFile;
    std::string receiverLogFile;
    std::string title = "Hamlog peer";
    std::string answerOnEvent;
    std::string signalEvent;
    std::string returnOnEvent;
};

// The named events of the options above, opened at start.
struct PeerEvents {
    HANDLE answerOn = nullptr;
    HANDLE signal = nullptr;
    HANDLE returnOn = nullptr;
};

struct PeerData {
    std::vector<std::string> input;      // fields, code page 932
    std::vector<std::string> selection;  // fields, code page 932
    std::map<long, std::vector<std::string>> records;
};

PeerOptions options;
PeerData data;
PeerEvents events;

constexpr DWORD kLongestEventWaitMs = 60000;

HANDLE NamedEvent(const std::string& name) {
    if (name.empty()) return nullptr;
    return CreateEventA(nullptr, TRUE, FALSE, name.c_str());  // manual reset; opens an existing one
}

void WaitFor(HANDLE event) {
    if (event != nullptr) WaitForSingleObject(event, kLongestEventWaitMs);
}

std::vector<std::string> SplitTabs(const std::string& line) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        std::size_t tab = line.find('\t', start);
        parts.push_back(line.substr(start, tab - start));
        if (tab == std::string::npos) return parts;
        start = tab + 1;
    }
}

bool LoadData(const std::string& path, PeerData& out) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    std::string line;
    while (std::getline(file, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> parts = SplitTabs(korvex::text::Utf8ToCp932(line));
        const std::string key = parts.front();
        std::vector<std::string> fields(parts.begin() + 1, parts.end());
        fields.resize(kQsoFieldCount);
        if (key == "input") {
            out.input = fields;
        } else if (key == "selection") {
            out.selection = fields;
        } else {
            out.records[std::strtol(key.c_str(), nullptr, 10)] = fields;
        }
    }
    return true;
}

std::string JoinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) text += "\r\n";
        text += lines[i];
    }
    return text;
}

std::vector<std::string> FieldsOrEmpty(const std::vector<std::string>& fields) {
    return fields.empty() ? std::vector<std::string>(kQsoFieldCount) : fields;
}

// The answer text for a request, and the handler's result (0: not answered).
LRESULT Compose(std::uint32_t code, const std::string& requestData, std::string& answer) {
    if (code == kRequestInputWindow) {
        std::vector<std::string> lines{"Hamlog input"};
        for (const std::string& field : FieldsOrEmpty(data.input)) lines.push_back(field);
        answer = JoinLines(lines);
        return 1;
    }
    if (code == kRequestSelection) {
        answer = JoinLines(FieldsOrEmpty(data.selection));
        return 1;
    }
    if (code == kRequestNewestNumber) {
        const long newest = data.records.empty() ? 0 : data.records.rbegin()->first;
        answer = "RecNo:" + std::to_string(newest);  // a six-byte label, then the number
        return 1;
    }
    if (code == kRequestRecord) {
        char* end = nullptr;
        const long number = std::strtol(requestData.c_str(), &end, 10);
        auto record = data.records.find(number);
        // The number comes without a terminating zero: all of cbData is the number.
        if (requestData.empty() || end != requestData.c_str() + requestData.size() ||
            record == data.records.end())
            return 0;
        answer = JoinLines(record->second);
        return 1;
    }
    return 0;
}

void LogRequest(std::uint32_t code, const std::string& requestData, HWND answerWindow) {
    if (!options.logFile.empty()) {
        std::ofstream log(options.logFile, std::ios::binary | std::ios::app);
        char hex[16];
        std::snprintf(hex, sizeof hex, "%06X", static_cast<unsigned>(code));
        log << hex << ' ' << requestData << '\n';
    }
    if (!options.receiverLogFile.empty()) {
        std::ofstream log(options.receiverLogFile, std::ios::binary | std::ios::app);
        log << std::hex << reinterpret_cast<std::uintptr_t>(answerWindow) << '\n';
    }
}

LRESULT OnCopyData(HWND self, HWND answerWindow, const COPYDATASTRUCT& request) {
    const std::string requestData(static_cast<const char*>(request.lpData),
                                  request.lpData != nullptr ? request.cbData : 0);
    const auto code = static_cast<std::uint32_t>(request.dwData);
    LogRequest(code, requestData, answerWindow);
    if (options.hang) {
        for (;;) Sleep(1000);
    }
    std::string answer;
    const LRESULT result = Compose(code, requestData, answer);
    if (options.delayMs > 0) Sleep(options.delayMs);
    WaitFor(events.answerOn);
    if (result != 0) {
        if (answer.size() < options.answerBytes) answer.append(options.answerBytes - answer.size(), ' ');
        // Hamlog sends the text without a terminating zero; cbData is its length.
        COPYDATASTRUCT reply{};
        reply.dwData = 0;
        reply.cbData = static_cast<DWORD>(answer.size());
        reply.lpData = answer.data();
        SendMessageA(answerWindow, WM_COPYDATA, reinterpret_cast<WPARAM>(self),
                     reinterpret_cast<LPARAM>(&reply));
    }
    if (events.signal != nullptr) SetEvent(events.signal);
    WaitFor(events.returnOn);
    return result;
}

LRESULT CALLBACK PeerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COPYDATA:
            return OnCopyData(window, reinterpret_cast<HWND>(wParam),
                              *reinterpret_cast<COPYDATASTRUCT*>(lParam));
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProcA(window, message, wParam, lParam);
    }
}

bool ParseOptions(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        const bool hasValue = i + 1 < argc;
        if (name == "--hang") {
            options.hang = true;
        } else if (name == "--data" && hasValue) {
            options.dataPath = argv[++i];
        } else if (name == "--delay-ms" && hasValue) {
            options.delayMs = static_cast<DWORD>(std::strtoul(argv[++i], nullptr, 10));
        } else if (name == "--answer-bytes" && hasValue) {
            options.answerBytes = std::strtoul(argv[++i], nullptr, 10);
        } else if (name == "--ready-file" && hasValue) {
            options.readyFile = argv[++i];
        } else if (name == "--log" && hasValue) {
            options.logFile = argv[++i];
        } else if (name == "--log-receivers" && hasValue) {
            options.receiverLogFile = argv[++i];
        } else if (name == "--answer-on-event" && hasValue) {
            options.answerOnEvent = argv[++i];
        } else if (name == "--signal-event" && hasValue) {
            options.signalEvent = argv[++i];
        } else if (name == "--return-on-event" && hasValue) {
            options.returnOnEvent = argv[++i];
        } else if (name == "--title" && hasValue) {
            options.title = argv[++i];
        } else {
            std::fprintf(stderr, "korvex-hamlog-peer: unknown option %s\n", name.c_str());
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (!ParseOptions(argc, argv)) return 2;
    if (!options.dataPath.empty() && !LoadData(options.dataPath, data)) {
        std::fprintf(stderr, "korvex-hamlog-peer: cannot read %s\n", options.dataPath.c_str());
        return 2;
    }
    events.answerOn = NamedEvent(options.answerOnEvent);
    events.signal = NamedEvent(options.signalEvent);
    events.returnOn = NamedEvent(options.returnOnEvent);

    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = PeerProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "TThwin";
    if (RegisterClassExA(&windowClass) == 0) return 3;
    // A hidden top-level window: EnumWindows lists it, nobody sees it.
    HWND window = CreateWindowExA(0, "TThwin", options.title.c_str(), WS_OVERLAPPEDWINDOW, 0, 0, 200, 100,
                                  nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    if (window == nullptr) return 3;

    if (!options.readyFile.empty()) {
        // Written under another name and renamed, so a reader never sees half of it.
        const std::string temporary = options.readyFile + ".tmp";
        {
            std::ofstream ready(temporary, std::ios::binary | std::ios::trunc);
            ready << reinterpret_cast<std::uintptr_t>(window) << '\n';
        }
        MoveFileExA(temporary.c_str(), options.readyFile.c_str(), MOVEFILE_REPLACE_EXISTING);
    }

    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return 0;
}
