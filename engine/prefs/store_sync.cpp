#include "engine/prefs/store_sync.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

#if defined(__linux__)
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace hw {
namespace {

using Clock = std::chrono::steady_clock;

// A failed sync (another reader holding log frames, a disk error) is tried
// again after this long, until it succeeds or the store closes.
constexpr std::chrono::milliseconds kRetryDelay{100};
// A sync that could only do part of its work goes on after this long.
constexpr std::chrono::milliseconds kAgainDelay{5};

class InlineSync final : public StoreSync {
 public:
  InlineSync(Work work, Observer observer) : work_(std::move(work)), observer_(std::move(observer)) {}
  void Request() override {
    SyncReport r;
    r.requested = r.started = Clock::now();
    if (observer_) observer_(r);
    std::string problem;
    const Step step = work_(problem);
    r.ok = step != Step::Failed;
    r.finished = Clock::now();
    r.done = true;
    ok_ = r.ok;
    behind_ = step == Step::Again;
    problem_ = r.ok ? std::string() : std::move(problem);
    if (observer_) observer_(r);
  }
  bool Wait() override { return ok_ && !behind_; }
  bool LastOk(std::string* problem) const override {
    if (problem) *problem = problem_;
    return ok_;
  }
  bool Behind() const override { return behind_; }

 private:
  Work work_;
  Observer observer_;
  bool ok_ = true;
  bool behind_ = false;
  std::string problem_;
};

class BackgroundSync final : public StoreSync {
 public:
  BackgroundSync(Work work, Observer observer)
      : work_(std::move(work)), observer_(std::move(observer)), worker_([this] { Run(); }) {}

  ~BackgroundSync() override {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    worker_.join();
  }

  void Request() override {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (pending_) return;  // the sync about to start covers this request too
      requestedAt_ = Clock::now();
      pending_ = true;
    }
    wake_.notify_one();
  }

  bool Wait() override {
    std::unique_lock<std::mutex> lock(mutex_);
    // A failing or unfinished sync is retried once now instead of after the delay.
    if ((!ok_ || behind_) && !pending_ && !running_) {
      pending_ = true;
      requestedAt_ = Clock::now();
      wake_.notify_one();
    }
    idle_.wait(lock, [this] { return !pending_ && !running_; });
    return ok_ && !behind_;
  }

  bool LastOk(std::string* problem) const override {
    if (okNow_.load(std::memory_order_acquire)) return true;  // the usual case: no lock on the game's thread
    std::lock_guard<std::mutex> lock(mutex_);
    if (problem) *problem = problem_;
    return ok_;
  }
  bool Behind() const override { return behindNow_.load(std::memory_order_acquire); }

 private:
  void Run() {
#if defined(__linux__)
    // Below the game's threads: waking the worker must not take the core from
    // the thread that asked (Linux sets niceness per thread).
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 10);
#endif
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return pending_ || stopping_; });
      if (!pending_) return;  // stopping with nothing left to do
      pending_ = false;
      running_ = true;
      SyncReport r;
      r.requested = requestedAt_;
      lock.unlock();
      r.started = Clock::now();
      if (observer_) observer_(r);
      std::string problem;
      const Step step = work_(problem);
      r.ok = step != Step::Failed;
      r.finished = Clock::now();
      r.done = true;
      if (observer_) observer_(r);
      lock.lock();
      running_ = false;
      ok_ = r.ok;
      problem_ = r.ok ? std::string() : std::move(problem);
      if (step != Step::Done && !pending_ && !stopping_) {
        // Try again later; a new request or the store closing cuts the wait short.
        behind_ = true;
        Publish();
        idle_.notify_all();
        wake_.wait_for(lock, step == Step::Again ? kAgainDelay : kRetryDelay, [this] { return pending_ || stopping_; });
        if (!pending_ && !stopping_) {
          pending_ = true;
          requestedAt_ = Clock::now();
        }
        if (stopping_ && !pending_) {
          idle_.notify_all();
          return;
        }
        continue;
      }
      behind_ = step != Step::Done;
      Publish();
      idle_.notify_all();
    }
  }

  void Publish() {  // with mutex_ held
    okNow_.store(ok_, std::memory_order_release);
    behindNow_.store(behind_, std::memory_order_release);
  }

  Work work_;
  Observer observer_;
  std::atomic<bool> okNow_{true};       // ok_ and behind_ for lock-free reads
  std::atomic<bool> behindNow_{false};
  mutable std::mutex mutex_;
  std::condition_variable wake_;  // the worker waits here for requests
  std::condition_variable idle_;  // Wait() waits here for the worker
  bool pending_ = false;
  bool running_ = false;
  bool stopping_ = false;
  bool ok_ = true;
  bool behind_ = false;  // the last sync left work for a retry
  std::string problem_;
  Clock::time_point requestedAt_{};
  std::thread worker_;  // last: starts after every member above exists
};

}  // namespace

std::unique_ptr<StoreSync> StoreSync::Create(SyncMode mode, Work work, Observer observer) {
  if (mode == SyncMode::Inline) return std::make_unique<InlineSync>(std::move(work), std::move(observer));
  return std::make_unique<BackgroundSync>(std::move(work), std::move(observer));
}

}  // namespace hw
