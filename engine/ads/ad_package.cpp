#include "engine/ads/ad_package.h"

#include "engine/core/world.h"

namespace hw::ads {
namespace {
std::unique_ptr<AdPackage>& Slot() {
  static std::unique_ptr<AdPackage> package;
  return package;
}
}  // namespace

void Ads::Use(std::unique_ptr<AdPackage> package) { Slot() = std::move(package); }

std::unique_ptr<AdPackage> Ads::Swap(std::unique_ptr<AdPackage> package) {
  std::swap(Slot(), package);
  return package;
}

AdPackage* Ads::Current() { return Slot().get(); }

bool Ads::Covering() {
  AdPackage* p = Current();
  return p && p->Covering();
}

void Ads::InstallSuspension(World& world) {
  world.SetSuspendGate([](float realSeconds) {
    AdPackage* p = Current();
    if (!p || !p->Covering()) return false;
    p->Frame(realSeconds);
    // The frame that closes the advertisement is still its own: the world goes on
    // with the next one.
    return true;
  });
}

}  // namespace hw::ads
