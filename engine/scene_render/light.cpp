/*
 * Lists lights while they are enabled and picks the first usable one as the sun; a light without a
 * transform shines along the default forward axis.
 */
#include "engine/scene_render/light.h"

#include <algorithm>

#include "engine/core/transform.h"

namespace hw {
void Light::OnEnable() { listing_.Add(this); }
void Light::OnDisable() { listing_.Remove(); }

Vec3 Light::direction() const { return transform() ? transform()->forward() : Vec3::Forward(); }

Light* Light::Sun() {
  for (Light* l : EnabledList<Light>::All())
    if (l->isActiveAndEnabled() && !l->IsDestroyRequested()) return l;
  return nullptr;
}

}  // namespace hw
