#pragma once
// Starting and ending the renderer for the render tests: on the recording
// device (call checks) or in a real window on the offscreen driver (pixels
// read back). Each layer of the renderer installs its hooks on top of the
// ones below it, the way the game's entry does. This part needs the
// libraries up to the batch; sprite_layer_fixture.h adds the sprites,
// graphics_fixture.h the fonts.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/draw/render_batch.h"
#include "engine/render/graphics/graphics.h"
#include "engine/render/graphics/graphics_hooks.h"
#include "engine/render/graphics/texture_lib.h"
#include "platform/graphics/graphics_device.h"
#include "platform/graphics/graphics_recording.h"

namespace render_test {

constexpr int kScreenWidth = 1024, kScreenHeight = 768;

// How much of the renderer a test runs: each includes the ones before.
enum class Layers { kBatch, kSprites, kFonts };

// The window the shell hooks hand to grInit: a tag for the recording device,
// a real window for pixel tests.
inline int gWindowTag = 0;
inline platform::DeviceWindow gWindow = nullptr;

// The layers above the batch, set by sprite_layer_fixture.h and
// graphics_fixture.h: the test programs of the libraries below link without
// them.
inline void (*gInstallSpriteLayer)() = nullptr;
inline void (*gInstallFontLayer)() = nullptr;

inline void InstallLayers(Layers layers) {
  grSetResourceHooks({});
  InstallTextureHooks();
  InstallRenderBatchHooks();
  if (layers >= Layers::kSprites) {
    EXPECT_NE(gInstallSpriteLayer, nullptr) << "include sprite_layer_fixture.h";
    if (gInstallSpriteLayer) gInstallSpriteLayer();
  }
  if (layers >= Layers::kFonts) {
    EXPECT_NE(gInstallFontLayer, nullptr) << "include graphics_fixture.h";
    if (gInstallFontLayer) gInstallFontLayer();
  }
}

// The recording device (its desktop driver) as the driver of grInit. False
// when grInit fails.
inline bool StartRecordingGraphics(Layers layers) {
  grSetDriverFactory([] { return platform::MakeDesktopRecordingDriver(); });
  GraphicsShellHooks shell;
  shell.applicationWindow = [] { return static_cast<platform::DeviceWindow>(&gWindowTag); };
  grSetShellHooks(shell);
  InstallLayers(layers);
  return grInit(kScreenWidth, kScreenHeight, 32, false, 0) == kGrInitOk;
}

// Pixel tests read the picture after grEndFrame: the device keeps it (until
// StopGraphics).
inline void KeepPicturesForReadBack() {
  PresentOptions present;
  present.keepForReadBack = true;
  grSetPresentOptions(present);
}

// A real window named `title` and the OpenGL device; `shell` may carry hooks
// of the test's own (its window is set here). False when the window or
// grInit fails.
inline bool StartWindowGraphics(const char* title, Layers layers, GraphicsShellHooks shell = {}) {
  gWindow = platform::CreateGraphicsWindow(title, kScreenWidth, kScreenHeight, false);
  if (gWindow == nullptr) return false;
  shell.applicationWindow = [] { return gWindow; };
  grSetShellHooks(shell);
  InstallLayers(layers);
  KeepPicturesForReadBack();
  return grInit(kScreenWidth, kScreenHeight, 32, false, 0) == kGrInitOk;
}

// Pixel tests compare exact positions: a display that scales windows gives
// another client size, and the test is skipped.
inline bool WindowIsUnscaled() {
  int32_t cw = 0, ch = 0;
  grGetClientSize(&cw, &ch);
  return cw == kScreenWidth && ch == kScreenHeight;
}

// Ends graphics and forgets what the start set, the window included.
inline void StopGraphics() {
  grDone(false);
  grSetDriverFactory(nullptr);
  grSetShellHooks({});
  grSetResourceHooks({});
  grSetPresentOptions({});
  if (gWindow != nullptr) platform::DestroyGraphicsWindow(gWindow);
  gWindow = nullptr;
}

// Draws one frame with `draw` and reads the back buffer, 1024 x 768 ARGB.
template <typename F>
void DrawFrameAndRead(F&& draw, std::vector<uint32_t>* pixels) {
  ASSERT_TRUE(grBeginFrame());
  draw();
  grEndFrame(nullptr, nullptr);
  int32_t w = 0, h = 0;
  ASSERT_TRUE(grDevice()->ReadBackBuffer(pixels, &w, &h));
  ASSERT_EQ(w, kScreenWidth);
  ASSERT_EQ(h, kScreenHeight);
}

}  // namespace render_test
