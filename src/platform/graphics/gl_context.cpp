/*
 * Creates the OpenGL context for a window, trying 3.3 core and then 2.1, loads its functions and
 * notes whether Mesa renders on the CPU; null means that no context was made or a function was not
 * found.
 */
#include "platform/graphics/gl_context.h"

#include <cstdlib>
#include <string>

#include "platform/system/debug_output.h"

namespace platform::gl {

std::shared_ptr<GlContext> MakeContext(SDL_Window* window) {
  auto ctx = std::make_shared<GlContext>();
  ctx->window = window;
  const char* legacy = std::getenv("QV_OPENGL_LEGACY");
  const int first = legacy && std::strcmp(legacy, "1") == 0 ? 0 : 1;
  for (int core = first; core >= 0 && !ctx->context; --core) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, core ? 3 : 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, core ? 3 : 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, core ? SDL_GL_CONTEXT_PROFILE_CORE : 0);
    ctx->context = SDL_GL_CreateContext(window);
    ctx->core = core == 1;
  }
  if (!ctx->context) {
    DebugOutput((std::string("OpenGL: no context: ") + SDL_GetError() + "\n").c_str());
    return nullptr;
  }
  // Loading the functions and glGetString both need the context current. If loading fails,
  // dropping ctx deletes the context.
  ctx->Use();
  if (!ctx->gl.Load(ctx->core)) return nullptr;
  const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  ctx->software =
      renderer && (std::strstr(renderer, "llvmpipe") || std::strstr(renderer, "softpipe"));
  return ctx;
}

}  // namespace platform::gl
