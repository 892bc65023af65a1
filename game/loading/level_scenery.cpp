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

// A stream of numbers of its own for (seed, level, slot): slot -1 is the level's own.
struct Stream {
  std::uint64_t state;
  Stream(std::int32_t seed, int level, int slot) {
    state = static_cast<std::uint32_t>(seed);
    state = SplitMix64(state) ^ static_cast<std::uint32_t>(level);
    state = SplitMix64(state) ^ static_cast<std::uint32_t>(slot + 1);
    SplitMix64(state);
  }
  float Unit() { return static_cast<float>(SplitMix64(state) >> 40) / static_cast<float>(1u << 24); }
  float Range(float lo, float hi) { return hi > lo ? lo + (hi - lo) * Unit() : lo; }
};

}  // namespace

LevelScenery::Placement LevelScenery::Place(int level, int slot, int kinds) const {
  kinds = std::clamp(kinds, 0, kMaxKinds);
  // The level's own mix: a weight per kind (squared, so most levels lean on a
  // few kinds) and how many slots it leaves empty.
  Stream own(seed, level, -1);
  std::array<float, kMaxKinds> weight{};
  for (float& w : weight) {
    float u = own.Unit();
    w = 0.05f + u * u;
  }
  float empty = own.Range(0.0f, std::max(0.0f, emptyMax));

  Stream s(seed, level, slot);
  Placement p;
  p.shiftX = s.Range(-shiftX, shiftX);
  p.depth = s.Range(std::min(depthMin, depthMax), std::max(depthMin, depthMax));
  p.scale = s.Range(std::min(scaleMin, scaleMax), std::max(scaleMin, scaleMax));
  p.yawDegrees = turn ? s.Range(0.0f, 360.0f) : 0.0f;
  float pick = s.Unit();
  if (kinds == 0) {
    p.kind = -1;
  } else if (pick < empty) {
    p.kind = -1;
  } else {
    float total = 0.0f;
    for (int k = 0; k < kinds; ++k) total += weight[static_cast<size_t>(k)];
    float at = (pick - empty) / std::max(1e-6f, 1.0f - empty) * total;
    p.kind = kinds - 1;
    for (int k = 0; k < kinds; ++k) {
      at -= weight[static_cast<size_t>(k)];
      if (at < 0.0f) {
        p.kind = k;
        break;
      }
    }
  }
  return p;
}

void LevelScenery::Start() { Arrange(Prefs::GetInt(keys::kLevelIndex, 0)); }

void LevelScenery::Arrange(int level) {
  Transform* root = transform();
  const int count = root->childCount();
  // The authored poses are the base, kept from the first layout on.
  if (bases_.size() != static_cast<size_t>(count)) {
    bases_.clear();
    for (int i = 0; i < count; ++i) {
      const Transform* slot = root->GetChild(i);
      bases_.push_back({slot->localPosition(), slot->localRotation(), slot->localScale()});
    }
  }
  const bool lane = depthMin != 0.0f || depthMax != 0.0f;
  for (int i = 0; i < count; ++i) {
    Transform* slot = root->GetChild(i);
    const Base& base = bases_[static_cast<size_t>(i)];
    const int kinds = slot->childCount();
    Placement p = Place(level, i, kinds);
    Vec3 at = base.position;
    at.x += p.shiftX;
    if (lane) at.z = p.depth;
    slot->set_localPosition(at);
    slot->set_localScale(base.scale * p.scale);
    slot->set_localRotation(base.rotation * Quat::Euler({0, p.yawDegrees, 0}));
    for (int k = 0; k < kinds; ++k) slot->GetChild(k)->gameObject()->SetActive(k == p.kind);
  }
}

}  // namespace hw
