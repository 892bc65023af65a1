/*
 * Puts preference files into many bad states, opens each through PrefStore and checks what happens
 * to the file and to the player's values. A damaged store is moved aside and replaced, a foreign
 * file is refused, an unwritable store is read into memory, and a blocked path falls back to
 * memory. Most tests follow one path: prepare the file, start a LogCapture, open the store, then
 * compare the bytes, the folder listing and the log. The capture has to exist before the open,
 * since the messages are logged during it. The last tests lock a working store and check how
 * failed writes are reported and recovered.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "tests/support/browser_skip.h"
#include "engine/prefs/pref_store.h"
#include "tests/engine/prefs/temp_dir.h"

namespace hw {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

bool EndsWith(const std::string& s, const std::string& end) {
  // The length test comes first because the subtraction is unsigned: for a shorter `s` it would
  // wrap to a huge position and compare would throw.
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// The moved-aside stores (their "-wal"/"-shm"/"-journal"/"-writelog" companions not counted).
std::vector<std::string> AsideFiles(const TempDir& dir) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(dir.Path())) {
    const std::string name = e.path().filename().string();
    if (name.find(".corrupt-") == std::string::npos) continue;
    // Counting companions would make one moved store look like several and break the checks that
    // expect exactly one.
    if (EndsWith(name, "-wal") || EndsWith(name, "-shm") || EndsWith(name, "-journal") || EndsWith(name, "-writelog")) continue;
    out.push_back(e.path().string());
  }
  // A directory is listed in no fixed order, so sorting keeps the result the same from run to run.
  std::sort(out.begin(), out.end());
  return out;
}

// Runs SQL on the file through SQLite itself, so tests can make states the store would not write.
// A failed ASSERT leaves only this helper; the calling test goes on.
void Exec(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* err = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
  // SQLite allocates the message, so SQLite must free it; a null pointer is fine here.
  sqlite3_free(err);
  sqlite3_close(db);
}

// A real store with enough rows to span several pages, closed cleanly.
std::string MakeStore(const std::string& path, int keys = 400) {
  auto store = PrefStore::Open(path);
  // With the default 400 keys the values alone take 400 * 64 = 25,600 bytes, more than six pages
  // of 4096 bytes. The letter changes with the key, going round the alphabet.
  for (int i = 0; i < keys; ++i) store->SetString("key_" + std::to_string(i), std::string(64, 'a' + i % 26));
  store->Flush();
  // The store is closed before its bytes are read, because ReadBytes sees the main file alone and
  // not what a companion log may still hold.
  store.reset();
  return ReadBytes(path);
}

struct DamageCase {
  // Also the test's name in GoogleTest, so it may hold only letters, digits and underscores and
  // must be unique in the suite. The skip in the test below matches "KeysOutOfOrder" by this text.
  const char* name;
  // Leaves a damaged store at the path.
  std::function<void(const std::string& path)> damage;
};

class DamagedStore : public ::testing::TestWithParam<DamageCase> {};

// Damages a store, opens it, and follows both files: the old one must turn up under a new name
// with its bytes unchanged, and the new one must work and last past a reopen.
TEST_P(DamagedStore, IsMovedAsideIntactAndReplacedByAFreshStore) {
  if (std::string(GetParam().name) == "KeysOutOfOrder") {
    HW_SKIP_IN_BROWSER("on the page's file system this byte edit leaves the live table intact (the store opens it as "
                       "healthy); why is not known yet");
  }
  TempDir dir;
  const std::string path = dir.File("prefs.sqlite");
  GetParam().damage(path);
  // Taken after the damage and before the open, so it is the damaged content that must survive the
  // move.
  const std::string original = ReadBytes(path);

  LogCapture log;
  auto store = PrefStore::Open(path);

  const auto aside = AsideFiles(dir);
  ASSERT_EQ(aside.size(), 1u);
  // A search from the end limited to position 0 is a "starts with" test: the new name must be the
  // old path plus the suffix.
  EXPECT_EQ(aside[0].rfind(path + ".corrupt-", 0), 0u) << aside[0];
  EXPECT_EQ(ReadBytes(aside[0]), original);  // kept byte for byte, for a later look

  bool reported = false;
  // One line above Info level has to name both paths, so that a reader of the log can find where
  // the old data went.
  for (const LogLine& l : log.Lines())
    if (l.level != LogLevel::Info && l.text.find(path) != std::string::npos && l.text.find(aside[0]) != std::string::npos)
      reported = true;
  EXPECT_TRUE(reported) << "no warning naming both files";

  ASSERT_TRUE(store->IsPersistent());
  EXPECT_EQ(store->Path(), path);
  // Every store built by MakeStore here had this key, so its absence shows that no old rows were
  // carried over.
  EXPECT_FALSE(store->HasKey("key_1"));
  ASSERT_TRUE(store->SetInt("Coin", 12));
  store.reset();
  EXPECT_EQ(PrefStore::Open(path)->GetInt("Coin"), 12);  // the fresh one persists
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedStore,
    ::testing::Values(DamageCase{"GarbageAfterTheHeader",
                                 [](const std::string& p) {
                                   // The length 16 is given because the signature ends in a zero
                                   // byte, which a plain C string would drop. With the signature
                                   // whole the file counts as a damaged database; the text file
                                   // further down, which lacks it, is refused instead.
                                   WriteBytes(p, std::string("SQLite format 3\0", 16) + std::string(5000, '\x5a'));
                                 }},
                      DamageCase{"TruncatedToHalf",
                                 [](const std::string& p) {
                                   // The header survives the cut and still gives the full page
                                   // count, so the file is shorter than it claims. The next case
                                   // cuts inside the 100-byte header itself.
                                   const std::string bytes = MakeStore(p);
                                   WriteBytes(p, bytes.substr(0, bytes.size() / 2));
                                 }},
                      DamageCase{"TruncatedInsideHeader",
                                 [](const std::string& p) { WriteBytes(p, MakeStore(p).substr(0, 50)); }},
                      DamageCase{"ScribbledPages",
                                 [](const std::string& p) {
                                   std::string bytes = MakeStore(p);
                                   // Starts at byte 4104, which is 8 bytes into the second page,
                                   // and hits the same spot in each later page (8200, 12296 and so
                                   // on). The first page, which holds the file header, stays
                                   // whole.
                                   for (size_t i = 4096 + 8; i < bytes.size(); i += 4096)
                                     bytes.replace(i, 64, std::string(64, '\xee'));
                                   WriteBytes(p, bytes);
                                 }},
                      // Passes SQLite's quick check, yet a write would land beside the old row.
                      DamageCase{"KeysOutOfOrder",
                                 [](const std::string& p) {
                                   std::string bytes = MakeStore(p);
                                   const size_t at = bytes.find("key_10");
                                   ASSERT_NE(at, std::string::npos);
                                   // The new key is as long as the old one, so the record still
                                   // parses. Since '~' sorts after the digits, the row now stands
                                   // before keys smaller than itself, and a search by key can miss
                                   // it.
                                   bytes.replace(at, 6, "key_~0");
                                   WriteBytes(p, bytes);
                                 }},
                      // Looks like an empty database (no tables, no id), but its pages do not add up.
                      DamageCase{"EmptyLookingButDamaged",
                                 [](const std::string& p) {
                                   // Dropping the table puts its pages on the free list and leaves
                                   // a database with no tables but more than one page.
                                   Exec(p, "CREATE TABLE t(x); INSERT INTO t VALUES(randomblob(3000)); DROP TABLE t;");
                                   std::string bytes = ReadBytes(p);
                                   ASSERT_GE(bytes.size(), 40u);
                                   // Header bytes 32 to 35 hold the first free list page and 36 to
                                   // 39 the number of free pages; clearing both leaves the freed
                                   // pages belonging to nothing.
                                   bytes.replace(32, 8,
                                                 std::string(8, '\0'));  // no free list: its pages are "never used"
                                   WriteBytes(p, bytes);
                                 }},
                      DamageCase{"NewerSchemaVersion",
                                 [](const std::string& p) {
                                   MakeStore(p, 3);
                                   // The rows are sound; only the version number is ahead of the
                                   // store's own, which is enough for the file to be set aside
                                   // instead of written to.
                                   Exec(p, "PRAGMA user_version = 9;");
                                 }},
                      DamageCase{"TableReshaped",
                                 [](const std::string& p) {
                                   MakeStore(p, 3);
                                   // This is a valid file for SQLite, but the table has lost its
                                   // type column and its primary key.
                                   Exec(p, "DROP TABLE prefs; CREATE TABLE prefs(key TEXT, value);");
                                 }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DamagedStore, CompanionFilesMoveWithIt) {
  TempDir dir;
  const std::string path = dir.File("prefs.sqlite");
  WriteBytes(path, std::string("SQLite format 3\0", 16) + std::string(600, 'g'));
  // SQLite finds a write-ahead log by the database's name, so one left at the old path would be
  // taken as belonging to the fresh store.
  WriteBytes(path + "-wal", "stale log bytes");
  WriteBytes(path + "-writelog", "stale write log bytes");
  LogCapture log;
  auto store = PrefStore::Open(path);
  ASSERT_TRUE(store->IsPersistent());
  const auto aside = AsideFiles(dir);
  ASSERT_EQ(aside.size(), 1u);
  // The companions must take the same new base name as their store, or the set could not be put
  // together again later.
  const std::string base = aside[0];
  EXPECT_EQ(ReadBytes(base + "-writelog"), "stale write log bytes");
  EXPECT_EQ(ReadBytes(base + "-wal"), "stale log bytes");
  ASSERT_TRUE(store->SetInt("Coin", 3));
  EXPECT_EQ(store->GetInt("Coin"), 3);
}

TEST(DamagedStore, SecondDamageInTheSameSecondGetsItsOwnName) {
  TempDir dir;
  const std::string path = dir.File("prefs.sqlite");
  LogCapture log;
  for (const char* bytes : {"first garbage.........................................................................",
                            "second garbage........................................................................"}) {
    { auto discard = PrefStore::Open(path); }
    // Overwrites the working store that the line above has just opened and closed, so each pass
    // hands the next open a newly damaged file.
    WriteBytes(path, std::string("SQLite format 3\0", 16) + bytes + std::string(600, '.'));
    PrefStore::Open(path);
  }
  const auto aside = AsideFiles(dir);
  // If the second move had reused the first name, one file would have replaced the other and only
  // one would be left. The differing bytes show that both contents were kept.
  ASSERT_EQ(aside.size(), 2u);
  EXPECT_NE(ReadBytes(aside[0]), ReadBytes(aside[1]));
}

// What is not a preference store at all is refused and left exactly as it is:
// the path was a mistake (a mistyped --prefs), not a store to recover.
struct ForeignCase {
  // Used as the test's name, and "Fifo" is matched by the skip below, so renaming that case would
  // turn the skip off.
  const char* name;
  std::function<void(const std::string& path)> make;
};

class ForeignFile : public ::testing::TestWithParam<ForeignCase> {};

TEST_P(ForeignFile, IsRefusedAndLeftAsItIs) {
  if (std::string(GetParam().name) == "Fifo") HW_SKIP_IN_BROWSER("the page's file system makes no FIFOs");
  TempDir dir;
  const std::string path = dir.File("prefs.sqlite");
  GetParam().make(path);
  // Looks at the link itself and does not follow it; otherwise the dangling link would be seen as
  // a missing file.
  const fs::file_type type = fs::symlink_status(path).type();
  // Only a regular file is read: a folder has no bytes to compare, and opening a FIFO to read
  // would wait for a writer.
  const std::string bytes = fs::is_regular_file(fs::symlink_status(path)) ? ReadBytes(path) : std::string();
  std::vector<std::string> before;
  // The whole folder is listed, so a journal, log or moved copy left beside the file shows up in
  // the comparison at the end.
  for (const auto& e : fs::directory_iterator(dir.Path())) before.push_back(e.path().filename().string());
  std::sort(before.begin(), before.end());

  LogCapture log;
  auto store = PrefStore::Open(path);
  EXPECT_EQ(store->State(), PrefStore::OpenState::Refused);
  EXPECT_FALSE(store->IsPersistent());
  EXPECT_FALSE(store->Problem().empty());
  EXPECT_TRUE(log.ContainsSubstring("left as it is")) << "no line saying the file was not touched";
  EXPECT_TRUE(store->SetInt("Coin", 5));  // the game plays on, in memory
  // The store is closed before the checks, so that anything it does to the folder on closing is
  // caught as well.
  store.reset();

  EXPECT_EQ(fs::symlink_status(path).type(), type);
  if (type == fs::file_type::regular) {
    EXPECT_EQ(ReadBytes(path), bytes);
  }
  std::vector<std::string> after;
  for (const auto& e : fs::directory_iterator(dir.Path())) after.push_back(e.path().filename().string());
  std::sort(after.begin(), after.end());
  EXPECT_EQ(after, before) << "nothing made, moved or removed beside it";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ForeignFile,
    ::testing::Values(ForeignCase{"TextFile",
                                  [](const std::string& p) {
                                    WriteBytes(p, "root:x:0:0:root:/root:/bin/sh\n" + std::string(5000, 'z'));
                                  }},
                      ForeignCase{
                          "SomeoneElsesDatabase",
                          [](const std::string& p) {
                            // A healthy database with someone else's table: being readable by
                            // SQLite does not make a file a preference store.
                            Exec(p, "CREATE TABLE scores(name TEXT, points INT); INSERT INTO scores VALUES('a', 1);");
                          }},
                      ForeignCase{"AnotherApplicationId",
                                  [](const std::string& p) {
                                    // The table has the columns of a preference store, so the
                                    // foreign application id alone has to be enough for a refusal.
                                    Exec(p,
                                         "PRAGMA application_id = 42; CREATE TABLE prefs(key TEXT PRIMARY KEY, type "
                                         "INTEGER, value) WITHOUT ROWID;");
                                  }},
                      ForeignCase{"Folder", [](const std::string& p) { fs::create_directory(p); }},
                      ForeignCase{"Fifo", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); }},
                      ForeignCase{"LinkToNothing", [](const std::string& p) { fs::create_symlink(p + ".gone", p); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DamagedStore, EmptyFileIsAFreshStoreNotDamage) {
  TempDir dir;
  const std::string path = dir.File("prefs.sqlite");
  WriteBytes(path, "");
  LogCapture log;
  auto store = PrefStore::Open(path);
  EXPECT_TRUE(AsideFiles(dir).empty());
  EXPECT_TRUE(store->IsPersistent());
  EXPECT_TRUE(store->SetInt("Coin", 1));
  // Both signs of a recovery must be missing: a file moved aside, and a log line that speaks of
  // corruption.
  EXPECT_FALSE(log.ContainsSubstring("corrupt"));
}

struct BlockedCase {
  const char* name;
  // Each case both builds the obstacle and picks the path, because in one the obstacle is at the
  // path and in the other it is the parent.
  std::function<std::string(const TempDir&)> setUp;  // returns the store path
};

class BlockedPath : public ::testing::TestWithParam<BlockedCase> {};

TEST_P(BlockedPath, FallsBackToMemoryWithAnErrorAndTouchesNothing) {
  TempDir dir;
  const std::string path = GetParam().setUp(dir);
  LogCapture log;
  auto store = PrefStore::Open(path);
  ASSERT_NE(store, nullptr);
  EXPECT_FALSE(store->IsPersistent());
  bool reported = false;
  // It has to be an Error that names the path, since the player's changes will be lost when the
  // game ends.
  for (const LogLine& l : log.Lines())
    if (l.level == LogLevel::Error && l.text.find(path) != std::string::npos) reported = true;
  EXPECT_TRUE(reported);
  EXPECT_TRUE(AsideFiles(dir).empty());
  // The game goes on with a working, if forgetful, store.
  ASSERT_TRUE(store->SetInt("Coin", 4));
  EXPECT_EQ(store->GetInt("Coin"), 4);
  EXPECT_TRUE(store->Flush());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BlockedPath,
    ::testing::Values(BlockedCase{"DirectoryAtThePath",
                                  [](const TempDir& d) {
                                    // The folder has a child, so it could not be removed as an
                                    // empty one either.
                                    fs::create_directories(d.File("prefs.sqlite/inside"));
                                    return d.File("prefs.sqlite");
                                  }},
                      BlockedCase{"FileWhereAFolderShouldBe",
                                  [](const TempDir& d) {
                                    // A plain file where the parent folder belongs means the store
                                    // can neither be created nor have its folder made.
                                    WriteBytes(d.File("hoopwing"), "a file");
                                    return d.File("hoopwing/prefs.sqlite");
                                  }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BlockedPath, StoreLockedByAnotherProcessIsLeftInPlace) {
  // Another running copy holds the store: its data must not be moved away.
  TempDir dir;
  const std::string path = dir.File("prefs.sqlite");
  MakeStore(path, 5);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
  // A second connection in this process plays the other copy. In write-ahead log mode BEGIN
  // EXCLUSIVE alone would still let others read, so the exclusive locking mode is set before it.
  ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; UPDATE prefs SET value = value;",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  {
    LogCapture log;
    auto store = PrefStore::Open(path);
    EXPECT_FALSE(store->IsPersistent());
    EXPECT_TRUE(AsideFiles(dir).empty());
    EXPECT_TRUE(fs::exists(path));
  }
  sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  // In exclusive locking mode a commit does not give up the lock; closing the connection does, and
  // only then can the store open normally.
  sqlite3_close(other);
  auto store = PrefStore::Open(path);
  EXPECT_TRUE(store->IsPersistent());
  EXPECT_TRUE(store->HasKey("key_4"));
}

TEST(BlockedPath, UnwritableFolderFallsBackToMemory) {
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
  TempDir dir;
  fs::create_directories(dir.File("locked"));
  // Without write permission the folder can be listed and entered, but no database file can be
  // made in it.
  fs::permissions(dir.File("locked"), fs::perms::owner_read | fs::perms::owner_exec);
  LogCapture log;
  auto store = PrefStore::Open(dir.File("locked/prefs.sqlite"));
  EXPECT_FALSE(store->IsPersistent());
  EXPECT_TRUE(store->SetInt("Coin", 1));
}

// A healthy store that cannot be written is read and kept: the game plays on an
// in-memory copy of its values, says so in one line, and the file is untouched.
struct ReadOnlyCase {
  const char* name;
  bool chmodReadOnly;  // mode 0444; otherwise only another user owns it
  bool sharedFolder = false;  // the folder lets the player make files in it
};

class ReadOnlyStore : public ::testing::TestWithParam<ReadOnlyCase> {};

// What the child checks, as exit codes the parent can name.
enum ChildResult { kChildOk = 0, kPersistent = 10, kLostValues, kNotOneError, kMovedAside, kCannotPlay, kNoUser };

// Runs in the forked child, where a failed GoogleTest check would not reach the parent, so the
// first thing found wrong is returned as a code. The store is closed on return, before the parent
// looks at the folder.
ChildResult OpenAsPlayer(const std::string& path) {
  LogCapture log;
  auto store = PrefStore::Open(path);
  if (store->IsPersistent()) return kPersistent;
  if (store->GetInt("Coin") != 250 || store->GetString("Skin") != "gold" || store->GetFloat("Music") != 0.25f)
    return kLostValues;
  int errors = 0;
  for (const LogLine& l : log.Lines()) {
    // An Error without the path or the expected words adds nothing to the count, and the check on
    // the total number of lines below then rejects it. Together they allow one line, of this kind,
    // and no others.
    if (l.level == LogLevel::Error) errors += l.text.find(path) != std::string::npos && l.text.find("cannot be written") != std::string::npos;
    if (l.text.find("moved it aside") != std::string::npos) return kMovedAside;
  }
  if (errors != 1 || log.Lines().size() != 1) return kNotOneError;
  if (!store->SetInt("Coin", 300) || store->GetInt("Coin") != 300 || !store->Flush()) return kCannotPlay;
  return kChildOk;
}

TEST_P(ReadOnlyStore, IsReadAndKeptWithAnInMemoryCopy) {
  HW_SKIP_IN_BROWSER(test::kNoFilePermissions);
  const bool root = geteuid() == 0;
  // An ordinary user cannot give files away, and a file it made itself stays writable to it, so
  // without root only the file mode case means something.
  if (!root && !GetParam().chmodReadOnly) GTEST_SKIP() << "needs root to make a file someone else's";
  TempDir dir;
  const std::string path = dir.File("prefs.sqlite");
  {
    auto store = PrefStore::Open(path);
    ASSERT_TRUE(store->SetInt("Coin", 250));
    ASSERT_TRUE(store->SetString("Skin", "gold"));
    ASSERT_TRUE(store->SetFloat("Music", 0.25f));
    // The filler adds 300 * 50 = 15,000 bytes of values, so the in-memory copy has to come from
    // several pages.
    for (int i = 0; i < 300; ++i) store->SetString("filler_" + std::to_string(i), std::string(50, 'x'));
  }
  if (GetParam().chmodReadOnly) fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  // Root ignores file modes, so the player is another user ("nobody") there; the
  // folder lets them in but not write.
  fs::permissions(dir.Path(), GetParam().sharedFolder
                                  ? fs::perms::all
                                  : fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                        fs::perms::others_read | fs::perms::others_exec);
  const std::string before = ReadBytes(path);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    Log::SetStderrEnabled(false);
    // The group is changed first, because after setuid the process no longer has the right to
    // change it.
    if (root && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(kNoUser);
    // Leaves with _exit so that the child does not destroy the parent's objects, the TempDir among
    // them, while the parent still needs them.
    _exit(OpenAsPlayer(path));
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  // Indexed by exit code: ten blanks fill 0 to 9, so "opened as writable" is at 10, where
  // kPersistent is, and "no such user" at 15 for kNoUser. A new ChildResult needs its text here
  // and a higher limit below.
  const char* names[] = {"", "", "", "", "", "", "", "", "", "",
                         "opened as writable", "values lost", "not exactly one error line", "moved aside", "cannot play on", "no such user"};
  const int code = WEXITSTATUS(status);
  EXPECT_EQ(code, kChildOk) << (code < 16 ? names[code] : "crashed");
  EXPECT_EQ(ReadBytes(path), before);  // not a byte changed
  EXPECT_TRUE(AsideFiles(dir).empty());
  EXPECT_TRUE(fs::exists(path));
  // Nothing left behind that the owner would find in the way ("-wal"/"-shm" of the player's).
  for (const auto& e : fs::directory_iterator(dir.Path())) {
    // Asks about the entry itself, without following links. When the parent is root, anything the
    // child made belongs to another user id and is found here.
    struct stat st {};
    ASSERT_EQ(lstat(e.path().c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, geteuid()) << "left behind by the player: " << e.path().filename();
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadOnlyStore,
                         ::testing::Values(ReadOnlyCase{"ModeReadOnly", true},
                                           ReadOnlyCase{"OwnedByAnotherUser", false},
                                           ReadOnlyCase{"OwnedByAnotherUserInASharedFolder", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReadOnlyStore, ANewerFileFormatIsReadAndKept) {
  // A write version above 2 in the header: SQLite reads such a file but will not write it.
  TempDir dir;
  const std::string path = dir.File("prefs.sqlite");
  {
    auto store = PrefStore::Open(path);
    ASSERT_TRUE(store->SetInt("Coin", 250));
  }
  std::string bytes = ReadBytes(path);
  // Byte 18 is the write version and byte 19 the read version. Only the first is raised, so SQLite
  // may still read the file.
  bytes[18] = 3;
  WriteBytes(path, bytes);
  LogCapture log;
  auto store = PrefStore::Open(path);
  EXPECT_FALSE(store->IsPersistent());
  EXPECT_EQ(store->GetInt("Coin"), 250);
  EXPECT_TRUE(store->SetInt("Coin", 300));
  EXPECT_TRUE(log.ContainsSubstring("newer format and cannot be written"));
  // Compared with the edited bytes, so neither the open nor the SetInt on the memory copy may have
  // reached the file.
  EXPECT_EQ(ReadBytes(path), bytes);
  EXPECT_TRUE(AsideFiles(dir).empty());
}

TEST(BlockedPath, UnreadableStoreIsLeftInPlace) {
  HW_SKIP_IN_BROWSER(test::kNoFork);
  if (geteuid() != 0) GTEST_SKIP() << "needs root to make a file someone else's";
  TempDir dir;
  const std::string path = dir.File("prefs.sqlite");
  MakeStore(path, 5);
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
  // Others may list and enter the folder, so the child gets as far as the store file and is
  // stopped by that file's own mode.
  fs::permissions(dir.Path(), fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    Log::SetStderrEnabled(false);
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(kNoUser);
    auto store = PrefStore::Open(path);
    _exit(store->IsPersistent() ? kPersistent : kChildOk);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), kChildOk);
  EXPECT_TRUE(AsideFiles(dir).empty());
  // The parent, still root, can open the store in its old place and finds the last of the five
  // keys.
  EXPECT_TRUE(PrefStore::Open(path)->HasKey("key_4"));
}

TEST(BlockedPath, EmptyPathMeansMemory) {
  LogCapture log;
  auto store = PrefStore::Open("");
  EXPECT_FALSE(store->IsPersistent());
  EXPECT_TRUE(store->SetInt("Coin", 1));
}

}  // namespace
}  // namespace hw

namespace hw {
namespace {

// Reads one value straight from the database file, as another program would.
std::string FileValue(const std::string& path, const std::string& key) {
  // "<absent>" is returned when the key is not there, and also when the file or the query cannot
  // be opened.
  sqlite3* db = nullptr;
  std::string value = "<absent>";
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &stmt, nullptr) == SQLITE_OK) {
      sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
      // SQLite turns a number into text here, so an int stored as 2 compares as "2". The text is
      // copied before the statement that owns it is finalized.
      if (sqlite3_step(stmt) == SQLITE_ROW) value = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    }
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
  return value;
}

int ErrorsNaming(const LogCapture& log, const std::string& path) {
  int errors = 0;
  // Each line adds 1 only if it is an Error and names the path, so messages about other files do
  // not disturb the count.
  for (const LogLine& l : log.Lines()) errors += l.level == LogLevel::Error && l.text.find(path) != std::string::npos;
  return errors;
}

TEST(WriteFailure, IsReportedOnceAndNeverPretendsToSucceed) {
  // A store writing to the file itself finds out at the write.
  TempDir dir;
  const std::string path = dir.File("prefs.sqlite");
  auto store = PrefStore::Open(path, SyncMode::Inline);
  ASSERT_TRUE(store->SetInt("Coin", 1));
  test::FileWriteLock lock(path);

  LogCapture log;
  // Three different operations fail in a row while the lock is held, and the log must still show a
  // single error for the whole run.
  EXPECT_FALSE(store->SetInt("Coin", 2));
  EXPECT_FALSE(store->SetString("Lang", "tr"));
  EXPECT_FALSE(store->DeleteKey("Coin"));
  EXPECT_EQ(store->GetInt("Coin"), 1);  // reads still see the last committed value
  EXPECT_EQ(ErrorsNaming(log, path), 1) << "a run of failures is one line, not one per call";

  lock.Release();
  // The first write that succeeds ends the run of failures and brings the "working again" line.
  EXPECT_TRUE(store->SetInt("Coin", 3));
  EXPECT_TRUE(log.ContainsSubstring("working again"));
  EXPECT_EQ(store->GetInt("Coin"), 3);
}

TEST(WriteFailure, ABackgroundStoreKeepsWritesInItsLogUntilTheFileTakesThem) {
  // Writes land in the log, so they are kept (and read back) while the file is
  // locked; the flush reports that they are not in the file yet, once.
  HW_SKIP_IN_BROWSER(test::kNoThreads);
  TempDir dir;
  const std::string path = dir.File("prefs.sqlite");
  auto store = PrefStore::Open(path, SyncMode::Background);
  ASSERT_TRUE(store->SetInt("Coin", 1));
  // Gets the first value into the file before it is locked, so what fails later is only about the
  // writes made under the lock.
  ASSERT_TRUE(store->FlushAndWait());
  test::FileWriteLock lock(path);

  LogCapture log;
  EXPECT_TRUE(store->SetInt("Coin", 2));
  EXPECT_TRUE(store->SetString("Lang", "tr"));
  // Deleting a key that was never set also counts as success.
  EXPECT_TRUE(store->DeleteKey("Gone"));
  EXPECT_EQ(store->GetInt("Coin"), 2);
  // This call waits for the sync to try the locked file, so it sees the failure directly; the
  // plain Flush after it must report failure too, without a second log line.
  EXPECT_FALSE(store->FlushAndWait());
  EXPECT_FALSE(store->Flush());
  EXPECT_EQ(ErrorsNaming(log, path), 1) << "a run of failures is one line, not one per call";

  lock.Release();
  EXPECT_TRUE(store->FlushAndWait());
  EXPECT_TRUE(log.ContainsSubstring("working again"));
  // Read through a separate connection, which shows that the writes held in the log have now
  // reached the database itself.
  EXPECT_EQ(FileValue(path, "Coin"), "2");
  EXPECT_EQ(FileValue(path, "Lang"), "tr");
}

}  // namespace
}  // namespace hw
