#pragma once
// What the start benchmark's children share (bench_game_start's game child
// and peer_bare_window): a frame about to be presented is read back and
// looked at, so that both sides tell their parent, on descriptor 3, of their
// first present (one byte) and of their first present with content, any
// pixel not black (a second byte). Both sides read back every frame they
// present until the content came: the same work on each side.
#include <SDL.h>
#include <unistd.h>

#include <cstdint>
#include <vector>

namespace bench_first_frame {

// The descriptor the children write on.
inline constexpr int kReadyFd = 3;

// Whether the back buffer of the window's default framebuffer holds any
// pixel that is not black. The read framebuffer and buffer the caller had
// are given back.
inline bool FrameHasContent(SDL_Window* window) {
  using GetIntegervFn = void (*)(unsigned, int*);
  using BindFramebufferFn = void (*)(unsigned, unsigned);
  using ReadBufferFn = void (*)(unsigned);
  using ReadPixelsFn = void (*)(int, int, int, int, unsigned, unsigned, void*);
  static const auto getIntegerv =
      reinterpret_cast<GetIntegervFn>(SDL_GL_GetProcAddress("glGetIntegerv"));
  static const auto bindFramebuffer =
      reinterpret_cast<BindFramebufferFn>(SDL_GL_GetProcAddress("glBindFramebuffer"));
  static const auto readBuffer =
      reinterpret_cast<ReadBufferFn>(SDL_GL_GetProcAddress("glReadBuffer"));
  static const auto readPixels =
      reinterpret_cast<ReadPixelsFn>(SDL_GL_GetProcAddress("glReadPixels"));
  if (!window || !getIntegerv || !readBuffer || !readPixels) return false;
  constexpr unsigned kReadFramebuffer = 0x8CA8, kReadFramebufferBinding = 0x8CAA;
  constexpr unsigned kReadBufferState = 0x0C02, kBack = 0x0405;
  constexpr unsigned kRgba = 0x1908, kUnsignedByte = 0x1401;
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window, &w, &h);
  if (w <= 0 || h <= 0) return false;
  int framebuffer = 0, buffer = 0;
  getIntegerv(kReadFramebufferBinding, &framebuffer);
  getIntegerv(kReadBufferState, &buffer);
  if (bindFramebuffer) bindFramebuffer(kReadFramebuffer, 0);
  readBuffer(kBack);
  std::vector<uint32_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h));
  readPixels(0, 0, w, h, kRgba, kUnsignedByte, pixels.data());
  if (bindFramebuffer) bindFramebuffer(kReadFramebuffer, static_cast<unsigned>(framebuffer));
  readBuffer(static_cast<unsigned>(buffer));
  for (uint32_t p : pixels)
    if ((p & 0x00FFFFFFu) != 0) return true;
  return false;
}

// One byte to the parent; false when it could not be written.
inline bool Say() {
  const char byte = 1;
  return write(kReadyFd, &byte, 1) == 1;
}

}  // namespace bench_first_frame
