#pragma once
// The one way GL reaches the engine: every file that calls GL includes this
// header, never a loader's own. Desktop builds load GL through libepoxy; the
// browser build calls WebGL2 through emscripten's GLES 3 header.
#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#include <emscripten/html5_webgl.h>

#include <cstring>
#else
#include <epoxy/gl.h>
#endif

#include "engine/platform/gl_counted.h"

namespace hw {

#if defined(__EMSCRIPTEN__)
inline bool GlIsDesktop() { return false; }
inline int GlVersionNumber() { return 30; }  // WebGL2 is GL ES 3.0
// WebGL names its extensions without the "GL_" prefix, and one is usable only
// once asked for: this asks for it on the current context.
inline bool GlHasExtension(const char* name) {
  if (std::strncmp(name, "GL_", 3) == 0) name += 3;
  return emscripten_webgl_enable_extension(emscripten_webgl_get_current_context(), name);
}
#else
// Desktop GL (patched shaders) rather than GL ES.
inline bool GlIsDesktop() { return epoxy_is_desktop_gl(); }
// The context's version times ten (30 for 3.0).
inline int GlVersionNumber() { return epoxy_gl_version(); }
// The current context offers the extension ("GL_EXT_color_buffer_float").
inline bool GlHasExtension(const char* name) { return epoxy_has_gl_extension(name); }
#endif

}  // namespace hw
