/*
 * Reads a file through a POSIX descriptor: open it, inspect what was opened, then append chunks
 * until the end or the cap. Every failure leaves through Refuse, whose fresh result carries no
 * partial bytes. The refusal counter is the only state shared between calls, and it is atomic.
 */
#include "engine/core/file_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace hw {
namespace {

std::atomic<int> gOversize{0};

// Only exact multiples are shortened: 16777216 gives "16 MB", 1000 gives "1000 bytes".
std::string Megabytes(std::size_t bytes) {
  if (bytes % (1024 * 1024) == 0) return std::to_string(bytes / (1024 * 1024)) + " MB";
  return std::to_string(bytes) + " bytes";
}

FileRead Refuse(ReadStatus status, const std::string& path, const std::string& why) {
  FileRead r;
  r.status = status;
  r.error = path + ": " + why;
  return r;
}

}  // namespace

int OversizeRefusals() { return gOversize.load(); }

FileRead ReadWholeFile(const std::string& path, const ReadOptions& options) {
  if (path.empty()) return Refuse(ReadStatus::Missing, "(no path)", "no file given");
  int flags = O_RDONLY | O_CLOEXEC;
  if (!options.followLinks) flags |= O_NOFOLLOW;
  // A FIFO refused anyway must not block the open waiting for a writer.
  if (options.regularOnly) flags |= O_NONBLOCK;
  int fd = -1;
  // A signal can interrupt the open before it finishes; that is no failure, so it is tried again.
  do {
    fd = open(path.c_str(), flags);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    const int e = errno;
    if (e == ENOENT || e == ENOTDIR) return Refuse(ReadStatus::Missing, path, "cannot be opened (no such file)");
    if (e == ELOOP && !options.followLinks) return Refuse(ReadStatus::Failed, path, "is a symbolic link, not a file");
    return Refuse(ReadStatus::Failed, path, std::string("cannot be opened (") + std::strerror(e) + ")");
  }
  // Closes the descriptor on every return below.
  struct Closer {
    int fd;
    ~Closer() { close(fd); }
  } closer{fd};
  struct stat st {};
  // Asks about the descriptor, not the path, so the answer holds for the opened file even if the
  // path is replaced meanwhile.
  if (fstat(fd, &st) != 0)
    return Refuse(ReadStatus::Failed, path, std::string("cannot be read (") + std::strerror(errno) + ")");
  if (S_ISDIR(st.st_mode)) return Refuse(ReadStatus::Folder, path, "is a folder, not a file");
  const bool regular = S_ISREG(st.st_mode);
  if (!regular && options.regularOnly) return Refuse(ReadStatus::Failed, path, "is not a regular file");
  // Only a regular file has a size to trust up front; the loop below counts the rest, and also
  // catches a file that grows after this check.
  if (regular && static_cast<unsigned long long>(st.st_size) > options.cap) {
    gOversize.fetch_add(1);
    return Refuse(ReadStatus::TooLarge, path,
                  "too large (" + std::to_string(st.st_size) + " bytes; the cap is " + Megabytes(options.cap) + ")");
  }
  if (options.regularOnly) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);

  FileRead r;
  if (regular) r.bytes.reserve(static_cast<std::size_t>(st.st_size));
  char chunk[64 * 1024];
  for (;;) {
    // One byte past the cap is enough to know it is too much.
    const std::size_t room = options.cap + 1 - r.bytes.size();
    // With a cap of 100 and 100 bytes held, room is 1: a byte arriving proves the file too large,
    // while end of file accepts it at exactly the cap. Room never reaches 0, so a zero result
    // means the end.
    const ssize_t n = read(fd, chunk, room < sizeof chunk ? room : sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Refuse(ReadStatus::Failed, path, std::string("cannot be read (") + std::strerror(errno) + ")");
    if (n == 0) break;
    r.bytes.append(chunk, static_cast<std::size_t>(n));
    if (r.bytes.size() > options.cap) {
      gOversize.fetch_add(1);
      return Refuse(ReadStatus::TooLarge, path, "too large (more than the cap of " + Megabytes(options.cap) + ")");
    }
  }
  r.status = ReadStatus::Ok;
  return r;
}

}  // namespace hw
