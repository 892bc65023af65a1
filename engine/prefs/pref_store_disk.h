#pragma once
// The preference store's disk writer (inside engine/prefs only): what takes
// writes to the database file and syncs it, on the sync's thread.
//
//   Checkpointer  the flush of a store that writes to the file directly: a
//                 passive checkpoint of SQLite's write-ahead log, on
//                 connections of its own.
//   LogApplier    applies write-log records to the file, storing per log the
//                 last applied sequence number in the same transaction
//                 (table log_applied, one row per log slot).
//   LoggedDisk    the sync's side of a store that writes through its log: the
//                 connection the log is applied on, and the checkpointer.
//   ReplayLog     what opening does with a log a run left behind.
//
// Opening, checking and recovering the file is pref_store_open.cpp's.
#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/prefs/store_sync.h"
#include "engine/prefs/write_log.h"

namespace hw::store_disk {

// Runs a statement expected to give one row, returning its first column as
// text (empty when there is no row); SQLite's result code.
int QueryText(sqlite3* db, const char* sql, std::string& out);
int QueryInt(sqlite3* db, const char* sql, long long& out);

class Checkpointer;
class LogApplier;

// The flush of a store that writes to its file directly.
StoreSync::Work DirectSync(const std::string& path);

class LoggedDisk {
 public:
  // `db` is the connection the log is applied on (closed with this); `slot`
  // the number of the store's log (see write_log::SlotPath).
  LoggedDisk(sqlite3* db, const std::string& path, int slot);
  ~LoggedDisk();
  LoggedDisk(const LoggedDisk&) = delete;
  LoggedDisk& operator=(const LoggedDisk&) = delete;

  // Reads the slot's last applied number (creating the table when missing).
  bool Start(std::string& problem);
  std::uint64_t Applied() const;
  void Use(std::shared_ptr<WriteLog> log) { log_ = std::move(log); }
  sqlite3* Db() const { return db_; }
  // Gives the connection back (when setting up failed); it is not closed then.
  void Release();
  // One sync: the log's new records to the file, then a checkpoint.
  StoreSync::Step Run(std::string& problem);

 private:
  sqlite3* db_ = nullptr;
  std::unique_ptr<LogApplier> applier_;
  std::shared_ptr<WriteLog> log_;
  std::unique_ptr<Checkpointer> checkpointer_;
};

// Applies what the log bytes of `slot` hold beyond what the file has (the
// writes of a run that ended before its sync got to them). `label` names the
// log in log lines. Records numbered beyond what the store could have written
// (the first new one must follow the last applied one) are damage: they are
// skipped with one log line and never block later writes. `nextSeq` gets the
// number the slot's next record takes. False with `problem` set when the file
// cannot take them now; the log is then left as it is.
bool ReplayLog(sqlite3* db, int slot, std::string_view bytes, const std::string& label, std::uint64_t& nextSeq,
               std::string& problem);

}  // namespace hw::store_disk
