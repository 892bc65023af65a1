#pragma once
// Textures as RGBA8 pixel data, and render targets (textures drawn into by a camera).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/image/image.h"
#include "engine/render/gpu_resource.h"

namespace hw {

enum class FilterMode { Point, Bilinear };
enum class WrapMode { Repeat, Clamp };

class Texture {
 public:
  Texture() = default;
  virtual ~Texture() = default;
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  // From RGBA8 pixels, first row at the top. Returns nullptr when the sizes disagree.
  static std::shared_ptr<Texture> FromPixels(int width, int height, std::vector<std::uint8_t> rgba);
  static std::shared_ptr<Texture> FromImage(const Image& image);
  // A PNG file; nullptr and a message in *error when it cannot be read.
  static std::shared_ptr<Texture> LoadPng(const std::string& path, std::string* error = nullptr);
  // A 1x1 texture of one colour (defaults for unset texture slots).
  static std::shared_ptr<Texture> Solid(Color c);

  std::string name;
  int Width() const { return width_; }
  int Height() const { return height_; }
  const std::vector<std::uint8_t>& Pixels() const { return pixels_; }
  // Replaces the pixels; the backend uploads them again before the next draw.
  bool SetPixels(int width, int height, std::vector<std::uint8_t> rgba);
  virtual bool IsRenderTarget() const { return false; }

  FilterMode filter = FilterMode::Bilinear;
  WrapMode wrap = WrapMode::Repeat;
  std::uint64_t Version() const { return version_; }
  // Unique for the life of the process (addresses of freed textures are reused).
  std::uint64_t Serial() const { return serial_; }

  mutable std::unique_ptr<GpuResource> gpu;
  mutable std::uint64_t gpuVersion = 0;

 protected:
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint8_t> pixels_;
  std::uint64_t version_ = 1;

 private:
  std::uint64_t serial_ = NextSerial();
  static std::uint64_t NextSerial() {
    static std::uint64_t next = 0;
    return ++next;
  }
};

// An off-screen colour + depth target. Its pixels live on the GPU only; read them
// back with Renderer::ReadPixels. Usable as a texture in materials (previews).
class RenderTexture : public Texture {
 public:
  RenderTexture(int width, int height) { Resize(width, height); }
  bool IsRenderTarget() const override { return true; }
  void Resize(int width, int height) {
    width_ = width > 0 ? width : 1;
    height_ = height > 0 ? height : 1;
    ++version_;
  }
};

}  // namespace hw
