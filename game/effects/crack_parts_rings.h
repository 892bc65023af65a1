#pragma once
// A ring that can break. The ring in a level is a group: the intact ring
// (objectToHideOnActivate: what the player sees, flashed red on a graze and
// hidden when the ring breaks), a broken-ring object (destructibleObject, inactive
// until the break) whose children are the pieces, and the colliders that must not
// fire twice in a row (preventRetriggerColliders). The group's component drives
// the sequence and hands the explosion to the broken ring's own component.
//
// Time windows (absolute game times, they only grow):
//   suppressRingScaleUntil  the craft skips its pass animation of the ring
//   forceBreakUntil         a pass through the ring breaks it
//   redLockUntil            set by the red flash; no explosion starts before it
// All waits are in scaled game time: the whole sequence holds at time scale 0.
//
// The explosion: every piece gets a physics body (kept kinematic while it shakes),
// is released one after another, flies off along a direction built from the
// origin, a directional bias and a downward bias (crack_directions.h), falls with
// a capped speed for a while and shrinks away. The exploding object is destroyed
// 5 s (plain path) or 3 s (forced path) after its explosion, each piece when it has
// shrunk away; inside a kept copy (an endless piece, engine/scene/reusable_copy.h)
// they are hidden instead, and OnReuse makes the ring whole again.
//
// The red flash and its restore live in crack_parts_rings_flash.cpp.
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/routine.h"
#include "game/player/craft_effects.h"

namespace hw {

class Collider;
class GameObject;
class MeshRenderer;
class Rigidbody;

class CrackPartsRings : public CrackableRing {
 public:
  // --- Fields, in the order scenes list them
  bool enableBreak = false;  // master switch of the plain path; the forced path ignores it
  float suppressRingScaleUntil = 0.0f;
  float forceBreakUntil = 0.0f;
  float redLockUntil = 0.0f;
  std::vector<Ref<Collider>> preventRetriggerColliders;
  std::vector<Ref<GameObject>> crackParts;  // index = the piece's idx
  bool autoCollectChildren = true;
  Ref<GameObject> partsRoot;  // own object when empty at creation
  float explosionForce = 0.8f;  // kept as scene data; nothing reads it
  float torqueForce = 0.3f;
  float initialSpeed = 0.35f;
  float downwardBias = 0.85f;
  float smallPushForce = 0.2f;
  float rbMass = 0.05f;
  float rbDrag = 0.35f;
  float rbAngularDrag = 0.08f;
  bool enableSlowFall = true;
  float slowFallDuration = 1.5f;
  float maxFallSpeed = 2.0f;
  float extraDragDuringSlow = 0.25f;
  float preShakeDuration = 0.4f;
  Vec3 preShakeStrength{0.09f, 0.09f, 0.0f};
  int preShakeVibrato = 14;
  float breakStaggerBetweenParts = 0.03f;
  float breakScaleDuration = 0.9f;
  float breakScaleEnd = 0.0f;
  bool enableColorFlash = true;
  bool enableAlbedoFlash = true;
  Color flashColor{1, 0, 0, 1};
  float flashInDuration = 0.08f;
  float flashOutDuration = 0.5f;
  bool keepRedOnFlash = true;  // kept as scene data; nothing reads it
  bool enableEmissionFlash = true;
  Color emissionColor{1, 0, 0, 1};
  float emissionIntensity = 3.5f;
  bool enablePartsScalePunch = false;
  bool pulseHideObjectOnActivate = true;  // kept as scene data; nothing reads it
  float hideObjectPulseScale = 1.1f;      // kept as scene data; nothing reads it
  float hideObjectPulseIn = 0.12f;        // kept as scene data; nothing reads it
  float hideObjectPulseOut = 0.1f;        // kept as scene data; nothing reads it
  Ref<GameObject> explosionOrigin;  // own position when empty
  Ref<GameObject> destructibleObject;
  bool explodeOnEnable = false;
  Ref<GameObject> objectToHideOnActivate;
  float shrinkAndDestroyTime = 0.5f;  // kept as scene data; nothing reads it
  bool radialFromCenter = true;       // kept as scene data; the radial direction uses the origin
  bool constrainTo2D = true;
  float randomAngleJitterDeg = 5.0f;
  bool useCenterAsOrigin = true;      // picks the centre handed to each piece's routine
  Ref<GameObject> centerOverride;
  bool useDirectionalBias = true;
  Ref<GameObject> directionalBiasReference;  // its right axis; world +X when empty
  float directionalBias = 0.6f;
  bool useFixedQuadrantDirections = false;
  bool lockToYZPlaneWhenFixed = true;
  bool autoFixedWhenFourParts = true;
  bool hasExploded = false;

  // First-seen colours and emission intensities the red flash overwrote, by renderer
  // instance id and material index. Entries are only added; a destroyed renderer's
  // entry is never matched again. Room for the intact ring's is made when it wakes.
  struct OriginalColor {
    std::int32_t renderer;
    int materialIndex;
    std::string property;  // the shaders' names are short: no heap
    Color colour;
  };
  struct OriginalIntensity {
    std::int32_t renderer;
    int materialIndex;
    float value;
  };
  std::vector<OriginalColor> originalColors;
  std::vector<OriginalIntensity> originalEmissionIntensities;

  // --- Windows
  void SuppressRingScaleFor(float seconds) override;
  bool IsRingScaleSuppressed() const override;
  void MarkForceBreakWindow(float seconds) override;
  bool IsForceBreakActive() const override;
  // Every collider on the intact ring and its children, active or not, off for a while.
  void DisableHideCollidersFor(float seconds) override;
  void DisablePreventRetriggerColliders(float seconds) override;

  // --- Activation and explosion
  void ForceScheduleActivateAndExplode(float delaySeconds, Vec3 origin) override;
  void ScheduleActivateAndExplode(float delaySeconds, Vec3 origin);
  void EnableAndExplodeBypass(Vec3 origin);
  void Explode();
  void ExplodeFrom(Vec3 origin);

  // --- Red flash on a graze
  void FlashRingRedImmediate() override;
  GameObject* IntactRing() const override { return objectToHideOnActivate.Get(); }
  Color GetOriginalColor(const MeshRenderer* renderer, int materialIndex, std::string_view property, Color current);
  float GetOriginalEmissionIntensity(const MeshRenderer* renderer, int materialIndex, float current);

  // The piece objects whose break routine has released them (tests and --watch read it).
  int releasedParts = 0;

  // Seeds the jitter, the random directions and the spin signs (runs are repeatable
  // with the fixed default seed).
  void SeedRandom(std::uint32_t seed) { rng_.seed(seed); }

  void Awake() override;
  void OnEnable() override;
  // A kept ring used again: whole, unflashed, its windows as built, a seed of its
  // own drawn as a new ring's is.
  void OnReuse() override;

 private:
  // Switches hideColliders_ off, then on again after `seconds`.
  Routine ReenableCollidersRoutine(float seconds);
  Routine PreventRetriggerRoutine(float seconds);
  Routine ForceActivateAndExplodeRoutine(float delaySeconds, Vec3 origin);
  Routine ActivateAndExplodeRoutine(float delaySeconds, Vec3 origin);
  Routine BreakPartRoutine(Ref<GameObject> part, int idx, Vec3 origin, Vec3 center, bool fixedMode);
  Routine SlowFallClamp(Ref<Rigidbody> rb, float endTime, float originalDrag);
  // Puts back the first-seen values on flashRenderers_ after `delay`.
  Routine RestoreMaterialProperties(float delay);
  void PutBackOriginalColours();
  // Room in the collider window's and the flash's lists for the intact ring's parts,
  // and its renderers' material copies, prepared for the flash to write.
  void PrepareIntactLists();
  // The intact ring's renderers (inactive ones too) into flashRenderers_.
  void CollectFlashRenderers();

  // Steps 1-2 of both activation routines: hide the intact ring, show the broken one.
  // Returns the component to explode (this one when there is no other).
  CrackPartsRings* HideIntactShowBroken();
  // What both explosions share once their guards have passed.
  void StartPieceBreaks(Vec3 origin);
  Vec3 CenterPoint() const;
  Vec3 RandomUnit();
  float RandomRange(float lo, float hi);

  // Seeded from the run seed's stream, like every random source of a run (--seed).
  std::mt19937 rng_{Random::NextSeed()};
  // The windows as the ring was built with them (OnReuse puts them back).
  float builtSuppressUntil_ = 0.0f, builtForceBreakUntil_ = 0.0f, builtRedLockUntil_ = 0.0f;
  bool builtExploded_ = false;
  // Kept between calls (the lists' room is reused; windows and flashes of one ring
  // read the same intact objects).
  std::vector<Collider*> colliderScratch_;
  std::vector<Ref<Collider>> hideColliders_;
  std::vector<MeshRenderer*> rendererScratch_;
  std::vector<Ref<MeshRenderer>> flashRenderers_;
};

}  // namespace hw
