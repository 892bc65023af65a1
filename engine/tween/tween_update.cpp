// The per-frame path: no allocation happens here. Slots live in a deque, so a
// reference stays valid while callbacks add tweens; killed slots are released only
// after the update (never under a running callback).
#include <cmath>
#include <exception>
#include <string>

#include "engine/core/math.h"
#include "engine/tween/tween_manager.h"

namespace hw {
namespace {

using tween_detail::SlotKind;
using tween_detail::ValueType;

// Frame times and durations are floats summed into doubles; a hair's difference
// must not cost a whole frame at an end or a start.
constexpr double kTimeEpsilon = 1e-5;

// Components are stored in x, y, z, w order, the layout used wherever a slot holds a rotation.
Quat QuatOf(const float* v) { return Quat{v[0], v[1], v[2], v[3]}; }

// q^k for a unit quaternion: the same turn k times.
Quat QuatPow(Quat q, double k) {
  // q and -q are the same turn. Taking the one with w >= 0 keeps the half angle within 90 degrees,
  // so the power follows the shorter way round.
  if (q.w < 0) q = Quat{-q.x, -q.y, -q.z, -q.w};
  float w = Clamp(q.w, -1.0f, 1.0f);
  float half = std::acos(w);
  float s = std::sin(half);
  // With almost no turn the axis cannot be recovered by dividing by s, and any power of it is
  // still no turn.
  if (s < 1e-6f) return Quat::Identity();
  // Wrapping the half angle in double keeps precision when k is large. A 90 degree turn with k = 3
  // has half = 45, so nh = 135 degrees, which is a 270 degree turn.
  float nh = static_cast<float>(std::fmod(static_cast<double>(half) * k, 2.0 * kPi));
  float ns = std::sin(nh) / s;
  return Quat{q.x * ns, q.y * ns, q.z * ns, std::cos(nh)};
}

// The path starts at an implied zero vector and each of its n points ends an equal share of e.
// With n = 4 and e = 0.625, f is 2.5, so the result lies halfway between path[1] and path[2].
Vec3 PathAt(const std::vector<Vec3>& path, float e) {
  const std::size_t n = path.size();
  if (n == 0) return Vec3{};
  float f = Clamp01(e) * static_cast<float>(n);
  std::size_t i = static_cast<std::size_t>(f);
  if (i >= n) return path[n - 1];
  float frac = f - static_cast<float>(i);
  Vec3 a = i == 0 ? Vec3{} : path[i - 1];
  return Vec3::LerpUnclamped(a, path[i], frac);
}

}  // namespace

void TweenManager::Update(float deltaTime, float unscaledDeltaTime) {
  if (updating_) return;  // an update from inside a callback does nothing
  updating_ = true;
  ++updateSerial_;
  const std::size_t n = active_.size();  // tweens made during this pass wait for the next one
  for (std::size_t i = 0; i < n; ++i) {
    std::uint32_t idx = active_[i];
    Slot& s = slots_[idx];
    // Nested tweens are skipped because their sequence moves them through RunChildren; stepping
    // them here too would advance them twice.
    if (!s.Alive() || s.nested || !s.playing || s.complete) continue;
    if (TargetGone(s)) {
      KillNow(idx, false);  // quietly: no callback may touch what is gone
      continue;
    }
    Advance(idx, s.unscaled ? unscaledDeltaTime : deltaTime);
  }
  updating_ = false;
  Compact();
}

// Steps one top-level tween: delay, startup, position, then the update, step and completion
// callbacks. User code can kill the tween at almost any of these points, so the generation taken
// at the top is compared again before the slot is used further.
void TweenManager::Advance(std::uint32_t index, float dt) {
  Slot& s = slots_[index];
  const std::uint32_t gen = s.generation;
  // The negated test turns NaN into 0 as well as negative times.
  if (!(dt >= 0.0f)) dt = 0.0f;
  if (s.delayLeft > 0.0f) {
    s.delayLeft -= dt;
    if (s.delayLeft > 0.0f) return;
    // Time left over from the delay goes to the tween: with 0.1 s of delay left and a 0.25 s
    // frame, it starts 0.15 s in.
    dt = -s.delayLeft;
    s.delayLeft = 0.0f;
  }
  if (!s.started) {
    Startup(index);
    if (!s.Alive() || s.generation != gen) return;
  }
  const double full = s.FullDuration();
  const double L = s.LoopLength();
  const double before = s.pos;
  double next = before + dt;
  if (next >= full - kTimeEpsilon) next = full;
  SetPosition(index, next);
  if (!s.Alive() || s.generation != gen) return;
  // A false result ends the tween here, before any step or completion callback.
  if (!Call(s.onUpdate)) {
    if (s.Alive() && s.generation == gen) KillNow(index, false);
    return;
  }
  if (!s.Alive() || s.generation != gen) return;
  if (s.onStepComplete && L > 0.0) {
    // Compares loop numbers before and after the step: with L = 1, going from 0.9 to 1.1 gives 0
    // and 1, so a step is reported. The final boundary is left out because the completion branch
    // below reports it.
    double a = std::floor(before / L), b = std::floor(next / L);
    if (b > a && (s.loops < 0 || next < full)) Call(s.onStepComplete);
    if (!s.Alive() || s.generation != gen) return;
  }
  if (next >= full) {
    // Set before the callbacks run. Without autoKill the slot stays alive, and this flag is what
    // makes Update pass over it.
    s.complete = true;
    if (s.onStepComplete) Call(s.onStepComplete);
    if (s.Alive() && s.generation == gen) Call(s.onComplete);
    if (s.Alive() && s.generation == gen && s.autoKill) KillNow(index, true);
  }
}

// Runs once per tween, from Advance or from RunChildren. It reads the start value as late as
// possible, then makes the end absolute and derives the change that ApplyValue multiplies.
void TweenManager::Startup(std::uint32_t index) {
  Slot& s = slots_[index];
  const std::uint32_t gen = s.generation;
  s.started = true;
  if (s.kind == SlotKind::Value) {
    bool ok = true;
    if (s.get && !TargetGone(s)) {
      if (settings_.safeMode) {
        try {
          s.get(s.start);
        } catch (...) {
          ok = false;
        }
      } else {
        s.get(s.start);
      }
    }
    if (!ok) {
      LogError("[Tween] reading a tween's start value threw; the tween is killed");
      KillNow(index, false);
      return;
    }
    if (s.vtype == ValueType::Quat) {
      Quat a = QuatOf(s.start).Normalized();
      Quat b = QuatOf(s.end);
      // A relative rotation is applied in the start orientation's own frame.
      if (s.relative) b = a * b;
      b = b.Normalized();
      s.start[0] = a.x, s.start[1] = a.y, s.start[2] = a.z, s.start[3] = a.w;
      s.end[0] = b.x, s.end[1] = b.y, s.end[2] = b.z, s.end[3] = b.w;
      // The per-loop turn, for incremental loops.
      Quat d = b * a.Inverse();
      // Since d * start = end, multiplying by d on the left k times carries the result k loops
      // further.
      s.change[0] = d.x, s.change[1] = d.y, s.change[2] = d.z, s.change[3] = d.w;
    } else if (s.vtype != ValueType::PathAdd && s.vtype != ValueType::PathRotation) {
      // Paths are left out because their points are already offsets from the start. The end must
      // become absolute before the change is taken: start 2 with relative end 3 gives end 5,
      // change 3.
      for (int i = 0; i < s.dims; ++i) {
        if (s.relative) s.end[i] += s.start[i];
        s.change[i] = s.end[i] - s.start[i];
      }
    }
  } else if (s.kind == SlotKind::Sequence) {
    SortEntries(s);
  }
  Call(s.onStart);
  (void)gen;
}

// Places a tween at an absolute time. Values are written directly, calls just record the time, and
// sequences translate the move into child movements.
void TweenManager::SetPosition(std::uint32_t index, double pos) {
  Slot& s = slots_[index];
  if (s.kind == SlotKind::Call) {
    s.pos = pos;
    return;
  }
  if (s.kind == SlotKind::Value) {
    s.pos = pos;
    if (!s.set || TargetGone(s)) return;
    ApplyValue(index, pos);
    return;
  }
  // Sequence: move the children from the old timeline position to the new one.
  const double L = s.seqDuration;
  const double old = s.pos;
  s.pos = pos;
  const std::uint32_t gen = s.generation;
  if (L <= 0.0) {
    // A sequence without length has no loops to divide by, so its entries run at time 0.
    RunChildren(index, 0.0, 0.0);
    return;
  }
  // Splits a time into loop number and place on the timeline. With L = 2, p = 2.5 gives loop 1 and
  // local 0.5, or 1.5 under Yoyo because odd loops are mirrored.
  auto split = [&](double p, double& local) {
    double k = std::floor(p / L);
    local = p - k * L;
    // The exact end belongs to the last loop, not to one past it: 2 loops of 2 s at p = 4 give k =
    // 1 and local 2.
    if (s.loops >= 0 && k >= s.loops) {
      k = s.loops - 1;
      local = L;
    }
    if (s.loopType == LoopType::Yoyo && std::fmod(k, 2.0) != 0.0) local = L - local;
    return k;
  };
  double lo, ln;
  double ko = split(old, lo), kn = split(pos, ln);
  auto move = [&](double a, double b) {
    // An earlier move may have run a callback that killed the sequence.
    if (!s.Alive() || s.generation != gen) return;
    if (b >= a) RunChildren(index, a, b);
    else RewindChildren(index, b);
  };
  if (ko == kn) {
    move(lo, ln);
    return;
  }
  bool yoyo = s.loopType == LoopType::Yoyo;
  bool oddOld = yoyo && std::fmod(ko, 2.0) != 0.0;
  bool oddNew = yoyo && std::fmod(kn, 2.0) != 0.0;
  if (kn > ko) {
    move(lo, oddOld ? 0.0 : L);  // finish the loop we were in
    // Rewinding clears the fired and complete flags; without it the children would stay finished
    // in the next loop.
    if (!yoyo) move(L, 0.0);    // restart: rewind the timeline
    move(oddNew ? L : 0.0, ln);
  } else {
    // Going back across loops (a restart): rewind straight to the wanted place.
    move(lo, 0.0);
    move(0.0, ln);
  }
}

void TweenManager::ApplyValue(std::uint32_t index, double pos) {
  Slot& s = slots_[index];
  const double L = s.duration;
  double k = 0.0;
  float t = 1.0f;
  if (L > 0.0) {
    double q = pos / L;
    k = std::floor(q);
    t = static_cast<float>(q - k);
    // At the very end the fraction would fall to 0 of a loop that does not exist, so it is held at
    // 1 in the last loop.
    if (s.loops >= 0 && k >= s.loops) {
      k = s.loops - 1;
      t = 1.0f;
    }
  } else {
    // A zero-length tween lands on the end of its last loop, which for two Yoyo loops is the start
    // value.
    k = s.loops > 0 ? s.loops - 1 : 0;
  }
  // Time is mirrored before easing, so the way back retraces the same curve.
  const bool backwards = s.loopType == LoopType::Yoyo && std::fmod(k, 2.0) != 0.0;
  const float e = EaseValue(s.ease, backwards ? 1.0f - t : t, s.overshoot);
  float out[4];
  switch (s.vtype) {
    case ValueType::Float:
    case ValueType::Vec2:
    case ValueType::Vec3:
    case ValueType::Color: {
      // Incremental loops add whole changes: start 0, change 3, k = 2 and e = 0.5 give 7.5.
      const float base = s.loopType == LoopType::Incremental ? static_cast<float>(k) : 0.0f;
      for (int i = 0; i < s.dims; ++i) out[i] = s.start[i] + s.change[i] * (base + e);
      break;
    }
    case ValueType::Quat: {
      Quat q = Quat::SlerpUnclamped(QuatOf(s.start), QuatOf(s.end), e);
      if (s.loopType == LoopType::Incremental && k > 0.0) q = (QuatPow(QuatOf(s.change), k) * q).Normalized();
      out[0] = q.x, out[1] = q.y, out[2] = q.z, out[3] = q.w;
      break;
    }
    case ValueType::PathAdd: {
      Vec3 o = PathAt(s.path, e);
      out[0] = s.start[0] + o.x, out[1] = s.start[1] + o.y, out[2] = s.start[2] + o.z;
      break;
    }
    case ValueType::PathRotation: {
      Quat q = QuatOf(s.start) * Quat::Euler(PathAt(s.path, e));
      q = q.Normalized();
      out[0] = q.x, out[1] = q.y, out[2] = q.z, out[3] = q.w;
      break;
    }
  }
  if (!settings_.safeMode) {
    s.set(out);
    return;
  }
  try {
    s.set(out);
  } catch (const std::exception& ex) {
    LogError(std::string("[Tween] a tween's setter threw: ") + ex.what());
    // A nested tween is muted, not killed, so its sequence keeps running.
    if (s.nested) s.muted = true;
    else KillNow(index, false);
  }
}

void TweenManager::SortEntries(Slot& s) {
  if (s.sorted) return;
  // Insertion sort: stable and allocation-free; sequences are short.
  auto& v = s.entries;
  for (std::size_t i = 1; i < v.size(); ++i)
    for (std::size_t j = i; j > 0 && v[j].at < v[j - 1].at; --j) std::swap(v[j], v[j - 1]);
  s.sorted = true;
}

// The child is only marked, not killed, so that a rewind can play it again.
void TweenManager::FinishChild(std::uint32_t child) {
  Slot& c = slots_[child];
  if (c.complete) return;
  c.complete = true;
  Call(c.onComplete);
}

// Places each due child at its absolute time for the position reached. Entries run in time order,
// so where two children write the same property the later one wins. The size is read anew on each
// turn.
void TweenManager::RunChildren(std::uint32_t seq, double from, double to) {
  Slot& q = slots_[seq];
  const std::uint32_t gen = q.generation;
  SortEntries(q);
  (void)from;
  for (std::size_t i = 0; i < q.entries.size(); ++i) {
    if (!q.Alive() || q.generation != gen) return;
    tween_detail::SeqEntry& e = q.entries[i];
    if (e.isCallback) {
      if (!e.fired && to >= e.at - kTimeEpsilon) {
        // Marked before the call, and cleared only by a rewind, so it fires once per pass.
        e.fired = true;
        Call(e.callback);
      }
      continue;
    }
    const std::uint32_t ci = e.slot;
    Slot& c = slots_[ci];
    if (!c.Alive() || c.muted || c.complete) continue;
    // With to = 1.5, an entry at 1 and a delay of 0.2, the child is 0.3 s in.
    double local = to - e.at - c.delay;
    if (local < -kTimeEpsilon) continue;
    if (local < 0.0) local = 0.0;
    if (TargetGone(c)) {
      c.muted = true;  // quietly; the sequence keeps its timing
      continue;
    }
    const std::uint32_t cgen = c.generation;
    if (!c.started) {
      Startup(ci);
      if (!c.Alive() || c.generation != cgen || c.muted) continue;
    }
    const double full = c.FullDuration();
    const double cp = local < full - kTimeEpsilon ? local : full;
    SetPosition(ci, cp);
    if (!c.Alive() || c.generation != cgen) continue;
    Call(c.onUpdate);
    if (cp >= full && c.Alive() && c.generation == cgen) FinishChild(ci);
  }
}

// Walks from the last entry to the first, so the earliest child writes last and a shared property
// ends at its earliest state.
void TweenManager::RewindChildren(std::uint32_t seq, double to) {
  Slot& q = slots_[seq];
  const std::uint32_t gen = q.generation;
  SortEntries(q);
  for (std::size_t i = q.entries.size(); i > 0; --i) {
    if (!q.Alive() || q.generation != gen) return;
    tween_detail::SeqEntry& e = q.entries[i - 1];
    if (e.isCallback) {
      // The second test also re-arms callbacks placed at time 0, which the first would miss.
      if (e.at > to || to <= 0.0) e.fired = false;
      continue;
    }
    Slot& c = slots_[e.slot];
    // A child that never started has written nothing to undo.
    if (!c.Alive() || c.muted || !c.started) continue;
    const double full = c.FullDuration();
    double local = to - e.at - c.delay;
    if (local < 0.0) local = 0.0;
    if (local > full) local = full;
    // Lets RunChildren pick the child up again.
    if (local < full) c.complete = false;
    if (TargetGone(c)) {
      c.muted = true;
      continue;
    }
    SetPosition(e.slot, local);
  }
}

}  // namespace hw
