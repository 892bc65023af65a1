// Opening and recovering the preference store: checks a file before trusting
// it, refuses one that is not a store, moves a damaged one aside (never deletes
// it), replays the write logs a run left behind, claims this process's log,
// and falls back to memory when nothing on disk can be used. The writing to
// disk itself is pref_store_disk.cpp's.
#include <fcntl.h>
#include <sys/stat.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/log.h"
#include "engine/prefs/pref_store.h"
#include "engine/prefs/pref_store_disk.h"
#include "engine/prefs/write_log.h"

namespace hw {
namespace {

namespace fs = std::filesystem;
using store_disk::QueryInt;
using store_disk::QueryText;

// Marks the file as ours ("HwPf"); a database without it is not a preference store.
constexpr int kApplicationId = 0x48775066;
constexpr int kSchemaVersion = 1;

// IMMEDIATE and IF NOT EXISTS: two copies of the game starting on a new file
// at once both end up with the one schema.
constexpr const char* kCreateSchema =
    "BEGIN IMMEDIATE;"
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID;"
    "PRAGMA application_id = 1215778918;"
    "PRAGMA user_version = 1;"
    "COMMIT;";
static_assert(kApplicationId == 1215778918);

// Files kept next to the database (SQLite's and the write logs); they travel
// with it when it is moved.
std::vector<std::string> Companions() {
  std::vector<std::string> out = {"-wal", "-shm", "-journal"};
  for (int slot = 1; slot <= write_log::kLogSlots; ++slot) out.push_back(write_log::SlotPath("", slot));
  return out;
}

enum class Outcome {
  Ok,
  Damaged,      // a store (SQLite's header) that fails to open or verify: move it aside
  Foreign,      // not a preference store at all (another program's file): never touched
  Unavailable,  // the file may be fine but cannot be used now (locked, I/O, no directory)
  ReadOnly,     // the file may be fine but cannot be written: read it, keep it
};

// How OpenChecked opens the file.
enum class Access {
  ReadWrite,  // the store the game plays on
  ReadOnly,   // reading a store that cannot be written
  Immutable,  // the same when SQLite cannot even share the log's index (no write access to the folder)
};

struct Attempt {
  Outcome outcome = Outcome::Ok;
  std::string reason;
  sqlite3* db = nullptr;
};

Outcome Classify(int rc) {
  switch (rc & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT:
      return Outcome::Damaged;
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_READONLY:
      return Outcome::ReadOnly;
    default:  // BUSY, LOCKED, IOERR, FULL, NOMEM, ERROR...: the file may be fine, leave it alone
      return Outcome::Unavailable;
  }
}

Attempt Fail(sqlite3* db, Outcome outcome, std::string reason) {
  // No checkpoint on close: a file being rejected must keep its bytes as they are.
  if (db) {
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_close_v2(db);
  }
  return {outcome, std::move(reason), nullptr};
}

Attempt FailSql(sqlite3* db, int rc, const std::string& what) {
  std::string reason = what + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
  return Fail(db, Classify(rc), reason);
}

// Looks at the file header before SQLite does: SQLite would treat a foreign
// file's companions (a stale "-journal") as its own and tidy them away. What
// counts as a store to recover: a file that starts with SQLite's header and
// does not carry another program's application id. Anything else is someone
// else's file, however it came to be named here: it is refused, never moved.
Outcome LooksLikeStore(const fs::path& file, std::uintmax_t size, std::string& reason) {
  if (size == 0) return Outcome::Ok;  // an empty file is an empty database
  unsigned char header[100] = {};
  const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return Outcome::Ok;  // unreadable is not foreign: SQLite reports it as such below
  const ssize_t got = pread(fd, header, sizeof header, 0);
  close(fd);
  if (got < 16 || std::memcmp(header, "SQLite format 3", 16) != 0) {
    reason = "not a preference store (" + std::to_string(size) + " bytes, no database header)";
    return Outcome::Foreign;
  }
  // The fixed payload fractions (64, 32, 32) say the rest of the header is a
  // real one, not damage; only then is its application id believed.
  if (got == sizeof header && header[21] == 64 && header[22] == 32 && header[23] == 32) {
    // The application id, big-endian at offset 68: 0 until a store's schema is made.
    const std::uint32_t id =
        std::uint32_t{header[68]} << 24 | std::uint32_t{header[69]} << 16 | std::uint32_t{header[70]} << 8 | header[71];
    if (id != 0 && id != static_cast<std::uint32_t>(kApplicationId)) {
      reason = "not a preference store (another program's database)";
      return Outcome::Foreign;
    }
  }
  return Outcome::Ok;
}

// Opens `path` and checks that it is our store (or empty, then creates the
// schema). Nothing is written to a file that fails a check.
// Percent-encodes a path for a "file:" URI.
std::string FileUri(const std::string& path, const char* query) {
  static const char* hex = "0123456789ABCDEF";
  std::string uri = "file:";
  for (unsigned char c : path) {
    if (c == '%' || c == '?' || c == '#' || c < 0x20 || c >= 0x7f) {
      uri += '%';
      uri += hex[c >> 4];
      uri += hex[c & 15];
    } else {
      uri += static_cast<char>(c);
    }
  }
  return uri + query;
}

Attempt OpenChecked(const std::string& path, Access access = Access::ReadWrite) {
  const bool memory = path.empty();
  const bool writable = access == Access::ReadWrite;
  if (!memory) {
    std::error_code ec;
    const fs::path file(path);
    if (writable && file.has_parent_path()) {
      fs::create_directories(file.parent_path(), ec);
      if (ec) return Fail(nullptr, Outcome::Unavailable, "cannot create folder \"" + file.parent_path().string() + "\": " + ec.message());
    }
    const fs::file_status st = fs::status(file, ec);
    // A link to a store is used as the store; a link to nothing would have the
    // new file made wherever it points.
    if (fs::is_symlink(fs::symlink_status(file, ec)) && !fs::exists(st))
      return Fail(nullptr, Outcome::Foreign, "the path is a symbolic link to nothing");
    if (fs::exists(st) && !fs::is_regular_file(st))
      return Fail(nullptr, Outcome::Foreign, "the path exists and is not a regular file");
    if (fs::exists(st)) {
      std::string reason;
      const std::uintmax_t size = fs::file_size(file, ec);
      if (ec) return Fail(nullptr, Outcome::Unavailable, "cannot read: " + ec.message());
      if (LooksLikeStore(file, size, reason) == Outcome::Foreign) return Fail(nullptr, Outcome::Foreign, reason);
    }
  }

  sqlite3* db = nullptr;
  int rc = SQLITE_OK;
  if (writable)
    rc = sqlite3_open_v2(memory ? ":memory:" : path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  else
    rc = sqlite3_open_v2(FileUri(path, access == Access::Immutable ? "?immutable=1" : "?mode=ro").c_str(), &db,
                         SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
  if (rc != SQLITE_OK) return FailSql(db, rc, "cannot open");
  sqlite3_extended_result_codes(db, 1);
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  // Another running copy of the game may hold a lock for a moment; wait a
  // little, not a frame's worth.
  sqlite3_busy_timeout(db, 50);
  if (!memory && writable && sqlite3_db_readonly(db, "main") == 1) return Fail(db, Outcome::ReadOnly, "the file cannot be written");

  // The first read parses the header: garbage shows up here as "not a database".
  long long objects = 0, appId = 0, version = 0;
  if ((rc = QueryInt(db, "SELECT count(*) FROM sqlite_schema", objects)) != SQLITE_OK) return FailSql(db, rc, "cannot read");
  if ((rc = QueryInt(db, "PRAGMA application_id", appId)) != SQLITE_OK) return FailSql(db, rc, "cannot read");
  if ((rc = QueryInt(db, "PRAGMA user_version", version)) != SQLITE_OK) return FailSql(db, rc, "cannot read");
  const bool fresh = objects == 0 && appId == 0 && version == 0;
  // The header is read now: a file from a newer SQLite (write version above 2)
  // opens read-only, and may still hold the player's progress.
  if (!memory && writable && sqlite3_db_readonly(db, "main") == 1)
    return Fail(db, Outcome::ReadOnly, "the file is in a newer format and cannot be written");

  if (!memory) {
    // The full check, not the quick one: keys out of order pass the quick check,
    // and then a write lands beside the old row instead of replacing it. A file
    // that looks empty is checked too: damage can hide its tables.
    std::string check;
    if ((rc = QueryText(db, "PRAGMA integrity_check(1)", check)) != SQLITE_OK) return FailSql(db, rc, "integrity check failed");
    if (check != "ok") {
      for (char& c : check)
        if (c == '\n') c = ' ';
      return Fail(db, Outcome::Damaged, "integrity check failed: " + check);
    }
  }
  if (!fresh) {
    // A database that opens and verifies but is not marked as ours is another
    // program's: it is left alone.
    if (appId != kApplicationId) return Fail(db, Outcome::Foreign, "not a preference store (unknown application id)");
    if (version != kSchemaVersion)
      return Fail(db, Outcome::Damaged, "unsupported schema version " + std::to_string(version));
  }
  if (!fresh) {
    std::string columns;
    rc = QueryText(db, "SELECT group_concat(name || ':' || type || ':' || pk, ',') FROM pragma_table_info('prefs')", columns);
    if (rc != SQLITE_OK) return FailSql(db, rc, "cannot read the schema");
    if (columns != "key:TEXT:1,type:INTEGER:0,value::0") return Fail(db, Outcome::Damaged, "wrong schema");
  }

  if (!writable) return {Outcome::Ok, {}, db};  // read as it is, the schema checked above when there is one
  if (!memory) {
    std::string mode;
    if ((rc = QueryText(db, "PRAGMA journal_mode = WAL", mode)) != SQLITE_OK) return FailSql(db, rc, "cannot enable the write-ahead log");
    // Each commit lands in the log before the setter returns, which outlives
    // the process; a sync per commit would cost every write a disk flush.
    // Without a log (a file system that cannot share memory), sync every commit.
    const char* sync = mode == "wal" ? "PRAGMA synchronous = NORMAL" : "PRAGMA synchronous = FULL";
    if (mode != "wal") Log::Warning("Preference store \"" + path + "\": write-ahead log unavailable (journal mode " + mode + "), syncing every write");
    if ((rc = sqlite3_exec(db, sync, nullptr, nullptr, nullptr)) != SQLITE_OK) return FailSql(db, rc, "cannot set up");
    if ((rc = sqlite3_exec(db, "PRAGMA journal_size_limit = 1048576", nullptr, nullptr, nullptr)) != SQLITE_OK)
      return FailSql(db, rc, "cannot set up");
  }
  if (fresh) {
    rc = sqlite3_exec(db, kCreateSchema, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
      sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
      return FailSql(db, rc, "cannot create the schema");
    }
  }
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  return {Outcome::Ok, {}, db};
}

std::string Timestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}

bool AnyExists(const std::string& base) {
  std::error_code ec;
  if (fs::exists(fs::symlink_status(base, ec))) return true;
  for (const std::string& c : Companions())
    if (fs::exists(fs::symlink_status(base + c, ec))) return true;
  return false;
}

// Renames the store and its companions to "<path>.corrupt-<time>" (+ "-wal"...),
// so the set stays openable for a look later. Returns the new name, or empty
// with `error` set when the file could not be moved out of the way.
std::string MoveAside(const std::string& path, std::string& error) {
  std::string aside = path + ".corrupt-" + Timestamp();
  for (int n = 2; AnyExists(aside); ++n) aside = path + ".corrupt-" + Timestamp() + "-" + std::to_string(n);
  std::error_code ec;
  fs::rename(path, aside, ec);
  if (ec) {
    error = "cannot rename it to \"" + aside + "\": " + ec.message();
    return {};
  }
  for (const std::string& c : Companions()) {
    const std::string from = path + c;
    if (!fs::exists(fs::symlink_status(from, ec))) continue;
    fs::rename(from, aside + c, ec);
    // A stale log left beside a fresh database would be replayed into it.
    if (ec) {
      error = "moved it to \"" + aside + "\" but cannot move \"" + from + "\": " + ec.message();
      return {};
    }
  }
  return aside;
}

// Copies every row of a checked, read-only store into a fresh in-memory one.
// Returns the number of rows, or -1 with `error` set.
int CopyRows(sqlite3* from, sqlite3* to, std::string& error) {
  long long tables = 0;
  if (QueryInt(from, "SELECT count(*) FROM sqlite_schema WHERE name = 'prefs'", tables) != SQLITE_OK) {
    error = sqlite3_errmsg(from);
    return -1;
  }
  if (tables == 0) return 0;  // an empty file: nothing saved yet
  sqlite3_stmt* read = nullptr;
  sqlite3_stmt* write = nullptr;
  int rows = 0;
  int rc = sqlite3_prepare_v2(from, "SELECT key, type, value FROM prefs", -1, &read, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(to, "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3)", -1, &write, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_exec(to, "BEGIN", nullptr, nullptr, nullptr);
  while (rc == SQLITE_OK && (rc = sqlite3_step(read)) == SQLITE_ROW) {
    for (int c = 0; c < 3 && rc == SQLITE_ROW; ++c)
      if (sqlite3_bind_value(write, c + 1, sqlite3_column_value(read, c)) != SQLITE_OK) rc = SQLITE_ERROR;
    if (rc == SQLITE_ROW) rc = sqlite3_step(write) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(to);
    sqlite3_reset(write);
    ++rows;
  }
  if (rc == SQLITE_DONE) rc = sqlite3_exec(to, "COMMIT", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    error = std::string(sqlite3_errmsg(from)) + " / " + sqlite3_errmsg(to);
    sqlite3_exec(to, "ROLLBACK", nullptr, nullptr, nullptr);
    rows = -1;
  }
  sqlite3_finalize(read);
  sqlite3_finalize(write);
  return rows;
}

// Moves a write log that is not one this store wrote out of the way, for a look.
bool MoveLogAside(const std::string& path, const std::string& logPath, const std::string& what, std::string& problem) {
  std::error_code ec;
  std::string aside = logPath + ".corrupt-" + Timestamp();
  for (int n = 2; fs::exists(fs::symlink_status(aside, ec)); ++n)
    aside = logPath + ".corrupt-" + Timestamp() + "-" + std::to_string(n);
  fs::rename(logPath, aside, ec);
  if (ec) {
    problem = "its write log \"" + logPath + "\" is damaged and cannot be moved aside: " + ec.message();
    return false;
  }
  Log::Warning("Preference store \"" + path + "\": its write log is not one (" + what + "); moved it aside to \"" +
               aside + "\"");
  return true;
}

}  // namespace

bool PrefStore::ReplayWriteLogs(sqlite3* db, const std::string& path, bool keep, OwnLog& own, std::string& problem) {
  // Every log beside the store that no open store holds is applied (a copy of
  // the game that was killed, or closed while the file was busy, left it);
  // the first one claimed becomes this store's when `keep`. What is not a
  // regular file of ours at a log's path is left alone, with one line.
  for (int slot = 1; slot <= write_log::kLogSlots; ++slot) {
    const std::string logPath = write_log::SlotPath(path, slot);
    write_log::Claim claim = write_log::ClaimFile(logPath);
    if (claim.status == write_log::Claim::Absent) {
      if (own.freeSlot == 0) own.freeSlot = slot;
      continue;
    }
    if (claim.status == write_log::Claim::InUse) continue;  // another open store's, which applies it itself
    if (claim.status != write_log::Claim::Claimed) {
      Log::Warning("Preference store \"" + path + "\": \"" + logPath + "\" is " + claim.why +
                   ", not a write log it can use; left as it is");
      continue;
    }
    std::string bytes, error;
    const bool read = write_log::ReadClaimed(claim, bytes, error);
    if (!read || claim.size > write_log::kMaxLogBytes || (!bytes.empty() && !write_log::HeaderOk(bytes))) {
      const std::string what = !read ? error : std::to_string(claim.size) + " bytes, no header";
      const bool moved = MoveLogAside(path, logPath, what, problem);
      close(claim.fd);
      if (!moved) return false;
      if (own.freeSlot == 0) own.freeSlot = slot;
      continue;
    }
    std::uint64_t nextSeq = 1;
    const std::string label =
        "Preference store \"" + path + "\": its write log" + (slot > 1 ? " " + std::to_string(slot) : "");
    if (!store_disk::ReplayLog(db, slot, bytes, label, nextSeq, problem)) {
      close(claim.fd);
      return false;
    }
    if (keep && own.fd < 0) {
      own.fd = claim.fd;
      own.slot = slot;
      own.size = claim.size;
    } else {
      close(claim.fd);
    }
  }
  return true;
}

std::unique_ptr<PrefStore> PrefStore::OpenInMemory() {
  Attempt a = OpenChecked({});
  std::unique_ptr<PrefStore> store(new PrefStore(a.db, {}));
  if (!a.db || !store->Prepare()) Log::Error("Preference store: cannot create an in-memory store; nothing will be kept");
  return store;
}

bool PrefStore::LoadValues(sqlite3* db, std::string& error) {
  sqlite3_stmt* read = nullptr;
  int rc = sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &read, nullptr);
  while (rc == SQLITE_OK && (rc = sqlite3_step(read)) == SQLITE_ROW) {
    const auto* key = static_cast<const char*>(sqlite3_column_blob(read, 0));
    Value& v = values_[std::string(key ? key : "", static_cast<size_t>(sqlite3_column_bytes(read, 0)))];
    const long long type = sqlite3_column_int64(read, 1);
    const int storage = sqlite3_column_type(read, 2);
    // The same rule as reading the file: the type and how the value is kept must agree.
    const bool text = type == static_cast<int>(Kind::String) && storage == SQLITE_TEXT;
    const bool number = (type == static_cast<int>(Kind::Int) || type == static_cast<int>(Kind::Float)) && storage == SQLITE_INTEGER;
    v.kind = text || number ? static_cast<Kind>(type) : Kind{};
    if (number) v.number = sqlite3_column_int64(read, 2);
    if (text) {
      const auto* t = static_cast<const char*>(sqlite3_column_blob(read, 2));
      v.text.assign(t ? t : "", static_cast<size_t>(sqlite3_column_bytes(read, 2)));
    }
    rc = SQLITE_OK;
  }
  if (rc != SQLITE_DONE) error = sqlite3_errmsg(db);
  sqlite3_finalize(read);
  return rc == SQLITE_DONE;
}

std::unique_ptr<PrefStore> PrefStore::OpenLogged(sqlite3*& disk, const std::string& path, OwnLog& own,
                                                 StoreSync::Observer& observer) {
  // Plays on an in-memory copy of the database; writes go to the log and the
  // sync thread takes them to the file. When any of this cannot be set up the
  // store writes to the file directly, as a store without threads does.
  std::string error;
  int fd = own.fd;
  int slot = own.slot;
  own.fd = -1;
  std::size_t size = own.size;
  // No log left behind to take over: a new one in the first free slot (another
  // copy of the game may take a slot at the same moment; then the next).
  for (int s = own.freeSlot; fd < 0 && s > 0 && s <= write_log::kLogSlots; ++s) {
    bool taken = false;
    error.clear();
    fd = write_log::CreateLocked(write_log::SlotPath(path, s), taken, error);
    if (fd >= 0) {
      slot = s;
      size = WriteLog::kInitialSize;
    } else if (!taken) {
      break;
    }
  }
  if (fd < 0 && error.empty()) error = "every write log slot is taken";
  std::shared_ptr<WriteLog> log;
  std::unique_ptr<PrefStore> store;
  std::shared_ptr<store_disk::LoggedDisk> side;
  if (fd >= 0) {
    side = std::make_shared<store_disk::LoggedDisk>(disk, path, slot);
    // Numbers go on from the last one the file applied from this slot.
    if (side->Start(error)) log = WriteLog::Adopt(fd, size, side->Applied() + 1, error);
    else close(fd);
  }
  if (log) {
    store.reset(new PrefStore(nullptr, path));
    if (!store->LoadValues(disk, error)) error = "cannot read its values: " + error;
  }
  if (log && error.empty()) {
    disk = nullptr;  // the sync thread's now
    side->Use(log);
    sqlite3_busy_timeout(side->Db(), 1000);  // the sync thread may wait; the game's never does
    store->log_ = std::move(log);
    store->mirrored_ = true;
    store->sync_ = StoreSync::Create(
        SyncMode::Background, [side](std::string& problem) { return side->Run(problem); }, std::move(observer));
    return store;
  }
  if (side) side->Release();
  Log::Warning("Preference store \"" + path + "\": no write log (" + error + "); writes go to the file directly");
  return nullptr;
}

std::unique_ptr<PrefStore> PrefStore::Open(const std::string& path, SyncMode mode, StoreSync::Observer observer) {
  if (path.empty()) {
    Log::Warning("Preference store: no path given; using an in-memory store, preferences will not be saved");
    std::unique_ptr<PrefStore> store = OpenInMemory();
    store->state_ = OpenState::NotSaving;
    store->problem_ = "no place to save was found";
    return store;
  }
  auto finish = [&](Attempt& a) -> std::unique_ptr<PrefStore> {
    std::string problem;
    OwnLog own;
    struct Closer {
      OwnLog& own;
      ~Closer() {
        if (own.fd >= 0) close(own.fd);
      }
    } closer{own};
    if (!ReplayWriteLogs(a.db, path, mode == SyncMode::Background, own, problem)) {
      Fail(a.db, Outcome::Unavailable, {});
      a = {Outcome::Unavailable, problem, nullptr};
      return nullptr;
    }
    if (mode == SyncMode::Background)
      if (auto store = OpenLogged(a.db, path, own, observer)) return store;
    std::unique_ptr<PrefStore> store(new PrefStore(a.db, path));
    if (store->Prepare()) {
      StoreSync::Work work = store_disk::DirectSync(path);
      if (mode == SyncMode::Deferred) {
        store->deferred_ = true;
        // The sync is the store's and goes first when the store closes (see ~PrefStore).
        work = [s = store.get(), checkpoint = std::move(work)](std::string& problem) {
          const StoreSync::Step committed = s->CommitDeferred(problem);
          return committed == StoreSync::Step::Done ? checkpoint(problem) : committed;
        };
      }
      store->sync_ = StoreSync::Create(mode, std::move(work), std::move(observer));
      return store;
    }
    a = {Classify(sqlite3_errcode(a.db)), std::string("cannot prepare statements: ") + sqlite3_errmsg(a.db), nullptr};
    store.reset();  // closes the connection before the file is moved
    return nullptr;
  };

  Attempt a = OpenChecked(path);
  if (a.outcome == Outcome::Ok)
    if (auto store = finish(a)) return store;

  std::error_code ec;
  if (a.outcome == Outcome::ReadOnly && fs::exists(fs::symlink_status(path, ec))) {
    // The player's progress may be in there: read it, never move it. Reading
    // may make SQLite's "-wal"/"-shm" beside it, owned by whoever runs this
    // (another user than the owner, say): what this run made, it removes.
    bool existed[2];
    const char* shared[] = {"-wal", "-shm"};
    for (int i = 0; i < 2; ++i) existed[i] = fs::exists(fs::symlink_status(path + shared[i], ec));
    struct Tidy {
      const std::string& path;
      const bool* existed;
      const char** shared;
      ~Tidy() {
        for (int i = 0; i < 2; ++i) {
          struct stat st {};
          const std::string file = path + shared[i];
          if (!existed[i] && lstat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid())
            unlink(file.c_str());
        }
      }
    } tidy{path, existed, shared};
    Attempt ro = OpenChecked(path, Access::ReadOnly);
    if (ro.outcome != Outcome::Ok && ro.outcome != Outcome::Damaged) ro = OpenChecked(path, Access::Immutable);
    if (ro.outcome == Outcome::Ok) {
      std::unique_ptr<PrefStore> store = OpenInMemory();
      std::string error;
      const int rows = store->db_ ? CopyRows(ro.db, store->db_, error) : -1;
      sqlite3_close_v2(ro.db);
      if (rows >= 0) {
        Log::Error("Preference store \"" + path + "\" cannot be written (" + a.reason + "); playing on an in-memory copy of its " +
                   std::to_string(rows) + " values, changes will not be saved");
        store->state_ = OpenState::ReadOnlyCopy;
        store->problem_ = "cannot be written (" + a.reason + ")";
        return store;
      }
      a = {Outcome::Unavailable, a.reason + "; cannot copy its values: " + error, nullptr};
    } else if (ro.outcome == Outcome::Damaged || ro.outcome == Outcome::Foreign) {
      a = ro;
    } else {
      a.outcome = Outcome::Unavailable;
      a.reason += "; cannot read it either: " + ro.reason;
    }
  }
  if (a.outcome == Outcome::ReadOnly) a.outcome = Outcome::Unavailable;
  if (a.outcome == Outcome::Damaged && !fs::exists(fs::symlink_status(path, ec)))
    a.outcome = Outcome::Unavailable;  // nothing there to move: the folder refused the new file
  if (a.outcome == Outcome::Damaged) {
    std::string error;
    const std::string aside = MoveAside(path, error);
    if (!aside.empty()) {
      Log::Warning("Preference store \"" + path + "\" is unusable (" + a.reason + "); moved it aside to \"" + aside +
                   "\" and started a fresh store");
      a = OpenChecked(path);
      if (a.outcome == Outcome::Ok)
        if (auto store = finish(a)) return store;
    } else {
      a.reason += "; " + error;
    }
  }
  if (a.outcome == Outcome::Foreign) {
    Log::Error("Preference store \"" + path + "\" refused: " + a.reason +
               "; the file is left as it is; using an in-memory store, preferences will not be saved");
    std::unique_ptr<PrefStore> store = OpenInMemory();
    store->state_ = OpenState::Refused;
    store->problem_ = a.reason;
    return store;
  }
  Log::Error("Preference store \"" + path + "\" cannot be used (" + a.reason +
             "); using an in-memory store, preferences will not be saved");
  std::unique_ptr<PrefStore> store = OpenInMemory();
  store->state_ = OpenState::NotSaving;
  store->problem_ = "cannot be used (" + a.reason + ")";
  return store;
}

}  // namespace hw
