// File operations whose safe form differs between the platforms: a new file
// that nothing planted at its name can redirect, and a move that replaces.
// Paths are bytes as the platform's file calls take them (code page 932 on
// Windows).
#pragma once

#include <string>
#include <string_view>

namespace korvex::platform {

// Creates `path` as a new file holding `bytes`: on POSIX readable and
// writable by its owner alone (mode 0600), on Windows a plain new file.
// Fails, and writes nothing anywhere, when anything is at `path` already,
// also a link or a reparse point (never followed). A file left short by a
// failed write is removed.
bool WriteNewFile(const std::string& path, std::string_view bytes);

// Moves what is at `from` (a link as a link) to `to`, replacing what is
// there. False when nothing is at `from` or the move is refused; `to` then
// stays as it was.
bool MoveReplacing(const std::string& from, const std::string& to);

// Appends `bytes` to the file at `path`, made when missing (on POSIX with
// mode 0600); a link at `path` is never followed. The file's size after the
// write, or -1 when nothing could be written.
long long AppendToFile(const std::string& path, std::string_view bytes);

// Appends `bytes` as AppendToFile does and makes them reach the disk before
// returning (fsync, FlushFileBuffers). When any step fails the file is cut
// back to the size it had, so that what was in it stays whole, and false is
// returned.
bool AppendDurably(const std::string& path, std::string_view bytes);

}  // namespace korvex::platform
