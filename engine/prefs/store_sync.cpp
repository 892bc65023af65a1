#include "engine/prefs/store_sync.h"

#include <algorithm>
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

StoreSync::Poster gDeferredPoster = nullptr;

// The Inline sync run later: Request posts one task (if none is waiting), which
// runs the work for every request made before it. The task's argument outlives
// the sync while the task waits: destroying the sync runs what was asked for
// and leaves the task only the argument to free. Nothing is allocated per post.
class DeferredSync final : public StoreSync {
 public:
  DeferredSync(Work work, Observer observer) : now_(std::move(work), std::move(observer)), post_(new Post{this}) {}
  ~DeferredSync() override {
    const bool waiting = post_->posted;
    Settle();
    if (waiting) post_->owner = nullptr;  // the task frees it
    else delete post_;
  }

  void Request() override {
    if (!gDeferredPoster) {
      now_.Request();
      return;
    }
    post_->pending = true;
    if (post_->posted) return;  // the waiting task runs it
    post_->posted = true;
    gDeferredPoster(&DeferredSync::Run, post_);
  }
  bool Wait() override {
    Settle();
    return now_.Wait();
  }
  bool LastOk(std::string* problem) const override { return now_.LastOk(problem); }
  bool Behind() const override { return post_->pending || now_.Behind(); }

 private:
  struct Post {
    DeferredSync* owner;
    bool posted = false;   // a task is waiting in the poster
    bool pending = false;  // and the work it is to run has not run yet
  };
  static void Run(void* arg) {
    auto* post = static_cast<Post*>(arg);
    if (!post->owner) {
      delete post;
      return;
    }
    post->posted = false;
    post->owner->Settle();
  }
  // Runs the requested work now, if it has not run yet.
  void Settle() {
    if (!post_->pending) return;
    post_->pending = false;
    now_.Request();
  }

  InlineSync now_;
  Post* post_;  // freed by the sync, or by the task when one is waiting as the sync goes
};

// The worker looks for requests every kPoll for kLinger after its last sync,
// so a flush in a busy stretch only sets a flag (waking a sleeping thread is a
// system call, tens of microseconds on a loaded machine); after that it sleeps
// until a request wakes it.
constexpr std::chrono::milliseconds kPoll{4};
constexpr std::chrono::milliseconds kLinger{1000};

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
    if (pending_.load(std::memory_order_relaxed)) return;  // the sync about to start covers this request too
    requestedAt_.store(Clock::now().time_since_epoch().count(), std::memory_order_relaxed);
    pending_.store(true);  // seq_cst with sleeping_: either the worker sees it or this sees the worker asleep
    if (sleeping_.load()) {
      std::lock_guard<std::mutex> lock(mutex_);
      wake_.notify_one();
    }
  }

  bool Wait() override {
    std::unique_lock<std::mutex> lock(mutex_);
    // A failing or unfinished sync is retried once now instead of after the delay.
    if ((!ok_ || behind_) && !pending_ && !running_) {
      requestedAt_.store(Clock::now().time_since_epoch().count(), std::memory_order_relaxed);
      pending_.store(true);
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
  // Returns with a request pending or the sync stopping (mutex_ held).
  void AwaitRequest(std::unique_lock<std::mutex>& lock) {
    const Clock::time_point idleSince = Clock::now();
    while (!pending_ && !stopping_) {
      if (Clock::now() - idleSince < kLinger) {
        wake_.wait_for(lock, kPoll);
        continue;
      }
      sleeping_.store(true);
      if (!pending_ && !stopping_) wake_.wait(lock);
      sleeping_.store(false);
    }
  }

  void Run() {
#if defined(__linux__)
    // Below the game's threads: waking the worker must not take the core from
    // the thread that asked (Linux sets niceness per thread).
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 10);
#endif
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      AwaitRequest(lock);
      if (!pending_) return;  // stopping with nothing left to do
      running_ = true;
      SyncReport r;
      r.requested = Clock::time_point(Clock::duration(requestedAt_.load(std::memory_order_relaxed)));
      pending_.store(false);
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
        const Clock::time_point retryAt = Clock::now() + (step == Step::Again ? kAgainDelay : kRetryDelay);
        while (!pending_ && !stopping_ && Clock::now() < retryAt) wake_.wait_until(lock, std::min(retryAt, Clock::now() + kPoll));
        if (!pending_ && !stopping_) {
          requestedAt_.store(Clock::now().time_since_epoch().count(), std::memory_order_relaxed);
          pending_.store(true);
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
  // Set by Request without the lock; the worker clears it under the lock.
  std::atomic<bool> pending_{false};
  std::atomic<bool> sleeping_{false};  // the worker waits for a notification, not polling
  std::atomic<Clock::rep> requestedAt_{0};
  bool running_ = false;
  bool stopping_ = false;
  bool ok_ = true;
  bool behind_ = false;  // the last sync left work for a retry
  std::string problem_;
  std::thread worker_;  // last: starts after every member above exists
};

}  // namespace

void StoreSync::SetDeferredPoster(Poster poster) { gDeferredPoster = poster; }

std::unique_ptr<StoreSync> StoreSync::Create(SyncMode mode, Work work, Observer observer) {
  if (mode == SyncMode::Inline) return std::make_unique<InlineSync>(std::move(work), std::move(observer));
  if (mode == SyncMode::Deferred) return std::make_unique<DeferredSync>(std::move(work), std::move(observer));
  return std::make_unique<BackgroundSync>(std::move(work), std::move(observer));
}

}  // namespace hw
