/*
 * Each listed GL call expands to a comma expression that bumps one shared set of counters and then
 * runs the real function, so callers write plain GL and still get its return value. The kind named
 * in each macro decides which counter rises besides the total. The macros must come after the real
 * GL header: defined earlier, they would rewrite that header's own declarations or be replaced by
 * its defines. A measurement resets the counts, runs the GL work, then copies them out, all on the
 * GL thread.
 */
#pragma once
// Counts the GL calls the engine makes, by kind, for tests and benchmarks that hold
// a frame's cost (draws, uniform writes, texture binds, calls of any kind). Only
// gl.h includes this, after the real GL header: each GL function the engine calls
// becomes a macro that counts, then calls the real one. A function the engine
// starts to call goes on the list below (an uncounted one still works, it only
// does not count).
#include <cstdint>

namespace hw {

// A plain value, so a copy taken before a reset keeps its numbers. The three kinds do not overlap,
// which makes calls minus draws, uniforms and textureBinds the number of state, upload, query and
// other calls. A pass of glUseProgram, glUniform1f, glBindTexture and glDrawElements gives calls 4
// and 1 in each of the other fields.
struct GlCallCounts {
  std::int64_t calls = 0;         // every counted call, the three kinds below included
  // Counts submissions, not triangles or instances: drawing 500 instances in one call adds 1,
  // drawing them one by one adds 500.
  std::int64_t draws = 0;         // glDraw* (an instanced draw is one)
  // One per call, whatever its count argument: an array of 16 vectors set by a single glUniform4fv
  // adds 1, and setting a value the uniform already holds adds 1 too, since nothing here compares
  // values.
  std::int64_t uniforms = 0;      // glUniform* writes
  std::int64_t textureBinds = 0;  // glBindTexture
};

namespace gl_count {
// Unscoped, so the macros can write the value straight after the namespace; the separate gl_count
// namespace keeps short names such as Draw out of hw. Other raises no counter but the total.
enum Kind { Other, Draw, Uniform, TextureBind };
// inline gives the whole program one object even when many source files include this header; a
// static one would give each file its own counts, and GlCalls would see only part of a frame.
inline GlCallCounts counts;  // one GL thread: plain counters
// Runs before every wrapped call, so it does no more than one or two increments. It counts the
// attempt: a call that GL rejects with an error is still counted.
inline void Count(Kind k) {
  ++counts.calls;
  if (k == Draw) ++counts.draws;
  else if (k == Uniform) ++counts.uniforms;
  else if (k == TextureBind) ++counts.textureBinds;
}
}  // namespace gl_count

// The counts so far, and their reset (a frame's counts: reset, draw, read).
inline GlCallCounts GlCalls() { return gl_count::counts; }
// Assigning an empty value brings back the default member initialisers, so every field is 0 again,
// including one added later with such a default. It touches the counters only, no GL state.
inline void ResetGlCalls() { gl_count::counts = {}; }

}  // namespace hw

#if defined(__EMSCRIPTEN__)
// The browser's GL functions are ordinary global ones with the same names as the macros. The
// preprocessor does not expand a macro again inside its own expansion, so ::glClear here reaches
// the function and does not recurse; the leading :: skips any same-named member or namespace
// function at the call site.
#define HW_GL_REAL(name) ::name
#else
// libepoxy declares its entry points as epoxy_glClear and so on, and maps the plain names to them
// with defines of its own. Those defines are what each #undef below removes. The ## paste keeps
// its operand from being expanded first, so the name joined on is the literal one:
// HW_GL_REAL(glClear) becomes epoxy_glClear.
#define HW_GL_REAL(name) epoxy_##name
#endif

#undef glActiveTexture
// The pattern of each entry below: the variadic form passes any argument list through, including
// an empty one; the comma operator finishes the count before the real call; the outer parentheses
// keep the pair one expression, usable in an assignment or a condition. The names are fully
// qualified from :: so the macro works in any namespace. Being function-like, it acts only where a
// parenthesis follows the name. Choosing a texture unit is Other, so a unit switch plus a bind
// adds 2 calls and 1 texture bind.
#define glActiveTexture(...) (::hw::gl_count::Count(::hw::gl_count::Other), HW_GL_REAL(glActiveTexture)(__VA_ARGS__))
#undef glAttachShader
#define glAttachShader(...) (::hw::gl_count::Count(::hw::gl_count::Other), HW_GL_REAL(glAttachShader)(__VA_ARGS__))
#undef glBindAttribLocation
#define glBindAttribLocation(...) \
  (::hw::gl_count::Count(::hw::gl_count::Other), HW_GL_REAL(glBindAttribLocation)(__VA_ARGS__))
#undef glBindBuffer
#define glBindBuffer(...) (::hw::gl_count::Count(::hw::gl_count::Other), HW_GL_REAL(glBindBuffer)(__VA_ARGS__))
#undef glBindBufferBase
#define glBindBufferBase(...) (::hw::gl_count::Count(::hw::gl_count::Other), HW_GL_REAL(glBindBufferBase)(__VA_ARGS__))
#undef glBindBufferRange
#define glBindBufferRange(...) \
  (::hw::gl_count::Count(::hw::gl_count::Other), HW_GL_REAL(glBindBufferRange)(__VA_ARGS__))
#undef glBindFramebuffer
#define glBindFramebuffer(...) \
  (::hw::gl_count::Count(::hw::gl_count::Other), HW_GL_REAL(glBindFramebuffer)(__VA_ARGS__))
#undef glBindRenderbuffer
#define glBindRenderbuffer(...) \
  (::hw::gl_count::Count(::hw::gl_count::Other), HW_GL_REAL(glBindRenderbuffer)(__VA_ARGS__))
#undef glBindTexture
#define glBindTexture(...) (::hw::gl_count::Count(::hw::gl_count::TextureBind), HW_GL_REAL(glBindTexture)(__VA_ARGS__))
#undef glBindVertexArray
#define glBindVertexArray(...) \
  (::hw::gl_count::Count(::hw::gl_count::Other), HW_GL_REAL(glBindVertexArray)(__VA_ARGS__))
#undef glBlendFunc
#define glBlendFunc(...) (::hw::gl_count::Count(::hw::gl_count::Other), HW_GL_REAL(glBlendFunc)(__VA_ARGS__))
#undef glBlendFuncSeparate
#define glBlendFuncSeparate(...) \
  (::hw::gl_count::Count(::hw::gl_count::Other), HW_GL_REAL(glBlendFuncSeparate)(__VA_ARGS__))
#undef glBlitFramebuffer
// A blit copies pixels but is not a glDraw* call, so it raises only the total, as does glClear.
#define glBlitFramebuffer(...) \
  (::hw::gl_count::Count(::hw::gl_count::Other), HW_GL_REAL(glBlitFramebuffer)(__VA_ARGS__))
#undef glBufferData
#define glBufferData(...) (::hw::gl_count::Count(::hw::gl_count::Other), HW_GL_REAL(glBufferData)(__VA_ARGS__))
#undef glBufferSubData
#define glBufferSubData(...) (::hw::gl_count::Count(::hw::gl_count::Other), HW_GL_REAL(glBufferSubData)(__VA_ARGS__))
#undef glCheckFramebufferStatus
#define glCheckFramebufferStatus(...) \
  (::hw::gl_count::Count(::hw::gl_count::Other), HW_GL_REAL(glCheckFramebufferStatus)(__VA_ARGS__))
#undef glClear
#define glClear(...) (::hw::gl_count::Count(::hw::gl_count::Other), HW_GL_REAL(glClear)(__VA_ARGS__))
#undef glClearColor
#define glClearColor(...) (::hw::gl_count::Count(::hw::gl_count::Other), HW_GL_REAL(glClearColor)(__VA_ARGS__))
#undef glClearDepthf
#define glClearDepthf(...) (::hw::gl_count::Count(::hw::gl_count::Other), HW_GL_REAL(glClearDepthf)(__VA_ARGS__))
#undef glColorMask
#define glColorMask(...) (::hw::gl_count::Count(::hw::gl_count::Other), HW_GL_REAL(glColorMask)(__VA_ARGS__))
#undef glCompileShader
#define glCompileShader(...) (::hw::gl_count::Count(::hw::gl_count::Other), HW_GL_REAL(glCompileShader)(__VA_ARGS__))
#undef glCreateProgram
#define glCreateProgram(...) (::hw::gl_count::Count(::hw::gl_count::Other), HW_GL_REAL(glCreateProgram)(__VA_ARGS__))
#undef glCreateShader
#define glCreateShader(...) (::hw::gl_count::Count(::hw::gl_count::Other), HW_GL_REAL(glCreateShader)(__VA_ARGS__))
#undef glCullFace
#define glCullFace(...) (::hw::gl_count::Count(::hw::gl_count::Other), HW_GL_REAL(glCullFace)(__VA_ARGS__))
#undef glDeleteBuffers
// Deleting takes an array of names, and the whole array is one call: freeing 10 buffers together
// adds 1. The glGen* calls count the same way.
#define glDeleteBuffers(...) (::hw::gl_count::Count(::hw::gl_count::Other), HW_GL_REAL(glDeleteBuffers)(__VA_ARGS__))
#undef glDeleteFramebuffers
#define glDeleteFramebuffers(...) \
  (::hw::gl_count::Count(::hw::gl_count::Other), HW_GL_REAL(glDeleteFramebuffers)(__VA_ARGS__))
#undef glDeleteProgram
#define glDeleteProgram(...) (::hw::gl_count::Count(::hw::gl_count::Other), HW_GL_REAL(glDeleteProgram)(__VA_ARGS__))
#undef glDeleteRenderbuffers
#define glDeleteRenderbuffers(...) \
  (::hw::gl_count::Count(::hw::gl_count::Other), HW_GL_REAL(glDeleteRenderbuffers)(__VA_ARGS__))
#undef glDeleteShader
#define glDeleteShader(...) (::hw::gl_count::Count(::hw::gl_count::Other), HW_GL_REAL(glDeleteShader)(__VA_ARGS__))
#undef glDeleteTextures
#define glDeleteTextures(...) (::hw::gl_count::Count(::hw::gl_count::Other), HW_GL_REAL(glDeleteTextures)(__VA_ARGS__))
#undef glDeleteVertexArrays
#define glDeleteVertexArrays(...) \
  (::hw::gl_count::Count(::hw::gl_count::Other), HW_GL_REAL(glDeleteVertexArrays)(__VA_ARGS__))
#undef glDepthFunc
#define glDepthFunc(...) (::hw::gl_count::Count(::hw::gl_count::Other), HW_GL_REAL(glDepthFunc)(__VA_ARGS__))
#undef glDepthMask
#define glDepthMask(...) (::hw::gl_count::Count(::hw::gl_count::Other), HW_GL_REAL(glDepthMask)(__VA_ARGS__))
#undef glDisable
#define glDisable(...) (::hw::gl_count::Count(::hw::gl_count::Other), HW_GL_REAL(glDisable)(__VA_ARGS__))
#undef glDisableVertexAttribArray
#define glDisableVertexAttribArray(...) \
  (::hw::gl_count::Count(::hw::gl_count::Other), HW_GL_REAL(glDisableVertexAttribArray)(__VA_ARGS__))
#undef glDrawArrays
#define glDrawArrays(...) (::hw::gl_count::Count(::hw::gl_count::Draw), HW_GL_REAL(glDrawArrays)(__VA_ARGS__))
#undef glDrawArraysInstanced
#define glDrawArraysInstanced(...) \
  (::hw::gl_count::Count(::hw::gl_count::Draw), HW_GL_REAL(glDrawArraysInstanced)(__VA_ARGS__))
#undef glDrawBuffers
// Selects which colour attachments the fragment outputs go to and draws nothing, so despite its
// name it is not counted as a draw.
#define glDrawBuffers(...) (::hw::gl_count::Count(::hw::gl_count::Other), HW_GL_REAL(glDrawBuffers)(__VA_ARGS__))
#undef glDrawElements
#define glDrawElements(...) (::hw::gl_count::Count(::hw::gl_count::Draw), HW_GL_REAL(glDrawElements)(__VA_ARGS__))
#undef glDrawElementsInstanced
#define glDrawElementsInstanced(...) \
  (::hw::gl_count::Count(::hw::gl_count::Draw), HW_GL_REAL(glDrawElementsInstanced)(__VA_ARGS__))
#undef glEnable
#define glEnable(...) (::hw::gl_count::Count(::hw::gl_count::Other), HW_GL_REAL(glEnable)(__VA_ARGS__))
#undef glEnableVertexAttribArray
#define glEnableVertexAttribArray(...) \
  (::hw::gl_count::Count(::hw::gl_count::Other), HW_GL_REAL(glEnableVertexAttribArray)(__VA_ARGS__))
#undef glFinish
#define glFinish(...) (::hw::gl_count::Count(::hw::gl_count::Other), HW_GL_REAL(glFinish)(__VA_ARGS__))
#undef glFramebufferRenderbuffer
#define glFramebufferRenderbuffer(...) \
  (::hw::gl_count::Count(::hw::gl_count::Other), HW_GL_REAL(glFramebufferRenderbuffer)(__VA_ARGS__))
#undef glFramebufferTexture2D
#define glFramebufferTexture2D(...) \
  (::hw::gl_count::Count(::hw::gl_count::Other), HW_GL_REAL(glFramebufferTexture2D)(__VA_ARGS__))
#undef glFrontFace
#define glFrontFace(...) (::hw::gl_count::Count(::hw::gl_count::Other), HW_GL_REAL(glFrontFace)(__VA_ARGS__))
#undef glGenBuffers
#define glGenBuffers(...) (::hw::gl_count::Count(::hw::gl_count::Other), HW_GL_REAL(glGenBuffers)(__VA_ARGS__))
#undef glGenFramebuffers
#define glGenFramebuffers(...) \
  (::hw::gl_count::Count(::hw::gl_count::Other), HW_GL_REAL(glGenFramebuffers)(__VA_ARGS__))
#undef glGenRenderbuffers
#define glGenRenderbuffers(...) \
  (::hw::gl_count::Count(::hw::gl_count::Other), HW_GL_REAL(glGenRenderbuffers)(__VA_ARGS__))
#undef glGenTextures
#define glGenTextures(...) (::hw::gl_count::Count(::hw::gl_count::Other), HW_GL_REAL(glGenTextures)(__VA_ARGS__))
#undef glGenVertexArrays
#define glGenVertexArrays(...) \
  (::hw::gl_count::Count(::hw::gl_count::Other), HW_GL_REAL(glGenVertexArrays)(__VA_ARGS__))
#undef glGenerateMipmap
#define glGenerateMipmap(...) (::hw::gl_count::Count(::hw::gl_count::Other), HW_GL_REAL(glGenerateMipmap)(__VA_ARGS__))
#undef glGetError
// Error checks are counted too, so a loop that drains the error queue adds one call per turn. The
// comma expression has the type and value of its right side, which is how the error code gets back
// to the caller.
#define glGetError(...) (::hw::gl_count::Count(::hw::gl_count::Other), HW_GL_REAL(glGetError)(__VA_ARGS__))
#undef glGetIntegerv
#define glGetIntegerv(...) (::hw::gl_count::Count(::hw::gl_count::Other), HW_GL_REAL(glGetIntegerv)(__VA_ARGS__))
#undef glGetProgramInfoLog
#define glGetProgramInfoLog(...) \
  (::hw::gl_count::Count(::hw::gl_count::Other), HW_GL_REAL(glGetProgramInfoLog)(__VA_ARGS__))
#undef glGetProgramiv
#define glGetProgramiv(...) (::hw::gl_count::Count(::hw::gl_count::Other), HW_GL_REAL(glGetProgramiv)(__VA_ARGS__))
#undef glGetShaderInfoLog
#define glGetShaderInfoLog(...) \
  (::hw::gl_count::Count(::hw::gl_count::Other), HW_GL_REAL(glGetShaderInfoLog)(__VA_ARGS__))
#undef glGetShaderiv
#define glGetShaderiv(...) (::hw::gl_count::Count(::hw::gl_count::Other), HW_GL_REAL(glGetShaderiv)(__VA_ARGS__))
#undef glGetString
#define glGetString(...) (::hw::gl_count::Count(::hw::gl_count::Other), HW_GL_REAL(glGetString)(__VA_ARGS__))
#undef glGetUniformBlockIndex
#define glGetUniformBlockIndex(...) \
  (::hw::gl_count::Count(::hw::gl_count::Other), HW_GL_REAL(glGetUniformBlockIndex)(__VA_ARGS__))
#undef glGetUniformLocation
// A lookup by name, not a write, hence Other: code that looks a location up each frame shows in
// calls, not in uniforms.
#define glGetUniformLocation(...) \
  (::hw::gl_count::Count(::hw::gl_count::Other), HW_GL_REAL(glGetUniformLocation)(__VA_ARGS__))
#undef glInvalidateFramebuffer
#define glInvalidateFramebuffer(...) \
  (::hw::gl_count::Count(::hw::gl_count::Other), HW_GL_REAL(glInvalidateFramebuffer)(__VA_ARGS__))
#undef glLinkProgram
#define glLinkProgram(...) (::hw::gl_count::Count(::hw::gl_count::Other), HW_GL_REAL(glLinkProgram)(__VA_ARGS__))
#undef glPixelStorei
#define glPixelStorei(...) (::hw::gl_count::Count(::hw::gl_count::Other), HW_GL_REAL(glPixelStorei)(__VA_ARGS__))
#undef glPolygonOffset
#define glPolygonOffset(...) (::hw::gl_count::Count(::hw::gl_count::Other), HW_GL_REAL(glPolygonOffset)(__VA_ARGS__))
#undef glReadBuffer
#define glReadBuffer(...) (::hw::gl_count::Count(::hw::gl_count::Other), HW_GL_REAL(glReadBuffer)(__VA_ARGS__))
#undef glReadPixels
#define glReadPixels(...) (::hw::gl_count::Count(::hw::gl_count::Other), HW_GL_REAL(glReadPixels)(__VA_ARGS__))
#undef glRenderbufferStorage
#define glRenderbufferStorage(...) \
  (::hw::gl_count::Count(::hw::gl_count::Other), HW_GL_REAL(glRenderbufferStorage)(__VA_ARGS__))
#undef glRenderbufferStorageMultisample
#define glRenderbufferStorageMultisample(...) \
  (::hw::gl_count::Count(::hw::gl_count::Other), HW_GL_REAL(glRenderbufferStorageMultisample)(__VA_ARGS__))
#undef glScissor
#define glScissor(...) (::hw::gl_count::Count(::hw::gl_count::Other), HW_GL_REAL(glScissor)(__VA_ARGS__))
#undef glShaderSource
#define glShaderSource(...) (::hw::gl_count::Count(::hw::gl_count::Other), HW_GL_REAL(glShaderSource)(__VA_ARGS__))
#undef glTexImage2D
#define glTexImage2D(...) (::hw::gl_count::Count(::hw::gl_count::Other), HW_GL_REAL(glTexImage2D)(__VA_ARGS__))
#undef glTexParameteri
#define glTexParameteri(...) (::hw::gl_count::Count(::hw::gl_count::Other), HW_GL_REAL(glTexParameteri)(__VA_ARGS__))
#undef glTexSubImage2D
#define glTexSubImage2D(...) (::hw::gl_count::Count(::hw::gl_count::Other), HW_GL_REAL(glTexSubImage2D)(__VA_ARGS__))
#undef glUniform1f
#define glUniform1f(...) (::hw::gl_count::Count(::hw::gl_count::Uniform), HW_GL_REAL(glUniform1f)(__VA_ARGS__))
#undef glUniform1fv
#define glUniform1fv(...) (::hw::gl_count::Count(::hw::gl_count::Uniform), HW_GL_REAL(glUniform1fv)(__VA_ARGS__))
#undef glUniform1i
#define glUniform1i(...) (::hw::gl_count::Count(::hw::gl_count::Uniform), HW_GL_REAL(glUniform1i)(__VA_ARGS__))
#undef glUniform2f
#define glUniform2f(...) (::hw::gl_count::Count(::hw::gl_count::Uniform), HW_GL_REAL(glUniform2f)(__VA_ARGS__))
#undef glUniform2fv
#define glUniform2fv(...) (::hw::gl_count::Count(::hw::gl_count::Uniform), HW_GL_REAL(glUniform2fv)(__VA_ARGS__))
#undef glUniform3f
#define glUniform3f(...) (::hw::gl_count::Count(::hw::gl_count::Uniform), HW_GL_REAL(glUniform3f)(__VA_ARGS__))
#undef glUniform3fv
#define glUniform3fv(...) (::hw::gl_count::Count(::hw::gl_count::Uniform), HW_GL_REAL(glUniform3fv)(__VA_ARGS__))
#undef glUniform4f
#define glUniform4f(...) (::hw::gl_count::Count(::hw::gl_count::Uniform), HW_GL_REAL(glUniform4f)(__VA_ARGS__))
#undef glUniform4fv
#define glUniform4fv(...) (::hw::gl_count::Count(::hw::gl_count::Uniform), HW_GL_REAL(glUniform4fv)(__VA_ARGS__))
#undef glUniform4iv
#define glUniform4iv(...) (::hw::gl_count::Count(::hw::gl_count::Uniform), HW_GL_REAL(glUniform4iv)(__VA_ARGS__))
#undef glUniformBlockBinding
// Connects a program's uniform block to a binding point and writes no uniform value, so it is
// Other although its name starts with glUniform.
#define glUniformBlockBinding(...) \
  (::hw::gl_count::Count(::hw::gl_count::Other), HW_GL_REAL(glUniformBlockBinding)(__VA_ARGS__))
#undef glUniformMatrix3fv
#define glUniformMatrix3fv(...) \
  (::hw::gl_count::Count(::hw::gl_count::Uniform), HW_GL_REAL(glUniformMatrix3fv)(__VA_ARGS__))
#undef glUniformMatrix4fv
#define glUniformMatrix4fv(...) \
  (::hw::gl_count::Count(::hw::gl_count::Uniform), HW_GL_REAL(glUniformMatrix4fv)(__VA_ARGS__))
#undef glUseProgram
#define glUseProgram(...) (::hw::gl_count::Count(::hw::gl_count::Other), HW_GL_REAL(glUseProgram)(__VA_ARGS__))
#undef glVertexAttrib4f
#define glVertexAttrib4f(...) (::hw::gl_count::Count(::hw::gl_count::Other), HW_GL_REAL(glVertexAttrib4f)(__VA_ARGS__))
#undef glVertexAttribDivisor
#define glVertexAttribDivisor(...) \
  (::hw::gl_count::Count(::hw::gl_count::Other), HW_GL_REAL(glVertexAttribDivisor)(__VA_ARGS__))
#undef glVertexAttribPointer
#define glVertexAttribPointer(...) \
  (::hw::gl_count::Count(::hw::gl_count::Other), HW_GL_REAL(glVertexAttribPointer)(__VA_ARGS__))
#undef glViewport
// An entry added to this list needs the same #undef first, or on desktop it would redefine
// libepoxy's own macro of that name.
#define glViewport(...) (::hw::gl_count::Count(::hw::gl_count::Other), HW_GL_REAL(glViewport)(__VA_ARGS__))
