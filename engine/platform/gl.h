#pragma once
// The one way GL reaches the engine: every file that calls GL includes this
// header, never a loader's own. Desktop builds load GL through libepoxy; the
// browser build calls WebGL2 through emscripten's GLES 3 header.
#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>

#include <cstring>
#else
#include <epoxy/gl.h>
#endif

namespace hw {

// GlIsDesktop: desktop GL (patched shaders) rather than GL ES.
// GlVersionNumber: the context's version times ten (30 for 3.0).
// GlHasExtension: whether the current context offers the named extension
// ("GL_EXT_color_buffer_float").
#if defined(__EMSCRIPTEN__)
inline bool GlIsDesktop() { return false; }
inline int GlVersionNumber() { return 30; }  // WebGL2 is GL ES 3.0
inline bool GlHasExtension(const char* name) {
  GLint count = 0;
  glGetIntegerv(GL_NUM_EXTENSIONS, &count);
  for (GLint i = 0; i < count; ++i) {
    const auto* ext = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
    if (ext && std::strcmp(ext, name) == 0) return true;
  }
  return false;
}
#else
inline bool GlIsDesktop() { return epoxy_is_desktop_gl(); }
inline int GlVersionNumber() { return epoxy_gl_version(); }
inline bool GlHasExtension(const char* name) { return epoxy_has_gl_extension(name); }
#endif

}  // namespace hw
