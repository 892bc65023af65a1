#include "engine/prefs/pref_store.h"

#include <sqlite3.h>

#include <bit>
#include <chrono>
#include <thread>
#include <limits>
#include <utility>

#include "engine/core/log.h"

namespace hw {
namespace {

// sqlite3_bind_text treats a null pointer as SQL NULL; an empty view may have one.
const char* TextData(std::string_view s) { return s.data() ? s.data() : ""; }

// SQLITE_STATIC makes SQLite keep the pointer without copying, so the caller's bytes must stay
// alive until Finish clears the bindings.
int BindText(sqlite3_stmt* stmt, int index, std::string_view s) {
  return sqlite3_bind_text64(stmt, index, TextData(s), s.size(), SQLITE_STATIC, SQLITE_UTF8);
}

}  // namespace

PrefStore::PrefStore(sqlite3* db, std::string path) : db_(db), path_(std::move(path)) {}

PrefStore::~PrefStore() {
  // The log's last writes reach the file before the store closes. Another copy
  // of the game busy with the same file can hold it for a moment: the sync is
  // retried for a while. What still does not make it stays in the log, which
  // the next store to open applies.
  if (log_ && sync_) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!log_->CaughtUp() && std::chrono::steady_clock::now() < giveUp) {
      sync_->Request();
      if (sync_->Wait() || log_->CaughtUp()) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  sync_.reset();  // finishes the syncs asked for, and its connection, before this one closes
  for (sqlite3_stmt* s : {select_, upsert_, has_, delete_, deleteAll_}) sqlite3_finalize(s);
  if (db_) sqlite3_close_v2(db_);
}

bool PrefStore::Prepare() {
  struct Entry {
    sqlite3_stmt** stmt;
    const char* sql;
  };
  const Entry entries[] = {
      {&select_, "SELECT type, value FROM prefs WHERE key = ?1"},
      {&upsert_,
       "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
       "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value"},
      {&has_, "SELECT 1 FROM prefs WHERE key = ?1"},
      {&delete_, "DELETE FROM prefs WHERE key = ?1"},
      {&deleteAll_, "DELETE FROM prefs"},
  };
  for (const Entry& e : entries) {
    // Stops at the first failure, which leaves the later statement pointers null; the methods test
    // their pointer before using it.
    if (sqlite3_prepare_v3(db_, e.sql, -1, SQLITE_PREPARE_PERSISTENT, e.stmt, nullptr) != SQLITE_OK) return false;
  }
  return true;
}

void PrefStore::ReportFailure(const char* action, std::string_view key, int rc) {
  // Tested here as well as in the other overload, so that repeats do not build a message nobody
  // will see.
  if (failing_) return;
  std::string why = db_ ? sqlite3_errmsg(db_) : "no database";
  if (db_) why += " (" + std::string(sqlite3_errstr(rc)) + ")";
  ReportFailure(action, key, why);
}

void PrefStore::ReportFailure(const char* action, std::string_view key, const std::string& why) {
  if (failing_) return;  // one line per run of failures, not one per frame
  failing_ = true;
  std::string where = path_.empty() ? std::string("in memory") : "\"" + path_ + "\"";
  std::string text = "Preference store " + where + ": could not " + action;
  if (!key.empty()) text += " \"" + std::string(key) + "\"";
  text += ": " + why;
  Log::Error(text);
}

// Needs log_ and sync_ to be set. True means a record of this size fits now; false means the
// failure has been reported and the caller must change nothing.
bool PrefStore::MakeRoom(std::size_t size, const char* action, std::string_view key) {
  if (log_->Fits(size)) return true;
  // The log is full of writes the disk has not taken: this write waits for the
  // sync, unless the sync is failing (then it fails at once, not every write
  // waiting for a sync that fails).
  if (sync_->LastOk()) {
    sync_->Request();
    sync_->Wait();
    if (log_->Fits(size)) return true;
  }
  std::string why = "the disk is not taking writes";
  // With nothing left to apply, waiting cannot free more space, so the log itself has to grow.
  // While writes are still pending it is not grown, and the sync's own problem is added to the
  // message.
  if (log_->CaughtUp()) {  // a value bigger than the log
    why.clear();
    if (log_->Grow(size, why) && log_->Fits(size)) return true;
  } else {
    std::string problem;
    if (!sync_->LastOk(&problem)) why += ": " + problem;
  }
  ReportFailure(action, key, why);
  return false;
}

// Room is secured before the memory changes, so a write that is refused leaves the old value
// readable. The record is appended only after the change succeeded, so the log does not get a
// change that was reported as failed. Without a log, the callback is the whole operation.
template <typename MemoryWrite>
bool PrefStore::Logged(const LogRecord& r, const char* action, std::string_view key, MemoryWrite write) {
  if (!log_) return write();
  if (!MakeRoom(write_log::RecordSize(r.key.size(), r.text.size()), action, key)) return false;
  if (!write()) return false;
  log_->Append(r);
  if (log_->Filling()) sync_->Request();  // do not wait for a flush to start taking it to the file
  return true;
}

bool PrefStore::BeginDeferred(const char* action, std::string_view key) {
  if (!deferred_ || !sqlite3_get_autocommit(db_)) return true;
  const int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) return true;
  ReportFailure(action, key, rc);
  return false;
}

void PrefStore::Written(bool ok) {
  if (!deferred_) {
    dirty_ = dirty_ || ok;
    return;
  }
  // The write asks for its own sync (the commit, after the task that wrote), so
  // a flush has nothing left to ask for.
  if (ok && sync_) sync_->Request();
}

StoreSync::Step PrefStore::CommitDeferred(std::string& problem) {
  if (sqlite3_get_autocommit(db_)) return StoreSync::Step::Done;
  const int rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) return StoreSync::Step::Done;
  problem = std::string("cannot commit: ") + sqlite3_errmsg(db_) + " (" + sqlite3_errstr(rc) + ")";
  // Still open (the file busy a moment): committed by the next sync. Otherwise
  // SQLite has rolled the writes back.
  return sqlite3_get_autocommit(db_) ? StoreSync::Step::Failed : StoreSync::Step::Again;
}

// Must follow each run of a statement, failed ones included, because a statement that has not been
// reset cannot be bound again. SQLITE_ROW counts as success next to SQLITE_DONE, since lookups
// stop at their first row.
bool PrefStore::Finish(sqlite3_stmt* stmt, int rc, const char* action, std::string_view key) {
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);  // drop pointers into the caller's strings
  if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
    ReportFailure(action, key, rc);
    return false;
  }
  if (failing_) {
    failing_ = false;
    Log::Info("Preference store " + (path_.empty() ? std::string("in memory") : "\"" + path_ + "\"") +
              " is working again");
  }
  return true;
}

bool PrefStore::FindValue(std::string_view key, Kind kind) {
  // Leaves select_ on the row when true; the caller reads it and resets.
  if (!select_) return false;
  int rc = BindText(select_, 1, key);
  if (rc == SQLITE_OK) rc = sqlite3_step(select_);
  if (rc == SQLITE_ROW && sqlite3_column_int64(select_, 0) == static_cast<int64_t>(kind)) {
    const int storage = sqlite3_column_type(select_, 1);
    // The declared kind and the storage class must both match: a row marked Int that holds text is
    // treated as absent.
    if (kind == Kind::String ? storage == SQLITE_TEXT : storage == SQLITE_INTEGER) return true;
  }
  // A missing key, another kind and a database error all end here, but only the error is reported.
  Finish(select_, rc, "read", key);
  return false;
}

// The view passed to use is valid only during the call, so callers copy what they want to keep.
// When the result is false, use was not called.
template <typename Use>
bool PrefStore::WithValue(std::string_view key, Kind kind, Use use) {
  if (mirrored_) {
    const auto it = values_.find(key);
    if (it == values_.end() || it->second.kind != kind) return false;
    use(it->second.number, std::string_view(it->second.text));
    return true;
  }
  if (!FindValue(key, kind)) return false;
  // The pointer is fetched before the byte count, the order SQLite recommends, and both are used
  // before Finish resets the statement and ends their life. An empty value may come back as a null
  // pointer.
  const auto* text = static_cast<const char*>(sqlite3_column_blob(select_, 1));
  use(sqlite3_column_int64(select_, 1),
      std::string_view(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(select_, 1))));
  Finish(select_, SQLITE_ROW, "read", key);
  return true;
}

int PrefStore::GetInt(std::string_view key, int def) {
  int64_t v = def;
  if (!WithValue(key, Kind::Int, [&](int64_t n, std::string_view) { v = n; })) return def;
  // A stored number beyond 32 bits gives the default, not a wrapped value: 3000000000 returns def.
  if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return def;
  return static_cast<int>(v);
}

float PrefStore::GetFloat(std::string_view key, float def) {
  int64_t v = 0;
  if (!WithValue(key, Kind::Float, [&](int64_t n, std::string_view) { v = n; })) return def;
  if (v < 0 || v > std::numeric_limits<uint32_t>::max()) return def;
  // Undoes the cast in SetFloat: 1.0f is stored as the integer 1065353216 and comes back as
  // exactly 1.0f.
  return std::bit_cast<float>(static_cast<uint32_t>(v));
}

std::string PrefStore::GetString(std::string_view key, std::string_view def) {
  std::string value;
  if (!WithValue(key, Kind::String, [&](int64_t, std::string_view text) { value.assign(text); })) return std::string(def);
  return value;
}

bool PrefStore::Write(std::string_view key, Kind kind, int64_t number, std::string_view text) {
  static_assert(static_cast<int>(Kind::String) == kStringKind);
  if (!upsert_ && !mirrored_) {
    ReportFailure("write", key, SQLITE_MISUSE);
    return false;
  }
  LogRecord r;
  r.op = LogOp::Set;
  r.kind = static_cast<int>(kind);
  r.number = number;
  r.key = key;
  r.text = text;
  const bool ok = Logged(r, "write", key, [&] {
    if (mirrored_) {
      const auto it = values_.find(key);
      Value& v = it != values_.end() ? it->second : values_[std::string(key)];
      v.kind = kind;
      v.number = number;
      v.text.assign(text);
      return true;
    }
    if (!BeginDeferred("write", key)) return false;
    int rc = BindText(upsert_, 1, key);
    if (rc == SQLITE_OK) rc = sqlite3_bind_int(upsert_, 2, static_cast<int>(kind));
    if (rc == SQLITE_OK) rc = kind == Kind::String ? BindText(upsert_, 3, text) : sqlite3_bind_int64(upsert_, 3, number);
    if (rc == SQLITE_OK) rc = sqlite3_step(upsert_);
    return Finish(upsert_, rc, "write", key);
  });
  Written(ok);
  return ok;
}

bool PrefStore::SetInt(std::string_view key, int value) { return Write(key, Kind::Int, value, {}); }

bool PrefStore::SetFloat(std::string_view key, float value) {
  // The bit pattern, not a REAL: SQLite turns NaN into NULL and a double
  // round trip is not something every reader should have to trust.
  return Write(key, Kind::Float, std::bit_cast<uint32_t>(value), {});
}

bool PrefStore::SetString(std::string_view key, std::string_view value) { return Write(key, Kind::String, 0, value); }

bool PrefStore::HasKey(std::string_view key) {
  if (mirrored_) return values_.find(key) != values_.end();
  if (!has_) return false;
  int rc = BindText(has_, 1, key);
  if (rc == SQLITE_OK) rc = sqlite3_step(has_);
  // Taken before Finish resets the statement; a failed lookup is reported and reads as not found.
  const bool found = rc == SQLITE_ROW;
  Finish(has_, rc, "look up", key);
  return found;
}

bool PrefStore::DeleteKey(std::string_view key) {
  if (!delete_ && !mirrored_) {
    ReportFailure("delete", key, SQLITE_MISUSE);
    return false;
  }
  LogRecord r;
  r.op = LogOp::Delete;
  r.key = key;
  const bool ok = Logged(r, "delete", key, [&] {
    if (mirrored_) {
      const auto it = values_.find(key);
      if (it != values_.end()) values_.erase(it);
      return true;
    }
    if (!BeginDeferred("delete", key)) return false;
    int rc = BindText(delete_, 1, key);
    if (rc == SQLITE_OK) rc = sqlite3_step(delete_);
    return Finish(delete_, rc, "delete", key);
  });
  Written(ok);
  return ok;
}

bool PrefStore::DeleteAll() {
  if (!deleteAll_ && !mirrored_) {
    ReportFailure("delete every key", {}, SQLITE_MISUSE);
    return false;
  }
  LogRecord r;
  r.op = LogOp::DeleteAll;
  const bool ok = Logged(r, "delete every key", {}, [&] {
    if (mirrored_) {
      values_.clear();
      return true;
    }
    if (!BeginDeferred("delete every key", {})) return false;
    return Finish(deleteAll_, sqlite3_step(deleteAll_), "delete every key", {});
  });
  Written(ok);
  return ok;
}

bool PrefStore::Flush() {
  if (!db_ && !mirrored_) return false;
  if (path_.empty()) return true;
  if (!sync_) return false;
  // Commits are already in the log (safe from a crash of the process); the
  // sync copies the log into the database file and syncs both.
  std::string problem;
  // This is the outcome of an earlier sync, since the new one has not been requested yet.
  const bool lastOk = sync_->LastOk(&problem);
  if (!lastOk && !failing_) {
    failing_ = true;
    Log::Error("Preference store \"" + path_ + "\": could not flush: " + problem);
  }
  // Skips the sync only when nothing was written, the last one succeeded and none is behind. After
  // a failure each call therefore tries again, even without new writes.
  if (!dirty_ && lastOk && !sync_->Behind()) return true;
  // Can be cleared before the outcome is known, because a failed sync shows in LastOk and keeps
  // the next call from returning early.
  dirty_ = false;
  sync_->Request();
  return sync_->LastOk();
}

bool PrefStore::FlushAndWait() {
  if (!db_ && !mirrored_) return false;
  // A store in memory has nothing to wait for and reports success; one with a file but no sync
  // reports failure.
  if (path_.empty() || !sync_) return !path_.empty() ? false : true;
  Flush();
  const bool ok = sync_->Wait();
  if (ok && failing_) {
    failing_ = false;
    Log::Info("Preference store \"" + path_ + "\" is working again");
  }
  return ok;
}

}  // namespace hw
