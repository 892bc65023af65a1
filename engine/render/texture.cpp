/*
 * Creates textures from raw pixels, images, PNG files or a single colour, all passing through
 * SetPixels, which does the size check.
 */
#include "engine/render/texture.h"

namespace hw {

std::shared_ptr<Texture> Texture::FromPixels(int width, int height, std::vector<std::uint8_t> rgba) {
  auto t = std::make_shared<Texture>();
  if (!t->SetPixels(width, height, std::move(rgba))) return nullptr;
  return t;
}

std::shared_ptr<Texture> Texture::FromImage(const Image& image) {
  return FromPixels(image.width, image.height, image.pixels);
}

std::shared_ptr<Texture> Texture::LoadPng(const std::string& path, std::string* error) {
  Image img;
  if (!ReadPng(path, &img, error)) return nullptr;
  auto t = FromImage(img);
  if (t) t->name = path;
  return t;
}

std::shared_ptr<Texture> Texture::Solid(Color c) {
  Image img(1, 1);
  img.SetPixel(0, 0, c);
  return FromImage(img);
}

bool Texture::SetPixels(int width, int height, std::vector<std::uint8_t> rgba) {
  // Checked before anything is changed, so a refused call leaves the old pixels and version in
  // place. Widening to size_t first keeps the product from overflowing int.
  if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4) return false;
  width_ = width;
  height_ = height;
  pixels_ = std::move(rgba);
  // A changed version is how a stale GPU copy can be told from a current one.
  ++version_;
  return true;
}

}  // namespace hw
