// The peer of bench_game_start's launch rounds, a program of its own: SDL's
// video, a window and an OpenGL context asked for as the engine asks (3.3
// core, else 2.1), then the first logo the game shows (data/logo/valley.png
// of the working folder, decoded by stb_image) copied onto the cleared frame
// and presented once. Before that present the frame is read back as the
// game's child reads back its frames, and the parent hears on descriptor 3
// of the first present and of the first one with content: here both are the
// same present.
//
// With the arguments `--idle MS` it then waits for events as a bare SDL
// program does (SDL_WaitEventTimeout) for MS ms, its window inactive, and
// prints the processor time it used over that span in ms on standard output:
// the yardstick of the game's inactive main loop.
#include <SDL.h>
#include <stb_image.h>
#include <time.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "first_frame.h"

namespace {

constexpr char kLogo[] = "data/logo/valley.png";

// The picture onto the window's framebuffer, top row at the top, through a
// texture attached to a framebuffer of its own and a blit (no shader needed,
// in either profile). 0 on success.
int ShowPicture(const uint8_t* rgba, int w, int h, int windowW, int windowH) {
  using GenFn = void (*)(int, unsigned*);
  using BindFn = void (*)(unsigned, unsigned);
  using TexImageFn = void (*)(unsigned, int, int, int, int, int, unsigned, unsigned, const void*);
  using TexParameteriFn = void (*)(unsigned, unsigned, int);
  using FramebufferTextureFn = void (*)(unsigned, unsigned, unsigned, unsigned, int);
  using BlitFn = void (*)(int, int, int, int, int, int, int, int, unsigned, unsigned);
  const auto genTextures = reinterpret_cast<GenFn>(SDL_GL_GetProcAddress("glGenTextures"));
  const auto bindTexture = reinterpret_cast<BindFn>(SDL_GL_GetProcAddress("glBindTexture"));
  const auto texImage = reinterpret_cast<TexImageFn>(SDL_GL_GetProcAddress("glTexImage2D"));
  const auto texParameteri =
      reinterpret_cast<TexParameteriFn>(SDL_GL_GetProcAddress("glTexParameteri"));
  const auto genFramebuffers = reinterpret_cast<GenFn>(SDL_GL_GetProcAddress("glGenFramebuffers"));
  const auto bindFramebuffer = reinterpret_cast<BindFn>(SDL_GL_GetProcAddress("glBindFramebuffer"));
  const auto framebufferTexture =
      reinterpret_cast<FramebufferTextureFn>(SDL_GL_GetProcAddress("glFramebufferTexture2D"));
  const auto blit = reinterpret_cast<BlitFn>(SDL_GL_GetProcAddress("glBlitFramebuffer"));
  if (!genTextures || !bindTexture || !texImage || !texParameteri || !genFramebuffers ||
      !bindFramebuffer || !framebufferTexture || !blit)
    return 10;
  constexpr unsigned kTexture2d = 0x0DE1, kRgba = 0x1908, kRgba8 = 0x8058, kUnsignedByte = 0x1401;
  constexpr unsigned kMinFilter = 0x2801, kNearest = 0x2600;
  constexpr unsigned kReadFramebuffer = 0x8CA8, kDrawFramebuffer = 0x8CA9;
  constexpr unsigned kColorAttachment0 = 0x8CE0, kColorBufferBit = 0x4000;
  unsigned texture = 0, framebuffer = 0;
  genTextures(1, &texture);
  bindTexture(kTexture2d, texture);
  texParameteri(kTexture2d, kMinFilter, static_cast<int>(kNearest));
  texImage(kTexture2d, 0, static_cast<int>(kRgba8), w, h, 0, kRgba, kUnsignedByte, rgba);
  genFramebuffers(1, &framebuffer);
  bindFramebuffer(kReadFramebuffer, framebuffer);
  framebufferTexture(kReadFramebuffer, kColorAttachment0, kTexture2d, texture, 0);
  bindFramebuffer(kDrawFramebuffer, 0);
  // The picture's first row is the texture's row 0: flipped onto the window,
  // whose row 0 is at the bottom.
  blit(0, 0, w, h, 0, windowH, windowW, 0, kColorBufferBit, kNearest);
  bindFramebuffer(kReadFramebuffer, 0);
  return 0;
}

double ProcessCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// Waits for events for `ms`, the window inactive; prints the processor time
// used meanwhile. What the window system says of the new window first is
// read before the span starts, as the game's side reads it.
void Idle(Uint32 ms) {
  for (int pass = 0; pass < 10; ++pass) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
    SDL_Delay(30);
  }
  const double cpu = ProcessCpuMs();
  const Uint32 start = SDL_GetTicks();
  for (Uint32 waited = 0; waited < ms; waited = SDL_GetTicks() - start) {
    SDL_Event event;
    SDL_WaitEventTimeout(&event, static_cast<int>(ms - waited));
  }
  std::printf("%.3f\n", ProcessCpuMs() - cpu);
}

int Run(Uint32 idleMs) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 5;
  SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        1024, 768, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
  if (!window) return 6;
  SDL_GLContext context = nullptr;
  for (int core = 1; core >= 0 && !context; --core) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, core ? 3 : 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, core ? 3 : 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, core ? SDL_GL_CONTEXT_PROFILE_CORE : 0);
    context = SDL_GL_CreateContext(window);
  }
  if (!context) return 7;
  using ClearColorFn = void (*)(float, float, float, float);
  using ClearFn = void (*)(unsigned);
  const auto clearColor = reinterpret_cast<ClearColorFn>(SDL_GL_GetProcAddress("glClearColor"));
  const auto clear = reinterpret_cast<ClearFn>(SDL_GL_GetProcAddress("glClear"));
  if (!clearColor || !clear) return 8;
  clearColor(0.0f, 0.0f, 0.0f, 1.0f);
  clear(0x00004000);  // the colour buffer
  int w = 0, h = 0, n = 0;
  uint8_t* rgba = stbi_load(kLogo, &w, &h, &n, 4);
  if (!rgba) return 9;
  int windowW = 0, windowH = 0;
  SDL_GL_GetDrawableSize(window, &windowW, &windowH);
  const int shown = ShowPicture(rgba, w, h, windowW, windowH);
  stbi_image_free(rgba);
  if (shown != 0) return shown;
  const bool content = bench_first_frame::FrameHasContent(window);
  SDL_GL_SwapWindow(window);
  if (!bench_first_frame::Say()) return 3;
  if (content && !bench_first_frame::Say()) return 3;
  if (idleMs) Idle(idleMs);
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return content ? 0 : 11;
}

}  // namespace

int main(int argc, char** argv) {
  const bool idle = argc > 2 && std::strcmp(argv[1], "--idle") == 0;
  return Run(idle ? static_cast<Uint32>(std::atoi(argv[2])) : 0);
}
