// The few file-system operations of the settings file, one file per platform
// (paths are UTF-8 bytes on POSIX, code page 932 on Windows).
//
// Replacing a whole file so that a crash, a kill or a full disk at any moment
// leaves either the old content or the new one, never a part: the new bytes
// go to a temporary file beside the target, are flushed to the disk, and the
// temporary file is then renamed over the target.
#pragma once

#include <string>
#include <string_view>

#include "platform/Paths.h"

namespace korvex::settings {

// The whole content of the file; false when it cannot be read (`missing`
// tells whether it does not exist at all).
bool ReadWholeFile(const std::string& path, std::string& bytes, bool& missing);

// False when the file system refuses any step; the target then keeps its old
// content and no temporary file is left behind. The temporary file is made
// new under a name no file has (see below), so that nothing the operator or
// another copy keeps beside the target (an export lands among the operator's
// own files) is ever overwritten; only a crash may leave one behind.
bool ReplaceFileDurably(const std::string& path, std::string_view bytes);

// The temporary file's path on the given try: beside the target, and of this
// process and try alone. A name taken is passed over for the next try; when
// every try is taken or no file can be made, a file that may be written is
// rewritten where it stands.
std::string TemporaryPathFor(const std::string& path, unsigned attempt);
inline constexpr unsigned kTemporaryPathAttempts = 16;

bool FileExists(const std::string& path);
// The path rules live with the platform (platform/Paths.h).
using platform::FileNameOfPath;
using platform::FolderIsWritable;
using platform::FolderOfPath;
using platform::JoinPath;

// The path made absolute against the current folder.
std::string AbsolutePath(const std::string& path);

// The path as code page 932 text, for messages (POSIX paths are UTF-8).
std::string PathForMessage(const std::string& path);

}  // namespace korvex::settings
