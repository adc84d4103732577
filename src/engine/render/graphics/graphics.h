#pragma once
// The graphics device of the process and the frame around all drawing: the
// fixed logical screen scaled into the window with bars (the letter-box), the
// clip rectangle and viewport, the render target, the texture formats, losing
// and resetting the device, and the developer dump. Main thread only.
#include <cstdint>
#include <memory>

#include "engine/render/graphics/device_state_cache.h"
#include "engine/render/graphics/graphics_hooks.h"
#include "engine/render/graphics/letterbox.h"
#include "engine/render/graphics/render_target.h"
#include "engine/render/graphics/texture_format.h"
#include "platform/graphics/graphics_device.h"

class CSprite;

// Results of grInit.
inline constexpr int kGrInitOk = 0;
inline constexpr int kGrInitNoDriver = 1;
inline constexpr int kGrInitUnsuitableNoFocus = 2;
inline constexpr int kGrInitUnsuitable = 3;
inline constexpr int kGrInitNoDevice = 4;

// The message the game gets after the device was reset.
inline constexpr uint32_t kMessageDeviceReset = 788;

// Makes the device for a logical screen of w x h. `sync` has no effect;
// `window` null means the application window. May end the process (no window,
// no device can be made), with a failure exit code.
int grInit(int32_t w, int32_t h, int32_t depth, bool fullScreen, int sync,
           platform::DeviceWindow window = nullptr);
// Releases everything; with `keepRegistries` sprites and textures stay
// registered (unloaded) for a re-init.
void grDone(bool keepRegistries);
bool grIsInited();

bool grBeginFrame();
// Draws the bars (either sprite may be null), ends the scene and presents.
void grEndFrame(CSprite* leftBorder, CSprite* rightBorder);
// Ends the scene when inside a frame (flushing the batch first).
void grEndScene();

void grSetLogicalSize(int32_t w, int32_t h);
ScreenPoint& grWindowToScreen(ScreenPoint& out, const ScreenPoint& p, bool clamp);

void grSetClipRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
void grGetClipRect(int32_t* x1, int32_t* y1, int32_t* x2, int32_t* y2);
// Stores and applies a logical rectangle as viewport and projection; with
// `clamp` the corners are pulled into the render target first.
void grSetViewport(int32_t x1, int32_t y1, int32_t x2, int32_t y2, bool clamp);
void grGetVideoMode(int32_t* w, int32_t* h, int32_t* depth, bool* fullScreen);

// Selects a target (null = the back buffer) and returns the previous one.
CRenderTarget* grSetRenderTarget(CRenderTarget* target);

void grReleaseDeviceResources();
void grRestoreDeviceResources();
void grDBGOut();

// A texture of power-of-two sides from 2 to 32768 within the device's limits,
// in the slot's format; null otherwise.
bool IsPowerOfTwoSide(int32_t side);
std::unique_ptr<platform::Texture> CreateDeviceTexture(int32_t width, int32_t height,
                                                       const TextureFormat* slot);
const TextureFormat* grChooseTextureFormat(bool alpha, bool oneBitAlpha);
const TextureFormatSlots& grTextureFormats();
// " UNK", " RGB" or " RGBA": how the dump names a texture's format.
const char* grTextureFormatLabel(const TextureFormat* format);

// For the later layers of the renderer and for tests.
platform::GraphicsDevice* grDevice();
platform::GraphicsDriver* grDriver();
DeviceStateCache& grStateCache();
const LetterBox& grLetterBox();
int32_t grFrameCounter();
int32_t grTextureSideLimit();
int grDefaultSpriteQuality();
const platform::DeviceCaps& grCaps();
// The back-buffer size the device was made with (the client-size copy).
void grGetClientSize(int32_t* w, int32_t* h);
platform::DeviceWindow grDeviceWindow();
