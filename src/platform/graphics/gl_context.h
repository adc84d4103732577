#pragma once
// The OpenGL device's context: the functions it loads, its window, and what
// the device last sent to OpenGL and has bound. Shared by the device's files.
#include <SDL.h>
#include <SDL_opengl.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "platform/graphics/graphics_device.h"
#include "platform/system/debug_output.h"

namespace platform::gl {

#define QV_GL_FUNCTIONS(X)                                                             \
  X(PFNGLGENBUFFERSPROC, GenBuffers)                                                   \
  X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                                             \
  X(PFNGLBINDBUFFERPROC, BindBuffer)                                                   \
  X(PFNGLBUFFERDATAPROC, BufferData)                                                   \
  X(PFNGLBUFFERSUBDATAPROC, BufferSubData)                                             \
  X(PFNGLCREATESHADERPROC, CreateShader)                                               \
  X(PFNGLSHADERSOURCEPROC, ShaderSource)                                               \
  X(PFNGLCOMPILESHADERPROC, CompileShader)                                             \
  X(PFNGLGETSHADERIVPROC, GetShaderiv)                                                 \
  X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)                                       \
  X(PFNGLDELETESHADERPROC, DeleteShader)                                               \
  X(PFNGLCREATEPROGRAMPROC, CreateProgram)                                             \
  X(PFNGLATTACHSHADERPROC, AttachShader)                                               \
  X(PFNGLBINDATTRIBLOCATIONPROC, BindAttribLocation)                                   \
  X(PFNGLLINKPROGRAMPROC, LinkProgram)                                                 \
  X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                                               \
  X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)                                     \
  X(PFNGLUSEPROGRAMPROC, UseProgram)                                                   \
  X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                                             \
  X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)                                   \
  X(PFNGLUNIFORM1IPROC, Uniform1i)                                                     \
  X(PFNGLUNIFORM3IPROC, Uniform3i)                                                     \
  X(PFNGLUNIFORM1FPROC, Uniform1f)                                                     \
  X(PFNGLUNIFORM2FPROC, Uniform2f)                                                     \
  X(PFNGLUNIFORM4FPROC, Uniform4f)                                                     \
  X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv)                                       \
  X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)                         \
  X(PFNGLDISABLEVERTEXATTRIBARRAYPROC, DisableVertexAttribArray)                       \
  X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)                                 \
  X(PFNGLVERTEXATTRIB4FPROC, VertexAttrib4f)                                           \
  X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers)                                         \
  X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers)                                   \
  X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer)                                         \
  X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D)                               \
  X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus)                           \
  X(PFNGLBLITFRAMEBUFFERPROC, BlitFramebuffer)                                         \
  X(PFNGLGETFRAMEBUFFERATTACHMENTPARAMETERIVPROC, GetFramebufferAttachmentParameteriv) \
  X(PFNGLACTIVETEXTUREPROC, ActiveTexture)

// Vertex-array objects exist only in core contexts (the 2.1 path does
// without them).
#define QV_GL_CORE_FUNCTIONS(X)                      \
  X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)       \
  X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)       \
  X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays) \
  X(PFNGLMAPBUFFERRANGEPROC, MapBufferRange)         \
  X(PFNGLUNMAPBUFFERPROC, UnmapBuffer)

struct GlFunctions {
#define QV_DECLARE(type, name) type name = nullptr;
  QV_GL_FUNCTIONS(QV_DECLARE)
  QV_GL_CORE_FUNCTIONS(QV_DECLARE)
#undef QV_DECLARE

  bool Load(bool core) {
    bool ok = true;
#define QV_LOAD(type, name)                                         \
  name = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name)); \
  if (!name) {                                                      \
    DebugOutput("OpenGL: missing gl" #name "\n");                   \
    ok = false;                                                     \
  }
    QV_GL_FUNCTIONS(QV_LOAD)
    if (core) {
      QV_GL_CORE_FUNCTIONS(QV_LOAD)
    }
#undef QV_LOAD
    return ok;
  }
};

class GlTexture;
class GlVertexBuffer;
class GlIndexBuffer;

// The GL context with its window and functions. Textures and buffers hold it
// too, so that whichever goes last deletes the context after its objects.
// What the device has bound lives here as well: a texture or buffer that is
// destroyed while bound unbinds itself, so the device never draws with it.
struct GlContext {
  // What the device last sent to OpenGL, so that a draw sends only what
  // changed; every state call costs driver work whether or not the value is
  // new. A value of kUnknown means OpenGL may hold anything: whoever changes
  // GL state behind the device's back (resources binding themselves, Present,
  // Reset) forgets the part it touched.
  struct Sent {
    static constexpr GLuint kUnknown = ~0u;
    GLuint program = kUnknown;
    GLuint framebuffer = kUnknown;
    GLuint arrayBuffer = kUnknown;
    GLuint elementBuffer = kUnknown;
    GLuint activeUnit = kUnknown;
    GLuint textures[kTextureStages] = {kUnknown, kUnknown};
    bool viewportKnown = false;
    GLint viewport[4] = {};
    bool blendKnown = false, blend = false;
    bool factorsKnown = false;
    GLenum blendSrc = 0, blendDest = 0;
    bool maskKnown = false;
    GLboolean mask[4] = {};
    // Per attribute slot: enabled with a pointer, or disabled with a
    // constant value.
    struct Attribute {
      bool known = false, enabled = false;
      GLuint buffer = 0;
      GLsizei stride = 0;
      uintptr_t offset = 0;
      float constant[4] = {};
    } attributes[5];

    void ForgetTextures() {
      for (GLuint& t : textures) t = kUnknown;
    }
    void ForgetBuffers() {
      arrayBuffer = elementBuffer = kUnknown;
      // A deleted buffer's name may come back for a new buffer, which the
      // attribute pointers do not refer to.
      for (Attribute& a : attributes) a.known = false;
    }
  } sent;
  struct Bindings {
    GlTexture* textures[kTextureStages] = {};
    GlVertexBuffer* stream = nullptr;
    GlIndexBuffer* indices = nullptr;
  } bound;
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  bool core = false;
  // A rasteriser running on the CPU (Mesa's llvmpipe or softpipe).
  bool software = false;
  // No draw was issued since the last glFinish: no queued draw reads any
  // buffer (kept for software rasterisers, which finish every frame).
  bool finished = true;
  GlFunctions gl;

  ~GlContext() {
    if (context) SDL_GL_DeleteContext(context);
  }
  void Use() const {
    if (SDL_GL_GetCurrentContext() != context) SDL_GL_MakeCurrent(window, context);
  }
};

// Makes a context on `window`: 3.3 core first, else 2.1. QV_OPENGL_LEGACY=1
// in the environment asks for 2.1 only, so the older path can be tried on a
// driver that has both.
std::shared_ptr<GlContext> MakeContext(SDL_Window* window);

}  // namespace platform::gl
