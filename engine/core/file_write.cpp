/*
 * Offers two ways to produce an output file, both refusing anything but a regular file.
 * WriteFileReplacing fills a temporary and renames it over the target, checking the path before
 * and after the writing. OpenOutputStream opens the target itself, checks the descriptor it got,
 * and hands the caller a stream to close. Callers may pass a null error pointer.
 */
#include "engine/core/file_write.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace hw {
namespace {

void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISLNK(mode)) return "a symbolic link";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

}  // namespace

bool OutputPathUsable(const std::string& path, std::string* error) {
  if (path.empty()) {
    SetError(error, "no output file given");
    return false;
  }
  struct stat st {};
  // lstat does not follow links, so a link to a regular file is judged as a link and refused.
  if (lstat(path.c_str(), &st) != 0) {
    // A missing parent folder also lands here and passes; creating the file then fails.
    if (errno == ENOENT) return true;
    SetError(error, path + ": cannot be checked (" + std::strerror(errno) + ")");
    return false;
  }
  if (S_ISREG(st.st_mode)) return true;
  SetError(error, path + ": is " + KindOf(st.st_mode) + ", not a regular file; it is left as it is");
  return false;
}

bool WriteFileReplacing(const std::string& path, const std::function<bool(std::FILE*, std::string*)>& write,
                        std::string* error) {
  if (!OutputPathUsable(path, error)) return false;
  // It sits beside the target because rename cannot cross file systems. mkstemp overwrites the X's
  // in place, so this string then holds the real name for the rename and unlink.
  std::string temporary = path + ".tmp-XXXXXX";
  const int fd = mkstemp(temporary.data());  // O_CREAT | O_EXCL: never an existing file or link
  if (fd < 0) {
    SetError(error, path + ": cannot create a temporary file beside it (" + std::strerror(errno) + ")");
    return false;
  }
  // mkstemp creates the file readable by its owner only; this gives the finished output ordinary
  // permissions.
  fchmod(fd, 0644);
  std::FILE* out = fdopen(fd, "wb");
  if (!out) {
    close(fd);
    unlink(temporary.c_str());
    SetError(error, path + ": cannot write (" + std::strerror(errno) + ")");
    return false;
  }
  std::string why;
  bool ok = write(out, &why);
  // Output is buffered, so a full disk may show only at this flush, after the callback has
  // reported success.
  if (ok && (std::fflush(out) != 0 || std::ferror(out))) {
    why = std::string("write failed (") + std::strerror(errno) + ")";
    ok = false;
  }
  // fclose stands first in the test so that the stream is closed even after a failure; checking ok
  // second keeps the earlier reason.
  if (std::fclose(out) != 0 && ok) {
    why = std::string("write failed (") + std::strerror(errno) + ")";
    ok = false;
  }
  // The path may have changed while writing: check again just before the rename.
  if (ok && !OutputPathUsable(path, &why)) ok = false;
  else if (ok && rename(temporary.c_str(), path.c_str()) != 0) {
    why = std::string("cannot put the file in place (") + std::strerror(errno) + ")";
    ok = false;
  }
  if (!ok) {
    unlink(temporary.c_str());
    // A reason from OutputPathUsable already starts with the path and is kept; "write failed
    // (...)" for out.png becomes "out.png: write failed (...)".
    SetError(error, why.rfind(path, 0) == 0 ? why : path + ": " + why);
  }
  return ok;
}

std::FILE* OpenOutputStream(const std::string& path, std::string* error) {
  // O_NONBLOCK: a FIFO must not hold the open waiting for a reader (it is refused
  // below). O_TRUNC empties only a regular file (a FIFO or device ignores it), and
  // O_NOFOLLOW keeps it from reaching one through a link.
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd < 0) {
    const int e = errno;
    // O_NOFOLLOW turns a link into ELOOP, and a FIFO without a reader gives ENXIO. A FIFO that has
    // a reader does open, and is refused by the fstat check below.
    if (e == ELOOP) SetError(error, path + ": is a symbolic link, not a regular file; it is left as it is");
    else if (e == ENXIO) SetError(error, path + ": is a FIFO, not a regular file; it is left as it is");
    else SetError(error, path + ": cannot be written (" + std::strerror(e) + ")");
    return nullptr;
  }
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    SetError(error, path + ": is " + KindOf(st.st_mode) + ", not a regular file; it is left as it is");
    close(fd);
    return nullptr;
  }
  // Non-blocking mode was needed only for the open, so the caller's stream gets a normal
  // descriptor.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  std::FILE* out = fdopen(fd, "w");
  // No stream took over the descriptor, so it is closed here, and the null falls through to the
  // return.
  if (!out) {
    SetError(error, path + ": cannot be written (" + std::strerror(errno) + ")");
    close(fd);
  }
  return out;
}

}  // namespace hw
