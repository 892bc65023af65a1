#pragma once
// Materials are plain data: a shader, named colour / float / texture values and
// keywords. They work without a GL context, so game logic that recolours
// materials runs in headless tests.
//
// Sharing is explicit: renderers hold std::shared_ptr<Material>. Changing a shared
// material recolours every renderer that holds it; a renderer that wants its own
// copy takes Clone() and holds that instead.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"

namespace hw {

// A material's values as a draw needs them, with every property name resolved
// (see Material::DrawState).
struct MaterialDrawState {
  ShaderKind kind = ShaderKind::Lit;
  BlendMode blend = BlendMode::Opaque;
  bool cullBackFaces = true;
  bool transparent = false;
  int queue = 2000;
  Color color = Color::White();
  const Texture* texture = nullptr;  // the main texture; nullptr: white
  Vec2 texScale{1, 1}, texOffset{0, 0};
  float gloss = 0.0f;               // 0..1
  Color emission = Color::Black();  // lit shaders with "_EMISSION" on, else black
  // Equal states have equal keys (unequal ones almost always differ), so a sort by
  // it puts draws that can share their state next to each other.
  std::uint64_t key = 0;
  bool SameAs(const MaterialDrawState& o) const;
};

class Material {
 public:
  // nullptr means the default shader ("Standard").
  explicit Material(const Shader* shader = nullptr);
  // A material of the named shader; the default shader, and a warning, when unknown.
  static std::shared_ptr<Material> Create(std::string_view shaderName);
  // An independent copy: same shader, values, keywords and queue; named "<name> (Instance)".
  std::shared_ptr<Material> Clone() const;
  // The same copy as Clone() gives, made in `spare` when there is one (a copy made
  // earlier, typically at load, and kept aside): that one is overwritten in its own
  // storage, so no allocation happens when it was cloned from a material with the
  // same properties. `spare` is left empty.
  std::shared_ptr<Material> CloneInto(std::shared_ptr<Material>& spare) const;

  std::string name;

  const Shader& GetShader() const { return *shader_; }
  // Keeps values already set; properties the new shader lacks stay stored but
  // HasProperty reports the new shader's list.
  void SetShader(const Shader* shader);

  // True when the shader declares the property.
  bool HasProperty(std::string_view prop) const { return shader_->HasProperty(prop); }

  void SetColor(std::string_view prop, Color c);
  // The value set, else the shader's default, else transparent black.
  Color GetColor(std::string_view prop) const;
  void SetFloat(std::string_view prop, float v);
  float GetFloat(std::string_view prop) const;
  void SetTexture(std::string_view prop, std::shared_ptr<Texture> tex);
  std::shared_ptr<Texture> GetTexture(std::string_view prop) const;
  void SetTextureOffset(std::string_view prop, Vec2 offset);
  Vec2 GetTextureOffset(std::string_view prop) const;
  void SetTextureScale(std::string_view prop, Vec2 scale);
  Vec2 GetTextureScale(std::string_view prop) const;  // (1, 1) unless set

  // The shader's main colour and texture ("_Color"/"_BaseColor", "_MainTex"/"_BaseMap").
  Color GetMainColor() const;
  void SetMainColor(Color c);
  std::shared_ptr<Texture> GetMainTexture() const;
  void SetMainTexture(std::shared_ptr<Texture> tex);

  void EnableKeyword(std::string_view keyword);
  // Many at once, in linear time; repeats are kept once, in first-seen order.
  void EnableKeywords(const std::vector<std::string>& keywords);
  void DisableKeyword(std::string_view keyword);
  bool IsKeywordEnabled(std::string_view keyword) const;
  const std::vector<std::string>& Keywords() const { return keywords_; }

  // Draw order: below 2500 opaque, 2500 and above transparent (sorted back to front).
  int GetRenderQueue() const { return renderQueue_ >= 0 ? renderQueue_ : shader_->renderQueue; }
  void SetRenderQueue(int queue) {  // -1: the shader's queue
    renderQueue_ = queue;
    Changed();
  }
  BlendMode GetBlendMode() const { return blendSet_ ? blend_ : shader_->blend; }
  void SetBlendMode(BlendMode mode) {
    blend_ = mode;
    blendSet_ = true;
    Changed();
  }
  // Alpha-blended in the transparent queue (fades), or back to the shader's defaults.
  void SetTransparent(bool transparent);
  bool IsTransparent() const { return GetRenderQueue() >= 2500 || GetBlendMode() != BlendMode::Opaque; }

  // What a draw needs, worked out again only after a change (renderers read it
  // every frame; a material that does not change costs no property lookups).
  // Valid until the next change of this material.
  const MaterialDrawState& DrawState() const;

 private:
  struct Value {
    std::string name;
    PropertyType type = PropertyType::Float;
    Color color{};
    float number = 0.0f;
    std::shared_ptr<Texture> texture;
    Vec2 offset{0, 0};
    Vec2 scale{1, 1};
  };
  Value* Find(std::string_view prop);
  const Value* Find(std::string_view prop) const;
  Value& Slot(std::string_view prop, PropertyType type);

  const Shader* shader_ = nullptr;
  std::vector<Value> values_;
  std::vector<std::string> keywords_;
  int renderQueue_ = -1;
  BlendMode blend_ = BlendMode::Opaque;
  bool blendSet_ = false;
  // Every change counts up; the draw state is current while its version matches.
  std::uint32_t version_ = 0;
  mutable std::uint32_t drawStateVersion_ = ~0u;
  mutable MaterialDrawState drawState_;
  void Changed() { ++version_; }
};

}  // namespace hw
