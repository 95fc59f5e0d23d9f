#include "platform/Notice.h"

#include <cstdio>
#include <ctime>
#include <deque>
#include <mutex>
#include <set>
#include <string>

#include "platform/FileLock.h"
#include "platform/Files.h"
#include "platform/Paths.h"

namespace korvex::platform {

namespace {

constexpr std::size_t kLinesKeptBeforeTheLog = 100;

// Where the lines go besides stderr; guarded by its mutex, since notices come
// from the rig and Hamlog threads too.
struct NoticeLog {
    std::mutex guard;
    std::string folder;  // empty: no log (yet)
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

}  // namespace

void Notice(std::string_view line) {
    std::fprintf(stderr, "korvex: %.*s\n", static_cast<int>(line.size()), line.data());
    NoticeLog& log = Log();
    const std::lock_guard<std::mutex> lock(log.guard);
    const std::string stamped = Stamped(line);
    if (!log.folder.empty()) {
        AppendToNoticeLog(log.folder, stamped, log.limit);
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
    log.folder = folder;
    if (folder.empty()) return;
    for (const std::string& stamped : log.early) AppendToNoticeLog(folder, stamped, limit);
    log.early.clear();
}

void AppendToNoticeLog(const std::string& folder, std::string_view line, std::size_t limit) {
    const std::string path = JoinPath(folder, kNoticeLogName);
    // Without the lock two copies that both find the log full would both
    // turn it over, the second rename putting the first one's fresh log over
    // the older half. A lock that cannot be had (a read-only folder, which
    // takes no line either) leaves the append unguarded.
    const FileLock lock(JoinPath(folder, kNoticeLogLockName));
    // An append of nothing gives the size. A log that cannot be written
    // loses the line, never the program.
    const long long size = AppendToFile(path, {});
    if (size > 0 && static_cast<std::size_t>(size) + line.size() > limit)
        MoveReplacing(path, JoinPath(folder, kOlderNoticeLogName));
    AppendToFile(path, line);
}

}  // namespace korvex::platform
