#include "engine/scene_render/light.h"

#include <algorithm>

#include "engine/core/transform.h"

namespace hw {
namespace {
std::vector<Light*>& List() {
  static std::vector<Light*> list;
  return list;
}
}  // namespace

Light::~Light() { Unlist(); }

void Light::OnEnable() {
  if (!listed_) {
    List().push_back(this);
    listed_ = true;
  }
}
void Light::OnDisable() { Unlist(); }

void Light::Unlist() {
  if (!listed_) return;
  auto& l = List();
  l.erase(std::remove(l.begin(), l.end(), this), l.end());
  listed_ = false;
}

Vec3 Light::direction() const { return transform() ? transform()->forward() : Vec3::Forward(); }

Light* Light::Sun() {
  for (Light* l : List())
    if (l->isActiveAndEnabled() && !l->IsDestroyRequested()) return l;
  return nullptr;
}

}  // namespace hw
