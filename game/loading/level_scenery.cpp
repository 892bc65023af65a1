/*
 * Turns a level number into a pose and a visible alternative for each scenery slot. Start passes
 * the stored level to Arrange, which records the slots' poses, asks Place for each slot's numbers
 * and has Apply write them. Place changes nothing, so the same arguments and settings give the
 * same placement.
 */
#include "game/loading/level_scenery.h"

#include <algorithm>
#include <array>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/prefs/prefs.h"
#include "game/core/pref_keys.h"

namespace hw {
namespace {

// A stream of numbers of its own for (seed, variant, slot): slot -1 is the variant's own.
struct Stream {
  // Each step folds one more value into the mixed state, so neighbouring seeds, variants and slots
  // get unrelated streams. The + 1 turns slot -1 into 0, apart from the real slots, which begin at
  // 1.
  std::uint64_t state;
  Stream(std::int32_t seed, int variant, int slot) {
    state = static_cast<std::uint32_t>(seed);
    state = SplitMix64(state) ^ static_cast<std::uint32_t>(variant);
    state = SplitMix64(state) ^ static_cast<std::uint32_t>(slot + 1);
    SplitMix64(state);
  }
  // The top 24 bits over 2^24 give 0 up to but not including 1, exact in a float.
  float Unit() { return static_cast<float>(SplitMix64(state) >> 40) / static_cast<float>(1u << 24); }
  float Range(float a, float b) { return std::min(a, b) + (std::max(a, b) - std::min(a, b)) * Unit(); }
};

}  // namespace

SceneryLayout::Placement SceneryLayout::Place(int variant, int slot, int kinds) const {
  kinds = std::clamp(kinds, 0, kMaxKinds);
  // The variant's own mix: a weight per kind (squared, so most variants lean on
  // a few kinds) and how many slots it leaves empty.
  Stream own(seed, variant, -1);
  // All kMaxKinds weights are drawn even for fewer kinds, so the empty share below comes from the
  // same draw for every slot. Weights run from 0.05 to about 1.05, so no kind is ruled out.
  std::array<float, kMaxKinds> weight{};
  for (float& w : weight) {
    float u = own.Unit();
    w = 0.05f + u * u;
  }
  // Held to 0.95 so that the division by 1 - empty below stays finite.
  const float empty = std::clamp(own.Range(0.0f, emptyMax), 0.0f, 0.95f);

  Stream s(seed, variant, slot);
  Placement p;
  p.shiftX = s.Range(-shiftX, shiftX);
  p.depth = s.Range(depthMin, depthMax);
  p.scale = s.Range(scaleMin, scaleMax);
  p.yawDegrees = turn ? s.Range(0.0f, 360.0f) : 0.0f;
  const float pick = s.Unit();
  if (kinds == 0 || pick < empty) return p;
  float total = 0.0f;
  for (int k = 0; k < kinds; ++k) total += weight[static_cast<size_t>(k)];
  // Stretches the rest of the pick over the weights: empty 0.2, pick 0.6 and weights 0.5 and 0.3
  // give 0.4 / 0.8 * 0.8 = 0.4, which falls within the first weight, so kind 0.
  float at = (pick - empty) / (1.0f - empty) * total;
  // Stands when rounding leaves nothing below zero in the loop.
  p.kind = kinds - 1;
  for (int k = 0; k < kinds; ++k) {
    at -= weight[static_cast<size_t>(k)];
    if (at < 0.0f) {
      p.kind = k;
      break;
    }
  }
  return p;
}

SceneryLayout::Base SceneryLayout::BaseOf(const Transform& slot) {
  return {slot.localPosition(), slot.localRotation(), slot.localScale()};
}

void SceneryLayout::Apply(Transform& slot, const Base& base, const Placement& p, Transform* alternatives) const {
  Vec3 at = base.position;
  at.x += p.shiftX;
  if (depthMin != 0.0f || depthMax != 0.0f) at.z = p.depth;
  slot.set_localPosition(at);
  slot.set_localScale(base.scale * p.scale);
  slot.set_localRotation(base.rotation * Quat::Euler({0, p.yawDegrees, 0}));
  if (!alternatives) return;
  const int kinds = std::min(alternatives->childCount(), kMaxKinds);
  // A kind of -1 matches no child, so an empty slot hides them all.
  for (int k = 0; k < alternatives->childCount(); ++k)
    alternatives->GetChild(k)->gameObject()->SetActive(k < kinds && k == p.kind);
}

void LevelScenery::Start() { Arrange(Prefs::GetInt(keys::kLevelIndex, 0)); }

void LevelScenery::Arrange(int level) {
  Transform* root = transform();
  const int count = root->childCount();
  if (bases_.size() != static_cast<size_t>(count)) {
    bases_.clear();
    for (int i = 0; i < count; ++i) bases_.push_back(SceneryLayout::BaseOf(*root->GetChild(i)));
  }
  for (int i = 0; i < count; ++i) {
    Transform* slot = root->GetChild(i);
    const int kinds = slot->childCount();
    layout.Apply(*slot, bases_[static_cast<size_t>(i)], layout.Place(level, i, kinds), kinds > 0 ? slot : nullptr);
  }
}

}  // namespace hw
