#pragma once
// Reading a whole file into memory, the one way the game does it.
//
// Every read is bounded: a file larger than the cap is refused before its
// bytes are read (a regular file by its size, a FIFO or device by counting what
// arrives), so a path pointed at an endless device or a huge file costs at most
// the cap. A folder is refused with its own message. Nothing is thrown.
#include <cstddef>
#include <string>

namespace hw {

// The most any file the game reads whole may hold: scenes, templates, word
// tables, input scripts (a shipped scene is well under 1 MB).
constexpr std::size_t kMaxReadBytes = 16u * 1024u * 1024u;

enum class ReadStatus {
  Ok,
  Missing,   // no such file (or an empty path)
  Folder,    // a folder, not a file
  TooLarge,  // more than the cap
  Failed,    // cannot be opened or read (permissions, I/O, a link when links are refused)
};

struct ReadOptions {
  std::size_t cap = kMaxReadBytes;
  bool followLinks = true;   // false: a symbolic link at the path is refused (Failed)
  bool regularOnly = false;  // true: a FIFO or device is refused (Failed) instead of read
};

struct FileRead {
  ReadStatus status = ReadStatus::Failed;
  std::string bytes;
  // "PATH: reason" when not Ok.
  std::string error;
  explicit operator bool() const { return status == ReadStatus::Ok; }
};

FileRead ReadWholeFile(const std::string& path, const ReadOptions& options = {});

// How many reads this process refused as larger than their cap (the app turns
// a start-up that failed on one into exit code 2: the player gave a file the
// game will not take).
int OversizeRefusals();

}  // namespace hw
