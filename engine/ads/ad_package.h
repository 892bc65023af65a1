#pragma once
// An advertisement package: what the game's advertisement controller needs of an
// advertisement network, and nothing more.
//
// Lifetime and threading:
// - One package serves the process (Ads::Use); the controller reaches it through
//   Ads::Current(), which is null when the game runs without advertisements.
// - Every call and every callback happens on the main thread. A callback may come
//   inside the Show call itself (a package with nothing to show, or a scripted one
//   that finishes at once) or in a later frame.
// - Each Show call ends in exactly one callback. A Show while an advertisement
//   already covers the screen calls back at once (closed, or not completed).
//
// While an advertisement covers the screen (Covering()), the world is suspended as
// a phone suspends a game under a full-screen advertisement: Ads::InstallSuspension
// gives the world a gate that runs only input and drawing and hands the frame's
// real time to the package's Frame instead. Game time does not move meanwhile.
#include <functional>
#include <memory>

namespace hw {
class World;
}

namespace hw::ads {

class AdPackage {
 public:
  virtual ~AdPackage() = default;

  // Starts the package; no completion callback. Safe to call more than once.
  virtual void Initialise() = 0;

  virtual bool InterstitialAvailable() = 0;
  // False while the package holds interstitials back by its own pacing (one was
  // shown a short while ago): nothing failed, it is simply not time for one.
  // A package without pacing is always due.
  virtual bool InterstitialDue() { return true; }
  // Shows an interstitial; `closed` runs once it is gone (or at once when nothing
  // could be shown).
  virtual void ShowInterstitial(std::function<void()> closed) = 0;

  virtual bool RewardedAvailable() = 0;
  // Shows a rewarded advertisement; `finished` runs once it is gone, with true when
  // it was watched to the end.
  virtual void ShowRewarded(std::function<void(bool completed)> finished) = 0;

  // True while an advertisement covers the screen.
  virtual bool Covering() const = 0;
  // One frame of real time while covering: countdowns, the card's input.
  virtual void Frame(float realSeconds) = 0;
};

// The process-wide package.
class Ads {
 public:
  // Replaces the package (null: no advertisements). A covering advertisement of the
  // old package is dropped without its callback.
  static void Use(std::unique_ptr<AdPackage> package);
  // The same, handing back the package it replaces (a watched replay puts the
  // player's package aside and back).
  static std::unique_ptr<AdPackage> Swap(std::unique_ptr<AdPackage> package);
  static AdPackage* Current();
  // True while the current package covers the screen.
  static bool Covering();
  // Gives the world the gate that suspends it while an advertisement covers the screen.
  static void InstallSuspension(World& world);
};

}  // namespace hw::ads
