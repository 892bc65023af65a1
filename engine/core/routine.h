#pragma once
// Routines: C++20 coroutines that run inside the frame loop.
//
//   Routine Blink() {
//     co_await WaitForSeconds(0.5f);          // game time (holds at time scale 0)
//     co_await WaitForSecondsRealtime(1.0f);  // real time
//     co_await NextFrame();
//     co_await WaitForEndOfFrame();
//     co_await WaitUntil([this] { return ready; });
//     co_await OtherRoutine();                // runs it to its end, then continues
//   }
//   RoutineHandle h = StartRoutine(Blink());  // on a Component
//   StopRoutine(h);
//
// A routine runs at once up to its first wait. It ends with its component and
// stops when the component's object is deactivated. Routines must not be lambdas
// with captures (the lambda object dies before the routine does): use member
// functions, or pass what the routine needs as parameters.
//
// All coroutine machinery lives in this header, so a shim can replace
// <coroutine> on a standard library that lacks it.
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>

#include "engine/core/inplace_function.h"

namespace hw {

class Component;

// A wait condition; small lambdas are kept without the heap.
using RoutineCondition = InplaceFunction<bool(), 48>;

enum class WaitKind : std::uint8_t { None, NextFrame, Seconds, SecondsRealtime, EndOfFrame, Condition };

struct RoutineEntry;  // scheduler bookkeeping, one per started routine

// The routine entry whose coroutine is running right now (set by the scheduler).
RoutineEntry* CurrentRoutineEntry();
void SetRoutineWait(WaitKind kind, double seconds, RoutineCondition condition);
// Coroutine frames come from a pool of recycled blocks, so starting a routine in
// a frame costs no heap allocation once the pool has warmed up.
void* AllocateRoutineFrame(std::size_t size);
void FreeRoutineFrame(void* frame, std::size_t size) noexcept;
void SetRoutineLeaf(std::coroutine_handle<> leaf);
void ReportRoutineException();

class Routine {
 public:
  struct promise_type {
    std::coroutine_handle<> continuation{};

    static void* operator new(std::size_t size) { return AllocateRoutineFrame(size); }
    static void operator delete(void* frame, std::size_t size) noexcept { FreeRoutineFrame(frame, size); }

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
        auto cont = h.promise().continuation;
        if (cont) {
          SetRoutineLeaf(cont);
          return cont;
        }
        SetRoutineLeaf({});
        return std::noop_coroutine();
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { ReportRoutineException(); }
  };

  Routine() = default;
  explicit Routine(std::coroutine_handle<promise_type> h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (h_) h_.destroy();
  }

  bool Valid() const { return static_cast<bool>(h_); }
  std::coroutine_handle<promise_type> Release() { return std::exchange(h_, {}); }

  // co_await on a routine runs it as a child of the awaiting one.
  struct ChildAwaiter {
    std::coroutine_handle<promise_type> child;
    bool await_ready() const noexcept { return !child || child.done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent) noexcept {
      child.promise().continuation = parent;
      SetRoutineLeaf(child);
      return child;
    }
    void await_resume() noexcept {}
    ~ChildAwaiter() {
      if (child) child.destroy();
    }
  };
  ChildAwaiter operator co_await() && { return ChildAwaiter{Release()}; }

 private:
  std::coroutine_handle<promise_type> h_{};
};

namespace detail {
struct WaitAwaiter {
  WaitKind kind;
  double seconds;
  RoutineCondition condition;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<>) { SetRoutineWait(kind, seconds, std::move(condition)); }
  void await_resume() noexcept {}
};
}  // namespace detail

inline detail::WaitAwaiter NextFrame() { return {WaitKind::NextFrame, 0.0, {}}; }
inline detail::WaitAwaiter WaitForSeconds(double s) { return {WaitKind::Seconds, s, {}}; }
inline detail::WaitAwaiter WaitForSecondsRealtime(double s) { return {WaitKind::SecondsRealtime, s, {}}; }
inline detail::WaitAwaiter WaitForEndOfFrame() { return {WaitKind::EndOfFrame, 0.0, {}}; }
inline detail::WaitAwaiter WaitUntil(RoutineCondition cond) { return {WaitKind::Condition, 0.0, std::move(cond)}; }
inline detail::WaitAwaiter WaitWhile(RoutineCondition cond) {
  return {WaitKind::Condition, 0.0, [c = std::move(cond)] { return !c(); }};
}

// Identifies a started routine; empty when default-constructed.
struct RoutineHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

}  // namespace hw
