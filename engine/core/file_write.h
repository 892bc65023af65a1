#pragma once
// Writing output files named on the command line (pictures, traces) without
// harming what is already at the path.
//
// An output path must be absent or a regular file. A folder, FIFO, device or
// symbolic link found there is refused with a clear message and left as it is:
// a mistyped option must not replace a device node or write through a link to
// a file that is not the game's. A whole file is written to a fresh temporary
// beside the target (created exclusively, never through a link) and renamed
// over it once complete.
#include <cstdio>
#include <functional>
#include <string>

namespace hw {

// True when `path` may be written: nothing there yet, or a regular file.
// Otherwise false with `error` = "PATH: reason".
bool OutputPathUsable(const std::string& path, std::string* error);

// Writes a whole file: `write` fills the temporary (returns false with `error`
// set to give up), which then replaces `path`.
bool WriteFileReplacing(const std::string& path, const std::function<bool(std::FILE*, std::string*)>& write,
                        std::string* error);

// Opens `path` for writing as it goes (a trace): created when absent,
// emptied when a regular file; anything else, a link included, is refused.
// Null with `error` set on refusal.
std::FILE* OpenOutputStream(const std::string& path, std::string* error);

}  // namespace hw
