// A Deferred store (the browser's): writes are read back at once, reach the
// file only when the posted task runs (after the frame), one task for all the
// writes and flushes made meanwhile; Wait and closing the store do the work at
// once, and a task that comes after that finds nothing to do.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/prefs/pref_store.h"
#include "tests/engine/prefs/temp_dir.h"

namespace hw {
namespace {

using test::TempDir;

// The page's event loop in small: posted calls wait here until RunPosted.
std::vector<std::pair<void (*)(void*), void*>>& Posted() {
  static std::vector<std::pair<void (*)(void*), void*>> posted;
  return posted;
}
void Post(void (*call)(void*), void* arg) { Posted().emplace_back(call, arg); }
void RunPosted() {
  auto calls = std::move(Posted());
  Posted().clear();
  for (auto& [call, arg] : calls) call(arg);
}

// What another reader of the file sees of an int key now (committed writes
// only): -1 when the key is not there.
long long ReadFromFile(const std::string& path, const char* key) {
  sqlite3* db = nullptr;
  long long value = -1;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &st, nullptr) == SQLITE_OK) {
      sqlite3_bind_text(st, 1, key, -1, SQLITE_STATIC);
      if (sqlite3_step(st) == SQLITE_ROW) value = sqlite3_column_int64(st, 0);
    }
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return value;
}

// The main file alone (copied without its write-ahead log): what a checkpoint put there.
long long ReadFromCheckpointedFile(const TempDir& dir, const std::string& path, const char* key) {
  const std::string copy = dir.File("copy.sqlite");
  std::filesystem::remove(copy);
  std::filesystem::copy_file(path, copy);
  return ReadFromFile(copy, key);
}

class DeferredStore : public ::testing::Test {
 protected:
  void SetUp() override {
    Posted().clear();
    StoreSync::SetDeferredPoster(&Post);
    store_ = PrefStore::Open(path_, SyncMode::Deferred, [this](const SyncReport& r) { syncs_ += r.done && r.ok; });
    ASSERT_TRUE(store_);
    ASSERT_EQ(store_->State(), PrefStore::OpenState::Saving);
  }
  void TearDown() override {
    store_.reset();
    RunPosted();  // a task left over from a closed store only frees its argument
    StoreSync::SetDeferredPoster(nullptr);
  }
  TempDir dir_;
  std::string path_ = dir_.File("prefs.sqlite");
  int syncs_ = 0;
  std::unique_ptr<PrefStore> store_;
};

TEST_F(DeferredStore, WritesReachTheFileWithTheOneTaskPostedAfterThem) {
  for (int i = 1; i <= 5; ++i) {
    ASSERT_TRUE(store_->SetInt("Coin", i));
    ASSERT_TRUE(store_->SetFloat("LevelProgress_0", 10.0f * static_cast<float>(i)));
    ASSERT_TRUE(store_->Flush());
  }
  ASSERT_TRUE(store_->SetString("Name", "tr"));
  // Read back at once; nothing in the file yet and nothing run: one task waits.
  EXPECT_EQ(store_->GetInt("Coin"), 5);
  EXPECT_EQ(store_->GetString("Name"), "tr");
  EXPECT_EQ(ReadFromFile(path_, "Coin"), -1);
  EXPECT_EQ(syncs_, 0);
  EXPECT_EQ(Posted().size(), 1u);

  RunPosted();
  EXPECT_EQ(syncs_, 1);
  EXPECT_EQ(ReadFromFile(path_, "Coin"), 5);
  EXPECT_EQ(ReadFromCheckpointedFile(dir_, path_, "Coin"), 5);  // checkpointed too, as a flush does
  // Nothing new: no task, no sync.
  EXPECT_TRUE(store_->Flush());
  EXPECT_TRUE(Posted().empty());
  EXPECT_EQ(syncs_, 1);
}

TEST_F(DeferredStore, WaitDoesTheWorkAtOnceAndAWriteAfterItIsNotLost) {
  ASSERT_TRUE(store_->SetInt("Coin", 1));
  ASSERT_TRUE(store_->FlushAndWait());
  EXPECT_EQ(ReadFromCheckpointedFile(dir_, path_, "Coin"), 1);
  EXPECT_EQ(syncs_, 1);
  // The task posted for the first write still waits; a write now rides on it.
  ASSERT_TRUE(store_->SetInt("Coin", 2));
  EXPECT_EQ(Posted().size(), 1u);
  EXPECT_EQ(ReadFromFile(path_, "Coin"), 1);
  RunPosted();
  EXPECT_EQ(ReadFromFile(path_, "Coin"), 2);
  EXPECT_EQ(syncs_, 2);
}

TEST_F(DeferredStore, ClosingWithATaskWaitingKeepsTheWrites) {
  ASSERT_TRUE(store_->SetInt("Coin", 42));
  ASSERT_TRUE(store_->DeleteKey("Gone"));
  ASSERT_EQ(Posted().size(), 1u);
  store_.reset();  // the task is still posted: TearDown runs it after the store is gone
  EXPECT_EQ(syncs_, 1);
  EXPECT_EQ(ReadFromCheckpointedFile(dir_, path_, "Coin"), 42);
  auto reopened = PrefStore::Open(path_, SyncMode::Inline);
  EXPECT_EQ(reopened->GetInt("Coin"), 42);
}

TEST(DeferredSync, WithNoPosterARequestRunsAtOnce) {
  StoreSync::SetDeferredPoster(nullptr);
  int runs = 0;
  auto sync = StoreSync::Create(SyncMode::Deferred, [&](std::string&) {
    ++runs;
    return StoreSync::Step::Done;
  });
  sync->Request();
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(sync->Wait());
  EXPECT_EQ(runs, 1);
}

TEST(DeferredSync, AFailedRunIsReportedAndTheNextRequestTriesAgain) {
  Posted().clear();
  StoreSync::SetDeferredPoster(&Post);
  bool fail = true;
  auto sync = StoreSync::Create(SyncMode::Deferred, [&](std::string& problem) {
    if (!fail) return StoreSync::Step::Done;
    problem = "disk full";
    return StoreSync::Step::Failed;
  });
  sync->Request();
  EXPECT_TRUE(sync->Behind());  // asked for and not run yet
  RunPosted();
  std::string problem;
  EXPECT_FALSE(sync->LastOk(&problem));
  EXPECT_EQ(problem, "disk full");
  fail = false;
  sync->Request();
  RunPosted();
  EXPECT_TRUE(sync->LastOk());
  EXPECT_FALSE(sync->Behind());
  StoreSync::SetDeferredPoster(nullptr);
}

}  // namespace
}  // namespace hw
