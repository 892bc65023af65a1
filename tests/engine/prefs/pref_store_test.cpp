#include "engine/prefs/pref_store.h"

#include <gtest/gtest.h>

#include <mutex>
#include <vector>
#include <sqlite3.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>

#include "engine/core/log.h"
#include "tests/support/browser_skip.h"
#include "tests/engine/prefs/temp_dir.h"

namespace hw {
namespace {

using test::TempDir;

// Every behaviour below must hold for a file store and for the in-memory one.
class PrefStoreKinds : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override { store_ = GetParam() ? PrefStore::Open(dir_.File("prefs.sqlite")) : PrefStore::OpenInMemory(); }
  TempDir dir_;
  std::unique_ptr<PrefStore> store_;
};

INSTANTIATE_TEST_SUITE_P(FileAndMemory, PrefStoreKinds, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "File" : "Memory"; });

TEST_P(PrefStoreKinds, AbsentKeysGiveTheCallersDefault) {
  EXPECT_EQ(store_->GetInt("Coin"), 0);
  EXPECT_EQ(store_->GetInt("Coin", -7), -7);
  EXPECT_EQ(store_->GetFloat("SM_Music01", 0.8f), 0.8f);
  EXPECT_EQ(store_->GetString("Name", "none"), "none");
  EXPECT_EQ(store_->GetString("Name"), "");
  EXPECT_FALSE(store_->HasKey("Coin"));
}

TEST_P(PrefStoreKinds, IntsRoundTripOverTheFullRange) {
  for (int v : {0, 1, -1, 1000, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()}) {
    ASSERT_TRUE(store_->SetInt("Coin", v));
    EXPECT_EQ(store_->GetInt("Coin", 12345), v);
  }
}

TEST_P(PrefStoreKinds, FloatsReadBackBitIdentical) {
  const float cases[] = {0.0f,
                         -0.0f,
                         0.8f,
                         99.9f,
                         1e-45f,  // smallest subnormal
                         std::numeric_limits<float>::max(),
                         std::numeric_limits<float>::lowest(),
                         std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity(),
                         std::bit_cast<float>(0x7fc01234u),  // NaN with a payload
                         std::bit_cast<float>(0xffa00001u)};  // negative signalling NaN
  for (float v : cases) {
    ASSERT_TRUE(store_->SetFloat("LevelProgress_3", v));
    EXPECT_EQ(std::bit_cast<uint32_t>(store_->GetFloat("LevelProgress_3", 5.0f)), std::bit_cast<uint32_t>(v))
        << "bits " << std::hex << std::bit_cast<uint32_t>(v);
  }
}

TEST_P(PrefStoreKinds, StringsKeepEveryByte) {
  const std::string cases[] = {"", "tr", "Türkçe ğüşiöç", "عربي", std::string("a\0b", 3), "\xff\xfe not utf-8",
                               std::string(100000, 'x')};
  for (const std::string& v : cases) {
    ASSERT_TRUE(store_->SetString("Lang", v));
    EXPECT_EQ(store_->GetString("Lang", "default"), v);
    EXPECT_TRUE(store_->HasKey("Lang"));
  }
}

TEST_P(PrefStoreKinds, KeysAreExactAndNotSql) {
  // Keys go in as parameters: quotes, wildcards and look-alikes are ordinary text.
  const std::string keys[] = {"", "'", "a'); DROP TABLE prefs; --", "%", "_", "Coin ", "coin", "Ключ",
                              std::string("k\0x", 3)};
  int i = 1;
  for (const std::string& k : keys) ASSERT_TRUE(store_->SetInt(k, i++));
  ASSERT_TRUE(store_->SetInt("Coin", 999));
  i = 1;
  for (const std::string& k : keys) EXPECT_EQ(store_->GetInt(k, -1), i++) << "key '" << k << "'";
  EXPECT_EQ(store_->GetInt("Coin"), 999);
  EXPECT_FALSE(store_->HasKey("Coi%"));
  EXPECT_FALSE(store_->HasKey(std::string("k", 1)));  // the NUL is part of the key
}

TEST_P(PrefStoreKinds, ReadingAsAnotherTypeGivesTheDefault) {
  ASSERT_TRUE(store_->SetInt("i", 42));
  ASSERT_TRUE(store_->SetFloat("f", 1.5f));
  ASSERT_TRUE(store_->SetString("s", "7"));
  EXPECT_EQ(store_->GetFloat("i", -1.0f), -1.0f);
  EXPECT_EQ(store_->GetString("i", "d"), "d");
  EXPECT_EQ(store_->GetInt("f", -1), -1);
  EXPECT_EQ(store_->GetString("f", "d"), "d");
  EXPECT_EQ(store_->GetInt("s", -1), -1);
  EXPECT_EQ(store_->GetFloat("s", -1.0f), -1.0f);
  // Writing another type replaces the key and its type.
  ASSERT_TRUE(store_->SetFloat("i", 2.5f));
  EXPECT_EQ(store_->GetInt("i", -1), -1);
  EXPECT_EQ(store_->GetFloat("i"), 2.5f);
}

TEST_P(PrefStoreKinds, DeleteOneAndDeleteAll) {
  ASSERT_TRUE(store_->SetInt("MM_ReturnFromGame", 1));
  ASSERT_TRUE(store_->SetInt("MM_OpenPanelMode", 2));
  ASSERT_TRUE(store_->SetFloat("CheckpointX", 3.0f));
  ASSERT_TRUE(store_->DeleteKey("MM_ReturnFromGame"));
  EXPECT_FALSE(store_->HasKey("MM_ReturnFromGame"));
  EXPECT_EQ(store_->GetInt("MM_ReturnFromGame", 0), 0);
  EXPECT_TRUE(store_->HasKey("MM_OpenPanelMode"));
  EXPECT_TRUE(store_->DeleteKey("never-written"));  // deleting an absent key is no error

  ASSERT_TRUE(store_->DeleteAll());
  EXPECT_FALSE(store_->HasKey("MM_OpenPanelMode"));
  EXPECT_FALSE(store_->HasKey("CheckpointX"));
  ASSERT_TRUE(store_->SetInt("Coin", 5));  // still usable afterwards
  EXPECT_EQ(store_->GetInt("Coin"), 5);
  EXPECT_TRUE(store_->Flush());
}

TEST(PrefStoreFile, ReopenKeepsEveryValueAndType) {
  TempDir dir;
  const std::string path = dir.File("nested/deeper/prefs.sqlite");  // folders are created
  {
    auto store = PrefStore::Open(path);
    ASSERT_TRUE(store->IsPersistent());
    EXPECT_EQ(store->Path(), path);
    store->SetInt("Coin", 1000);
    store->SetFloat("LevelProgress_0", 99.9f);
    store->SetString("Lang", "ar");
    store->SetInt("gone", 1);
    store->DeleteKey("gone");
    // No flush: committed writes alone must come back.
  }
  LogCapture log;
  auto store = PrefStore::Open(path);
  EXPECT_EQ(store->GetInt("Coin"), 1000);
  EXPECT_EQ(store->GetFloat("LevelProgress_0"), 99.9f);
  EXPECT_EQ(store->GetString("Lang"), "ar");
  EXPECT_FALSE(store->HasKey("gone"));
  EXPECT_EQ(store->GetFloat("Coin", -1.0f), -1.0f);  // the type survives too
  for (const LogLine& l : log.Lines()) EXPECT_EQ(l.level, LogLevel::Info) << l.text;
}

TEST(PrefStoreFile, FlushPutsEverythingIntoTheDatabaseFileItself) {
  // After a flush's sync the main file alone (no write-ahead log beside it) holds
  // the data: an inline store has synced when Flush returns, a background one
  // once FlushAndWait does.
  for (SyncMode mode : {SyncMode::Inline, SyncMode::Background}) {
    SCOPED_TRACE(mode == SyncMode::Inline ? "inline" : "background");
    if (mode == SyncMode::Background) {
      HW_SKIP_IN_BROWSER(test::kNoThreads);  // after the inline store passed
    }
    TempDir dir;
    const std::string path = dir.File("prefs.sqlite");
    auto store = PrefStore::Open(path, mode);
    ASSERT_TRUE(store->SetInt("Coin", 77));
    ASSERT_TRUE(store->SetString("Lang", "tr"));
    ASSERT_TRUE(store->Flush());
    ASSERT_TRUE(store->Flush());  // nothing new: still fine
    if (mode == SyncMode::Background) {
      ASSERT_TRUE(store->FlushAndWait());
    }
    ASSERT_TRUE(std::filesystem::exists(path + "-wal"));  // in WAL mode while open

    const std::string copy = dir.File("copy.sqlite");
    std::filesystem::copy_file(path, copy);
    auto reread = PrefStore::Open(copy);
    EXPECT_EQ(reread->GetInt("Coin"), 77);
    EXPECT_EQ(reread->GetString("Lang"), "tr");
  }
}

TEST(PrefStoreFile, BackgroundSyncStartsAtOnceAndReportsEachSync) {
  HW_SKIP_IN_BROWSER(test::kNoThreads);
  TempDir dir;
  std::mutex m;
  std::vector<SyncReport> reports;
  auto store = PrefStore::Open(dir.File("prefs.sqlite"), SyncMode::Background, [&](const SyncReport& r) {
    std::lock_guard<std::mutex> lock(m);
    if (r.done) reports.push_back(r);
  });
  for (int i = 0; i < 20; ++i) {
    ASSERT_TRUE(store->SetInt("Coin", i));
    ASSERT_TRUE(store->Flush());
  }
  ASSERT_TRUE(store->FlushAndWait());
  std::unique_lock<std::mutex> lock(m);
  ASSERT_FALSE(reports.empty());
  EXPECT_LE(reports.size(), 20u);  // requests made while one runs share the next sync
  for (const SyncReport& r : reports) {
    EXPECT_TRUE(r.ok);
    EXPECT_LE(r.requested, r.started);
    EXPECT_LE(r.started, r.finished);
  }
  // Nothing written since: no further sync.
  const size_t before = reports.size();
  lock.unlock();
  EXPECT_TRUE(store->Flush());
  EXPECT_TRUE(store->FlushAndWait());
  lock.lock();
  EXPECT_EQ(reports.size(), before);
}

// The busy column of a RESTART checkpoint from a connection of our own: 1 while
// some reader still reads from the write-ahead log.
int RestartBlockedByAReader(const std::string& path) {
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  sqlite3_stmt* stmt = nullptr;
  EXPECT_EQ(sqlite3_prepare_v2(db, "PRAGMA wal_checkpoint(RESTART)", -1, &stmt, nullptr), SQLITE_OK);
  EXPECT_EQ(sqlite3_step(stmt), SQLITE_ROW);
  const int busy = sqlite3_column_int(stmt, 0);
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return busy;
}

TEST(PrefStoreFile, EachSyncLeavesASnapshotHeldUntilTheNext) {
  // The sync keeps a reader on the log between syncs (so writes append to the log
  // rather than start it over); every sync takes a fresh one, again and again.
  TempDir dir;
  const std::string path = dir.File("prefs.sqlite");
  auto store = PrefStore::Open(path, SyncMode::Inline);
  ASSERT_TRUE(store->SetInt("Coin", 1));
  EXPECT_EQ(RestartBlockedByAReader(path), 0);  // no sync yet, no reader
  for (int i = 2; i < 6; ++i) {
    ASSERT_TRUE(store->SetInt("Coin", i));
    ASSERT_TRUE(store->Flush());
    EXPECT_EQ(RestartBlockedByAReader(path), 1) << "after sync " << i - 1;
  }
  store.reset();
  auto reread = PrefStore::Open(path);
  EXPECT_EQ(reread->GetInt("Coin"), 5);
}

TEST(PrefStoreFile, UsesWriteAheadLog) {
  TempDir dir;
  const std::string path = dir.File("prefs.sqlite");
  { PrefStore::Open(path)->SetInt("Coin", 1); }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* stmt = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &stmt, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "wal");
  sqlite3_finalize(stmt);
  sqlite3_close(db);
}

TEST(PrefStoreMemory, NothingSharedBetweenStores) {
  auto a = PrefStore::OpenInMemory();
  auto b = PrefStore::OpenInMemory();
  a->SetInt("Coin", 3);
  EXPECT_FALSE(b->HasKey("Coin"));
  EXPECT_FALSE(a->IsPersistent());
  EXPECT_TRUE(a->Path().empty());
}

}  // namespace
}  // namespace hw
