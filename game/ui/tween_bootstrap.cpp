/*
 * Only the first instance configures the tween library and survives scene loads; later ones
 * destroy their own game object.
 */
#include "game/ui/tween_bootstrap.h"

#include "engine/core/world.h"
#include "engine/tween/tweens.h"

namespace hw {

void TweenBootstrap::Awake() {
  if (initialized) {
    Destroy(gameObject());
    return;
  }
  Tweens::Init(/*recycleTweens=*/false, /*safeMode=*/true, TweenLog::ErrorsOnly);
  Tweens::SetCapacity(4096, 512);
  DontDestroyOnLoad(gameObject());
  initialized = true;
}

}  // namespace hw
