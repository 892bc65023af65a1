#pragma once
// The one way GL reaches the engine: every file that calls GL includes this
// header, never a loader's own. Desktop builds load GL through libepoxy; the
// browser build calls WebGL2 through emscripten's GLES 3 header.
#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace hw {

#if defined(__EMSCRIPTEN__)
inline bool GlIsDesktop() { return false; }
inline int GlVersionNumber() { return 30; }  // WebGL2 is GL ES 3.0
#else
// Desktop GL (patched shaders) rather than GL ES.
inline bool GlIsDesktop() { return epoxy_is_desktop_gl(); }
// The context's version times ten (30 for 3.0).
inline int GlVersionNumber() { return epoxy_gl_version(); }
#endif

}  // namespace hw
