#pragma once
// The preference store's write log: where a write lands on the game's thread.
//
// A file beside the database ("<store>-writelog"), created at a fixed size and
// mapped into memory. A write is a record copied into the mapping: the bytes are
// in the operating system's page cache once the copy is done, so they outlive
// the process (a SIGKILL right after keeps them) and no system call, disk wait
// or dirty-page throttling sits on the caller's path. The store's sync thread
// reads the records, applies them to the database and records the last applied
// sequence number in the database in the same transaction. Opening the store
// applies whatever the log holds beyond that number, so a reopened store sees
// every acknowledged write.
//
// Layout (little-endian, 8-byte aligned):
//   header  16 bytes: "HwPfLog1", 8 bytes reserved (zero)
//   record  crc32 u32 (of the record after this field) | length u32 (32 + key +
//           text, before padding) | seq u64 | op u8 | kind u8 | 0 u16 |
//           key length u32 | number i64 | key bytes | text bytes, padded to 8
//   end     8 zero bytes (a record's first 8 bytes are never zero)
// Sequence numbers rise by one per record. Once every record has been applied
// the writer starts again after the header: the bytes behind the new records
// are older records (sequence numbers already applied) and are never replayed;
// the end marker written ahead of each record keeps a scan from reading them.
// A record cut short or damaged fails its checksum and ends the scan there.
//
// Threads: one writer (the game's thread: Reserve, Append, Rewind, Grow) and one
// reader (the sync's thread: Read). The writer starts over only when the reader
// has applied everything, and Grow waits for the reader to be out of the mapping.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace hw {

enum class LogOp : std::uint8_t { Set = 1, Delete = 2, DeleteAll = 3 };

// The store's type number for a string value (PrefStore::Kind::String): a
// record of that kind carries text, the others a number.
constexpr int kStringKind = 3;

struct LogRecord {
  std::uint64_t seq = 0;
  LogOp op = LogOp::Set;
  int kind = 0;               // the store's value type (Set only)
  std::int64_t number = 0;    // an int, or a float's bits
  std::string_view key;       // Set and Delete
  std::string_view text;      // a string value
};

namespace write_log {

constexpr std::size_t kHeaderSize = 16;
constexpr std::size_t kRecordHeaderSize = 32;
constexpr std::size_t kEndMarkSize = 8;
constexpr char kMagic[8] = {'H', 'w', 'P', 'f', 'L', 'o', 'g', '1'};

// CRC-32 (zlib's): Crc32("123456789") == 0xCBF43926.
std::uint32_t Crc32(const void* data, std::size_t size);

// A log is never larger than this: a file at a log's path that is larger is
// not one this code made (and is never read whole).
constexpr std::size_t kMaxLogBytes = 64u * 1024u * 1024u;
// How many copies of the game may write to one store at once, each through a
// log of its own: slot 1 is "<store>-writelog", slot n "<store>-writelog-n".
constexpr int kLogSlots = 8;
std::string SlotPath(const std::string& storePath, int slot);

// A log file taken for this process: opened without following links, checked
// to be a regular file with one name, owned by this user, and locked (flock),
// so no other open store uses it.
struct Claim {
  enum Status {
    Absent,   // nothing at the path
    Claimed,  // fd is open and locked; size is the file's
    InUse,    // another open store holds it
    Odd,      // something else is there (folder, FIFO, device, link, a file with other names): left alone
    Failed,   // cannot be opened or checked
  };
  Status status = Absent;
  int fd = -1;
  std::size_t size = 0;
  std::string why;  // Odd and Failed
};
Claim ClaimFile(const std::string& path);
// Reads a claimed log (at most kMaxLogBytes; a larger one reads as empty).
bool ReadClaimed(const Claim& claim, std::string& bytes, std::string& error);
// Makes a new, empty log at `path`, locked, never replacing anything there
// (false with `taken` set when something appeared at the path first).
int CreateLocked(const std::string& path, bool& taken, std::string& error);

// Bytes a record takes in the log, padding included.
std::size_t RecordSize(std::size_t keyLength, std::size_t textLength);
// Writes `r` into `out` (RecordSize bytes).
void Encode(const LogRecord& r, char* out);
void WriteHeader(char* out);
bool HeaderOk(std::string_view bytes);

struct Scan {
  std::vector<LogRecord> records;  // views into the scanned bytes
  std::size_t end = 0;             // offset after the last good record
  // Set when the scan stopped at bytes that are neither an end marker, the end
  // of the bytes, nor an older record: a record cut short or damaged.
  std::string damage;
};
// Reads the records in `bytes` from `from` (the header's end for a whole log)
// until the end marker, the end of the bytes, a damaged record, or a record
// whose sequence number does not follow the one before.
Scan Read(std::string_view bytes, std::size_t from = kHeaderSize);
// The same into `out`, reusing its storage (the sync thread reads into one).
void Read(std::string_view bytes, std::size_t from, Scan& out);

}  // namespace write_log

// The mapped log file. An open log is locked (flock): a second store on the
// same file gets another slot's log.
class WriteLog {
 public:
  static constexpr std::size_t kInitialSize = 256 * 1024;

  // Maps a claimed (or created) log, locked by `fd`, which it then owns; a file
  // of a size this code does not make is first reset to kInitialSize. The
  // file's records must have been applied already (see store_disk::ReplayLog).
  // The next record gets `nextSeq`. Null with `error` set (and fd closed) when
  // it cannot be used.
  static std::unique_ptr<WriteLog> Adopt(int fd, std::size_t size, std::uint64_t nextSeq, std::string& error);
  ~WriteLog();
  WriteLog(const WriteLog&) = delete;
  WriteLog& operator=(const WriteLog&) = delete;

  // Writer side. Fits: a record of `size` bytes can be appended now (after
  // starting over if everything is applied). Append writes it; the caller has
  // checked Fits.
  bool Fits(std::size_t size);
  void Append(const LogRecord& r);
  std::uint64_t NextSeq() const { return nextSeq_; }
  // Every record appended has been applied by the reader.
  bool CaughtUp() const { return applied_.load(std::memory_order_acquire) + 1 == nextSeq_; }
  // More than half the log is waiting for the reader.
  bool Filling() const { return writePos_ > size_ / 2; }
  // Makes room for a record of `size` bytes by enlarging the file; only when
  // caught up. False with `error` set when the file cannot grow.
  bool Grow(std::size_t size, std::string& error);

  // Reader side: calls `apply` with the records appended since the last call
  // that succeeded; `apply` returns false to have them offered again next time.
  // The views are valid during the call only.
  template <typename Apply>
  bool Read(Apply apply);

 private:
  WriteLog(int fd, char* base, std::size_t size, std::uint64_t nextSeq);
  void Publish();
  void Rewind();

  int fd_ = -1;
  char* base_ = nullptr;
  std::size_t size_ = 0;
  // Writer state.
  std::size_t writePos_ = write_log::kHeaderSize;
  std::uint64_t nextSeq_ = 1;
  std::uint32_t epoch_ = 0;  // counts the writer's starts over
  // Shared: the writer's end and epoch (epoch << 32 | end), and the last
  // sequence number the reader applied.
  std::atomic<std::uint64_t> published_{0};
  std::atomic<std::uint64_t> applied_{0};
  std::mutex mapping_;  // held by the reader while it reads, by Grow while it remaps
  // Reader state.
  std::size_t readPos_ = write_log::kHeaderSize;
  std::uint32_t readEpoch_ = 0;
  write_log::Scan scan_;  // reused from read to read
};

template <typename Apply>
bool WriteLog::Read(Apply apply) {
  std::lock_guard<std::mutex> lock(mapping_);
  const std::uint64_t published = published_.load(std::memory_order_acquire);
  const auto epoch = static_cast<std::uint32_t>(published >> 32);
  const auto end = static_cast<std::size_t>(published & 0xffffffffu);
  if (epoch != readEpoch_) {
    readEpoch_ = epoch;
    readPos_ = write_log::kHeaderSize;
  }
  if (readPos_ >= end) return true;
  write_log::Read(std::string_view(base_, end), readPos_, scan_);
  if (scan_.records.empty()) return true;
  if (!apply(scan_.records)) return false;
  readPos_ = scan_.end;
  applied_.store(scan_.records.back().seq, std::memory_order_release);
  return true;
}

}  // namespace hw
