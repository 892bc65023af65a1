#pragma once
// How run control asks for advertisements. Interstitials are asked for and the
// run goes on at once. A rewarded advertisement gets one action on both of the
// controller's reward events, so the reward is granted whether it was watched,
// was not ready or failed to show; without a controller the action runs at once.
#include <functional>

#include "engine/core/object.h"

namespace hw::run {

void ShowInterstitial();
// The action runs only while owner lives (the events outlive the scene).
void ShowRewarded(Object* owner, std::function<void()> action, const char* what);

}  // namespace hw::run
