#pragma once
// Ready-made tweens for material values, by property name.
//
//   // The renderer's own copy of its material, with the renderer as the target:
//   DOColor(renderer, {1, 0, 0, 1}, "_BaseColor", 0.4f);
//   // Any material, with the object that owns it as the target:
//   DOColor(material, end, "_EmissionColor", 0.2f, renderer);
//   DOFade(material, 0.0f, "_BaseColor", 3.0f, renderer).SetUpdate(true);
//   DOFloat(material, 1.0f, "_Metallic", 0.5f, renderer);
//
// Give the object that keeps the material alive (normally its renderer) as the
// target: once that object is destroyed the tween ends quietly at the next update,
// and Tweens::Kill(target) stops it. The overloads taking a shared_ptr also stop
// writing as soon as the material itself is gone. A null material gives an empty
// handle (inactive; its setters do nothing).
//
// The property is written whether or not the shader declares it (check
// Material::HasProperty first when that matters).
#include <memory>
#include <string_view>

#include "engine/core/math.h"
#include "engine/tween/tweens.h"

namespace hw {

class Material;
class MeshRenderer;
class Object;

Tween DOColor(Material* material, Color end, std::string_view property, float duration, Object* target);
Tween DOColor(const std::shared_ptr<Material>& material, Color end, std::string_view property, float duration,
              Object* target);
// Alpha of a colour property. Red, green and blue are the ones the property had
// when the fade started (after its delay) and are written back unchanged each step.
Tween DOFade(Material* material, float endAlpha, std::string_view property, float duration, Object* target);
Tween DOFade(const std::shared_ptr<Material>& material, float endAlpha, std::string_view property, float duration,
             Object* target);
Tween DOFloat(Material* material, float end, std::string_view property, float duration, Object* target);
Tween DOFloat(const std::shared_ptr<Material>& material, float end, std::string_view property, float duration,
              Object* target);

// On the renderer's own copy of its first material (made on first use, see
// MeshRenderer::material()); the renderer is the target.
Tween DOColor(MeshRenderer* renderer, Color end, std::string_view property, float duration);
Tween DOFade(MeshRenderer* renderer, float endAlpha, std::string_view property, float duration);
Tween DOFloat(MeshRenderer* renderer, float end, std::string_view property, float duration);

}  // namespace hw
