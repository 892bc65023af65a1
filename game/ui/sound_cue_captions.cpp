/*
 * Puts a caption band on its own canvas and shows a word on it when a sound cue arrives while the
 * setting is on. AddTo builds the objects; OnEnable registers a listener that passes cues to Show,
 * and OnDisable clears it. Show sets the word and stamps shownAt_, and Update then derives the
 * band's opacity from that time alone, so no timer or tween has to be kept.
 */
#include "game/ui/sound_cue_captions.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "game/core/assist_settings.h"
#include "game/core/word_ids.h"

namespace hw {

SoundCueCaptions* SoundCueCaptions::AddTo() {
  if (SoundCueCaptions* existing = FindObjectOfType<SoundCueCaptions>()) return existing;
  World* w = World::Current();
  if (!w) return nullptr;
  GameObject* root = w->CreateGameObject("SoundCueCaptions");
  root->AddComponent<RectTransformUI>();
  auto* canvas = root->AddComponent<Canvas>();
  canvas->sortingOrder = 90;  // over the HUD and the result screens
  auto* scaler = root->AddComponent<CanvasScaler>();
  scaler->referenceResolution = {1280, 720};
  scaler->matchWidthOrHeight = 0.5f;

  GameObject* band = w->CreateGameObject("Band", root->transform());
  auto* bandRect = band->AddComponent<RectTransformUI>();
  bandRect->anchorMin = bandRect->anchorMax = {0.5f, 0.0f};
  bandRect->pivot = {0.5f, 0.0f};
  bandRect->anchoredPosition = {0, 96};
  bandRect->sizeDelta = {640, 64};
  band->AddComponent<UIImage>()->color = {0, 0, 0, 0.7f};
  auto* group = band->AddComponent<CanvasGroup>();
  group->alpha = 0.0f;
  // The band lies over the HUD, so it must let clicks through to what is beneath.
  group->blocksRaycasts = false;
  group->interactable = false;

  GameObject* textObject = w->CreateGameObject("Caption", band->transform());
  auto* textRect = textObject->AddComponent<RectTransformUI>();
  textRect->anchorMin = {0, 0};
  textRect->anchorMax = {1, 1};
  // With the anchors stretched to the band, this is an inset: 640 - 24 = 616 wide and 64 - 8 = 56
  // high.
  textRect->sizeDelta = {-24, -8};
  auto* text = textObject->AddComponent<Text>();
  text->fontSize = 34;
  text->bold = true;
  text->alignment = TextAnchor::MiddleCenter;
  text->wrap = false;
  text->color = {1, 1, 1, 1};
  text->raycastTarget = false;

  auto* captions = root->AddComponent<SoundCueCaptions>();
  captions->group = group;
  captions->label = text;
  return captions;
}

int SoundCueCaptions::WordOf(sound_cues::Cue cue) {
  switch (cue) {
    case sound_cues::Cue::CountdownTick: return static_cast<int>(WordIDs::REVIVAL);
    case sound_cues::Cue::ComboStart: return static_cast<int>(WordIDs::XACTIVE);
    case sound_cues::Cue::Checkpoint: return static_cast<int>(WordIDs::CHECKPOINT);
  }
  return -1;
}

void SoundCueCaptions::OnEnable() {
  // The listener is kept outside this component, so it holds a Ref and looks the component up at
  // each cue.
  Ref<SoundCueCaptions> self(this);
  sound_cues::SetListener([self](sound_cues::Cue cue) {
    // Switched off in the pause menu, the captions stay in the scene and show nothing.
    if (!assist::Current().soundCuesShown) return;
    if (SoundCueCaptions* c = self.Get()) c->Show(cue);
  });
}

void SoundCueCaptions::OnDisable() { sound_cues::SetListener({}); }

void SoundCueCaptions::Show(sound_cues::Cue cue) {
  if (Text* t = label.Get()) t->SetWordId(WordOf(cue));
  // A new cue during the fade restarts the full showing time.
  shownAt_ = Time::unscaledTime();
  if (CanvasGroup* g = group.Get()) g->alpha = 1.0f;
}

float SoundCueCaptions::Alpha() const {
  if (shownAt_ < 0) return 0.0f;
  const float age = Time::unscaledTime() - shownAt_;
  if (age <= kShowSeconds) return 1.0f;
  // At age 1.0 this gives 1 - 0.2 / 0.4 = 0.5; from 1.2 on the clamp holds it at 0.
  return std::clamp(1.0f - (age - kShowSeconds) / kFadeSeconds, 0.0f, 1.0f);
}

void SoundCueCaptions::Update() {
  if (CanvasGroup* g = group.Get()) g->alpha = Alpha();
}

}  // namespace hw
