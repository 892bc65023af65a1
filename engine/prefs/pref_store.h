#pragma once
// Persistent key-value preference store on SQLite (WAL mode).
//
// Each key holds one int (32-bit), float (32-bit, kept bit-exact) or string and
// remembers which of the three it is: reading it as another type gives the
// caller's default. Every setter is its own committed transaction, so a write
// that has returned survives the process being killed; Flush() has the log
// checkpointed into the database file and synced to storage, off the calling
// thread unless the store was opened with SyncMode::Inline (see store_sync.h).
//
// Opening never fails: a damaged store is moved aside and replaced by a fresh
// one; a healthy store that cannot be written (read-only, someone else's) is
// left as it is and the game plays on an in-memory copy of its values; and when
// no file can be used at all the store lives in memory (the game keeps running,
// nothing is saved, and the log says so in one line).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/prefs/store_sync.h"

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

  // The file behind the store; empty for an in-memory store.
  const std::string& Path() const { return path_; }
  bool IsPersistent() const { return !path_.empty(); }

 private:
  enum class Kind : int { Int = 1, Float = 2, String = 3 };

  PrefStore(sqlite3* db, std::string path);
  bool Prepare();
  bool Write(std::string_view key, Kind kind, int64_t number, std::string_view text);
  // Steps `stmt` looking for the row of `key`; true when it is there and holds `kind`.
  bool FindValue(std::string_view key, Kind kind);
  bool Finish(sqlite3_stmt* stmt, int rc, const char* action, std::string_view key);
  void ReportFailure(const char* action, std::string_view key, int rc);

  sqlite3* db_ = nullptr;
  std::string path_;
  sqlite3_stmt* select_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* has_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  sqlite3_stmt* deleteAll_ = nullptr;
  std::unique_ptr<StoreSync> sync_;  // persistent stores only
  bool dirty_ = false;    // written since the last complete flush
  bool failing_ = false;  // last operation failed; repeats are not logged again
};

}  // namespace hw
