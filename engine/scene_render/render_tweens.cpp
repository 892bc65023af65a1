#include "engine/scene_render/render_tweens.h"

#include <cmath>
#include <limits>
#include <string>

#include "engine/render/material.h"
#include "engine/scene_render/mesh_renderer.h"

namespace hw {
namespace {

// Reaches the material through a plain pointer (kept alive by the target) or a
// weak one (checked on every access).
struct RawAccess {
  Material* m;
  Material* get() const { return m; }
};
struct WeakAccess {
  std::weak_ptr<Material> m;
  std::shared_ptr<Material> get() const { return m.lock(); }
};

template <typename Access>
Tween ColorTween(Access access, Color end, std::string_view property, float duration, Object* target) {
  std::string prop(property);
  return Tweens::To(
      target,
      [access, prop] {
        auto m = access.get();
        return m ? m->GetColor(prop) : Color::Clear();
      },
      [access, prop](Color c) {
        if (auto m = access.get()) m->SetColor(prop, c);
      },
      end, duration);
}

// A property name kept inside the tween's callables. Every shader's names are
// short enough for ShortName, which keeps a fade's setter (material handle, name and
// start colour) in place, without the heap; a longer name is kept as a string.
struct ShortName {
  static constexpr std::size_t kRoom = 15;
  char text[kRoom + 1] = {};
  explicit ShortName(std::string_view s) { s.copy(text, kRoom); }
  std::string_view view() const { return text; }
};
struct LongName {
  std::string text;
  explicit LongName(std::string_view s) : text(s) {}
  std::string_view view() const { return text; }
};

template <typename Access, typename Name>
Tween FadeTweenNamed(Access access, Name name, float endAlpha, float duration, Object* target) {
  // The tween reads the start alpha when the fade starts; its first step, which
  // follows at once, takes red, green and blue from the material, and every step
  // after writes those with the new alpha (a recolour mid-fade is written over).
  constexpr float kUnset = std::numeric_limits<float>::quiet_NaN();
  return Tweens::To(
      target,
      [access, name] {
        auto m = access.get();
        return m ? m->GetColor(name.view()).a : Color::Clear().a;
      },
      [access, name, start = Color(kUnset, 0, 0, 0)](float a) mutable {
        auto m = access.get();
        if (!m) return;
        if (std::isnan(start.r)) start = m->GetColor(name.view());
        m->SetColor(name.view(), Color(start.r, start.g, start.b, a));
      },
      endAlpha, duration);
}

template <typename Access>
Tween FadeTween(Access access, float endAlpha, std::string_view property, float duration, Object* target) {
  if (property.size() <= ShortName::kRoom)
    return FadeTweenNamed(std::move(access), ShortName(property), endAlpha, duration, target);
  return FadeTweenNamed(std::move(access), LongName(property), endAlpha, duration, target);
}

template <typename Access>
Tween FloatTween(Access access, float end, std::string_view property, float duration, Object* target) {
  std::string prop(property);
  return Tweens::To(
      target,
      [access, prop] {
        auto m = access.get();
        return m ? m->GetFloat(prop) : 0.0f;
      },
      [access, prop](float v) {
        if (auto m = access.get()) m->SetFloat(prop, v);
      },
      end, duration);
}

}  // namespace

Tween DOColor(Material* material, Color end, std::string_view property, float duration, Object* target) {
  if (!material) return {};
  return ColorTween(RawAccess{material}, end, property, duration, target);
}
Tween DOColor(const std::shared_ptr<Material>& material, Color end, std::string_view property, float duration,
              Object* target) {
  if (!material) return {};
  return ColorTween(WeakAccess{material}, end, property, duration, target);
}

Tween DOFade(Material* material, float endAlpha, std::string_view property, float duration, Object* target) {
  if (!material) return {};
  return FadeTween(RawAccess{material}, endAlpha, property, duration, target);
}
Tween DOFade(const std::shared_ptr<Material>& material, float endAlpha, std::string_view property, float duration,
             Object* target) {
  if (!material) return {};
  return FadeTween(WeakAccess{material}, endAlpha, property, duration, target);
}

Tween DOFloat(Material* material, float end, std::string_view property, float duration, Object* target) {
  if (!material) return {};
  return FloatTween(RawAccess{material}, end, property, duration, target);
}
Tween DOFloat(const std::shared_ptr<Material>& material, float end, std::string_view property, float duration,
              Object* target) {
  if (!material) return {};
  return FloatTween(WeakAccess{material}, end, property, duration, target);
}

Tween DOColor(MeshRenderer* renderer, Color end, std::string_view property, float duration) {
  if (!renderer) return {};
  renderer->material();  // makes the renderer's own copy, held in its first slot
  return DOColor(renderer->sharedMaterial(), end, property, duration, renderer);
}
Tween DOFade(MeshRenderer* renderer, float endAlpha, std::string_view property, float duration) {
  if (!renderer) return {};
  renderer->material();  // makes the renderer's own copy, held in its first slot
  return DOFade(renderer->sharedMaterial(), endAlpha, property, duration, renderer);
}
Tween DOFloat(MeshRenderer* renderer, float end, std::string_view property, float duration) {
  if (!renderer) return {};
  renderer->material();  // makes the renderer's own copy, held in its first slot
  return DOFloat(renderer->sharedMaterial(), end, property, duration, renderer);
}

}  // namespace hw
