// Coins: the credit with its multiplier, the contact pickup, the combo magnet with
// its shrink, the collect effects, the "+N" popup and the coin label.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/reusable_copy.h"
#include "engine/scene/template_pool.h"
#include "engine/scene_render/particle_system.h"
#include "engine/tween/tweens.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "game/core/assist_settings.h"
#include "game/core/coin_bank.h"
#include "game/core/pref_keys.h"
#include "game/core/tags.h"
#include "game/player/player_controller.h"

namespace hw {
namespace {

constexpr float kMagnetBasePull = 1.2f;
constexpr float kMagnetProximityGain = 6.0f;
constexpr float kMagnetShrink = 0.6f;
constexpr float kMagnetCollectDistance = 0.1f;

int BaseAmountOf(const GameObject* coin) {
  if (coin->CompareTag(tags::kCoin10x)) return 10;
  if (coin->CompareTag(tags::kCoin5x)) return 5;
  return 1;
}

void ShowBalance(Text* label) { label->text = std::to_string(coins::Balance()); }

}  // namespace

int PlayerController::CalculateCoinAmount(int baseAmount) {
  // In the two-player scene the shared combo decides, whatever this craft's own flag.
  if (CraftRun* gm = TwoPlayerManager()) return gm->ApplyTwoPlayerCoinMultiplier(baseAmount);
  return comboActive ? baseAmount * 2 : baseAmount;
}

void PlayerController::CreditCoins(int amount, const GameObject* pulledCoin) {
  // Banked at once: a crash or a killed process right after keeps the coin.
  gameCoins += amount;
  coins::Credit(amount);
  // A pickup logs the balance; the magnet names the coin's node.
  LogCoinLine(pulledCoin);
  Prefs::Flush();
}

void PlayerController::LogCoinLine(const GameObject* pulledCoin) {
  if (pulledCoin)
    Log::Format(LogLevel::Info, "Coin:xxxxxxxx %.*s (Transform)", static_cast<int>(pulledCoin->name().size()),
                pulledCoin->name().data());
  else Log::Format(LogLevel::Info, "Coin:xxxxxxxx %d", static_cast<int>(sharedCoins));
}

void PlayerController::CoinPickup(GameObject* coin) {
  // A coin being collected is already switched off: never credited twice.
  if (!coin->activeInHierarchy()) return;
  const bool bigger = !coin->CompareTag(tags::kCoin);
  coin->SetActive(false);
  TriggerCoinCollectEffect(coin->transform(), bigger);
  int n = CalculateCoinAmount(BaseAmountOf(coin));
  CreditCoins(n, nullptr);
  SpawnCoinPopup(n, coin->transform()->position(), bigger);
  if (CraftSounds* sfx = ringSfx.Get()) {
    if (coin->CompareTag(tags::kCoin10x)) sfx->PlayCoin10x();
    else sfx->PlayCoin(coin->CompareTag(tags::kCoin5x));
  }
  PlayCoinCollectSequence(coin, /*fromMagnet=*/false);
  if (CraftRace* mc = multiplayerController.Get()) mc->AddSharedCoin();
  UpdateCoin();
}

void PlayerController::ApplyCoinMagnetEffect() {
  const Vec3 craft = transform()->position();
  int count = Physics::OverlapSphereNonAlloc(craft, kMagnetRadius, magnetHits_, kMagnetCapacity);
  if (count <= 0) return;
  const Rigidbody* body = rb.Get();
  const Vec3 velocity = body ? body->velocity : Vec3{0, 0, 0};
  const float dt = Time::deltaTime();
  for (int i = 0; i < count; ++i) {
    Collider* hit = magnetHits_[i];
    magnetHits_[i] = nullptr;
    if (!hit) continue;
    GameObject* coin = hit->gameObject();
    // Only plain coins are pulled; 5x and 10x stay where they are.
    if (!coin || coin->tag() != tags::kCoin) continue;
    Transform* node = coin->transform();
    auto scale = coinOriginalScales.try_emplace(coin->GetInstanceID(), node->localScale()).first;
    Vec3 pos = node->position();
    Vec3 toCraft = craft - pos;
    float d = toCraft.Magnitude();
    if (d <= 0.0f) continue;
    Vec3 u = toCraft / d;
    float t = std::clamp(1.0f - d / kMagnetRadius, 0.0f, 1.0f);
    float closing = std::max(0.0f, Vec3::Dot(u, velocity));
    float step = dt * (closing + kMagnetBasePull + kMagnetProximityGain * t * t);
    node->set_position(d <= step ? craft : pos + u * step);
    node->set_localScale(scale->second * (1.0f - kMagnetShrink * t));
    if ((craft - node->position()).Magnitude() < kMagnetCollectDistance && coin->activeInHierarchy()) {
      coin->SetActive(false);
      int n = CalculateCoinAmount(1);
      CreditCoins(n, coin);
      UpdateCoin();
      SpawnCoinPopup(n, node->position(), false);
      TriggerCoinCollectEffect(node, false);
      PlayCoinCollectSequence(coin, /*fromMagnet=*/true);
      // A magnet pickup plays no coin sound.
    }
  }
}

void PlayerController::PlayCoinCollectSequence(GameObject* coin, bool fromMagnet) {
  Transform* node = coin->transform();
  Tweens::Kill(node);
  node->set_localRotation(Quat::Identity());
  Collider* collider = coin->GetComponent<Collider>();
  const std::int32_t id = collider ? collider->GetInstanceID() : coin->GetInstanceID();
  const std::int32_t key = coin->GetInstanceID();
  Ref<GameObject> coinRef(coin);
  // The coin is already off, so none of this is seen: it times the coin's end (0.8 s).
  Sequence seq = Sequence::Create().SetId(id);
  seq.Insert(0.0f, Tweens::DOScale(node, node->localScale(), 0.4f).SetEase(Ease::OutQuad));
  seq.Insert(0.0f, Tweens::DOLocalRotate(node, {0, 360, 0}, 0.4f, RotateMode::FastBeyond360)
                       .SetEase(Ease::OutExpo)
                       .SetLoops(2, LoopType::Incremental));
  seq.OnComplete([coinRef, key, fromMagnet] {
    if (fromMagnet) coinOriginalScales.erase(key);
    if (GameObject* g = coinRef.Get()) DestroyOrHide(g);  // a kept endless piece keeps it for its next use
  });
}

void PlayerController::UpdateCoin() {
  if (playerID != 1) return;
  Text* label = coinText.Get();
  if (!label) return;
  CraftRun* gm = TwoPlayerManager();
  const bool sharedCombo = gm && gm->IsTwoPlayerComboActive();
  if (sharedCombo || comboActive) {
    // During a combo the label catches up 0.8 real seconds after the last credit.
    if (coinUiDelayTween.IsActive()) coinUiDelayTween.Kill();
    Ref<Text> labelRef(label);
    Ref<PlayerController> self(this);
    coinUiDelayTween = Tweens::DelayedCall(
                           0.8f,
                           [labelRef, self] {
                             if (Text* l = labelRef.Get()) ShowBalance(l);
                             if (PlayerController* pc = self.Get()) pc->PunchCoinCounter();
                           },
                           /*ignoreTimeScale=*/true)
                           .SetTarget(label);
    return;
  }
  if (coinUiDelayTween.IsActive()) coinUiDelayTween.Kill();
  coinUiDelayTween = Tween();
  ShowBalance(label);
  PunchCoinCounter();
}

void PlayerController::PrewarmCoinEffects() {
  // Popups and bursts are taken from pools filled here, so picking coins up in
  // play builds no objects.
  World* world = World::Current();
  if (!world) return;
  TemplatePool& pool = TemplatePool::Of(*world);
  if (!coinPopupPrefab.empty())
    if (RectTransformUI* parent = coinPopupParent.Get()) pool.Prewarm(coinPopupPrefab, kCoinEffectCopies, parent->transform());
  if (!coinCollectParticlePrefab.empty()) pool.Prewarm(coinCollectParticlePrefab, kCoinEffectCopies);
  if (!coinCollect5xParticlePrefab.empty()) pool.Prewarm(coinCollect5xParticlePrefab, kCoinEffectCopies);
  if (!ringBurstPrefab.empty()) pool.Prewarm(ringBurstPrefab, kCoinEffectCopies);
}

bool PlayerController::PlayPooledEffect(const std::string& templateName, Vec3 position) {
  if (templateName.empty()) return false;
  TemplatePool& pool = TemplatePool::Of(*World::Current());
  GameObject* fx = pool.Take(templateName);
  if (!fx) return true;                     // the loader said why
  fx->transform()->set_position(position);  // its own rotation stays
  ParticleSystem* ps = fx->GetComponentInChildren<ParticleSystem>(/*includeInactive=*/true);
  float life = 1.0f;
  if (ps) {
    ps->Play();
    life = ps->duration() + ps->effect().MaxStartLifetime();
  }
  pool.Release(fx, life);
  return true;
}

void PlayerController::PunchCoinCounter() {
  if (playerID != 1 || assist::Current().reduceMotion) return;
  Text* label = coinText.Get();
  if (!label) return;
  Transform* t = label->transform();
  // From its resting scale (the HUD's labels are unscaled), on real time: a punch
  // started during another would drift.
  Tweens::Kill(t);
  t->set_localScale({1, 1, 1});
  Tweens::DOPunchScale(t, {0.35f, 0.35f, 0.0f}, 0.3f, 6, 0.6f).SetUpdate(true);
}

void PlayerController::SpawnCoinPopup(int amount, Vec3 /*worldPos*/, bool forceShow) {
  // Every popup shows at the same spot of its parent; the coin's position does not move it.
  if (!comboActive && !forceShow) return;
  RectTransformUI* parent = coinPopupParent.Get();
  if (coinPopupPrefab.empty() || !parent) return;
  TemplatePool& pool = TemplatePool::Of(*World::Current());
  GameObject* popup = pool.Take(coinPopupPrefab, parent->transform());
  if (!popup) return;  // the loader said why
  if (auto* rect = popup->GetComponent<RectTransformUI>()) rect->set_anchoredPosition3D(coinPopupPrefabTransform);
  else popup->transform()->set_localPosition(coinPopupPrefabTransform);
  if (Text* label = popup->GetComponentInChildren<Text>(/*includeInactive=*/true))
    label->text = "+" + std::to_string(amount);
  pool.Release(popup, 1.0f);
}

void PlayerController::TriggerCoinCollectEffect(Transform* coinTransform, bool isFiveX) {
  const std::string& name =
      isFiveX && !coinCollect5xParticlePrefab.empty() ? coinCollect5xParticlePrefab : coinCollectParticlePrefab;
  if (PlayPooledEffect(name, coinTransform->position())) return;
  ParticleSystem* ps = nullptr;
  if (Transform* child = coinTransform->Find(tags::kCoinParticleChild))
    ps = child->gameObject()->GetComponent<ParticleSystem>();
  if (!ps) ps = coinTransform->gameObject()->GetComponentInChildren<ParticleSystem>(/*includeInactive=*/true);
  if (ps) ps->Play();
}

void PlayerController::CoinEffect() {
  if (CraftFlash* flash = GetComponent<CraftFlash>()) flash->StartFlash();
}

}  // namespace hw
