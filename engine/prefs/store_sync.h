#pragma once
// How a preference store's flush reaches storage.
//
// A setter has already committed its write to the operating system when it
// returns (the process can be killed right after and the write stays). What is
// left for a flush is taking the writes to the database file and the sync that
// makes them survive a power cut. That costs milliseconds, more when the disk is
// busy, so no frame should wait for it.
//
// Lifetime: the sync owns its worker (if any); destroying it finishes every
// requested sync first. Request, Wait and LastOk are called from one thread (the
// game's); the work and the observer run on the worker.
//
//   Background  a worker thread runs the work. Request only sets a flag: for a
//               second after each sync the worker looks for it every few
//               milliseconds (the sync starts within that, or after the sync
//               running then), so a flush in a busy stretch makes no system
//               call; later the worker sleeps and Request wakes it.
//   Inline      Request runs the work before it returns: for tests and tools
//               that want each sync done when the call returns.
//   Deferred    for builds without threads (a browser syncs its own storage):
//               Request only asks, and the work runs once the task that asked
//               has returned (the page's event loop runs it after the frame),
//               one run for every request made meanwhile; Wait runs it at once.
//               The work goes through the poster set with SetDeferredPoster;
//               with none set, Request runs it at once, as Inline does.
#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace hw {

enum class SyncMode { Background, Inline, Deferred };

// The mode a platform uses unless told otherwise.
constexpr SyncMode DefaultSyncMode() {
#if defined(__EMSCRIPTEN__)
  return SyncMode::Deferred;
#else
  return SyncMode::Background;
#endif
}

// The observer hears of each sync twice: as it starts (done false) and when it
// has finished (done true, with `finished` and `ok` set).
struct SyncReport {
  std::chrono::steady_clock::time_point requested;  // the earliest request this sync serves
  std::chrono::steady_clock::time_point started;
  std::chrono::steady_clock::time_point finished;
  bool done = false;
  bool ok = false;
};

class StoreSync {
 public:
  // One sync. Done: everything committed so far is on storage. Again: part of
  // it could not be synced yet (another reader holds it); not a failure, tried
  // again soon. Failed: `problem` says why; tried again a little later.
  enum class Step { Done, Again, Failed };
  using Work = std::function<Step(std::string& problem)>;
  using Observer = std::function<void(const SyncReport&)>;

  static std::unique_ptr<StoreSync> Create(SyncMode mode, Work work, Observer observer = {});

  // How a Deferred sync has its work run later: the poster is handed a function
  // and its argument and calls it once the current task has returned (the
  // browser: emscripten_async_call with no delay, the next turn of the page's
  // event loop). Process-wide; none (the default) runs requests at once. A
  // posted call that comes after its sync was destroyed only frees what it was
  // given. Set before any Deferred store opens and left as it is.
  using Poster = void (*)(void (*call)(void*), void* arg);
  static void SetDeferredPoster(Poster poster);
  virtual ~StoreSync() = default;

  // Asks for a sync of everything committed before the call.
  virtual void Request() = 0;
  // Blocks until no sync is pending or running; true when the last one succeeded.
  virtual bool Wait() = 0;
  // The outcome of the last finished sync (true before the first), without
  // waiting; `problem` gets its message when it failed.
  virtual bool LastOk(std::string* problem = nullptr) const = 0;
  // True when the last sync left work for a retry.
  virtual bool Behind() const = 0;
};

}  // namespace hw
