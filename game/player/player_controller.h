#pragma once
// The player's craft: waits for the first input, flies along +X under the
// one-touch flight law, scores rings and keeps the streak and combo, dies on
// obstacles, stores checkpoints and glides out after the finish.
//
// The class is split by concern:
//   player_controller.cpp         set-up, waiting, the start delay, lifecycle
//   player_controller_flight.cpp  the physics step, movement and the transform guard
//   player_controller_breath.cpp  the idle breath and the trail gradients
//   player_controller_rings.cpp   contact dispatch, ring pass and ring-out, streak and combo
//   player_controller_death.cpp   death, checkpoints, finish, restart
//   player_controller_contacts.cpp  the engine's trigger/collision calls (physics side)
//   player_controller_coins.cpp   coin pickups, the magnet, collect effects and popups
//   player_controller_render.cpp  trails, fades, effects and hiding (renderer side)
#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/flat_map.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "engine/render/gradient.h"
#include "engine/tween/tween.h"
#include "game/core/shared_counters.h"
#include "game/player/craft_effects.h"
#include "game/player/craft_run.h"

namespace hw {

class CameraFollow;
class Collider;
class MeshRenderer;
class ParticleSystem;
class RectTransformUI;
class Rigidbody;
class Text;
class TrailRenderer;
class UIImage;

class PlayerController : public Component {
 public:
  // The process-wide counters (game/core/shared_counters.h) under their craft names.
  static inline std::int32_t& alivePlayerCount = SharedCounters::alivePlayerCount;
  static inline std::int32_t& sharedCoins = SharedCounters::sharedCoins;
  // A coin's scale before the magnet shrank it, by the coin object's instance id
  // (room for kPulledCoinRoom of them is made when a craft starts).
  static inline FlatMap<std::int32_t, Vec3> coinOriginalScales;
  static constexpr std::size_t kPulledCoinRoom = 256;

  PlayerController();
  ~PlayerController() override;

  // --- Identity and collaborators
  std::int32_t playerID = 1;
  Ref<Rigidbody> rb;
  Ref<CraftSounds> ringSfx;          // the scene's first one (inactive included) when empty
  Ref<GameObject> MobileController;  // on-screen hold buttons (two-player scene)
  Ref<CraftRace> multiplayerController;  // found at start; empty outside the two-player scene
  Ref<GameObject> spawnEffect;       // moved to the craft and switched on at set-up
  Ref<CraftAnimation> spawnTweenAnimation;  // played at set-up, restarted after a revival

  // --- Flight tuning and state
  float moveSpeed = 3.0f;
  float rotationSpeed = 2.0f;
  float tiltAngle = 45.0f;
  float verticalAcceleration = 8.0f;
  float maxVerticalSpeed = 5.0f;
  float currentVerticalVelocity = 0.0f;
  bool touchHeld = false;
  float MoveSpeed() const { return moveSpeed; }
  void SetMoveSpeed(float v) { moveSpeed = v; }

  // --- Start
  bool gameStarted = false;
  bool canStart = true;
  float startDelaySeconds = 1.5f;
  bool startDelayActive = false;
  float startDelayEndUnscaledTime = 0.0f;
  Ref<GameObject> objectToDisableOnMove;
  Ref<GameObject> objectToDisableOnMove2Mobile;
  bool disableOnlyOnce = true;
  bool hasDisabledOnStart = false;

  // --- Idle breath
  Ref<Transform> idleBreathTarget;  // the craft's own node when empty
  float idleBreathScaleAmplitude = 0.1f;
  float idleBreathDuration = 1.2f;
  Vec3 idleBreathBaseScale{0, 0, 0};
  Tween idleBreathTween;  // the running pulse

  // --- Transform guard
  Vec3 lastValidPosition{0, 0, 0};
  Quat lastValidRotation{0, 0, 0, 0};
  Vec3 lastValidLocalScale{0, 0, 0};

  // --- Trails (the combo swaps the default trail object for the combo one)
  Ref<TrailRenderer> trail;  // its gradient follows the combo
  Ref<TrailRenderer> defaultTrail;
  Ref<TrailRenderer> comboTrail;
  Color defaultTrailColor{1, 1, 1, 1};
  Color comboTrailColor{1, 0, 0, 1};
  Gradient defaultGradient;
  Gradient comboGradient;

  // --- Head-up display
  Ref<Text> scoreText;        // the ring score
  Ref<Text> comboText;        // combo label, switched off whenever the combo is reset
  Ref<Text> coinText;         // coin balance (player 1 only)
  Ref<Text> ringCounterText;  // switched off when the craft starts

  // --- Score, rings, combo
  std::int32_t currentScore = 0;
  std::int32_t bestScore = 0;
  std::int32_t gameCoins = 0;

  // --- Coins. Templates are named as under content/templates ("" = none).
  Tween coinUiDelayTween;                 // the pending delayed coin-label refresh (combo)
  std::string coinPopupPrefab;            // the "+N" popup
  Ref<RectTransformUI> coinPopupParent;   // where popups are made
  Vec3 coinPopupPrefabTransform{0, 0, 0};  // every popup's position inside its parent
  std::string coinCollectParticlePrefab;    // collect effect of a plain coin
  std::string coinCollect5xParticlePrefab;  // collect effect of 5x and 10x coins
  std::string ringBurstPrefab;              // the burst on a ring passed (pooled like the coin effects)
  Vec3 ringKick{0.0f, 0.0f, 0.35f};         // the follow camera's kick on a ring passed
  static constexpr int kCoinEffectCopies = 8;  // of each, made when the craft starts
  std::int32_t consecutiveRingCount = 0;
  bool comboActive = false;
  bool dontBreakComboOnSingleRingOut = false;
  bool hasShakenForCombo = false;
  Ref<GameObject> ComboUIActive;
  Ref<UIImage> comboFlashImage;  // white flash when a shared combo reaches player 1
  Event<> RingComboStartedExternal;
  Event<> RingComboStoppedExternal;

  // --- Death, checkpoints, finish
  bool isDead = false;
  bool hasFinished = false;
  bool isFinishingSequence = false;
  Ref<ParticleSystem> DieParticle;
  Ref<GameObject> finishPlexus;
  Ref<ParticleSystem> finishPlexusPS;  // found on finishPlexus when empty
  RoutineHandle finishMoveRoutine;
  Vec3 lastCheckpointPosition{0, 0, 0};
  bool hasCheckpoint = false;
  bool checkpointsEnabled = true;
  Ref<GameObject> CheckpointUI;

  // --- Engine callbacks
  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnTriggerEnter(Collider* other) override;
  void OnCollisionEnter(const Collision& collision) override;

  // --- Operations
  void OnTouchDown();
  void OnTouchUp();
  void DisableStartObjectIfNeeded();
  // After a revival: the start hints that the first start switched off are shown
  // again, and the next start switches them off again (also with disableOnlyOnce).
  void ShowStartHintAgain();
  void ResetComboState();
  void StartRingComboVisualsExternal();
  void StopRingComboVisualsExternal();
  void StartRingVisualsExternal();
  void StopRingVisualsExternal();
  void ResetCheckpoint();
  void RestartGame();
  // A scene binding: the emission flash of the craft's own FlashEffect, when it has one.
  void CoinEffect();
  Routine ShowCheckpointUI();

  // The contact handler, by the entered volume's object (what OnTriggerEnter runs).
  void HandleTriggerObject(GameObject* other);
  // Death on contact with an object (what OnCollisionEnter runs).
  void HandleCollisionObject(GameObject* other);

  // The trail gradient of a colour: the colour at both ends, alpha 185/255 fading to 0.
  static Gradient CreateTrailGradient(Color color);
  static bool IsFinite(float f) { return hw::IsFinite(f); }
  static bool IsFinite(Vec3 v) { return v.IsFinite(); }
  static bool IsFinite(Quat q) { return q.IsFinite(); }

  // Whether the last physics step flew with the input held (climbing); false while not flying.
  bool IsHolding() const { return holding_; }
  // True while the idle breath pulse runs.
  bool IsIdleBreathRunning() const { return idleBreathTween.IsActive(); }
  // Whether the craft's input climbs now, as the player's input mode reads it
  // (hold: the key held; toggle: an odd number of presses since the flight began;
  // any key: anything held). What the physics step flies by.
  bool ClimbInput();
  // The toggle's state (false outside the toggle mode and while waiting).
  bool IsToggleClimbing() const { return toggleClimbing_; }

 private:
  bool hintWasShown_ = false, hint2WasShown_ = false;  // at the last start, before switching off
  void SetupGame();
  void StartGameNow();
  void BeginStartDelay();
  void HandleMovement(bool isThrusting);
  void SanitizeTransforms();
  void StartIdleBreath();
  void StopIdleBreath(bool resetScale);
  void OnSceneLoadedName(const std::string& sceneName);

  // Coins: values, credit, pickups, the magnet (radius 1.5) and what shows them.
  static constexpr float kMagnetRadius = 1.5f;
  static constexpr int kMagnetCapacity = 64;
  int CalculateCoinAmount(int baseAmount);
  void CreditCoins(int amount, const GameObject* pulledCoin);
  void CoinPickup(GameObject* coin);
  void ApplyCoinMagnetEffect();
  void UpdateCoin();
  // The "Coin:" log line: the balance, or the name of the coin the magnet pulled in
  // (built without the heap, and only when someone reads the log).
  static void LogCoinLine(const GameObject* pulledCoin = nullptr);
  void PrewarmCoinEffects();
  void SpawnCoinPopup(int amount, Vec3 worldPos, bool forceShow);
  void TriggerCoinCollectEffect(Transform* coinTransform, bool isFiveX);
  // A pooled copy of a particle template played at a place; false when there is none.
  static bool PlayPooledEffect(const std::string& templateName, Vec3 position);
  // What a passed ring gives beside its score: the burst, the camera's kick.
  void RingPassFeedback(GameObject* ring);
  // The coin counter's punch when the balance it shows changes.
  void PunchCoinCounter();
  static void PlayCoinCollectSequence(GameObject* coin, bool fromMagnet);

  void RingPass(GameObject* ring);
  // The ring pass of the level and endless scenes: this craft's own score, streak and combo.
  void OwnRingPass();
  void RingOut(GameObject* ringOut);
  // The ring a ring or ring-out volume belongs to: the object of its breakable ring
  // group when it has one, else the volume itself. The two-player rules compare rings
  // by this object's identity, for passes and misses alike.
  static GameObject* RingOf(GameObject* volume);
  void UpdateScore(int points);
  // The pass pop on the visible ring: the first drawn node of the intact ring when
  // it has a breakable group, else the nearest node at or above the volume that draws.
  void RingPassPop(GameObject* ringVolume);
  static Transform* RingPopNode(GameObject* ringVolume);
  void Checkpoint();
  void Finish();
  void Die();
  Routine FinishMoveForwardRoutine();
  Routine RestartRoutine();

  Transform* BreathTarget() const;
  Rigidbody* Body();
  void SetUpBody();
  void KillOwnTweens();
  void SetObjectActive(const Ref<GameObject>& obj, bool active);
  void SetObjectActive(const Ref<TrailRenderer>& trailRef, bool active);
  void SetTrailGradient(const Gradient& g);
  void FadeInComboTrail();
  void ShowComboTrail();  // fade-in, then its object on (when set)
  void FadeOutComboTrail();
  void FadeOutSkin();
  // Makes now, when the craft starts, what the combo, the death and the finish would
  // build in play: the combo trail's and the skin's material copies, room in the
  // death and finish particle systems and in the lists that hide the craft.
  void PrepareEffects();
  // The skin: the craft's first child (nullptr without children).
  const GameObject* Skin() const;
  // Fills the renderer lists below from a subtree; their room is kept between calls,
  // their contents are not.
  void CollectRenderers(const GameObject* root, bool includeInactive);
  void ClearRendererLists();
  void HideCraftRenderers();
  void PlayFinishPlexus();
  void PlayDieParticle();
  void DisableOwnCollider();
  void TintCheckpointParticles(GameObject* volume);
  void ShowScore();
  void FlashComboImage();
  void ShakeMainCamera();
  // The CameraFollow on the main camera, or nullptr.
  static CameraFollow* MainCameraFollow();
  // The scene's game manager when the active scene is the two-player one, else nullptr.
  CraftRun* TwoPlayerManager();
  // The keys and controller button that also hold this craft in the two-player scene.
  bool TwoPlayerKeyHeld() const;
  // Toggle mode: counts this frame's press of the craft's climb input once,
  // whichever of the frame and the physics step asks first.
  void PollToggle();
  bool toggleClimbing_ = false;
  int togglePolledFrame_ = -1;

  bool sceneLoadedSubscribed_ = false;
  bool holding_ = false;
  // The play scene's kind, read once from its name when the craft starts.
  bool twoPlayerScene_ = false;
  bool endlessScene_ = false;
  Ref<CraftRun> twoPlayerManager_;
  // In the two-player scene a graze does not switch the ring's volumes off (the other
  // craft may still miss the same ring); this craft ignores the volumes of the ring it
  // grazed until this game time instead.
  static constexpr float kGrazeWindow = 0.6f;
  std::int32_t grazedRingId_ = 0;
  std::int32_t lastPassedRingId_ = 0;  // the race's score counts each ring once
  float grazedRingUntil_ = -1.0f;
  Collider* magnetHits_[kMagnetCapacity] = {};
  std::vector<MeshRenderer*> meshScratch_;
  std::vector<TrailRenderer*> trailScratch_;
  std::vector<ParticleSystem*> particleScratch_;
  std::vector<const GameObject*> keepShown_;  // HideCraftRenderers' death-effect objects
};

}  // namespace hw
