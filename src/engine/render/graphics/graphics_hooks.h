#pragma once
// Seams of the graphics frame. The frame code needs the application shell
// (its window, activity, overlay, settings and message sending) and the later
// layers of the renderer (batch, textures, sprites); those set the hooks below
// when they start. A hook left null does nothing (or answers the default
// written beside it), so the frame runs alone in tests.
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/graphics/graphics_device.h"

class CSprite;

struct GraphicsShellHooks {
  // The application window, the device window when grInit gets none. Null:
  // no application window.
  platform::DeviceWindow (*applicationWindow)() = nullptr;
  // Checks that the engine's own start-up ran, telling the player when it
  // did not (appCheckEngineInitCalled); graphics start either way. Null: no
  // check.
  void (*checkEngineInit)() = nullptr;
  // appIsActive (null: active).
  bool (*isActive)() = nullptr;
  // appDrawOverlay: the per-frame overlay, drawn before the bars.
  void (*drawOverlay)() = nullptr;
  // appSendMessage: hands a message to the game's message callback. The
  // frame sends 788 (device reset) with both parameters 0.
  void (*sendMessage)(uint32_t message, uintptr_t wParam, intptr_t lParam) = nullptr;
  // GetSettingInt on game.ini [main] (null: the default).
  int (*getSettingInt)(const char* key, int defaultValue) = nullptr;
};

struct GraphicsResourceHooks {
  // Render batch: reset (no kind, no textures, counts 0), flush when inside a
  // frame, create its buffers when missing and fill the quad index buffer,
  // release its buffers.
  void (*resetBatch)() = nullptr;
  void (*flushBatch)() = nullptr;
  void (*createBatchBuffers)() = nullptr;
  void (*releaseBatchBuffers)() = nullptr;
  // Frame begin: the last applied draw state becomes unknown, so that the
  // first draw of the frame applies its whole state over the frame defaults.
  void (*forgetDrawState)() = nullptr;
  // Device-dependent resources (gResman): unload all, restore all.
  void (*unloadAllResources)() = nullptr;
  void (*restoreAllResources)() = nullptr;
  // Sprite registry: unload every sprite (releasing its textures), reload
  // every sprite, delete every sprite and empty the registry.
  void (*unloadSprites)() = nullptr;
  void (*reloadSprites)() = nullptr;
  void (*deleteSprites)() = nullptr;
  // Texture library: release what is left (device surfaces release their
  // device object, the rest are dropped until destroyed) and empty it; delete
  // every texture and empty it.
  void (*releaseTextureLibrary)() = nullptr;
  void (*deleteTextureLibrary)() = nullptr;
  // The texture side limit was set: the atlas grid follows it.
  void (*textureSideChanged)(int32_t side) = nullptr;
  // Bars: grFillRect, and a whole sprite stretched into (x, y, w, h) by
  // grDrawSpriteRect with DrawState::Init (2, 2, 1, 0x65), colour 0xFF000000
  // and time 0 (a negative w mirrors); the sprite's width and frame height.
  void (*fillRect)(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour) = nullptr;
  void (*drawBarSprite)(CSprite* sprite, int32_t x, int32_t y, int32_t w, int32_t h) = nullptr;
  int32_t (*spriteWidth)(const CSprite* sprite) = nullptr;
  int32_t (*spriteFrameHeight)(const CSprite* sprite) = nullptr;
  // grDBGOut: the sprite lines and the texture lines (with their dumps).
  void (*dumpSprites)() = nullptr;
  void (*dumpTextures)() = nullptr;
};

void grSetShellHooks(const GraphicsShellHooks& hooks);
void grSetResourceHooks(const GraphicsResourceHooks& hooks);
const GraphicsShellHooks& grShellHooks();
const GraphicsResourceHooks& grResourceHooks();

// Where grInit gets its driver. The default makes the OpenGL driver; tests put
// in a recording driver. An empty function restores the default.
using GraphicsDriverFactory = std::function<std::unique_ptr<platform::GraphicsDriver>()>;
void grSetDriverFactory(GraphicsDriverFactory factory);

// How grInit's device presents. Swaps wait for the display by default
// (where a swap does not wait, the device holds frames to the refresh rate);
// benchmarks that time frames turn that off. Tests that read the picture
// after grEndFrame keep it for read-back, which costs a copy per frame.
struct PresentOptions {
  bool waitForDisplay = true;
  bool keepForReadBack = false;
};
void grSetPresentOptions(const PresentOptions& options);
