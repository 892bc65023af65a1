#pragma once
// Builds a GL program from a vertex and a fragment shader written for
// "#version 300 es" (patched to 330 core on desktop GL). The 3D renderer and the
// UI pass both build theirs here. Needs a current context; no GL type shows here.
#include <string>

namespace hw {

// The program's GL name, or 0 with the reason in *error (may be nullptr):
// "vertex shader: <log>", "fragment shader: <log>" or "link: <log>".
unsigned BuildGlProgram(const char* vertexSource, const char* fragmentSource, bool desktopGl, std::string* error);

}  // namespace hw
