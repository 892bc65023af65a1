/*
 * Keeps a material as a shader pointer plus a short list of named values, and resolves them into
 * the flat state a draw reads. Colour and float getters look in the material's own list first,
 * then in the shader's defaults; setters go through Slot, which finds or adds the entry and counts
 * up version_. DrawState rebuilds its cached result when that count has moved. A new method that
 * alters anything DrawState reads must therefore call Changed, or renderers keep drawing the old
 * state.
 */
#include "engine/render/material.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <unordered_set>

#include "engine/core/log.h"

namespace hw {

// shader_ is not null from here on, which the other methods rely on. It is a plain pointer, so the
// shader must outlive the material.
Material::Material(const Shader* shader) : shader_(shader ? shader : &Shader::Default()) {
  // Room for the usual properties, so setting one in play (a combo's texture) does not grow the list.
  values_.reserve(12);
}

std::shared_ptr<Material> Material::Create(std::string_view shaderName) {
  const Shader* s = Shader::Find(shaderName);
  if (!s) Log::Warning("[Render] unknown shader '" + std::string(shaderName) + "', using Standard");
  // A null s is fine: the constructor replaces it with the default shader.
  return std::make_shared<Material>(s);
}

std::shared_ptr<Material> Material::Clone() const {
  auto copy = std::make_shared<Material>(*this);
  copy->name = name + " (Instance)";
  // Copying a vector need not copy its spare capacity, so the room is asked for again.
  copy->values_.reserve(copy->values_.size() + 8);  // a copy's properties change in play
  copy->keywords_.reserve(copy->keywords_.size() + 2);  // and its keywords (emission switched on)
  return copy;
}

std::shared_ptr<Material> Material::CloneInto(std::shared_ptr<Material>& spare) const {
  if (!spare || spare.get() == this) {
    spare.reset();
    return Clone();
  }
  // Leaves spare empty. The object itself is reused, so anyone else still holding it sees it turn
  // into the copy.
  std::shared_ptr<Material> copy = std::move(spare);
  *copy = *this;  // element by element: the spare's strings and lists keep their room
  // The assignment has just brought over this material's name, so appending gives the same name as
  // Clone().
  copy->name += " (Instance)";
  return copy;
}

void Material::SetShader(const Shader* shader) {
  shader_ = shader ? shader : &Shader::Default();
  Changed();
}

// A linear scan, which suits a handful of properties. The pointer goes stale once values_ grows.
Material::Value* Material::Find(std::string_view prop) {
  for (Value& v : values_)
    if (v.name == prop) return &v;
  return nullptr;
}

const Material::Value* Material::Find(std::string_view prop) const {
  for (const Value& v : values_)
    if (v.name == prop) return &v;
  return nullptr;
}

// The reference points into values_, so write through it before another property is added.
Material::Value& Material::Slot(std::string_view prop, PropertyType type) {
  Changed();  // every caller writes the slot
  Value* v = Find(prop);
  if (!v) {
    Value nv;
    nv.name = std::string(prop);
    nv.type = type;
    // Start from the shader's default so a partial write (offset only) keeps the rest.
    if (const ShaderProperty* sp = shader_->FindProperty(prop)) {
      nv.color = sp->color;
      nv.number = sp->value;
    }
    values_.push_back(std::move(nv));
    v = &values_.back();
  }
  // An existing entry changes type but keeps its other fields: after SetFloat on a texture
  // property GetTexture gives nullptr, and a later SetTextureOffset brings the old texture back.
  v->type = type;
  return *v;
}

void Material::SetColor(std::string_view prop, Color c) { Slot(prop, PropertyType::Color).color = c; }

Color Material::GetColor(std::string_view prop) const {
  // An entry last written as another type counts as unset, so the shader's default answers.
  if (const Value* v = Find(prop); v && v->type == PropertyType::Color) return v->color;
  if (const ShaderProperty* sp = shader_->FindProperty(prop); sp && sp->type == PropertyType::Color) return sp->color;
  return Color::Clear();
}

void Material::SetFloat(std::string_view prop, float value) { Slot(prop, PropertyType::Float).number = value; }

float Material::GetFloat(std::string_view prop) const {
  if (const Value* v = Find(prop); v && v->type == PropertyType::Float) return v->number;
  if (const ShaderProperty* sp = shader_->FindProperty(prop); sp && sp->type == PropertyType::Float) return sp->value;
  return 0.0f;
}

void Material::SetTexture(std::string_view prop, std::shared_ptr<Texture> tex) {
  Slot(prop, PropertyType::Texture).texture = std::move(tex);
}

std::shared_ptr<Texture> Material::GetTexture(std::string_view prop) const {
  const Value* v = Find(prop);
  return v && v->type == PropertyType::Texture ? v->texture : nullptr;
}

void Material::SetTextureOffset(std::string_view prop, Vec2 offset) { Slot(prop, PropertyType::Texture).offset = offset; }

Vec2 Material::GetTextureOffset(std::string_view prop) const {
  const Value* v = Find(prop);
  return v && v->type == PropertyType::Texture ? v->offset : Vec2{0, 0};
}

void Material::SetTextureScale(std::string_view prop, Vec2 scale) { Slot(prop, PropertyType::Texture).scale = scale; }

Vec2 Material::GetTextureScale(std::string_view prop) const {
  const Value* v = Find(prop);
  return v && v->type == PropertyType::Texture ? v->scale : Vec2{1, 1};
}

Color Material::GetMainColor() const {
  return shader_->colorProperty.empty() ? Color::White() : GetColor(shader_->colorProperty);
}

void Material::SetMainColor(Color c) {
  // Does nothing when the shader names no main colour.
  if (!shader_->colorProperty.empty()) SetColor(shader_->colorProperty, c);
}

std::shared_ptr<Texture> Material::GetMainTexture() const {
  return shader_->textureProperty.empty() ? nullptr : GetTexture(shader_->textureProperty);
}

void Material::SetMainTexture(std::shared_ptr<Texture> tex) {
  if (!shader_->textureProperty.empty()) SetTexture(shader_->textureProperty, std::move(tex));
}

void Material::EnableKeyword(std::string_view keyword) {
  if (IsKeywordEnabled(keyword)) return;
  keywords_.emplace_back(keyword);
  Changed();
}

void Material::EnableKeywords(const std::vector<std::string>& keywords) {
  std::unordered_set<std::string_view> seen(keywords_.begin(), keywords_.end());
  seen.reserve(keywords_.size() + keywords.size());
  // New keywords are gathered apart because seen holds views into keywords_; growing that list
  // during the loop could leave them dangling.
  std::vector<std::string> added;
  for (const std::string& k : keywords)
    if (seen.insert(k).second) added.push_back(k);
  keywords_.insert(keywords_.end(), std::make_move_iterator(added.begin()), std::make_move_iterator(added.end()));
  Changed();
}

void Material::DisableKeyword(std::string_view keyword) {
  keywords_.erase(std::remove(keywords_.begin(), keywords_.end(), keyword), keywords_.end());
  Changed();
}

bool Material::IsKeywordEnabled(std::string_view keyword) const {
  return std::find(keywords_.begin(), keywords_.end(), keyword) != keywords_.end();
}

void Material::SetTransparent(bool transparent) {
  if (transparent) {
    SetBlendMode(BlendMode::Alpha);
    renderQueue_ = 3000;
  } else {
    blendSet_ = false;
    // This also drops a queue set earlier through SetRenderQueue.
    renderQueue_ = -1;
  }
  Changed();
}

namespace {

std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
  h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
  return h;
}
std::uint64_t Bits(float f) {
  std::uint32_t u = 0;
  std::memcpy(&u, &f, sizeof u);
  return u;
}
std::uint64_t Bits(Color c) { return Bits(c.r) | (Bits(c.g) << 32) ^ (Bits(c.b) << 16) ^ (Bits(c.a) << 48); }

}  // namespace

// Compares the fields themselves, not the keys: equal keys alone don't prove that two draws can
// share state.
bool MaterialDrawState::SameAs(const MaterialDrawState& o) const {
  return kind == o.kind && blend == o.blend && cullBackFaces == o.cullBackFaces && transparent == o.transparent &&
         queue == o.queue && color == o.color && texture == o.texture && texScale == o.texScale &&
         texOffset == o.texOffset && gloss == o.gloss && emission == o.emission;
}

const MaterialDrawState& Material::DrawState() const {
  if (drawStateVersion_ == version_) return drawState_;
  MaterialDrawState& d = drawState_;
  const Shader& sh = *shader_;
  d.kind = sh.kind;
  d.blend = GetBlendMode();
  d.cullBackFaces = sh.cullBackFaces;
  d.transparent = IsTransparent();
  d.queue = GetRenderQueue();
  d.color = GetMainColor();
  // drawState_ is reused between rebuilds, so the texture fields are reset in case the shader has
  // no main texture now.
  d.texture = nullptr;
  d.texScale = {1, 1};
  d.texOffset = {0, 0};
  if (!sh.textureProperty.empty()) {
    if (const Value* v = Find(sh.textureProperty); v && v->type == PropertyType::Texture) {
      // A borrowed pointer; the material's own shared_ptr keeps the texture alive until the value
      // is replaced.
      d.texture = v->texture.get();
      d.texScale = v->scale;
      d.texOffset = v->offset;
    }
  }
  // The shader's declaration decides, so a stored "_Glossiness" is ignored when the shader lacks
  // it.
  float gloss = HasProperty("_Glossiness") ? GetFloat("_Glossiness") : GetFloat("_Smoothness");
  d.gloss = std::clamp(gloss, 0.0f, 1.0f);
  d.emission = Color::Black();
  if (sh.kind == ShaderKind::Lit && !sh.emissionProperty.empty() && IsKeywordEnabled("_EMISSION"))
    d.emission = GetColor(sh.emissionProperty);
  // Kind, blend and culling get separate bits: kind 1, blend 2 and culling on pack to 0x10201.
  std::uint64_t h = Mix(0, static_cast<std::uint64_t>(d.kind) | (static_cast<std::uint64_t>(d.blend) << 8) |
                               (static_cast<std::uint64_t>(d.cullBackFaces) << 16));
  h = Mix(h, Bits(d.color));
  // Hashes the address, so keys can differ between runs and must not be stored.
  h = Mix(h, reinterpret_cast<std::uintptr_t>(d.texture));
  h = Mix(h, Bits(d.texScale.x) | (Bits(d.texScale.y) << 32));
  h = Mix(h, Bits(d.texOffset.x) | (Bits(d.texOffset.y) << 32));
  h = Mix(h, Bits(d.gloss));
  h = Mix(h, Bits(d.emission));
  d.key = h;
  // Set last, once the fields and key match this version.
  drawStateVersion_ = version_;
  return d;
}

}  // namespace hw
