#pragma once
// Textures the effects name in scene data: a built-in pattern by name, or a PNG
// under the content folder. Unknown names and unreadable files throw FieldError,
// so the scene that names them is refused.
#include <memory>
#include <string>

namespace hw {

class Texture;

// "stripes": white diagonal stripes on light grey, 64 x 64, repeating.
std::shared_ptr<Texture> EffectTexture(const std::string& name);

}  // namespace hw
