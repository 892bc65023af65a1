#pragma once
// A package that plays a plan instead of advertisements: for tests and headless
// runs, where every run must be repeatable.
//
// A plan is a comma-separated list of words (the README shows the command-line form):
//   ready            both kinds are available (the default)
//   not-ready        neither kind is ever available
//   ready-after=S    available once S seconds of the clock have passed since Initialise
//   complete         a rewarded advertisement is watched to the end (the default)
//   fail             a rewarded advertisement is closed before its end (not completed)
//   show=S           an advertisement covers the screen for S seconds of real time
//                    (the default 0: it calls back at once, inside the Show call)
// The clock is game time without the time scale unless one is passed in, so runs
// with a fixed frame time give the same answers every time.
#include <functional>
#include <optional>
#include <string>

#include "engine/ads/ad_package.h"

namespace hw::ads {

struct ScriptedPlan {
  bool ready = true;
  float readyAfterSeconds = 0.0f;
  bool completes = true;
  float showSeconds = 0.0f;

  // Null and the reason in *error for a word it does not know or a bad number.
  static std::optional<ScriptedPlan> Parse(const std::string& text, std::string* error);
  std::string ToString() const;
};

class ScriptedAdPackage : public AdPackage {
 public:
  explicit ScriptedAdPackage(ScriptedPlan plan, std::function<double()> clock = {});

  void Initialise() override;
  bool InterstitialAvailable() override { return Ready(); }
  void ShowInterstitial(std::function<void()> closed) override;
  bool RewardedAvailable() override { return Ready(); }
  void ShowRewarded(std::function<void(bool completed)> finished) override;
  bool Covering() const override { return covering_; }
  void Frame(float realSeconds) override;

  const ScriptedPlan& plan() const { return plan_; }
  int initialiseCount() const { return initialised_; }
  int interstitialsShown() const { return interstitials_; }
  int rewardedShown() const { return rewarded_; }

 private:
  bool Ready() const;
  void Finish();

  ScriptedPlan plan_;
  std::function<double()> clock_;
  double initialisedAt_ = 0.0;
  int initialised_ = 0;
  int interstitials_ = 0;
  int rewarded_ = 0;
  bool covering_ = false;
  float remaining_ = 0.0f;
  std::function<void()> closed_;
  std::function<void(bool)> finished_;
};

}  // namespace hw::ads
