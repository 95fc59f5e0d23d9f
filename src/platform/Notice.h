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

}  // namespace korvex::platform
