/*
 * Window creation is handed to the installed platform; the pixel scale and the shader version
 * patch are the same for all platforms.
 */
#include "engine/platform/window.h"

#include "engine/platform/platform.h"

namespace hw {

std::unique_ptr<Window> Window::Create(const WindowSettings& settings, std::string* error) {
  return Platform::Get().OpenWindow(settings, error);
}

float Window::PixelScale() const {
  int ww = Width();
  // 2560 drawable pixels over a width of 1280 give 2.0; a zero width gives 1.0 instead of a
  // division by zero.
  return ww > 0 ? static_cast<float>(DrawableWidth()) / static_cast<float>(ww) : 1.0f;
}

std::string PatchShaderVersion(const std::string& source, bool desktopGl) {
  if (!desktopGl) return source;
  const std::string es = "#version 300 es";
  size_t at = source.find(es);
  if (at == std::string::npos) return source;
  std::string out = source;
  // Only the first match is replaced.
  out.replace(at, es.size(), "#version 330 core");
  return out;
}

}  // namespace hw
