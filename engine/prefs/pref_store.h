#pragma once
// Persistent key-value preference store on SQLite (WAL mode).
//
// Each key holds one int (32-bit), float (32-bit, kept bit-exact) or string and
// remembers which of the three it is: reading it as another type gives the
// caller's default. Every setter is its own committed transaction, so a write
// that has returned survives the process being killed; Flush() checkpoints the
// log into the database file and syncs it to storage.
//
// Opening never fails: a damaged store is moved aside and replaced by a fresh
// one, and when no file can be used at all the store lives in memory (the
// game keeps running, nothing is saved, and the log says so).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace hw {

class PrefStore {
 public:
  // Opens (creating directories and the file as needed) the store at `path`.
  static std::unique_ptr<PrefStore> Open(const std::string& path);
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

  // Makes every committed write durable on storage. Cheap when nothing was
  // written since the last flush. Returns false when the store could not sync.
  bool Flush();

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
  bool dirty_ = false;    // written since the last complete flush
  bool failing_ = false;  // last operation failed; repeats are not logged again
};

}  // namespace hw
