/*
 * Teaches holding and letting go during a first run and takes the hint away once both are done and
 * a ring is passed. Start decides once whether the hint applies; from then on Update folds each
 * frame into lesson_ through Step and switches the two labels. Hide ends it for good, as nothing
 * here sets showing_ again after Start.
 */
#include "game/run/first_flight_hint.h"

#include "engine/core/log.h"
#include "engine/tween/tweens.h"
#include "game/core/progress.h"
#include "game/core/scene_names.h"
#include "game/player/player_controller.h"

namespace hw {

FirstFlightHint::Lesson FirstFlightHint::Step(Lesson lesson, bool flying, bool holding, bool ringPassed) {
  if (!flying) return lesson;
  // A release counts only after a hold: flying without input from the start leaves released false,
  // while one held frame followed by a free one sets both. The flags are never cleared, so
  // progress survives a wreck and revival.
  if (holding) lesson.held = true;
  else if (lesson.held) lesson.released = true;
  if (ringPassed) lesson.ring = true;
  return lesson;
}

void FirstFlightHint::Start() {
  showing_ = scenes::IsLevel(scenes::ActiveSceneName()) && !progress::AnyLevelFinished() && craft;
  if (!showing_) {
    Hide();
    return;
  }
  if (GameObject* root = hintRoot.Get()) root->SetActive(true);
  if (Transform* icon = pressIcon.Get()) {
    // A press and a let-go every 0.9 s, on real time: it runs while the run waits.
    icon->set_localScale({1, 1, 1});
    pulse_ = Tweens::DOScale(icon, 0.78f, 0.45f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo).SetUpdate(true);
  }
  Log::Info("[FirstFlightHint] shown: no level finished yet");
}

void FirstFlightHint::Update() {
  if (!showing_) return;
  const PlayerController* pc = craft.Get();
  if (!pc) {
    Hide();
    return;
  }
  // Not by a wreck: away when the craft goes down, back when it is revived.
  if (pc->isDead != wasDead_) {
    wasDead_ = pc->isDead;
    if (GameObject* root = hintRoot.Get()) root->SetActive(!wasDead_);
  }
  const bool flying = pc->gameStarted && !pc->isDead;
  lesson_ = Step(lesson_, flying, pc->IsHolding(), pc->currentScore > 0);
  if (lesson_.Learned()) {
    Log::Info("[FirstFlightHint] learned: held, let go and passed the first ring");
    Hide();
    return;
  }
  const bool sayRelease = flying && pc->IsHolding();
  // The two labels are opposites, and each is switched only when its state differs from the wanted
  // one.
  if (GameObject* g = holdLabel.Get(); g && g->activeSelf() == sayRelease) g->SetActive(!sayRelease);
  if (GameObject* g = releaseLabel.Get(); g && g->activeSelf() != sayRelease) g->SetActive(sayRelease);
}

void FirstFlightHint::Hide() {
  showing_ = false;
  if (pulse_.IsActive()) pulse_.Kill();
  if (GameObject* root = hintRoot.Get()) root->SetActive(false);
}

void FirstFlightHint::OnDestroy() {
  // The pulse loops without end, so it has to be killed with the component.
  if (pulse_.IsActive()) pulse_.Kill();
}

}  // namespace hw
