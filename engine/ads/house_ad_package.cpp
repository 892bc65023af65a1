/*
 * Runs one full-screen card at a time, from a Show call to the single callback that ends it. A
 * Show call checks availability, Open builds the card and starts the timer, and the callback is
 * stored until Close. While covering_ is set, Frame must be called with real time: it reads input,
 * advances the timer and lets Refresh match the card to it. Refused requests call back at once and
 * leave a card already on screen untouched.
 */
#include "engine/ads/house_ad_package.h"

#include <chrono>
#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/scene/scene_loader.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"

namespace hw::ads {
namespace {

double SteadySeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// The first object of that name in the tree, depth first, inactive ones included.
GameObject* FindInTree(GameObject* root, std::string_view name) {
  if (!root) return nullptr;
  if (root->name() == name) return root;
  for (Transform* c : root->transform()->children())
    if (GameObject* g = FindInTree(c->gameObject(), name)) return g;
  return nullptr;
}

// A template may lack the rectangle, or it may be destroyed already; both are skipped silently.
void SetActive(const Ref<RectTransformUI>& r, bool on) {
  if (RectTransformUI* rect = r.Get()) rect->gameObject()->SetActive(on);
}

// The active check matters because a hidden button keeps its rectangle: without it, a press could
// hit Skip or Close while Refresh has them switched off.
bool PressedInside(const Ref<RectTransformUI>& r) {
  RectTransformUI* rect = r.Get();
  if (!rect || !rect->gameObject()->activeInHierarchy()) return false;
  return rect->ContainsScreenPoint(EventSystem::PointerScreenPosition());
}

}  // namespace

int HouseCardTimer::ShownSeconds() const {
  float left = Remaining();
  // Rounding up keeps a started second on display, so 4.2 becomes 5. The small slack absorbs float
  // error from summed frame times: 3.00005 left shows 3, not 4.
  return left <= 0.0f ? 0 : static_cast<int>(std::ceil(left - 1e-4f));
}

HouseAdPackage::HouseAdPackage(HouseAdSettings settings, std::function<double()> clock)
    : settings_(std::move(settings)), clock_(std::move(clock)) {
  if (!clock_) clock_ = SteadySeconds;
}

HouseAdPackage::~HouseAdPackage() {
  if (GameObject* card = card_.Get()) hw::Destroy(card);
}

void HouseAdPackage::Initialise() {
  // The gap counts from the start of play too: the game opens on its menu, not on a card.
  everShownInterstitial_ = true;
  lastInterstitialAt_ = clock_();
  if (!TemplateFound())
    Log::Warning("[HouseAds] The card template templates/" + settings_.cardTemplate +
                 ".json was not found: no advertisement can be shown");
}

bool HouseAdPackage::TemplateFound() const {
  return !Paths::FindContent("templates/" + settings_.cardTemplate + ".json").empty();
}

bool HouseAdPackage::InterstitialAvailable() { return !covering_ && TemplateFound() && InterstitialDue(); }

// With a gap of 180, a card shown at clock 100 makes the next one due at 280. Before Initialise or
// a first interstitial there is nothing to measure from, so one is due at once.
bool HouseAdPackage::InterstitialDue() {
  return !everShownInterstitial_ || clock_() - lastInterstitialAt_ >= settings_.interstitialGapSeconds;
}

// Rewarded cards ignore the interstitial gap, and showing one does not restart it.
bool HouseAdPackage::RewardedAvailable() { return !covering_ && TemplateFound(); }

void HouseAdPackage::ShowInterstitial(std::function<void()> closed) {
  if (!InterstitialAvailable() || !Open(AdKind::Interstitial)) {
    if (closed) closed();
    return;
  }
  // The gap starts when the card opens, not when it closes, and a failed Open leaves it unchanged.
  everShownInterstitial_ = true;
  lastInterstitialAt_ = clock_();
  closed_ = std::move(closed);
  finished_ = nullptr;
}

void HouseAdPackage::ShowRewarded(std::function<void(bool completed)> finished) {
  if (!RewardedAvailable() || !Open(AdKind::Rewarded)) {
    if (finished) finished(false);
    return;
  }
  finished_ = std::move(finished);
  closed_ = nullptr;
}

// Every step that can fail comes before covering_ is set, so a false return leaves the package
// ready for another request.
bool HouseAdPackage::Open(AdKind kind) {
  if (!World::Current()) return false;
  GameObject* card = InstantiateTemplate(settings_.cardTemplate);
  if (!card) return false;  // the loader said why
  DontDestroyOnLoad(card);
  if (Canvas* canvas = card->GetComponent<Canvas>()) {
    canvas->renderMode = RenderMode::ScreenSpaceOverlay;
    canvas->sortingOrder = settings_.sortingOrder;
    // The world is suspended under the card: it is the one canvas drawn meanwhile.
    canvas->drawnWhileSuspended = true;
  } else {
    Log::Warning("[HouseAds] The card template has no canvas on its root; it may be drawn under other screens");
  }
  auto rectOf = [card](const char* name) -> RectTransformUI* {
    GameObject* g = FindInTree(card, name);
    return g ? g->GetComponent<RectTransformUI>() : nullptr;
  };
  GameObject* countdown = FindInTree(card, "Countdown");
  countdown_ = countdown ? countdown->GetComponentInChildren<Text>(/*includeInactive=*/true) : nullptr;
  countdownRoot_ = countdown;
  close_ = rectOf("Close");
  skip_ = rectOf("Skip");
  card_ = card;
  timer_ = {};
  timer_.kind = kind;
  timer_.seconds = kind == AdKind::Interstitial ? settings_.interstitialSeconds : settings_.rewardedSeconds;
  // ShownSeconds is never negative, so -1 makes the first Refresh write the label.
  lastShown_ = -1;
  covering_ = true;
  Refresh();
  card->SetActive(true);
  return true;
}

void HouseAdPackage::Refresh() {
  int shown = timer_.ShownSeconds();
  bool over = timer_.CountdownOver();
  if (GameObject* root = countdownRoot_.Get()) root->SetActive(!over);
  if (Text* t = countdown_.Get())
    if (shown != lastShown_) t->text = std::to_string(shown);
  lastShown_ = shown;
  SetActive(close_, over);
  SetActive(skip_, !over && timer_.kind == AdKind::Rewarded);
}

void HouseAdPackage::Frame(float realSeconds) {
  if (!covering_) return;
  if (!card_) {
    // The card went away under us (the world was torn down): end as closed early.
    Close(false);
    return;
  }
  // Input first, against what the player saw in the last picture.
  const InputState& in = Input::State();
  bool pressed = in.GetMouseButtonDown(0);
  if ((pressed && PressedInside(close_) && timer_.CanClose()) || (in.GetKeyDown(KeyCode::Return) && timer_.CanClose())) {
    Close(timer_.Completed());
    return;
  }
  // Skip needs no timer test because Refresh shows it only during a rewarded countdown. With 10
  // seconds to watch, Escape at 4 reports false and at 10 reports true.
  if ((pressed && PressedInside(skip_)) || (in.GetKeyDown(KeyCode::Escape) && timer_.CanCloseEarly())) {
    Close(timer_.Completed());
    return;
  }
  // Time is added after the input test, so a press in the frame that ends the countdown is still
  // judged by the old state.
  timer_.Advance(realSeconds);
  Refresh();
}

void HouseAdPackage::Close(bool completed) {
  covering_ = false;
  if (GameObject* card = card_.Get()) {
    card->SetActive(false);
    hw::Destroy(card);
  }
  card_ = nullptr;
  countdown_ = nullptr;
  countdownRoot_ = nullptr;
  close_ = nullptr;
  skip_ = nullptr;
  // The callbacks move to locals and the members are cleared before either runs, so a callback can
  // show another card without its new state being overwritten here.
  auto closed = std::move(closed_);
  auto finished = std::move(finished_);
  closed_ = nullptr;
  finished_ = nullptr;
  if (closed) closed();
  if (finished) finished(completed);
}

GameObject* HouseAdPackage::Card() const { return card_.Get(); }

}  // namespace hw::ads
