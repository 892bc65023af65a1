#pragma once
// Runs the routines started on components: resumes them at the frame steps their
// waits name, and drops them when their owner goes away.
#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace hw {

struct RoutineEntry {
  std::uint64_t id = 0;
  Ref<Component> owner;
  const Component* ownerRaw = nullptr;  // identity only, for StopAll
  std::coroutine_handle<Routine::promise_type> top{};
  std::coroutine_handle<> leaf{};
  WaitKind kind = WaitKind::None;
  double until = 0.0;
  RoutineCondition condition;
  int suspendFrame = 0;
  bool running = false;
  bool done = false;
};

class RoutineScheduler {
 public:
  RoutineScheduler() = default;
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  RoutineHandle Start(Component* owner, Routine routine);
  void Stop(RoutineHandle handle);
  void StopAll(const Component* owner);
  bool IsRunning(RoutineHandle handle) const;
  std::size_t Count() const;

  // Frame step: routines waiting for the next frame, for seconds or a condition.
  void RunFrameWaits();
  // Frame step: routines waiting for the end of the frame.
  void RunEndOfFrame();
  void Clear();

 private:
  void Resume(RoutineEntry& e);
  bool OwnerGone(const RoutineEntry& e) const;
  void Compact();

  std::vector<std::unique_ptr<RoutineEntry>> entries_;
  std::vector<std::unique_ptr<RoutineEntry>> spare_;  // finished entries, reused
  std::vector<std::coroutine_handle<Routine::promise_type>> dead_;
  std::uint64_t nextId_ = 1;
  int passDepth_ = 0;
};

}  // namespace hw
