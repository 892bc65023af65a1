#pragma once
// Shaders as the game sees them: a name, the properties a material of it has, and
// how the backend draws it. The registry is built in; Find() looks a name up.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace hw {

enum class BlendMode { Opaque, Alpha, Additive };
enum class PropertyType { Color, Float, Texture };

struct ShaderProperty {
  std::string name;
  PropertyType type = PropertyType::Float;
  Color color{1, 1, 1, 1};  // default of a colour property; textures default to white
  float value = 0.0f;       // default of a float property
};

// The backend's program kinds.
enum class ShaderKind { Lit, Unlit, Sprite, Particle, Sky };

class Shader {
 public:
  // nullptr when no shader has this name.
  static const Shader* Find(std::string_view name);
  // "Standard": what a material without a shader falls back to.
  static const Shader& Default();
  static std::vector<std::string> Names();

  std::string name;
  ShaderKind kind = ShaderKind::Lit;
  BlendMode blend = BlendMode::Opaque;
  int renderQueue = 2000;       // 2000 geometry, 3000 transparent
  bool cullBackFaces = true;
  bool useVertexColor = false;
  // Property that gives the main colour and texture ("_BaseColor" or "_Color", ...);
  // empty when the shader has none.
  std::string colorProperty;
  std::string textureProperty;
  std::string emissionProperty;  // used when the "_EMISSION" keyword is on
  std::vector<ShaderProperty> properties;

  const ShaderProperty* FindProperty(std::string_view prop) const;
  bool HasProperty(std::string_view prop) const { return FindProperty(prop) != nullptr; }
};

}  // namespace hw
