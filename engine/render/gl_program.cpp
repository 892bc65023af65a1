/*
 * Compiles two patched shader sources and links them into a program, passing any compile or link
 * log back to the caller. Each failure path deletes the shaders or program made so far, so a
 * return of 0 leaves no GL objects behind.
 */
#include "engine/render/gl_program.h"

#include "engine/platform/gl.h"

#include "engine/platform/window.h"

namespace hw {
namespace {

GLuint Compile(GLenum type, const std::string& src, std::string* log) {
  GLuint s = glCreateShader(type);
  const char* p = src.c_str();
  glShaderSource(s, 1, &p, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char buf[2048] = "";
    glGetShaderInfoLog(s, sizeof buf, nullptr, buf);
    *log = buf;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

unsigned BuildGlProgram(const char* vs, const char* fs, bool desktop, std::string* error) {
  std::string log, ignored;
  // Pointing error at a local lets the failure paths below write without a null check.
  if (!error) error = &ignored;
  GLuint v = Compile(GL_VERTEX_SHADER, PatchShaderVersion(vs, desktop), &log);
  if (!v) {
    *error = "vertex shader: " + log;
    return 0;
  }
  GLuint f = Compile(GL_FRAGMENT_SHADER, PatchShaderVersion(fs, desktop), &log);
  if (!f) {
    glDeleteShader(v);
    *error = "fragment shader: " + log;
    return 0;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  // Attached shaders are only flagged for deletion here and go when the program does.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char buf[2048] = "";
    glGetProgramInfoLog(p, sizeof buf, nullptr, buf);
    *error = std::string("link: ") + buf;
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

}  // namespace hw
