#pragma once
// A picture for an Image: a texture and the part of it to show. Built-in
// sprites are made in code (plain white, rounded rectangle, circle); others
// are PNG files under the content folder's ui/.
//
// In scene files a sprite is a string: "builtin/white", "builtin/rounded",
// "builtin/circle", or a content path such as "ui/flag_en.png".
#include <memory>
#include <string>

#include "engine/scene/field_codec.h"
#include "engine/ui/ui_geometry.h"

namespace hw {

class Texture;

// Widths in sprite pixels of the edges that a sliced image keeps unstretched:
// corners stay as drawn, edges stretch one way, the centre both ways.
struct SpriteBorder {
  float left = 0, bottom = 0, right = 0, top = 0;
  bool IsZero() const { return left <= 0 && bottom <= 0 && right <= 0 && top <= 0; }
};

struct Sprite {
  std::string name;
  std::shared_ptr<Texture> texture;
  // Pixels of the texture, x from the left and y from the TOP row.
  UiRect rect;
  SpriteBorder border;

  float Aspect() const { return rect.height > 0 ? rect.width / rect.height : 1.0f; }
  // Texture coordinates of the sprite's corners (v = 0 is the texture's top row).
  float u0() const;
  float u1() const;
  float vTop() const;
  float vBottom() const;

  static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<Texture> texture, std::string name = {});
  static std::shared_ptr<Sprite> White();
  // A white rounded rectangle with anti-aliased corners (size and radius in pixels);
  // its border is the radius, so sliced images keep the corners round at any size.
  static std::shared_ptr<Sprite> RoundedRect(int width = 64, int height = 64, int radius = 16);
  static std::shared_ptr<Sprite> Circle(int diameter = 128);
  // A PNG file; nullptr and a reason when it cannot be read.
  static std::shared_ptr<Sprite> LoadPng(const std::string& path, std::string* error = nullptr);
  // By scene-file name (see above), shared between users; nullptr and a reason when unknown.
  static std::shared_ptr<Sprite> Named(const std::string& name, std::string* error = nullptr);
  // Makes a picture built in code reachable by name (for example "skin/dart");
  // a later registration under the same name replaces it.
  static void RegisterNamed(const std::string& name, std::shared_ptr<Sprite> sprite);
};

using SpriteRef = std::shared_ptr<Sprite>;

template <>
struct IsPlainRecord<SpriteRef> : std::false_type {};
template <>
struct FieldCodec<SpriteRef> {
  static void Read(const Json& j, SpriteRef& out, LoadContext& ctx);
  static Json Write(const SpriteRef& v);
};

}  // namespace hw
