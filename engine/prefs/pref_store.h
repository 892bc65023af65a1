#pragma once
// Persistent key-value preference store on SQLite (WAL mode).
//
// Each key holds one int (32-bit), float (32-bit, kept bit-exact) or string and
// remembers which of the three it is: reading it as another type gives the
// caller's default. A write that has returned survives the process being
// killed, and reads see it at once.
//
// How writes land depends on the sync mode (see store_sync.h):
//   Background  reads and writes go to a copy of the values kept in memory and
//               each write is appended to the write log beside the file (see
//               write_log.h): a copy into mapped memory, no system call, so no
//               frame waits for the disk. The sync thread applies the log to
//               the file; Flush() asks it to, and to sync the file to storage.
//               Opening applies what a killed run left in the log. Should the
//               log or the copy not be possible, the store works as Inline,
//               with the sync still on its thread.
//   Inline      every setter is its own committed transaction on the file
//               (SQLite's write-ahead log); Flush() checkpoints it into the
//               database file and syncs before returning.
//   Deferred    (builds without threads: a browser, which keeps the file in
//               memory and copies it to its own storage after each sync)
//               setters write into one open transaction, which the sync commits
//               and checkpoints once the task that wrote has returned (after the
//               frame), so no frame waits for the file. Reads see the writes at
//               once; a write reaches the file with that sync, and Flush() or
//               FlushAndWait() asks for it as in the other modes.
// A write that finds the write log full of writes the disk has not taken yet
// waits for the sync thread; it fails, and says so once, when the sync fails
// (the file locked by another program, a full disk). Writes acknowledged before
// stay in the log and reach the file once the sync works again.
//
// Opening never fails: a damaged store (a file with SQLite's header that fails
// to open or verify, or one marked with the store's application id that does
// not check out) is moved aside and replaced by a fresh one; a file that is not
// a store (no SQLite header, another program's database, a folder, FIFO,
// device or link) is refused and never touched, and the store lives in memory; a healthy store that cannot be written
// (read-only, someone else's) is left as it is and the game plays on an in-memory copy of its values; and when no file
// can be used at all the store lives in memory (the game keeps running, nothing is saved, and the log says so in one
// line).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/prefs/store_sync.h"
#include "engine/prefs/write_log.h"

struct sqlite3;
struct sqlite3_stmt;

namespace hw {

class PrefStore {
 public:
  // Opens (creating directories and the file as needed) the store at `path`.
  // `observer` hears about every sync (benchmarks and tests time them).
  static std::unique_ptr<PrefStore> Open(const std::string& path, SyncMode mode = DefaultSyncMode(),
                                         StoreSync::Observer observer = {});
  static std::unique_ptr<PrefStore> OpenInMemory();

  ~PrefStore();
  PrefStore(const PrefStore&) = delete;
  PrefStore& operator=(const PrefStore&) = delete;

  int GetInt(std::string_view key, int def = 0);
  float GetFloat(std::string_view key, float def = 0.0f);
  std::string GetString(std::string_view key, std::string_view def = {});

  // Setters return true once the value is committed.
  bool SetInt(std::string_view key, int value);
  bool SetFloat(std::string_view key, float value);
  bool SetString(std::string_view key, std::string_view value);

  bool HasKey(std::string_view key);
  bool DeleteKey(std::string_view key);
  bool DeleteAll();

  // Has every committed write made durable on storage: starts the sync and
  // returns (a SyncMode::Inline store syncs before returning). Cheap when nothing
  // was written since the last flush. Returns false when the store cannot sync
  // (the last sync failed; it is retried).
  bool Flush();
  // Flush, then waits for the sync to finish; true when it succeeded.
  bool FlushAndWait();

  // How opening went: the store saves to its file, plays on an in-memory copy
  // of a file it cannot write, cannot use any file, or refused the file at the
  // path because it is not a preference store (see Open). What the game shows
  // the player before play when it is not Saving.
  enum class OpenState { Saving, ReadOnlyCopy, NotSaving, Refused };
  OpenState State() const { return state_; }
  // Why the state is not Saving (empty when it is).
  const std::string& Problem() const { return problem_; }

  // The file behind the store; empty for an in-memory store.
  const std::string& Path() const { return path_; }
  bool IsPersistent() const { return !path_.empty(); }

 private:
  enum class Kind : int { Int = 1, Float = 2, String = 3 };


  PrefStore(sqlite3* db, std::string path);
  // The write log a store opening takes over (a claimed, locked file), or
  // the first free slot to make one in.
  struct OwnLog {
    int fd = -1;
    int slot = 0;
    std::size_t size = 0;
    int freeSlot = 0;
  };
  // Applies the write logs beside the store at `path` that no open store
  // holds; keeps the first as `own` when `keep`.
  static bool ReplayWriteLogs(sqlite3* db, const std::string& path, bool keep, OwnLog& own, std::string& problem);
  // A background store: the in-memory copy, the log, and `disk` handed to the
  // sync thread (set to null then). Null when that cannot be set up.
  static std::unique_ptr<PrefStore> OpenLogged(sqlite3*& disk, const std::string& path, OwnLog& own,
                                               StoreSync::Observer& observer);
  bool Prepare();
  // Reads every row of `db` into values_.
  bool LoadValues(sqlite3* db, std::string& error);
  // Writes through the log when there is one: room first, then the in-memory
  // copy (`write`), then the record.
  template <typename MemoryWrite>
  bool Logged(const LogRecord& r, const char* action, std::string_view key, MemoryWrite write);
  bool MakeRoom(std::size_t size, const char* action, std::string_view key);
  bool Write(std::string_view key, Kind kind, int64_t number, std::string_view text);
  // Deferred stores: opens the transaction the writes go into, when none is
  // open; commits it (the first step of the sync's work); asks for that sync
  // after a write (`ok`: it was made).
  bool BeginDeferred(const char* action, std::string_view key);
  StoreSync::Step CommitDeferred(std::string& problem);
  void Written(bool ok);
  // Steps `stmt` looking for the row of `key`; true when it is there and holds `kind`.
  bool FindValue(std::string_view key, Kind kind);
  // Calls use(number, text) with the value of `key` when it holds `kind`.
  template <typename Use>
  bool WithValue(std::string_view key, Kind kind, Use use);
  bool Finish(sqlite3_stmt* stmt, int rc, const char* action, std::string_view key);
  void ReportFailure(const char* action, std::string_view key, int rc);
  void ReportFailure(const char* action, std::string_view key, const std::string& why);

  // The database: the file itself, or none for a background store with a
  // write log, whose reads and writes go to values_ (a copy of the file's rows
  // kept in memory) while the log takes the writes to the file.
  sqlite3* db_ = nullptr;
  std::string path_;
  std::shared_ptr<WriteLog> log_;
  struct Value {
    Kind kind{};  // none of the three: a row whose value does not fit its type (reads give the default)
    int64_t number = 0;
    std::string text;
  };
  struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, Value, KeyHash, std::equal_to<>> values_;
  bool mirrored_ = false;  // values_ is the store's state
  bool deferred_ = false;  // writes go into a transaction the sync commits
  sqlite3_stmt* select_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* has_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  sqlite3_stmt* deleteAll_ = nullptr;
  std::unique_ptr<StoreSync> sync_;  // persistent stores only; destroyed before log_
  OpenState state_ = OpenState::Saving;
  std::string problem_;
  bool dirty_ = false;    // written since the last complete flush
  bool failing_ = false;  // last operation failed; repeats are not logged again
};

}  // namespace hw
