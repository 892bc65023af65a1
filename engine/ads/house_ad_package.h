#pragma once
// The house package: our own full-screen card instead of a network's
// advertisement. The card is the template content/templates/<cardTemplate>.json, a
// canvas drawn above every other one (the loading overlay included) and kept across
// scene loads. Its children, found by name:
//   Title      a label
//   Countdown  hidden when the countdown is over; its first label (itself or below)
//              shows the whole seconds left
//   Close      the close button (a rectangle), shown when the countdown is over
//   Skip       a rectangle shown during a rewarded countdown: closing early
//   Picture    anything; only the template decides its look
//
// Rules:
// - Interstitial: closes only after its countdown (Close, Enter or Escape).
// - Rewarded: completed when its countdown has run out and the card is then closed;
//   Skip or Escape during the countdown closes it early, not completed.
// - An interstitial is not available when one was shown within
//   `interstitialGapSeconds` (three minutes), or within that time of Initialise, so
//   players do not get one at launch or at every restart; nothing is available while
//   a card shows or when the template is missing.
// - The countdown runs on the real time Frame is given (the world is suspended).
// - The pointer (mouse or touch) acts on the frame it goes down.
// The clock for the gap between interstitials is passed in (seconds, monotonic).
#include <functional>
#include <string>

#include "engine/ads/ad_package.h"
#include "engine/core/object.h"

namespace hw {
class GameObject;
class RectTransformUI;
class Text;
}  // namespace hw

namespace hw::ads {

enum class AdKind { Interstitial, Rewarded };

// The card's clock and rules, without any drawing.
struct HouseCardTimer {
  AdKind kind = AdKind::Interstitial;
  float seconds = 5.0f;
  float elapsed = 0.0f;

  void Advance(float realSeconds) { elapsed += realSeconds > 0.0f ? realSeconds : 0.0f; }
  float Remaining() const { return elapsed >= seconds ? 0.0f : seconds - elapsed; }
  bool CountdownOver() const { return Remaining() <= 0.0f; }
  // The whole seconds shown: 5 for 4.2 s left, 0 once over.
  int ShownSeconds() const;
  // Close button or Enter.
  bool CanClose() const { return CountdownOver(); }
  // Skip button or Escape.
  bool CanCloseEarly() const { return kind == AdKind::Rewarded || CountdownOver(); }
  bool Completed() const { return CountdownOver(); }
};

struct HouseAdSettings {
  std::string cardTemplate = "HouseAdCard";
  float interstitialSeconds = 5.0f;
  float rewardedSeconds = 10.0f;
  double interstitialGapSeconds = 180.0;
  int sortingOrder = 30000;  // above the loading overlay (5000)
};

class HouseAdPackage : public AdPackage {
 public:
  explicit HouseAdPackage(HouseAdSettings settings = {}, std::function<double()> clock = {});
  ~HouseAdPackage() override;

  void Initialise() override;
  bool InterstitialAvailable() override;
  bool InterstitialDue() override;
  void ShowInterstitial(std::function<void()> closed) override;
  bool RewardedAvailable() override;
  void ShowRewarded(std::function<void(bool completed)> finished) override;
  bool Covering() const override { return covering_; }
  void Frame(float realSeconds) override;

  // The card on screen (null when none).
  GameObject* Card() const;
  const HouseCardTimer& timer() const { return timer_; }
  const HouseAdSettings& settings() const { return settings_; }

 private:
  bool TemplateFound() const;
  bool Open(AdKind kind);
  void Refresh();
  void Close(bool completed);

  HouseAdSettings settings_;
  std::function<double()> clock_;
  bool everShownInterstitial_ = false;
  double lastInterstitialAt_ = 0.0;
  bool covering_ = false;
  HouseCardTimer timer_;
  int lastShown_ = -1;
  Ref<GameObject> card_;
  Ref<GameObject> countdownRoot_;
  Ref<Text> countdown_;
  Ref<RectTransformUI> close_;
  Ref<RectTransformUI> skip_;
  std::function<void()> closed_;
  std::function<void(bool)> finished_;
};

}  // namespace hw::ads
