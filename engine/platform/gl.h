#pragma once
// The one way into OpenGL: every GL call in the engine, its tests and benchmarks
// includes this header. The desktop build loads GL (ES 3.0-level calls on a 3.3
// core or an ES 3 context) through libepoxy; the browser build calls WebGL2
// through emscripten's GLES 3 header.
//
// GlIsDesktop(): the context speaks desktop GL (shaders need "#version 330 core").
// GlVersion(): major * 10 + minor of the current context.
#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>

namespace hw {
inline bool GlIsDesktop() { return false; }
inline int GlVersion() { return 30; }  // WebGL2 is GLES 3.0
}  // namespace hw
#else
#include <epoxy/gl.h>

namespace hw {
inline bool GlIsDesktop() { return epoxy_is_desktop_gl(); }
inline int GlVersion() { return epoxy_gl_version(); }
}  // namespace hw
#endif
