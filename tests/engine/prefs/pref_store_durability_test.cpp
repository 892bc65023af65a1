// A write that has returned must survive the process being killed at any
// moment. A child writes in a loop and acknowledges each write over a pipe;
// the parent kills it mid-loop and checks every acknowledged write.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <chrono>
#include <string>
#include <thread>

#include "engine/core/log.h"
#include "tests/support/browser_skip.h"
#include "engine/prefs/pref_store.h"
#include "tests/engine/prefs/temp_dir.h"

namespace hw {
namespace {

using test::TempDir;

constexpr int kMaxWrites = 100000;

float FloatFor(int i) { return static_cast<float>(i) * 0.37f; }
std::string StringFor(int i) { return "value-" + std::to_string(i * 7); }

// Child body: never returns. Kinds rotate so every type is written mid-kill.
// With `syncFd`, the store syncs in the background and each sync's start is
// announced there with a byte (the observer runs on the sync's thread).
[[noreturn]] void WriteForever(const std::string& path, int ackFd, int syncFd = -1, int flushEvery = 50) {
  Log::SetStderrEnabled(false);
  StoreSync::Observer observer;
  if (syncFd >= 0)
    observer = [syncFd](const SyncReport& r) {
      if (r.done) return;
      const char started = 'S';
      if (write(syncFd, &started, 1) != 1) _exit(5);
    };
  auto store = PrefStore::Open(path, syncFd >= 0 ? SyncMode::Background : SyncMode::Inline, observer);
  for (int i = 0; i < kMaxWrites; ++i) {
    bool ok = false;
    switch (i % 4) {
      case 0: ok = store->SetInt("int_" + std::to_string(i), i); break;
      case 1: ok = store->SetFloat("float_" + std::to_string(i), FloatFor(i)); break;
      case 2: ok = store->SetString("string_" + std::to_string(i), StringFor(i)); break;
      case 3: ok = store->SetInt("counter", i); break;  // one key rewritten over and over
    }
    if (i % flushEvery == flushEvery - 1) {
      store->Flush();  // kills also land during checkpoints
      // With the sync on its thread, writes take a couple of microseconds: a
      // pause now and then, as between a game's frames, lets syncs happen
      // before the loop runs out.
      if (syncFd >= 0) std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    if (!ok) _exit(3);
    const int32_t ack = i;
    if (write(ackFd, &ack, sizeof ack) != sizeof ack) _exit(4);
  }
  _exit(0);
}

// Opens the store left by a killed child: it must open cleanly, pass its
// integrity check and hold every write acknowledged up to `last`.
void CheckEveryAcknowledgedWrite(const std::string& path, int last) {
  LogCapture log;
  auto store = PrefStore::Open(path);
  ASSERT_TRUE(store->IsPersistent());
  for (const LogLine& l : log.Lines()) EXPECT_EQ(l.level, LogLevel::Info) << l.text;  // opened cleanly
  int lastCounter = -1;
  for (int i = 0; i <= last; ++i) {
    switch (i % 4) {
      case 0: ASSERT_EQ(store->GetInt("int_" + std::to_string(i), -1), i); break;
      case 1: ASSERT_EQ(store->GetFloat("float_" + std::to_string(i), -1.0f), FloatFor(i)) << i; break;
      case 2: ASSERT_EQ(store->GetString("string_" + std::to_string(i)), StringFor(i)) << i; break;
      case 3: lastCounter = i; break;
    }
  }
  // The counter holds the last acknowledged value or a later, unacknowledged one.
  if (lastCounter >= 0) {
    EXPECT_GE(store->GetInt("counter", -1), lastCounter);
  }
  // Still a working store after the crash.
  ASSERT_TRUE(store->SetInt("after", 1));
  EXPECT_TRUE(store->Flush());
}

// A child running WriteForever in the background mode, with the parent's ends
// of its acknowledgement and sync pipes.
struct BackgroundWriter {
  pid_t pid = -1;
  int acks = -1;
  int syncs = -1;
};

BackgroundWriter StartBackgroundWriter(const std::string& path) {
  int acks[2], syncs[2];
  if (pipe(acks) != 0 || pipe(syncs) != 0) return {};
  const pid_t child = fork();
  if (child == 0) {
    close(acks[0]);
    close(syncs[0]);
    WriteForever(path, acks[1], syncs[1], 5);
  }
  close(acks[1]);
  close(syncs[1]);
  return {child, acks[0], syncs[0]};
}

class KillMidWrite : public ::testing::TestWithParam<int> {};

TEST_P(KillMidWrite, EveryAcknowledgedWriteIsThere) {
  HW_SKIP_IN_BROWSER(test::kNoFork);
  TempDir dir;
  const std::string path = dir.File("prefs.sqlite");
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(fds[0]);
    WriteForever(path, fds[1]);
  }
  close(fds[1]);

  // Wait for the chosen number of acknowledgements, then kill without warning.
  const int killAfter = GetParam();
  int last = -1;
  int32_t ack = 0;
  while (last + 1 < killAfter && read(fds[0], &ack, sizeof ack) == sizeof ack) last = ack;
  kill(child, SIGKILL);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // Acknowledgements already in the pipe were sent after their write returned.
  while (read(fds[0], &ack, sizeof ack) == sizeof ack) last = ack;
  close(fds[0]);
  ASSERT_TRUE(WIFSIGNALED(status)) << "child ended before the kill, status " << status;
  ASSERT_GE(last, killAfter - 1);

  CheckEveryAcknowledgedWrite(path, last);
}

// Kill moments: at once, around the first flush, and well into the loop.
INSTANTIATE_TEST_SUITE_P(Moments, KillMidWrite, ::testing::Values(1, 49, 50, 51, 317, 1200));

// The same with the sync on its own thread, killed while a sync runs: the
// parent waits for the chosen sync to start, then kills after a few microseconds.
class KillDuringBackgroundSync : public ::testing::TestWithParam<int> {};

TEST_P(KillDuringBackgroundSync, EveryAcknowledgedWriteIsThere) {
  HW_SKIP_IN_BROWSER(test::kNoFork);
  TempDir dir;
  const std::string path = dir.File("prefs.sqlite");
  const BackgroundWriter w = StartBackgroundWriter(path);
  ASSERT_GE(w.pid, 0);
  // Acknowledgements are read all along, so the child never waits on a full pipe.
  int last = -1;
  std::thread reader([&] {
    int32_t ack = 0;
    while (read(w.acks, &ack, sizeof ack) == sizeof ack) last = ack;
  });
  const int syncNumber = GetParam();
  char started = 0;
  int seen = 0;
  while (seen < syncNumber && read(w.syncs, &started, 1) == 1) ++seen;
  std::this_thread::sleep_for(std::chrono::microseconds(37 * syncNumber % 400));
  kill(w.pid, SIGKILL);
  int status = 0;
  EXPECT_EQ(waitpid(w.pid, &status, 0), w.pid);
  close(w.syncs);
  reader.join();
  close(w.acks);
  ASSERT_EQ(seen, syncNumber) << "the child stopped syncing";
  ASSERT_TRUE(WIFSIGNALED(status)) << "child ended before the kill, status " << status;
  ASSERT_GE(last, 0);
  CheckEveryAcknowledgedWrite(path, last);
}

INSTANTIATE_TEST_SUITE_P(Syncs, KillDuringBackgroundSync, ::testing::Values(1, 2, 5, 13, 40));

// Killed while another program holds the database file: the sync cannot take
// anything to the file, so every acknowledged write is in the store's write log
// alone when the child dies, and reopening must bring each one back.
class KillWhileTheFileIsLocked : public ::testing::TestWithParam<int> {};

TEST_P(KillWhileTheFileIsLocked, EveryAcknowledgedWriteIsThere) {
  HW_SKIP_IN_BROWSER(test::kNoFork);
  TempDir dir;
  const std::string path = dir.File("prefs.sqlite");
  { ASSERT_TRUE(PrefStore::Open(path)->SetInt("before", 1)); }
  auto lock = std::make_unique<test::FileWriteLock>(path);
  const BackgroundWriter w = StartBackgroundWriter(path);
  ASSERT_GE(w.pid, 0);
  const int killAfter = GetParam();
  int last = -1;
  int32_t ack = 0;
  while (last + 1 < killAfter && read(w.acks, &ack, sizeof ack) == sizeof ack) last = ack;
  kill(w.pid, SIGKILL);
  int status = 0;
  ASSERT_EQ(waitpid(w.pid, &status, 0), w.pid);
  while (read(w.acks, &ack, sizeof ack) == sizeof ack) last = ack;
  close(w.acks);
  close(w.syncs);
  ASSERT_TRUE(WIFSIGNALED(status)) << "child ended before the kill, status " << status;
  ASSERT_GE(last, killAfter - 1);
  lock.reset();
  CheckEveryAcknowledgedWrite(path, last);
  EXPECT_EQ(PrefStore::Open(path)->GetInt("before"), 1);
}

INSTANTIATE_TEST_SUITE_P(Moments, KillWhileTheFileIsLocked, ::testing::Values(1, 40, 700));

}  // namespace
}  // namespace hw
