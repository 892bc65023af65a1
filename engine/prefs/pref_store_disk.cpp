// The preference store's disk writer: the checkpointer, the write log's
// applier and the sync side of a logged store (see pref_store_disk.h).
#include "engine/prefs/pref_store_disk.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"

namespace hw::store_disk {

// Runs a statement expected to give one row, returning its first column as text.
int QueryText(sqlite3* db, const char* sql, std::string& out) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  if (rc == SQLITE_OK) {
    rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
      const unsigned char* t = sqlite3_column_text(stmt, 0);
      out = t ? reinterpret_cast<const char*>(t) : "";
      rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
      out.clear();
      rc = SQLITE_OK;
    }
  }
  sqlite3_finalize(stmt);
  return rc;
}

int QueryInt(sqlite3* db, const char* sql, long long& out) {
  std::string text;
  const int rc = QueryText(db, sql, text);
  if (rc == SQLITE_OK) out = text.empty() ? 0 : std::stoll(text);
  return rc;
}

// The flush's sync, on connections of its own (it runs on the sync's thread):
// a passive checkpoint syncs the log, copies it into the database file and syncs
// that, never waiting for the game's connection.
//
// SQLite starts the log over on the first write after a complete checkpoint and
// syncs the new log header right there, on the writer's thread: the one disk
// wait a write would otherwise have. A reader holding a snapshot of the log
// makes the writer append instead, so a second connection takes a fresh
// snapshot just before each checkpoint (the checkpoint copies everything up to
// it) and holds it until the next sync. Once the log has grown past
// kRestartFrames no snapshot is taken and the log starts over (one write in
// that many pays for the header sync).
class Checkpointer {
 public:
  explicit Checkpointer(std::string path) : path_(std::move(path)) {}
  // Checkpoints on `writer`, the connection that writes on the sync's thread
  // (not closed here); the snapshot is held all the same, so the writes after
  // a checkpoint do not start the log over (which syncs its header).
  Checkpointer(sqlite3* writer, std::string path) : path_(std::move(path)), ownsDb_(false), db_(writer) {}
  ~Checkpointer() {
    for (sqlite3_stmt* st : {begin_, snapshot_, commit_}) sqlite3_finalize(st);
    if (reader_) sqlite3_close_v2(reader_);
    if (db_ && ownsDb_) sqlite3_close_v2(db_);
  }
  Checkpointer(const Checkpointer&) = delete;
  Checkpointer& operator=(const Checkpointer&) = delete;

  StoreSync::Step Run(std::string& problem) {
    if (!db_ && !Connect(db_, problem)) return StoreSync::Step::Failed;
    if (!reader_ && !ConnectReader(problem)) return StoreSync::Step::Failed;
    if (reading_) Finish(commit_);
    reading_ = false;
    if (logFrames_ < kRestartFrames && Finish(begin_)) {
      reading_ = Finish(snapshot_);
      if (!reading_) Finish(commit_);  // no snapshot: leave no transaction open either
    }
    int copied = 0;
    const int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames_, &copied);
    // Another copy of the game checkpointing the same file at this moment: its
    // checkpoint copies these frames too; not a failure, tried again soon.
    if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED) return StoreSync::Step::Again;
    if (rc != SQLITE_OK) {
      problem = std::string(sqlite3_errmsg(db_)) + " (" + sqlite3_errstr(rc) + ")";
      return StoreSync::Step::Failed;
    }
    // logFrames_ is -1 when the store is not in WAL mode; FULL sync covers that case.
    if (logFrames_ >= 0 && copied < logFrames_) return StoreSync::Step::Again;  // written meanwhile, or another reader
    return StoreSync::Step::Done;
  }

 private:
  static constexpr int kRestartFrames = 2000;  // about 8 MB of log

  // Runs a prepared statement to its end and readies it for the next sync.
  static bool Finish(sqlite3_stmt* st) {
    int rc = sqlite3_step(st);
    while (rc == SQLITE_ROW) rc = sqlite3_step(st);
    sqlite3_reset(st);
    return rc == SQLITE_DONE;
  }

  // The reader's statements are prepared once: a sync runs at every flush (on
  // the game's thread where there are no threads).
  bool ConnectReader(std::string& problem) {
    if (!Connect(reader_, problem)) return false;
    const char* sql[] = {"BEGIN", "SELECT count(*) FROM (SELECT 1 FROM prefs LIMIT 1)", "COMMIT"};
    sqlite3_stmt** stmt[] = {&begin_, &snapshot_, &commit_};
    for (int i = 0; i < 3; ++i) {
      if (sqlite3_prepare_v2(reader_, sql[i], -1, stmt[i], nullptr) == SQLITE_OK) continue;
      problem = std::string("cannot prepare the sync's reader: ") + sqlite3_errmsg(reader_);
      for (sqlite3_stmt** st : stmt) {
        sqlite3_finalize(*st);
        *st = nullptr;
      }
      sqlite3_close_v2(reader_);
      reader_ = nullptr;
      return false;
    }
    return true;
  }

  bool Connect(sqlite3*& db, std::string& problem) {
    int rc = sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc == SQLITE_OK) {
      sqlite3_extended_result_codes(db, 1);
      // Closing must not checkpoint: the game's connection does that at the end.
      sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
      sqlite3_busy_timeout(db, 1000);  // this thread may wait; the game's never does
      // A checkpoint on a connection that has not read the file yet finds no log.
      std::string mode;
      rc = QueryText(db, "PRAGMA journal_mode", mode);
    }
    if (rc == SQLITE_OK) return true;
    problem = std::string("cannot open a connection for syncing: ") + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    sqlite3_close_v2(db);
    db = nullptr;
    return false;
  }

  std::string path_;
  bool ownsDb_ = true;         // false when checkpointing on the writer's connection
  sqlite3* db_ = nullptr;      // checkpoints
  sqlite3* reader_ = nullptr;  // holds the snapshot between syncs
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* snapshot_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  bool reading_ = false;
  int logFrames_ = 0;  // the log's length at the last checkpoint
};

// Applies write-log records to the database file, storing the last applied
// sequence number (table log_applied) in the same transaction, so a record is
// applied once however often the log is read.
class LogApplier {
 public:
  LogApplier(sqlite3* db, int slot) : db_(db), slot_(slot) {}
  ~LogApplier() {
    for (sqlite3_stmt* s : {upsert_, delete_, deleteAll_, setApplied_}) sqlite3_finalize(s);
  }
  LogApplier(const LogApplier&) = delete;
  LogApplier& operator=(const LogApplier&) = delete;

  // Creates the table when missing and reads the last applied number.
  bool Start(std::string& problem) {
    int rc =
        sqlite3_exec(db_, "CREATE TABLE IF NOT EXISTS log_applied(seq INTEGER NOT NULL)", nullptr, nullptr, nullptr);
    long long seq = 0;
    const std::string read = "SELECT max(seq) FROM log_applied WHERE rowid = " + std::to_string(slot_);
    if (rc == SQLITE_OK) rc = QueryInt(db_, read.c_str(), seq);
    const char* sql[] = {
        "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
        "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
        "DELETE FROM prefs WHERE key = ?1", "DELETE FROM prefs",
        "INSERT OR REPLACE INTO log_applied(rowid, seq) VALUES(?2, ?1)"};
    sqlite3_stmt** stmts[] = {&upsert_, &delete_, &deleteAll_, &setApplied_};
    for (int i = 0; i < 4 && rc == SQLITE_OK; ++i)
      rc = sqlite3_prepare_v3(db_, sql[i], -1, SQLITE_PREPARE_PERSISTENT, stmts[i], nullptr);
    if (rc != SQLITE_OK) return Problem(rc, "cannot read the write log's state", problem);
    applied_ = static_cast<std::uint64_t>(seq < 0 ? 0 : seq);
    return true;
  }

  std::uint64_t Applied() const { return applied_; }

  // Applies the records numbered above Applied(), all or none.
  bool Apply(const std::vector<LogRecord>& records, std::string& problem) {
    if (records.empty() || records.back().seq <= applied_) return true;
    int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    for (const LogRecord& r : records) {
      if (rc != SQLITE_OK) break;
      if (r.seq <= applied_) continue;
      rc = Run(r);
    }
    if (rc == SQLITE_OK) {
      rc = sqlite3_bind_int64(setApplied_, 1, static_cast<sqlite3_int64>(records.back().seq));
      if (rc == SQLITE_OK) rc = sqlite3_bind_int(setApplied_, 2, slot_);
      rc = Step(setApplied_, rc);
    }
    if (rc == SQLITE_OK) rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
      Problem(rc, "cannot apply saved writes", problem);
      if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
      return false;
    }
    applied_ = records.back().seq;
    return true;
  }

 private:
  static int Step(sqlite3_stmt* stmt, int rc) {
    if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
  }

  static int BindText(sqlite3_stmt* stmt, int index, std::string_view s) {
    return sqlite3_bind_text64(stmt, index, s.data() ? s.data() : "", s.size(), SQLITE_STATIC, SQLITE_UTF8);
  }

  int Run(const LogRecord& r) {
    switch (r.op) {
      case LogOp::Set: {
        int rc = BindText(upsert_, 1, r.key);
        if (rc == SQLITE_OK) rc = sqlite3_bind_int(upsert_, 2, r.kind);
        if (rc == SQLITE_OK)
          rc = r.kind == kStringKind ? BindText(upsert_, 3, r.text) : sqlite3_bind_int64(upsert_, 3, r.number);
        return Step(upsert_, rc);
      }
      case LogOp::Delete: return Step(delete_, BindText(delete_, 1, r.key));
      case LogOp::DeleteAll: return Step(deleteAll_, SQLITE_OK);
    }
    return SQLITE_MISUSE;
  }

  bool Problem(int rc, const char* what, std::string& problem) {
    problem = std::string(what) + ": " + sqlite3_errmsg(db_) + " (" + sqlite3_errstr(rc) + ")";
    return false;
  }

  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  sqlite3_stmt* deleteAll_ = nullptr;
  sqlite3_stmt* setApplied_ = nullptr;
  int slot_ = 1;
  std::uint64_t applied_ = 0;
};

StoreSync::Work DirectSync(const std::string& path) {
  auto checkpointer = std::make_shared<Checkpointer>(path);
  return [checkpointer](std::string& problem) { return checkpointer->Run(problem); };
}

LoggedDisk::LoggedDisk(sqlite3* db, const std::string& path, int slot)
    : db_(db),
      applier_(std::make_unique<LogApplier>(db, slot)),
      checkpointer_(std::make_unique<Checkpointer>(db, path)) {}

LoggedDisk::~LoggedDisk() {
  // The checkpointer's connections first: closing the last connection folds
  // the write-ahead log into the file.
  checkpointer_.reset();
  applier_.reset();  // statements before their connection
  if (db_) sqlite3_close_v2(db_);
}

bool LoggedDisk::Start(std::string& problem) { return applier_->Start(problem); }
std::uint64_t LoggedDisk::Applied() const { return applier_->Applied(); }

void LoggedDisk::Release() {
  applier_.reset();
  db_ = nullptr;
}

StoreSync::Step LoggedDisk::Run(std::string& problem) {
  if (!log_->Read([&](const std::vector<LogRecord>& records) { return applier_->Apply(records, problem); }))
    return StoreSync::Step::Failed;
  return checkpointer_->Run(problem);
}

bool ReplayLog(sqlite3* db, int slot, std::string_view bytes, const std::string& label, std::uint64_t& nextSeq,
               std::string& problem) {
  write_log::Scan scan = write_log::Read(bytes);
  if (!scan.damage.empty())
    Log::Info(label + " ends in " + scan.damage +
              ", ignored (a write cut short as the game stopped; it was never acknowledged)");
  LogApplier applier(db, slot);
  if (!applier.Start(problem)) return false;
  const std::uint64_t applied = applier.Applied();
  // Records the file has applied are skipped; the first one it has not must
  // follow them: a log is only ever written on from the last applied number.
  const auto fresh =
      std::find_if(scan.records.begin(), scan.records.end(), [&](const LogRecord& r) { return r.seq > applied; });
  if (fresh != scan.records.end() && fresh->seq != applied + 1) {
    Log::Warning(label + " holds " + std::to_string(scan.records.end() - fresh) + " record(s) numbered from " +
                 std::to_string(fresh->seq) + " after " + std::to_string(applied) +
                 " applied: numbers this store could not have written; skipped them");
    scan.records.erase(fresh, scan.records.end());
  }
  if (!applier.Apply(scan.records, problem)) return false;
  nextSeq = applier.Applied() + 1;
  return true;
}

}  // namespace hw::store_disk
