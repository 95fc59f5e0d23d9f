// One line about something the program does differently from what the user
// may expect (a lock that guards nothing, a folder it keeps nothing in, a page
// engine that failed), "korvex: " first: on stderr, and, once the program has
// named its data folder, in the notice log there with the time it was said.
// A Windows program has no console: the log is where its operator, or
// someone helping one, reads these lines.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace korvex::platform {

// The notice log's name in the data folder, and the name its older half
// takes when it has grown past the limit.
inline constexpr const char* kNoticeLogName = "korvex.log";
inline constexpr const char* kOlderNoticeLogName = "korvex.log.1";
// The lock that copies sharing the folder take around a line's append and
// the turn-over it may need, so that two copies turn the log over once.
inline constexpr const char* kNoticeLogLockName = "korvex.log.lock";
// The log is turned over when a line would take it past this size, so the two
// files together stay under twice as much.
inline constexpr std::size_t kNoticeLogLimit = 64 * 1024;

void Notice(std::string_view line);
// The same line once per process however often it is asked for.
void NoticeOnce(std::string_view line);

// Keeps every notice from now on in `folder`/korvex.log too, the lines said
// before first (the latest hundred); an empty folder keeps them nowhere
// again. `limit` is for tests.
void KeepNoticesIn(const std::string& folder, std::size_t limit = kNoticeLogLimit);

// Appends one whole line (its "\n" included) to the notice log in `folder`,
// first turning the log over when the line would take it past `limit`: under
// the folder's log lock, so that any number of writers, in this process or
// in other copies, keep every line whole and turn the log over once.
void AppendToNoticeLog(const std::string& folder, std::string_view line, std::size_t limit);

}  // namespace korvex::platform
