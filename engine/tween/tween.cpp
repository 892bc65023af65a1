/*
 * Implements the handles through which callers build and steer tweens. A call first resolves its
 * manager id, slot index and generation to a live slot, then changes the slot directly or passes
 * the work to the manager, as restarting, completing, killing and nesting do. New slots come from
 * the current manager; typed getters and setters are wrapped to work on float arrays, so one slot
 * type serves each value type. Sequences place their children by two running times in the slot,
 * seqDuration and lastInsert.
 */
#include "engine/tween/tween.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/object.h"
#include "engine/tween/tween_manager.h"

namespace hw {

using tween_detail::IdKind;
using tween_detail::Slot;
using tween_detail::SlotKind;
using tween_detail::ValueType;

TweenManager* TweenRef::Manager() const { return TweenManager::Find(mgr_); }

// Looked up afresh in each call, since the handle holds no pointer. Null means that the manager or
// the tween is gone. A non-null result also proves that Manager() is non-null, which is why
// callers use it unchecked afterwards.
Slot* TweenRef::Resolve() const {
  TweenManager* m = Manager();
  return m ? m->Resolve(idx_, gen_) : nullptr;
}

bool TweenRef::IsActive() const { return Resolve() != nullptr; }

bool TweenRef::IsPlaying() const {
  Slot* s = Resolve();
  if (!s || s->complete || s->muted) return false;
  // A nested tween has no say over its own playing flag; its sequence decides. parent holds the
  // slot index plus one, so 5 means slot 4.
  if (s->nested) {
    TweenManager* m = Manager();
    const Slot& p = m->At(s->parent - 1);
    return p.Alive() && p.playing && !p.complete;
  }
  return s->playing;
}

bool TweenRef::IsComplete() const {
  Slot* s = Resolve();
  return s && s->complete;
}

bool TweenRef::IsNested() const {
  Slot* s = Resolve();
  return s && s->nested;
}

float TweenRef::Duration(bool includeLoops) const {
  Slot* s = Resolve();
  if (!s) return 0.0f;
  if (!includeLoops) return s->LoopLength();
  return s->loops < 0 ? -1.0f : s->LoopLength() * static_cast<float>(s->loops);
}

float TweenRef::Elapsed() const {
  Slot* s = Resolve();
  return s ? static_cast<float>(s->pos) : 0.0f;
}

int TweenRef::CompletedLoops() const {
  Slot* s = Resolve();
  if (!s) return 0;
  double L = s->LoopLength();
  // A zero length cannot be divided by, so the complete flag decides here. Otherwise pos runs on
  // across loops: pos 5 with length 2 gives 2 finished loops, capped at the loop count unless the
  // tween is endless.
  if (L <= 0.0) return s->complete ? std::max(1, s->loops) : 0;
  int k = static_cast<int>(std::floor(s->pos / L));
  return s->loops >= 0 ? std::min(k, s->loops) : k;
}

void TweenRef::Pause() const {
  // Nested tweens are skipped without a message, because they follow their sequence; Play and
  // TogglePause do the same.
  if (Slot* s = Resolve(); s && !s->nested) s->playing = false;
}
void TweenRef::Play() const {
  if (Slot* s = Resolve(); s && !s->nested) s->playing = true;
}
void TweenRef::TogglePause() const {
  if (Slot* s = Resolve(); s && !s->nested) s->playing = !s->playing;
}
void TweenRef::Restart() const {
  if (Resolve()) Manager()->Restart(idx_);
}
void TweenRef::Complete() const {
  if (Resolve()) Manager()->Complete(idx_);
}
void TweenRef::Kill(bool complete) const {
  if (Resolve()) Manager()->Kill(idx_, complete);
}

void TweenRef::SetEaseImpl(Ease e, float overshoot) const {
  if (Slot* s = Resolve()) {
    s->ease = e;
    s->overshoot = overshoot;
  }
}

void TweenRef::SetDelayImpl(float seconds) const {
  Slot* s = Resolve();
  if (!s) return;
  if (s->nested || s->started) {
    Manager()->LogError("[Tween] the delay of a tween that is nested or has started cannot change");
    return;
  }
  // Negative, NaN and infinite delays become 0. Both fields change together, so the whole new
  // delay is still to run.
  s->delay = s->delayLeft = std::max(0.0f, std::isfinite(seconds) ? seconds : 0.0f);
}

void TweenRef::SetLoopsImpl(int loops, LoopType type) const {
  Slot* s = Resolve();
  if (!s) return;
  if (s->nested) {
    Manager()->LogError("[Tween] the loops of a nested tween cannot change");
    return;
  }
  if (loops == 0) loops = 1;
  if (loops < -1) loops = -1;
  // Tested after the clamping above, so -5 has already become -1. The length is the one at the
  // time of this call.
  if (loops < 0 && s->LoopLength() <= 0.0f) {
    Manager()->LogWarning("[Tween] endless loops of a zero-length tween play once");
    loops = 1;
  }
  s->loops = loops;
  s->loopType = type;
}

void TweenRef::SetUpdateImpl(bool ignoreTimeScale) const {
  if (Slot* s = Resolve()) s->unscaled = ignoreTimeScale;
}

void TweenRef::SetTargetImpl(Object* target) const {
  if (Slot* s = Resolve()) {
    s->target.Reset(target);
    s->hasTarget = target != nullptr;
  }
}

void TweenRef::SetIdImpl(std::string_view id) const {
  if (Slot* s = Resolve()) {
    // idKind tells which id field counts: the last SetId wins, and the other field keeps its old
    // value. The text is copied, so the caller's view may expire.
    s->idKind = IdKind::String;
    s->strId.assign(id.data(), id.size());
  }
}

void TweenRef::SetIdImpl(std::int64_t id) const {
  if (Slot* s = Resolve()) {
    s->idKind = IdKind::Int;
    s->intId = id;
  }
}

void TweenRef::SetAutoKillImpl(bool autoKill) const {
  if (Slot* s = Resolve()) s->autoKill = autoKill;
}

void TweenRef::SetRelativeImpl(bool relative) const {
  // Once the tween has started this is ignored silently, while a late delay is logged.
  if (Slot* s = Resolve(); s && !s->started) s->relative = relative;
}

void TweenRef::SetCallbackImpl(Callback which, TweenCallback fn) const {
  Slot* s = Resolve();
  if (!s) return;
  // There is one place for each kind, so a second callback replaces the first.
  switch (which) {
    case Callback::Start: s->onStart = std::move(fn); break;
    case Callback::Update: s->onUpdate = std::move(fn); break;
    case Callback::Complete: s->onComplete = std::move(fn); break;
    case Callback::Kill: s->onKill = std::move(fn); break;
    case Callback::StepComplete: s->onStepComplete = std::move(fn); break;
  }
}

// ---------------------------------------------------------------- Tween

Tween Tween::FromSlot(TweenManager& m, std::uint32_t index) {
  Tween t;
  t.mgr_ = m.id();
  t.idx_ = index;
  // Taking the slot's present generation ties the handle to the tween now in it, not to a later
  // one.
  t.gen_ = m.At(index).generation;
  return t;
}

namespace {

// Store and Load must agree on the component order, or a value would come back with its parts
// swapped.
void Store(float v, float* o) { o[0] = v; }
void Store(Vec2 v, float* o) { o[0] = v.x, o[1] = v.y; }
void Store(Vec3 v, float* o) { o[0] = v.x, o[1] = v.y, o[2] = v.z; }
void Store(Color v, float* o) { o[0] = v.r, o[1] = v.g, o[2] = v.b, o[3] = v.a; }
void Store(Quat v, float* o) { o[0] = v.x, o[1] = v.y, o[2] = v.z, o[3] = v.w; }

template <typename V>
V Load(const float* in);
template <> float Load<float>(const float* in) { return in[0]; }
template <> Vec2 Load<Vec2>(const float* in) { return {in[0], in[1]}; }
template <> Vec3 Load<Vec3>(const float* in) { return {in[0], in[1], in[2]}; }
template <> Color Load<Color>(const float* in) { return {in[0], in[1], in[2], in[3]}; }
template <> Quat Load<Quat>(const float* in) { return {in[0], in[1], in[2], in[3]}; }

// Fills a new slot for one value type. N must equal the number of floats that Store writes for V.
// Only the end value is stored here; the getter is not called yet. Negative, NaN and infinite
// durations become 0.
template <typename V, int N>
Tween MakeTyped(TweenGetter<V> get, TweenSetter<V> set, V end, float duration, ValueType type) {
  TweenManager& m = TweenManager::Current();
  std::uint32_t i = m.NewSlot(SlotKind::Value);
  Slot& s = m.At(i);
  s.vtype = type;
  s.dims = N;
  s.duration = std::isfinite(duration) ? std::max(0.0f, duration) : 0.0f;
  // A missing getter or setter leaves the slot's member empty; if it were wrapped, it would look
  // callable.
  if (get) s.get = [g = std::move(get)](float* out) { Store(g(), out); };
  if (set) s.set = [f = std::move(set)](const float* in) { f(Load<V>(in)); };
  Store(end, s.end);
  return Tween::FromSlot(m, i);
}

}  // namespace

Tween Tween::Make(TweenGetter<float> get, TweenSetter<float> set, float end, float duration) {
  return MakeTyped<float, 1>(std::move(get), std::move(set), end, duration, ValueType::Float);
}
Tween Tween::Make(TweenGetter<Vec2> get, TweenSetter<Vec2> set, Vec2 end, float duration) {
  return MakeTyped<Vec2, 2>(std::move(get), std::move(set), end, duration, ValueType::Vec2);
}
Tween Tween::Make(TweenGetter<Vec3> get, TweenSetter<Vec3> set, Vec3 end, float duration) {
  return MakeTyped<Vec3, 3>(std::move(get), std::move(set), end, duration, ValueType::Vec3);
}
Tween Tween::Make(TweenGetter<Color> get, TweenSetter<Color> set, Color end, float duration) {
  return MakeTyped<Color, 4>(std::move(get), std::move(set), end, duration, ValueType::Color);
}
Tween Tween::Make(TweenGetter<Quat> get, TweenSetter<Quat> set, Quat end, float duration) {
  return MakeTyped<Quat, 4>(std::move(get), std::move(set), end, duration, ValueType::Quat);
}

// ---------------------------------------------------------------- Sequence

Sequence Sequence::Create() {
  TweenManager& m = TweenManager::Current();
  std::uint32_t i = m.NewSlot(SlotKind::Sequence);
  Sequence q;
  q.mgr_ = m.id();
  q.idx_ = i;
  q.gen_ = m.At(i).generation;
  return q;
}

namespace {
// The manager gets children by slot index alone, and an index from another manager would name an
// unrelated slot.
bool SameManager(const TweenRef& a, const TweenRef& b) { return a.managerId() == b.managerId(); }
}  // namespace

Sequence& Sequence::Append(const TweenRef& t) {
  if (Slot* q = Resolve(); q && t.IsActive() && SameManager(*this, t)) Manager()->Adopt(idx_, t.slotIndex(), q->seqDuration);
  return *this;
}

Sequence& Sequence::Join(const TweenRef& t) {
  // Starts at lastInsert, not at the end as Append does, so the tween runs alongside the one added
  // before.
  if (Slot* q = Resolve(); q && t.IsActive() && SameManager(*this, t)) Manager()->Adopt(idx_, t.slotIndex(), q->lastInsert);
  return *this;
}

Sequence& Sequence::Insert(float at, const TweenRef& t) {
  if (Resolve() && t.IsActive() && SameManager(*this, t)) Manager()->Adopt(idx_, t.slotIndex(), at);
  return *this;
}

Sequence& Sequence::AppendCallback(TweenCallback fn) {
  if (Slot* q = Resolve()) Manager()->AddSequenceCallback(idx_, q->seqDuration, std::move(fn));
  return *this;
}

Sequence& Sequence::InsertCallback(float at, TweenCallback fn) {
  if (Resolve()) Manager()->AddSequenceCallback(idx_, at, std::move(fn));
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  Slot* q = Resolve();
  // Written as a negated comparison so that NaN is refused along with zero and negative lengths.
  if (!q || !(seconds > 0.0f)) return *this;
  if (Manager()->SequenceLocked(idx_)) {
    Manager()->LogError("[Tween] a sequence that has started cannot grow");
    return *this;
  }
  // lastInsert stays as it was, so a Join after the gap still starts with the last tween, not
  // after the pause.
  q->seqDuration += seconds;
  return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
  Slot* q = Resolve();
  if (!q || !(seconds > 0.0f)) return *this;
  if (Manager()->SequenceLocked(idx_)) {
    Manager()->LogError("[Tween] a sequence that has started cannot grow");
    return *this;
  }
  // All times move together, or a later Append or Join would land too early. Entries at 0 and 2
  // with length 3 and lastInsert 2, shifted by 1, become 1 and 3 with length 4 and lastInsert 3.
  for (auto& e : q->entries) e.at += seconds;
  q->seqDuration += seconds;
  q->lastInsert += seconds;
  return *this;
}

}  // namespace hw
