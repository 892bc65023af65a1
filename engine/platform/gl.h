#pragma once
// The one way GL reaches the engine: every file that calls GL includes this
// header, never a loader's own. Desktop builds load GL through libepoxy; another
// platform (a browser's WebGL2) changes this header, not the renderers.
#include <epoxy/gl.h>

namespace hw {

// Desktop GL (patched shaders) rather than GL ES.
inline bool GlIsDesktop() { return epoxy_is_desktop_gl(); }
// The context's version times ten (30 for 3.0).
inline int GlVersionNumber() { return epoxy_gl_version(); }

}  // namespace hw
