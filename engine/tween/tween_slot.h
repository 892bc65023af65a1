#pragma once
// The pooled record behind every tween, sequence and delayed call. Internal to
// the tweening library: game code works with Tween and Sequence handles.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween_types.h"

namespace hw::tween_detail {

enum class SlotState : std::uint8_t { Free, Alive, Dead };
enum class SlotKind : std::uint8_t { Value, Sequence, Call };
// Value layouts: plain component-wise lerps (Float..Color), a quaternion slerp,
// and waypoint paths (shake, punch) added to the start value or composed onto a rotation.
enum class ValueType : std::uint8_t { Float, Vec2, Vec3, Color, Quat, PathAdd, PathRotation };
enum class IdKind : std::uint8_t { None, Int, String };

struct SeqEntry {
  std::uint32_t slot = 0;  // nested tween; unused for callbacks
  float at = 0.0f;         // start time inside the sequence
  bool isCallback = false;
  bool fired = false;
  TweenCallback callback;
};

struct Slot {
  std::uint32_t generation = 1;
  SlotState state = SlotState::Free;
  SlotKind kind = SlotKind::Value;
  ValueType vtype = ValueType::Float;
  std::uint8_t dims = 1;
  bool nested = false;   // owned and driven by a sequence
  bool muted = false;    // nested tween killed by target/id: the sequence skips it
  bool started = false;  // start values captured (after the delay)
  bool playing = true;
  bool complete = false;
  bool autoKill = true;
  bool unscaled = false;
  bool relative = false;
  bool hasTarget = false;
  bool inActiveList = false;
  bool sorted = false;
  std::uint32_t parent = 0;          // slot index + 1 of the owning sequence
  std::uint64_t bornInUpdate = 0;    // update serial it was made in (0: outside an update)
  float delay = 0.0f;
  float delayLeft = 0.0f;
  float duration = 0.0f;
  int loops = 1;  // -1: endless
  LoopType loopType = LoopType::Restart;
  Ease ease = Ease::Unset;
  float overshoot = kDefaultBackOvershoot;
  double pos = 0.0;  // played time since the start, delay excluded
  float start[4] = {0, 0, 0, 0};
  float end[4] = {0, 0, 0, 0};
  float change[4] = {0, 0, 0, 0};
  // Room for a wrapped getter or setter of the public API (see tween_types.h).
  InplaceFunction<void(float*), 72> get;
  InplaceFunction<void(const float*), 72> set;
  Ref<Object> target;
  IdKind idKind = IdKind::None;
  std::int64_t intId = 0;
  std::string strId;
  TweenCallback onStart, onUpdate, onComplete, onKill, onStepComplete;
  std::vector<Vec3> path;  // waypoint offsets; the last one is zero
  std::vector<SeqEntry> entries;
  float seqDuration = 0.0f;
  float lastInsert = 0.0f;

  bool Alive() const { return state == SlotState::Alive; }
  // Played length without the delay; infinity for endless loops.
  double FullDuration() const {
    return loops < 0 ? 1e300 : static_cast<double>(LoopLength()) * loops;
  }
  float LoopLength() const { return kind == SlotKind::Sequence ? seqDuration : duration; }
};

}  // namespace hw::tween_detail
