// The notice log: every notice also in <data folder>/korvex.log with its
// time, the lines said before the folder was named first, and the log turned
// over into korvex.log.1 before it passes its limit, also by two writers at
// once (two copies sharing the data folder).
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "FileBytes.h"
#include "platform/Notice.h"

#ifndef _WIN32
#include <unistd.h>
#endif

namespace korvex::platform {
namespace {

namespace fs = std::filesystem;
using korvex::testing::FreshTempFolder;
using korvex::testing::ReadFileBytes;

std::vector<std::string> Lines(const fs::path& file) {
    std::istringstream text(ReadFileBytes(file));
    std::vector<std::string> lines;
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    return lines;
}

// "2026-12-17 21:03:15 korvex: <text>"
std::string TextOf(const std::string& line) {
    static const std::regex stamped(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d korvex: (.*)$)");
    std::smatch match;
    return std::regex_match(line, match, stamped) ? match[1].str() : "<unstamped: " + line + ">";
}

class NoticeLogTest : public ::testing::Test {
protected:
    void SetUp() override { folder_ = FreshTempFolder("korvex-notice-log-"); }
    void TearDown() override {
        KeepNoticesIn("");
        fs::remove_all(folder_);
    }
    fs::path Log() const { return folder_ / kNoticeLogName; }
    fs::path OlderLog() const { return folder_ / kOlderNoticeLogName; }

    fs::path folder_;
};

TEST_F(NoticeLogTest, LinesSaidBeforeTheFolderIsNamedComeFirstThenEachLineAsItIsSaid) {
    ::testing::internal::CaptureStderr();
    Notice("no single-instance lock (test): this copy runs unguarded");
    Notice("before the folder");
    KeepNoticesIn(folder_.string());
    Notice("after the folder");
    const std::string stderrText = ::testing::internal::GetCapturedStderr();

    std::vector<std::string> texts;
    for (const std::string& line : Lines(Log())) texts.push_back(TextOf(line));
    EXPECT_EQ(texts, (std::vector<std::string>{"no single-instance lock (test): this copy runs unguarded",
                                               "before the folder", "after the folder"}));
    // stderr still has every line, as before.
    EXPECT_EQ(stderrText,
              "korvex: no single-instance lock (test): this copy runs unguarded\nkorvex: before the folder\n"
              "korvex: after the folder\n");
}

TEST_F(NoticeLogTest, ALogThatWouldPassItsLimitBecomesTheOlderHalf) {
    constexpr std::size_t kLimit = 200;
    KeepNoticesIn(folder_.string(), kLimit);
    ::testing::internal::CaptureStderr();
    // Each line is 20 + 8 + 29 + 1 = 58 bytes: three fit, the fourth turns
    // the log over, the seventh turns it over again.
    for (int i = 1; i <= 7; ++i) Notice("line " + std::to_string(i) + std::string(23, 'x'));
    ::testing::internal::GetCapturedStderr();

    std::vector<std::string> newer;
    for (const std::string& line : Lines(Log())) newer.push_back(TextOf(line).substr(0, 6));
    std::vector<std::string> older;
    for (const std::string& line : Lines(OlderLog())) older.push_back(TextOf(line).substr(0, 6));
    EXPECT_EQ(newer, (std::vector<std::string>{"line 7"}));
    EXPECT_EQ(older, (std::vector<std::string>{"line 4", "line 5", "line 6"}));
    EXPECT_LE(fs::file_size(Log()), kLimit);
    EXPECT_LE(fs::file_size(OlderLog()), kLimit);
}

// Two writers, each on its own opening of the log and its lock as two copies
// of Korvex are, append a line at the same moment to a log that either line
// would take past its limit: the log is turned over once, the older half is
// the whole log from before, and the new log holds both lines, whole.
// Repeated, since the writers meet only sometimes where the log has no lock.
TEST_F(NoticeLogTest, TwoWritersAtTheLimitTurnTheLogOverOnceAndLoseNoLine) {
    constexpr std::size_t kLimit = 4096;
    const std::string full = std::string(kLimit - 10, 'o') + "\n";
    const std::string lines[2] = {"first writer's line " + std::string(200, 'a') + "\n",
                                  "second writer's line " + std::string(200, 'b') + "\n"};
    for (int round = 0; round < 200; ++round) {
        fs::remove(OlderLog());
        korvex::testing::WriteFileBytes(Log(), full);
        std::atomic<int> ready{0};
        auto writer = [&](int which) {
            ready.fetch_add(1);
            while (ready.load() < 2) {
            }
            AppendToNoticeLog(folder_.string(), lines[which], kLimit);
        };
        std::thread first(writer, 0);
        std::thread second(writer, 1);
        first.join();
        second.join();

        ASSERT_TRUE(fs::exists(OlderLog())) << "round " << round;
        ASSERT_EQ(ReadFileBytes(OlderLog()), full) << "round " << round;
        const std::string newer = ReadFileBytes(Log());
        ASSERT_TRUE(newer == lines[0] + lines[1] || newer == lines[1] + lines[0])
            << "round " << round << ": " << newer.size() << " bytes";
    }
}

TEST_F(NoticeLogTest, AFolderThatCannotBeWrittenLosesTheLineNotTheProgram) {
    KeepNoticesIn((folder_ / "missing").string());
    ::testing::internal::CaptureStderr();
    Notice("nowhere to keep this");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "korvex: nowhere to keep this\n");
    EXPECT_FALSE(fs::exists(folder_ / "missing"));
}

#ifndef _WIN32
// A link planted at the log's name is not followed.
TEST_F(NoticeLogTest, ALinkAtTheLogsNameIsNotWrittenThrough) {
    const fs::path target = folder_ / "elsewhere";
    korvex::testing::WriteFileBytes(target, "kept\n");
    ASSERT_EQ(::symlink(target.c_str(), Log().c_str()), 0);
    KeepNoticesIn(folder_.string());
    ::testing::internal::CaptureStderr();
    Notice("not through the link");
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(ReadFileBytes(target), "kept\n");
}
#endif

}  // namespace
}  // namespace korvex::platform
