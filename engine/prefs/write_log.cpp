#include "engine/prefs/write_log.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <zlib.h>

namespace hw {
namespace write_log {
namespace {

template <typename T>
T Load(const char* p) {
  T v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
template <typename T>
void Store(char* p, T v) {
  std::memcpy(p, &v, sizeof v);
}

constexpr std::size_t Align8(std::size_t n) { return (n + 7) & ~std::size_t{7}; }

}  // namespace

std::uint32_t Crc32(const void* data, std::size_t size) {
  // Records are far below zlib's length type's limit (kMaxLogBytes).
  return static_cast<std::uint32_t>(crc32_z(0, static_cast<const Bytef*>(data), size));
}

std::string SlotPath(const std::string& storePath, int slot) {
  return storePath + "-writelog" + (slot <= 1 ? std::string() : "-" + std::to_string(slot));
}

std::size_t RecordSize(std::size_t keyLength, std::size_t textLength) {
  return Align8(kRecordHeaderSize + keyLength + textLength);
}

void Encode(const LogRecord& r, char* out) {
  const std::size_t length = kRecordHeaderSize + r.key.size() + r.text.size();
  Store<std::uint32_t>(out + 4, static_cast<std::uint32_t>(length));
  Store<std::uint64_t>(out + 8, r.seq);
  out[16] = static_cast<char>(r.op);
  out[17] = static_cast<char>(r.kind);
  Store<std::uint16_t>(out + 18, 0);
  Store<std::uint32_t>(out + 20, static_cast<std::uint32_t>(r.key.size()));
  Store<std::int64_t>(out + 24, r.number);
  if (!r.key.empty()) std::memcpy(out + kRecordHeaderSize, r.key.data(), r.key.size());
  if (!r.text.empty()) std::memcpy(out + kRecordHeaderSize + r.key.size(), r.text.data(), r.text.size());
  std::memset(out + length, 0, RecordSize(r.key.size(), r.text.size()) - length);
  // The checksum last: until it is in place the record does not count.
  Store<std::uint32_t>(out, Crc32(out + 4, length - 4));
}

void WriteHeader(char* out) {
  std::memcpy(out, kMagic, sizeof kMagic);
  std::memset(out + sizeof kMagic, 0, kHeaderSize - sizeof kMagic);
}

bool HeaderOk(std::string_view bytes) {
  return bytes.size() >= kHeaderSize && std::memcmp(bytes.data(), kMagic, sizeof kMagic) == 0;
}

Scan Read(std::string_view bytes, std::size_t from) {
  Scan scan;
  Read(bytes, from, scan);
  return scan;
}

void Read(std::string_view bytes, std::size_t from, Scan& scan) {
  scan.records.clear();
  scan.damage.clear();
  scan.end = from;
  std::size_t pos = from;
  auto damaged = [&](const char* what) { scan.damage = std::string(what) + " at offset " + std::to_string(pos); };
  while (pos + kEndMarkSize <= bytes.size()) {
    const char* p = bytes.data() + pos;
    if (Load<std::uint64_t>(p) == 0) break;  // the end marker
    if (pos + kRecordHeaderSize > bytes.size()) {
      damaged("a record cut short");
      break;
    }
    const auto length = Load<std::uint32_t>(p + 4);
    const auto keyLength = Load<std::uint32_t>(p + 20);
    if (length < kRecordHeaderSize || length > bytes.size() - pos) {
      damaged("a record with an impossible length");
      break;
    }
    if (Crc32(p + 4, length - 4) != Load<std::uint32_t>(p)) {
      damaged("a record that fails its checksum");
      break;
    }
    LogRecord r;
    r.seq = Load<std::uint64_t>(p + 8);
    r.op = static_cast<LogOp>(p[16]);
    r.kind = static_cast<unsigned char>(p[17]);
    r.number = Load<std::int64_t>(p + 24);
    if (!scan.records.empty() && r.seq != scan.records.back().seq + 1) {
      // An older record left behind the newer ones: the log's end. A later
      // number means records went missing.
      if (r.seq > scan.records.back().seq) damaged("a gap in the sequence numbers");
      break;
    }
    if (keyLength > length - kRecordHeaderSize || r.op < LogOp::Set || r.op > LogOp::DeleteAll) {
      damaged("a record that makes no sense");
      break;
    }
    r.key = std::string_view(p + kRecordHeaderSize, keyLength);
    r.text = std::string_view(p + kRecordHeaderSize + keyLength, length - kRecordHeaderSize - keyLength);
    scan.records.push_back(r);
    pos += Align8(length);
    scan.end = pos;
  }
}

Claim ClaimFile(const std::string& path) {
  Claim c;
  // O_NONBLOCK: a FIFO at the path must not hold the open; O_NOFOLLOW: a link
  // there (to another store's log, to a device) is not followed.
  const int fd = open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    const int e = errno;
    if (e == ENOENT) return c;
    struct stat st {};
    c.status = lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) ? Claim::Odd : Claim::Failed;
    c.why = c.status == Claim::Odd ? (S_ISLNK(st.st_mode)   ? "a symbolic link"
                                      : S_ISDIR(st.st_mode) ? "a folder"
                                                            : "not a regular file")
                                   : std::string("cannot be opened: ") + std::strerror(e);
    return c;
  }
  struct stat st {};
  if (fstat(fd, &st) != 0) {
    c.status = Claim::Failed;
    c.why = std::string("cannot be checked: ") + std::strerror(errno);
    close(fd);
    return c;
  }
  if (!S_ISREG(st.st_mode) || st.st_nlink != 1 || st.st_uid != geteuid()) {
    c.status = Claim::Odd;
    c.why = !S_ISREG(st.st_mode) ? "not a regular file"
            : st.st_nlink != 1   ? "a file with other names (hard links)"
                                 : "another user's file";
    close(fd);
    return c;
  }
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    c.status = errno == EWOULDBLOCK ? Claim::InUse : Claim::Failed;
    if (c.status == Claim::Failed) c.why = std::string("cannot be locked: ") + std::strerror(errno);
    close(fd);
    return c;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  c.status = Claim::Claimed;
  c.fd = fd;
  c.size = static_cast<std::size_t>(st.st_size);
  return c;
}

bool ReadClaimed(const Claim& claim, std::string& bytes, std::string& error) {
  bytes.clear();
  if (claim.size > kMaxLogBytes) return true;  // not one this code made: nothing in it to apply
  bytes.resize(claim.size);
  for (std::size_t at = 0; at < bytes.size();) {
    const ssize_t n = pread(claim.fd, bytes.data() + at, bytes.size() - at, static_cast<off_t>(at));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = std::string("cannot be read: ") + std::strerror(errno);
      return false;
    }
    if (n == 0) {
      bytes.resize(at);  // shorter than it said a moment ago
      break;
    }
    at += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace write_log

using namespace write_log;

namespace {

std::string Errno(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

// Fills [from, to) of the file with zeros through write(), so its blocks are
// allocated and stores into the mapping never wait for the file system to find
// room; then syncs, once (while the store opens, or for a value bigger than
// the log).
bool ZeroFill(int fd, std::size_t from, std::size_t to, std::string& error) {
  static const char zeros[8192] = {};
  for (std::size_t pos = from; pos < to;) {
    const std::size_t n = std::min(sizeof zeros, to - pos);
    const ssize_t w = pwrite(fd, zeros, n, static_cast<off_t>(pos));
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) {
      error = Errno("cannot size the write log");
      return false;
    }
    pos += static_cast<std::size_t>(w);
  }
  if (fdatasync(fd) != 0) {
    error = Errno("cannot sync the write log");
    return false;
  }
  return true;
}

char* Map(int fd, std::size_t size, std::string& error) {
#if defined(MAP_POPULATE)
  constexpr int kFlags = MAP_SHARED | MAP_POPULATE;  // mapped now, not at the first writes
#else
  constexpr int kFlags = MAP_SHARED;
#endif
  void* p = mmap(nullptr, size, PROT_READ | PROT_WRITE, kFlags, fd, 0);
  if (p == MAP_FAILED) {
    error = Errno("cannot map the write log");
    return nullptr;
  }
  // Kept in memory when allowed: a page read back from a busy disk would stall
  // the write that touches it. Without the right it still works.
  mlock(p, size);
  return static_cast<char*>(p);
}

}  // namespace

int write_log::CreateLocked(const std::string& path, bool& taken, std::string& error) {
  // Written in full under a temporary name and linked into place, so a log at
  // `path` always has its header (a run killed while making one leaves only
  // the temporary file, removed next time). The temporary is made exclusively:
  // whatever stands at its name (a link left there) is removed first, never
  // written through.
  taken = false;
  const std::string temporary = path + ".new";
  unlink(temporary.c_str());
  const int fd = open(temporary.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = Errno("cannot create the write log");
    return -1;
  }
  char header[kHeaderSize];
  WriteHeader(header);
  bool ok = true;
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {  // locked before another store can see it
    error = Errno("cannot lock the write log");
    ok = false;
  }
  if (ok && pwrite(fd, header, sizeof header, 0) != static_cast<ssize_t>(sizeof header)) {
    error = Errno("cannot write the write log");
    ok = false;
  }
  if (ok) ok = ZeroFill(fd, kHeaderSize, WriteLog::kInitialSize, error);
  // link() never replaces: another copy that made a log at this slot first keeps it.
  if (ok && link(temporary.c_str(), path.c_str()) != 0) {
    taken = errno == EEXIST;
    error = Errno("cannot put the write log in place");
    ok = false;
  }
  unlink(temporary.c_str());
  if (!ok) {
    close(fd);
    return -1;
  }
  return fd;
}

std::unique_ptr<WriteLog> WriteLog::Adopt(int fd, std::size_t size, std::uint64_t nextSeq, std::string& error) {
  if (size < kInitialSize || size % 8 != 0 || size > kMaxLogBytes) {
    // One this code would not have made (its records are applied already):
    // started again at the first size.
    if (ftruncate(fd, 0) != 0 || !ZeroFill(fd, 0, kInitialSize, error)) {
      if (error.empty()) error = Errno("cannot reset the write log");
      close(fd);
      return nullptr;
    }
    size = kInitialSize;
  }
  char* base = Map(fd, size, error);
  if (!base) {
    close(fd);
    return nullptr;
  }
  if (!HeaderOk(std::string_view(base, size))) WriteHeader(base);
  return std::unique_ptr<WriteLog>(new WriteLog(fd, base, size, nextSeq));
}

WriteLog::WriteLog(int fd, char* base, std::size_t size, std::uint64_t nextSeq)
    : fd_(fd), base_(base), size_(size), nextSeq_(nextSeq) {
  applied_.store(nextSeq - 1, std::memory_order_relaxed);
  // Everything in the file is applied: start after the header.
  std::memset(base_ + kHeaderSize, 0, kEndMarkSize);
  Publish();
}

WriteLog::~WriteLog() {
  if (base_) munmap(base_, size_);
  if (fd_ >= 0) close(fd_);
}

void WriteLog::Publish() {
  published_.store(static_cast<std::uint64_t>(epoch_) << 32 | writePos_, std::memory_order_release);
}

void WriteLog::Rewind() {
  ++epoch_;
  writePos_ = kHeaderSize;
  Publish();
}

bool WriteLog::Fits(std::size_t size) {
  // Starting over whenever the reader has caught up keeps the writes on the
  // same few pages, which stay mapped and dirty.
  if (writePos_ > kHeaderSize && CaughtUp()) Rewind();
  return writePos_ + size + kEndMarkSize <= size_;
}

void WriteLog::Append(const LogRecord& in) {
  LogRecord r = in;
  r.seq = nextSeq_;
  const std::size_t size = RecordSize(r.key.size(), r.text.size());
  char* at = base_ + writePos_;
  // The end marker goes down first: cut short by a kill, the record is then
  // either not started (the old end marker still at its place) or torn.
  std::memset(at + size, 0, kEndMarkSize);
  Encode(r, at);
  writePos_ += size;
  ++nextSeq_;
  Publish();
}

bool WriteLog::Grow(std::size_t size, std::string& error) {
  std::size_t newSize = size_;
  while (newSize < kHeaderSize + size + kEndMarkSize) newSize *= 2;
  if (newSize > kMaxLogBytes) {
    error = "a value too large for the write log";
    return false;
  }
  std::lock_guard<std::mutex> lock(mapping_);
  if (!ZeroFill(fd_, size_, newSize, error)) return false;
  char* base = Map(fd_, newSize, error);
  if (!base) return false;
  munmap(base_, size_);
  base_ = base;
  size_ = newSize;
  return true;
}

}  // namespace hw
