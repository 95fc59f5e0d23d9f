#include "platform/Notice.h"

#include <cstdio>
#include <ctime>
#include <deque>
#include <mutex>
#include <set>
#include <string>

#include "platform/Files.h"

namespace korvex::platform {

namespace {

constexpr std::size_t kLinesKeptBeforeTheLog = 100;

// Where the lines go besides stderr; guarded by its mutex, since notices come
// from the rig and Hamlog threads too.
struct NoticeLog {
    std::mutex guard;
    std::string path;  // empty: no log (yet)
    std::size_t limit = kNoticeLogLimit;
    std::deque<std::string> early;  // said before the log was named
};

NoticeLog& Log() {
    static NoticeLog log;
    return log;
}

// "2026-12-17 21:03:15 korvex: ..." in the local time.
std::string Stamped(std::string_view line) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    char stamp[32] = "";
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S ", &local);
    // Appended piece by piece (gcc 12 for Windows warns falsely about a
    // chain of string additions).
    std::string stamped(stamp);
    stamped += "korvex: ";
    stamped += line;
    stamped += '\n';
    return stamped;
}

std::string OlderPath(const std::string& path) {
    return path.substr(0, path.size() - std::string_view(kNoticeLogName).size()) + kOlderNoticeLogName;
}

// Appends one stamped line; a log that the line would take past its limit
// becomes the older half first (an append of nothing gives its size). A log
// that cannot be written loses the line, never the program.
void Append(NoticeLog& log, const std::string& stamped) {
    const long long size = AppendToFile(log.path, {});
    if (size > 0 && static_cast<std::size_t>(size) + stamped.size() > log.limit)
        MoveReplacing(log.path, OlderPath(log.path));
    AppendToFile(log.path, stamped);
}

}  // namespace

void Notice(std::string_view line) {
    std::fprintf(stderr, "korvex: %.*s\n", static_cast<int>(line.size()), line.data());
    NoticeLog& log = Log();
    const std::lock_guard<std::mutex> lock(log.guard);
    const std::string stamped = Stamped(line);
    if (!log.path.empty()) {
        Append(log, stamped);
        return;
    }
    log.early.push_back(stamped);
    if (log.early.size() > kLinesKeptBeforeTheLog) log.early.pop_front();
}

void NoticeOnce(std::string_view line) {
    static std::mutex guard;
    static std::set<std::string, std::less<>> said;
    const std::lock_guard<std::mutex> lock(guard);
    if (said.insert(std::string(line)).second) Notice(line);
}

void KeepNoticesIn(const std::string& folder, std::size_t limit) {
    NoticeLog& log = Log();
    const std::lock_guard<std::mutex> lock(log.guard);
    log.limit = limit;
    if (folder.empty()) {
        log.path.clear();
        return;
    }
#ifdef _WIN32
    log.path = folder + "\\" + kNoticeLogName;
#else
    log.path = folder + "/" + kNoticeLogName;
#endif
    for (const std::string& stamped : log.early) Append(log, stamped);
    log.early.clear();
}

}  // namespace korvex::platform
