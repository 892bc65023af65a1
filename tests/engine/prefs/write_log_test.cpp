// The write log: its record format and scan (worked bytes), and what a store
// makes of the log a killed run leaves behind. A killed run is stood in for by
// copying the store's files while the database file is locked, so the writes
// are in the log only: that is what the page cache holds after a SIGKILL.
#include "engine/prefs/write_log.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/prefs/pref_store.h"
#include "tests/engine/prefs/temp_dir.h"
#include "tests/support/browser_skip.h"

namespace hw {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

TEST(WriteLogFormat, ChecksumIsCrc32) {
  EXPECT_EQ(write_log::Crc32("123456789", 9), 0xCBF43926u);
  EXPECT_EQ(write_log::Crc32("", 0), 0u);
}

// A log holding `records`, numbered from `firstSeq`, then an end marker.
std::string LogOf(const std::vector<LogRecord>& records, std::uint64_t firstSeq = 1) {
  std::string bytes(write_log::kHeaderSize, '\0');
  write_log::WriteHeader(bytes.data());
  for (LogRecord r : records) {
    r.seq = firstSeq++;
    std::string rec(write_log::RecordSize(r.key.size(), r.text.size()), '\x55');
    write_log::Encode(r, rec.data());
    bytes += rec;
  }
  return bytes + std::string(write_log::kEndMarkSize, '\0');
}

const std::vector<LogRecord> kRecords = {
    {0, LogOp::Set, 1, -7, "Coin", ""},
    {0, LogOp::Set, 2, 0x3fc00000, "Music", ""},
    {0, LogOp::Set, kStringKind, 0, "Lang", "ar"},
    {0, LogOp::Set, kStringKind, 0, "Empty", ""},
    {0, LogOp::Delete, 0, 0, "Gone", ""},
    {0, LogOp::DeleteAll, 0, 0, "", ""},
    {0, LogOp::Set, kStringKind, 0, "Name", std::string_view("a\0b", 3)},
};

TEST(WriteLogFormat, RecordsComeBackAsWritten) {
  EXPECT_EQ(write_log::RecordSize(4, 0), 40u);  // 32 + 4, padded to 8
  EXPECT_EQ(write_log::RecordSize(4, 4), 40u);
  EXPECT_EQ(write_log::RecordSize(0, 0), 32u);
  const std::string bytes = LogOf(kRecords, 41);
  ASSERT_TRUE(write_log::HeaderOk(bytes));
  const write_log::Scan scan = write_log::Read(bytes);
  EXPECT_EQ(scan.damage, "");
  ASSERT_EQ(scan.records.size(), kRecords.size());
  for (size_t i = 0; i < kRecords.size(); ++i) {
    SCOPED_TRACE(i);
    const LogRecord& got = scan.records[i];
    EXPECT_EQ(got.seq, 41 + i);
    EXPECT_EQ(got.op, kRecords[i].op);
    EXPECT_EQ(got.kind, kRecords[i].kind);
    EXPECT_EQ(got.number, kRecords[i].number);
    EXPECT_EQ(got.key, kRecords[i].key);
    EXPECT_EQ(got.text, kRecords[i].text);
  }
  EXPECT_EQ(scan.end, bytes.size() - write_log::kEndMarkSize);
}

// Where a scan stops, and whether that is reported as damage.
struct StopCase {
  const char* name;
  std::function<void(std::string& log, size_t lastRecord)> change;  // lastRecord: offset of the third record
  size_t records;  // read before the stop
  const char* damage;  // part of the report; empty: a clean end
};

class WriteLogStop : public ::testing::TestWithParam<StopCase> {};

TEST_P(WriteLogStop, KeepsTheRecordsBeforeIt) {
  const std::vector<LogRecord> three(kRecords.begin(), kRecords.begin() + 3);
  std::string log = LogOf(three);
  const size_t third = write_log::kHeaderSize + write_log::RecordSize(4, 0) + write_log::RecordSize(5, 0);
  GetParam().change(log, third);
  const write_log::Scan scan = write_log::Read(log);
  EXPECT_EQ(scan.records.size(), GetParam().records);
  if (*GetParam().damage == '\0')
    EXPECT_EQ(scan.damage, "");
  else
    EXPECT_NE(scan.damage.find(GetParam().damage), std::string::npos) << scan.damage;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WriteLogStop,
    ::testing::Values(
        StopCase{"EndMarker", [](std::string&, size_t) {}, 3, ""},
        StopCase{"EndOfTheFile", [](std::string& l, size_t) { l.resize(l.size() - write_log::kEndMarkSize); }, 3, ""},
        StopCase{"FlippedByte", [](std::string& l, size_t at) { l[at + 33] ^= 1; }, 2, "checksum"},
        StopCase{"CutShort", [](std::string& l, size_t at) { l.resize(at + 20); }, 2, "cut short"},
        StopCase{"CutInsideTheText", [](std::string& l, size_t at) { l.resize(at + 33); }, 2, "impossible length"},
        StopCase{"OlderRecordBehind",
                 [](std::string& l, size_t at) {  // the third numbered 1: left from before the log started over
                   LogRecord r = kRecords[2];
                   r.seq = 1;
                   write_log::Encode(r, l.data() + at);
                 },
                 2, ""},
        StopCase{"MissingNumbers",
                 [](std::string& l, size_t at) {
                   LogRecord r = kRecords[2];
                   r.seq = 9;
                   write_log::Encode(r, l.data() + at);
                 },
                 2, "gap"},
        StopCase{"UnknownOperation",
                 [](std::string& l, size_t at) {
                   l[at + 16] = 9;
                   const std::uint32_t crc = write_log::Crc32(l.data() + at + 4, 32 + 4 + 2 - 4);
                   std::memcpy(l.data() + at, &crc, 4);
                 },
                 2, "no sense"}),
    [](const auto& info) { return std::string(info.param.name); });

// The store's files copied as they are, standing in for a run killed now.
void CopyAsKilled(const std::string& from, const std::string& to) {
  for (const char* suffix : {"", "-wal", "-writelog"})
    if (fs::exists(from + suffix)) fs::copy_file(from + suffix, to + suffix, fs::copy_options::overwrite_existing);
}

class KilledRun : public ::testing::Test {
 protected:
  void SetUp() override {
    HW_SKIP_IN_BROWSER(test::kNoThreads);
    store_ = PrefStore::Open(path_, SyncMode::Background);
    ASSERT_TRUE(store_->IsPersistent());
  }
  // Leaves the copy as a run killed after the writes `unapplied` makes, which
  // the file has not taken.
  template <typename Writes>
  void KillAfter(Writes unapplied) {
    ASSERT_TRUE(store_->FlushAndWait());
    {
      test::FileWriteLock lock(path_);  // the sync cannot apply the log
      unapplied(*store_);
      CopyAsKilled(path_, copy_);
    }
    store_.reset();
  }

  TempDir dir_;
  const std::string path_ = dir_.File("prefs.sqlite");
  const std::string copy_ = dir_.File("copy.sqlite");
  std::unique_ptr<PrefStore> store_;
};

TEST_F(KilledRun, ReopeningAppliesTheLog) {
  ASSERT_TRUE(store_->SetInt("Coin", 1));
  ASSERT_TRUE(store_->SetString("Gone", "x"));
  ASSERT_TRUE(store_->SetString("Other", "y"));
  KillAfter([](PrefStore& s) {
    ASSERT_TRUE(s.SetInt("Coin", 2));
    ASSERT_TRUE(s.SetFloat("Music", 0.25f));
    ASSERT_TRUE(s.SetString("Lang", "tr"));
    ASSERT_TRUE(s.DeleteKey("Gone"));
  });
  LogCapture log;
  auto reopened = PrefStore::Open(copy_, SyncMode::Inline);  // a store without threads applies it too
  EXPECT_EQ(reopened->GetInt("Coin"), 2);
  EXPECT_EQ(reopened->GetFloat("Music"), 0.25f);
  EXPECT_EQ(reopened->GetString("Lang"), "tr");
  EXPECT_FALSE(reopened->HasKey("Gone"));
  EXPECT_EQ(reopened->GetString("Other"), "y");
  for (const LogLine& l : log.Lines()) EXPECT_EQ(l.level, LogLevel::Info) << l.text;
  // Applied once: opening again changes nothing, and a later write wins.
  ASSERT_TRUE(reopened->SetInt("Coin", 3));
  reopened.reset();
  EXPECT_EQ(PrefStore::Open(copy_)->GetInt("Coin"), 3);
}

TEST_F(KilledRun, OlderRecordsLeftInTheLogNeverComeBack) {
  // Two hundred writes fill the log's first pages; once applied, the log starts
  // over and the next write lands on top of the first of them.
  for (int i = 1; i <= 200; ++i) ASSERT_TRUE(store_->SetInt("Coin", i));
  ASSERT_TRUE(store_->SetInt("Level", 4));
  KillAfter([](PrefStore& s) { ASSERT_TRUE(s.SetInt("Level", 5)); });
  auto reopened = PrefStore::Open(copy_);
  EXPECT_EQ(reopened->GetInt("Coin"), 200);
  EXPECT_EQ(reopened->GetInt("Level"), 5);
}

TEST_F(KilledRun, ADamagedEndIsIgnoredAndSaidSo) {
  KillAfter([](PrefStore& s) {
    ASSERT_TRUE(s.SetInt("Coin", 7));
    ASSERT_TRUE(s.SetString("Lang", "tr"));
  });
  // Scribble on the second record's text, as a write cut short would leave it.
  std::string bytes = ReadBytes(copy_ + "-writelog");
  const size_t second = write_log::kHeaderSize + write_log::RecordSize(4, 0);
  bytes[second + write_log::kRecordHeaderSize + 5] ^= 0x20;
  WriteBytes(copy_ + "-writelog", bytes);
  LogCapture log;
  auto reopened = PrefStore::Open(copy_);
  ASSERT_TRUE(reopened->IsPersistent());
  EXPECT_EQ(reopened->GetInt("Coin"), 7);
  EXPECT_FALSE(reopened->HasKey("Lang"));
  EXPECT_TRUE(log.ContainsSubstring("write log ends in a record that fails its checksum")) << log.Lines().size();
}

TEST_F(KilledRun, AValueBiggerThanTheLogIsKept) {
  const std::string big(WriteLog::kInitialSize + 1000, 'b');
  KillAfter([&](PrefStore& s) {
    ASSERT_TRUE(s.SetString("Replay", big));
    ASSERT_TRUE(s.SetInt("Coin", 9));
  });
  auto reopened = PrefStore::Open(copy_);
  EXPECT_EQ(reopened->GetString("Replay"), big);
  EXPECT_EQ(reopened->GetInt("Coin"), 9);
}

TEST(WriteLogFile, AFullLogRefusesWritesUntilTheFileTakesThem) {
  // The file stays locked, so the log fills up: the writes that no longer fit
  // fail (one error line) and change nothing; those acknowledged before reach
  // the file once it is free.
  HW_SKIP_IN_BROWSER(test::kNoThreads);
  TempDir dir;
  const std::string path = dir.File("prefs.sqlite");
  auto store = PrefStore::Open(path);
  ASSERT_TRUE(store->SetInt("Coin", 1));
  ASSERT_TRUE(store->FlushAndWait());
  const std::string page(1000, 'p');
  int acknowledged = 0;
  {
    test::FileWriteLock lock(path);
    LogCapture log;
    while (acknowledged < 1000 && store->SetString("page_" + std::to_string(acknowledged), page)) ++acknowledged;
    ASSERT_LT(acknowledged, 1000) << "the log never filled";
    EXPECT_GT(acknowledged, 100);
    EXPECT_FALSE(store->SetString("Coin", page));  // refused at once now, the sync failing
    EXPECT_EQ(store->GetInt("Coin"), 1);          // a refused write changes nothing
    EXPECT_FALSE(store->HasKey("page_" + std::to_string(acknowledged)));
    int errors = 0;
    for (const LogLine& l : log.Lines()) errors += l.level == LogLevel::Error;
    EXPECT_EQ(errors, 1);
  }
  ASSERT_TRUE(store->FlushAndWait());
  EXPECT_TRUE(store->SetInt("Coin", 3));
  store.reset();
  auto reopened = PrefStore::Open(path);
  EXPECT_EQ(reopened->GetInt("Coin"), 3);
  for (int i = 0; i < acknowledged; ++i) ASSERT_EQ(reopened->GetString("page_" + std::to_string(i)), page) << i;
}

TEST(WriteLogFile, ALogThatIsNotOneIsMovedAsideAndTheStoreKept) {
  HW_SKIP_IN_BROWSER(test::kNoThreads);
  TempDir dir;
  const std::string path = dir.File("prefs.sqlite");
  {
    auto store = PrefStore::Open(path);
    ASSERT_TRUE(store->SetInt("Coin", 5));
  }
  const std::string garbage(300000, 'g');
  WriteBytes(path + "-writelog", garbage);
  LogCapture log;
  auto store = PrefStore::Open(path);
  ASSERT_TRUE(store->IsPersistent());
  EXPECT_EQ(store->GetInt("Coin"), 5);
  EXPECT_TRUE(log.ContainsSubstring("write log is not one"));
  int aside = 0;
  for (const auto& e : fs::directory_iterator(dir.Path())) {
    const std::string name = e.path().filename().string();
    if (name.rfind("prefs.sqlite-writelog.corrupt-", 0) == 0) {
      ++aside;
      EXPECT_EQ(ReadBytes(e.path().string()), garbage);
    }
  }
  EXPECT_EQ(aside, 1);
  ASSERT_TRUE(store->SetInt("Coin", 6));  // and the store writes through a new log
  store.reset();
  EXPECT_EQ(PrefStore::Open(path)->GetInt("Coin"), 6);
}

// What the database file itself holds under `key` (no store opened, no log replayed).
int FileInt(const std::string& path, const std::string& key) {
  sqlite3* db = nullptr;
  int value = -1;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &st, nullptr) == SQLITE_OK) {
      sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
      if (sqlite3_step(st) == SQLITE_ROW) value = sqlite3_column_int(st, 0);
    }
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return value;
}

TEST(WriteLogFile, TwoStoresOnOneFileEachWriteThroughALogOfTheirOwn) {
  // Two copies of the game on one store: the second must not write over the
  // first one's log (nor apply it under its feet); both copies' writes reach
  // the file itself, whichever closes first.
  HW_SKIP_IN_BROWSER(test::kNoThreads);
  for (const bool firstClosesFirst : {true, false}) {
    SCOPED_TRACE(firstClosesFirst);
    TempDir dir;
    const std::string path = dir.File("prefs.sqlite");
    auto first = PrefStore::Open(path);
    ASSERT_TRUE(first->SetInt("First", 1));
    auto second = PrefStore::Open(path);
    ASSERT_TRUE(second->IsPersistent());
    EXPECT_TRUE(fs::exists(write_log::SlotPath(path, 2)));
    for (int i = 0; i < 50; ++i) {
      ASSERT_TRUE(second->SetInt("Second", i));
      ASSERT_TRUE(first->SetInt("First", i));
      first->Flush();
      second->Flush();
    }
    if (firstClosesFirst) first.reset();
    second.reset();
    first.reset();
    EXPECT_EQ(FileInt(path, "First"), 49);
    EXPECT_EQ(FileInt(path, "Second"), 49);
  }
}

TEST(WriteLogFile, TwoProcessesOnOneStoreLoseNothing) {
  // Two copies of the game at once, started and stopped in every order, round
  // after round: every acknowledged write is in the file after both have gone.
  HW_SKIP_IN_BROWSER(test::kNoThreads);
  TempDir dir;
  const std::string path = dir.File("prefs.sqlite");
  int lost = 0;
  for (int round = 0; round < 25; ++round) {
    pid_t children[2];
    for (int c = 0; c < 2; ++c) {
      children[c] = fork();
      ASSERT_GE(children[c], 0);
      if (children[c] == 0) {
        // Staggered starts and stops: the copies overlap differently each round.
        usleep(static_cast<useconds_t>(((round + c * 3) % 5) * 2000));
        auto store = PrefStore::Open(path);
        bool ok = store->IsPersistent();
        const std::string key = "LevelProgress_" + std::to_string(c);
        for (int i = 1; i <= 40 && ok; ++i) {
          ok = store->SetInt(key, round * 100 + i) && store->SetInt("Coin", i);
          store->Flush();
          if (i % 8 == 0) usleep(static_cast<useconds_t>(((round * 7 + c) % 4) * 1000));
        }
        store.reset();
        _exit(ok ? 0 : 1);
      }
    }
    for (pid_t child : children) {
      int status = 0;
      ASSERT_EQ(waitpid(child, &status, 0), child);
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "round " << round;
    }
    for (int c = 0; c < 2; ++c)
      if (FileInt(path, "LevelProgress_" + std::to_string(c)) != round * 100 + 40) ++lost;
  }
  EXPECT_EQ(lost, 0);
}

TEST(WriteLogFile, ARecordNumberedBeyondWhatTheStoreWroteIsSkippedAndWritesGoOn) {
  TempDir dir;
  const std::string path = dir.File("prefs.sqlite");
  {
    auto store = PrefStore::Open(path, SyncMode::Inline);
    ASSERT_TRUE(store->SetInt("Coin", 5));
  }
  // A record with a valid checksum but the largest number there is.
  std::string log = LogOf({{0, LogOp::Set, 1, 999, "Coin", ""}}, ~std::uint64_t{0});
  log.resize(WriteLog::kInitialSize, '\0');
  WriteBytes(path + "-writelog", log);
  for (int run = 1; run <= 3; ++run) {
    SCOPED_TRACE(run);
    LogCapture capture;
    auto store = PrefStore::Open(path);
    EXPECT_EQ(store->GetInt("Coin"), 5 + run - 1) << "the damaged record was applied";
    if (run == 1) {
      int lines = 0;
      for (const LogLine& l : capture.Lines()) lines += l.text.find("could not have written") != std::string::npos;
      EXPECT_EQ(lines, 1);
    }
    ASSERT_TRUE(store->SetInt("Coin", 5 + run));
    ASSERT_TRUE(store->FlushAndWait());
    store.reset();
    EXPECT_EQ(FileInt(path, "Coin"), 5 + run) << "a later write was not applied";
  }
}

// Odd files where the store's log goes: the game starts, saves (through
// another slot's log), says so in one line, and leaves the odd file and
// whatever it points at as they are.
struct OddLogCase {
  const char* name;
  const char* at;  // the store's file name + this
  std::function<void(const std::string& at, const std::string& victim)> make;
};

class OddLogFile : public ::testing::TestWithParam<OddLogCase> {};

TEST_P(OddLogFile, TheStoreStartsSavesAndLeavesItAlone) {
  HW_SKIP_IN_BROWSER(test::kNoThreads);
  TempDir dir;
  const std::string path = dir.File("prefs.sqlite");
  const std::string victim = dir.File("victim.bin");
  WriteBytes(victim, std::string(1000, 'v'));
  const std::string at = path + GetParam().at;
  GetParam().make(at, victim);
  const fs::file_type type = fs::symlink_status(at).type();
  {
    LogCapture log;
    auto store = PrefStore::Open(path);
    ASSERT_TRUE(store->IsPersistent());
    ASSERT_TRUE(store->SetInt("Coin", 7));
    ASSERT_TRUE(store->FlushAndWait());
    if (std::string(GetParam().at) == "-writelog") {
      int lines = 0;
      for (const LogLine& l : log.Lines()) lines += l.text.find(at) != std::string::npos;
      EXPECT_EQ(lines, 1) << "one line naming the odd file";
    }
  }
  EXPECT_EQ(PrefStore::Open(path)->GetInt("Coin"), 7);
  EXPECT_EQ(ReadBytes(victim), std::string(1000, 'v'));
  // The temporary name is the store's own: a link there is removed, never written through.
  if (std::string(GetParam().at) != "-writelog.new") EXPECT_EQ(fs::symlink_status(at).type(), type);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OddLogFile,
    ::testing::Values(
        OddLogCase{"Folder", "-writelog", [](const std::string& at, const std::string&) { fs::create_directory(at); }},
        OddLogCase{"Fifo", "-writelog",
                   [](const std::string& at, const std::string&) { ASSERT_EQ(mkfifo(at.c_str(), 0644), 0); }},
        // A link to a device stood in for by a link to a FIFO made here.
        OddLogCase{"LinkToAFifo", "-writelog",
                   [](const std::string& at, const std::string& victim) {
                     ASSERT_EQ(mkfifo((victim + ".fifo").c_str(), 0644), 0);
                     fs::create_symlink(victim + ".fifo", at);
                   }},
        OddLogCase{"LinkToNothing", "-writelog",
                   [](const std::string& at, const std::string&) { fs::create_symlink(at + ".gone", at); }},
        OddLogCase{"LinkToAnotherFile", "-writelog",
                   [](const std::string& at, const std::string& victim) { fs::create_symlink(victim, at); }},
        OddLogCase{"HardLinkToAnotherFile", "-writelog",
                   [](const std::string& at, const std::string& victim) { fs::create_hard_link(victim, at); }},
        OddLogCase{"TemporaryLinkToAnotherFile", "-writelog.new",
                   [](const std::string& at, const std::string& victim) { fs::create_symlink(victim, at); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace hw
