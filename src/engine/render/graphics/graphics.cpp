/*
 * Keeps the one renderer of the process: its driver, device, back buffer, letter box, clip
 * rectangle and state cache. grInit builds these and grDone takes them down; in between, a frame
 * runs from grBeginFrame through the draws to grEndFrame, which closes the scene and presents it.
 * Sprites, textures and the draw batch are reached only through hooks, called in a set order
 * around device loss, target changes and clip changes. Logical coordinates become back buffer
 * pixels in grSetViewport, which sets viewport and projection together.
 */
#include "engine/render/graphics/graphics.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "engine/core/base/app_messages.h"
#include "engine/core/files/log.h"

namespace {

using platform::RenderState;
using platform::SamplerState;
using platform::StageState;

constexpr const char* kCaptionError = "Error";

// The renderer's state; one per process.
struct Renderer {
  std::unique_ptr<platform::GraphicsDriver> driver;  // exists while the renderer is initialised
  // Declared after the driver, so that it is destroyed before it.
  std::unique_ptr<platform::GraphicsDevice> device;
  platform::DeviceWindow window = nullptr;
  // Kept after grInit because grBeginFrame resets a lost device with the same parameters.
  platform::PresentParams params;
  // The size grInit chose, in pixels. The letter box is computed from it, and grEndFrame compares
  // the window's real size with it.
  int32_t clientWidth = 0, clientHeight = 0;
  bool fullScreen = false;
  int32_t depth = 0;
  platform::DeviceCaps caps;
  LetterBox box;
  // In logical units on the back buffer and in pixels on another target. It outlives the frame,
  // and grBeginFrame applies it again.
  int32_t clipX = 0, clipY = 0, clipW = 0, clipH = 0;
  // 1 while a scene is open, otherwise 0.
  int32_t frame = 0;
  // Not owned. Null and the back buffer's address both mean drawing to the back buffer.
  CRenderTarget* target = nullptr;
  std::unique_ptr<CBackBuffer> backBuffer;
  int32_t textureSide = 0;
  int spriteQuality = 0;
  TextureFormatSlots formats;
  DeviceStateCache cache;
};

Renderer& R() {
  // Built on first use, so it is ready even for calls made while other static objects are being
  // constructed.
  static Renderer renderer;
  return renderer;
}

GraphicsShellHooks& ShellHooks() {
  static GraphicsShellHooks hooks;
  return hooks;
}

GraphicsResourceHooks& ResourceHooks() {
  static GraphicsResourceHooks hooks;
  return hooks;
}

GraphicsDriverFactory& DriverFactory() {
  static GraphicsDriverFactory factory;
  return factory;
}

template <typename F, typename... A>
void Call(F* hook, A... args) {
  // An unset hook is skipped and a result is dropped, so hooks whose answer matters are tested and
  // called directly instead.
  if (hook) hook(args...);
}

platform::DeviceWindow ApplicationWindow() {
  return ShellHooks().applicationWindow ? ShellHooks().applicationWindow() : nullptr;
}

bool DeviceUsable() {
  return R().device && R().device->TestCooperativeLevel() == platform::DeviceStatus::Ok;
}

// Gives the application window the back buffer's client size; other device
// windows belong to their owner.
void grFitWindow(int32_t width, int32_t height) {
  Renderer& r = R();
  if (!r.driver || !r.window || r.window != ApplicationWindow()) return;
  r.driver->FitWindow(r.window, width, height, r.fullScreen);
}

std::unique_ptr<platform::GraphicsDevice> CreateDeviceForWindow() {
  Renderer& r = R();
  // A driver can fail once while the display settles (a mode change just
  // made, another program releasing the screen); one more try before giving up.
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (auto device = r.driver->CreateDevice(r.params)) return device;
  }
  return nullptr;
}

// Ends the process after a failure the player has been told about. The exit
// code says failure.
[[noreturn]] void FatalExit(const char* text) {
  appMessageBox(text, kCaptionError, kMessageBoxOk);
  // std::exit does not unwind the stack, so locals of the callers are not destroyed; static
  // objects are.
  std::exit(EXIT_FAILURE);
}

void ReleaseDeviceAndDriver(bool keepDriver) {
  Renderer& r = R();
  // The cache and the back buffer refer to the device without owning it, so both let go before it
  // is destroyed. The driver that made the device goes last.
  r.cache.Attach(nullptr);
  r.cache.ResetStats();
  if (r.backBuffer) r.backBuffer->SetDevice(nullptr);
  r.device.reset();
  if (!keepDriver) r.driver.reset();
}

// grDone without letting go of the driver (the re-init inside grInit makes
// a new device on the same one).
void Done(bool keep, bool keepDriver) {
  Renderer& r = R();
  // An open scene is closed first, while the device and the batched vertices it still has to draw
  // exist.
  if (r.frame > 0) grEndScene();
  grReleaseDeviceResources();
  Call(ResourceHooks().unloadSprites);
  // When kept, the back buffer object, the sprite registry and the texture library stay, and
  // grRestoreDeviceResources fills them again on the next device.
  if (!keep) {
    r.backBuffer.reset();
    // The target may be the back buffer just deleted, so the pointer must not outlive it.
    r.target = nullptr;
    Call(ResourceHooks().deleteSprites);
    Call(ResourceHooks().deleteTextureLibrary);
    r.window = nullptr;
  }
  ReleaseDeviceAndDriver(keepDriver);
}

void SetFrameDefaults() {
  // grBeginFrame forgets the cache just before this, so each of these values reaches the device
  // whatever the last frame left there.
  DeviceStateCache& c = R().cache;
  using platform::Blend;
  using platform::CompareFunc;
  using platform::TextureAddress;
  using platform::TextureArg;
  using platform::TextureFilter;
  using platform::TextureOp;
  auto u = [](auto v) { return static_cast<uint32_t>(v); };
  // Stage 0: texture times diffuse, clamped, linear.
  c.SetTexture(0, nullptr);
  c.SetSamplerState(0, SamplerState::AddressU, u(TextureAddress::Clamp));
  c.SetSamplerState(0, SamplerState::AddressV, u(TextureAddress::Clamp));
  c.SetStageState(0, StageState::ColorOp, u(TextureOp::Modulate));
  c.SetStageState(0, StageState::ColorArg1, u(TextureArg::Texture));
  c.SetStageState(0, StageState::ColorArg2, u(TextureArg::Diffuse));
  c.SetStageState(0, StageState::AlphaOp, u(TextureOp::Modulate));
  c.SetStageState(0, StageState::AlphaArg1, u(TextureArg::Texture));
  c.SetStageState(0, StageState::AlphaArg2, u(TextureArg::Diffuse));
  c.SetSamplerState(0, SamplerState::MinFilter, u(TextureFilter::Linear));
  c.SetSamplerState(0, SamplerState::MagFilter, u(TextureFilter::Linear));
  c.SetSamplerState(0, SamplerState::MipFilter, u(TextureFilter::None));
  // Stage 1: off, wrapping, linear.
  c.SetTexture(1, nullptr);
  c.SetSamplerState(1, SamplerState::AddressU, u(TextureAddress::Wrap));
  c.SetSamplerState(1, SamplerState::AddressV, u(TextureAddress::Wrap));
  c.SetStageState(1, StageState::ColorOp, u(TextureOp::Disable));
  c.SetStageState(1, StageState::ColorArg1, u(TextureArg::Current));
  c.SetStageState(1, StageState::ColorArg2, u(TextureArg::Texture));
  c.SetStageState(1, StageState::AlphaOp, u(TextureOp::Disable));
  c.SetStageState(1, StageState::AlphaArg1, u(TextureArg::Current));
  c.SetStageState(1, StageState::AlphaArg2, u(TextureArg::Texture));
  c.SetSamplerState(1, SamplerState::MinFilter, u(TextureFilter::Linear));
  c.SetSamplerState(1, SamplerState::MagFilter, u(TextureFilter::Linear));
  c.SetSamplerState(1, SamplerState::MipFilter, u(TextureFilter::None));
  // Render states, in a fixed order so that recorded frames compare.
  c.SetRenderState(RenderState::ZEnable, 0);
  c.SetRenderState(RenderState::ShadeMode, platform::kShadeGouraud);
  c.SetRenderState(RenderState::ZWriteEnable, 0);
  c.SetRenderState(RenderState::AlphaTestEnable, 0);
  c.SetRenderState(RenderState::LastPixel, 1);
  // The blend factors are set although blending is off below, so a draw that wants ordinary
  // transparency only has to switch it on.
  c.SetRenderState(RenderState::SrcBlend, u(Blend::SrcAlpha));
  c.SetRenderState(RenderState::DestBlend, u(Blend::InvSrcAlpha));
  c.SetRenderState(RenderState::CullMode, platform::kCullNone);
  c.SetRenderState(RenderState::ZFunc, u(CompareFunc::Always));
  c.SetRenderState(RenderState::AlphaRef, 1);
  // Once a draw enables the alpha test, a pixel needs an alpha above the reference of 1: 0 and 1
  // are dropped, 2 passes.
  c.SetRenderState(RenderState::AlphaFunc, u(CompareFunc::Greater));
  c.SetRenderState(RenderState::DitherEnable, 1);
  c.SetRenderState(RenderState::AlphaBlendEnable, 0);
  c.SetRenderState(RenderState::SpecularEnable, 1);
  c.SetRenderState(RenderState::TextureFactor, 0xFFFFFFFF);
  c.SetRenderState(RenderState::Clipping, 1);
  c.SetRenderState(RenderState::Lighting, 0);
  c.SetRenderState(RenderState::Ambient, 0xFFFFFFFF);
  c.SetRenderState(RenderState::ColorVertex, 0);
  c.SetRenderState(RenderState::LocalViewer, 0);
  c.SetRenderState(RenderState::DiffuseMaterialSource, platform::kMaterialSourceColor1);
  c.SetRenderState(RenderState::SpecularMaterialSource, platform::kMaterialSourceColor2);
  c.SetRenderState(RenderState::AmbientMaterialSource, platform::kMaterialSourceMaterial);
  c.SetRenderState(RenderState::EmissiveMaterialSource, platform::kMaterialSourceMaterial);
  c.SetRenderState(RenderState::VertexBlend, platform::kVertexBlendDisable);
  c.SetRenderState(RenderState::ClipPlaneEnable, 0);
  c.SetRenderState(RenderState::FogEnable, 0);
  c.SetRenderState(RenderState::RangeFogEnable, 0);
  c.SetRenderState(RenderState::FogDensity, 0);
  c.SetRenderState(RenderState::FogStart, 0);
  c.SetRenderState(RenderState::FogEnd, 0);
  c.SetRenderState(RenderState::FogTableMode, platform::kFogNone);
  c.SetRenderState(RenderState::FogVertexMode, platform::kFogNone);
}

void DrawBars(CSprite* left, CSprite* right) {
  Renderer& r = R();
  const GraphicsResourceHooks& h = ResourceHooks();
  const int32_t W = r.box.logicalWidth, H = r.box.logicalHeight;
  // Offsets are in window pixels and are divided by the scale to get logical units: an offset of
  // 240 at scale 1.5 gives a bar 160 units wide.
  const int32_t top = NearestInt(static_cast<float>(r.box.offsetY) / r.box.scaleY);
  const int32_t side = NearestInt(static_cast<float>(r.box.offsetX) / r.box.scaleX);
  // Not clamped, because the bars lie outside the logical area: with a side of 160 the view runs
  // from -160 to W + 160.
  grSetViewport(-side, -top, W + side, H + top, false);
  if (!right) right = left;
  // A single sprite serves both sides, flipped on the right, also when the caller passes the same
  // one twice.
  const bool mirrored = right == left;
  const bool spritesDrawable = h.drawBarSprite && h.spriteWidth && h.spriteFrameHeight;

  if (left && spritesDrawable) {
    // Dividing by the scale cancels the later enlargement, so the sprite keeps its own pixel size:
    // 300 pixels at scale 1.5 become 200 units.
    const int32_t sw = NearestInt(static_cast<float>(h.spriteWidth(left)) / r.box.scaleX);
    h.drawBarSprite(left, -sw, 0, sw, H);
    // A sprite narrower than the bar leaves a strip at the window's edge: with side 160 and sw
    // 100, black fills -160 to -100. A wider sprite is cut off by the viewport.
    if (-side < -sw) Call(h.fillRect, -side, 0, -sw, H, 0xFF000000u);
  } else {
    Call(h.fillRect, -side, 0, 0, H, 0xFF000000u);
  }

  const int32_t end =
      NearestInt(static_cast<float>(r.box.offsetX) / r.box.scaleX + static_cast<float>(W));
  if (right && spritesDrawable) {
    // The edge is rounded once and the width taken from it, so the sprite ends exactly where the
    // black strip begins.
    const int32_t rEdge =
        NearestInt(static_cast<float>(h.spriteWidth(right)) / r.box.scaleX + static_cast<float>(W));
    const int32_t width = rEdge - W;
    // The negative width asks for the flipped image.
    h.drawBarSprite(right, W, 0, mirrored ? -width : width, H);
    if (end > rEdge) Call(h.fillRect, rEdge, 0, end, H, 0xFF000000u);
  } else {
    Call(h.fillRect, W, 0, end, H, 0xFF000000u);
  }
  // Also flushes the batch, so the bars are drawn under the wide viewport before it narrows to the
  // logical area.
  grSetClipRect(0, 0, W, H);
}

}  // namespace

// ---------------------------------------------------------------------------
// Hooks

void grSetShellHooks(const GraphicsShellHooks& hooks) {
  // The whole set is replaced: a hook left unset in the new one is no longer called.
  ShellHooks() = hooks;
}
void grSetResourceHooks(const GraphicsResourceHooks& hooks) {
  ResourceHooks() = hooks;
}
const GraphicsShellHooks& grShellHooks() {
  return ShellHooks();
}
const GraphicsResourceHooks& grResourceHooks() {
  return ResourceHooks();
}
void grSetDriverFactory(GraphicsDriverFactory factory) {
  // Used the next time grInit has to make a driver; with an empty factory it makes the OpenGL
  // driver.
  DriverFactory() = std::move(factory);
}

namespace {
PresentOptions gPresentOptions;
}  // namespace

void grSetPresentOptions(const PresentOptions& options) {
  // Read only while grInit fills the present parameters, so a change takes effect with the next
  // device it creates.
  gPresentOptions = options;
}

bool CBackBuffer::Restore() {
  if (!device_) return false;
  // The surfaces are the device's own, wrapped and not created here, so this has to run again
  // after every new device or reset.
  colour_ = std::make_unique<CSurfaceTexture>(device_->GetRenderTarget());
  depth_ = std::make_unique<CSurfaceTexture>(device_->GetDepthStencilSurface());
  width_ = colour_->Width();
  height_ = colour_->Height();
  return colour_->Surface() != nullptr;
}

// ---------------------------------------------------------------------------
// Init and done

int grInit(int32_t w, int32_t h, int32_t depth, bool fullScreen, int /*sync*/,
           platform::DeviceWindow window) {
  Renderer& r = R();
  const GraphicsShellHooks& shell = ShellHooks();
  Call(shell.checkEngineInit);
  // Nothing to do while the same device stands; after a failed init there is
  // none, and the next call tries again.
  if (r.device && w == r.box.logicalWidth && h == r.box.logicalHeight &&
      fullScreen == r.fullScreen && depth == r.depth && r.frame >= 0) {
    return kGrInitOk;
  }
  if (!r.driver) {
    r.driver = DriverFactory() ? DriverFactory()() : platform::CreateOpenGLDriver();
    if (!r.driver) return kGrInitNoDriver;
  }
  const platform::DeviceWindow appWindow = ApplicationWindow();
  if (appWindow) r.driver->ShowWindow(appWindow, false);

  platform::DeviceWindow deviceWindow = window ? window : appWindow;
  if (!deviceWindow) FatalExit("Window not created");
  // A start that holds no window yet (the first, or one after the shutdown,
  // whose driver went) sets the window as asked, whatever the last run left.
  if ((fullScreen != r.fullScreen || !r.window) && deviceWindow == appWindow) {
    r.driver->SetWindowFullScreen(deviceWindow, fullScreen);
  }

  // The old device goes before the new one is made, while the driver and the registries stay.
  Done(true, true);
  // Window and mode are stored only now, since the test above compares the request with the
  // previous values.
  r.window = deviceWindow;
  r.fullScreen = fullScreen;

  r.caps = r.driver->Caps();
  // Capped at 512 even where the hardware takes more: a limit of 4096 gives 512, one of 256 stays
  // 256.
  r.textureSide = std::min<int32_t>(512, r.caps.maxTextureWidth);
  Call(ResourceHooks().textureSideChanged, r.textureSide);
  if (!r.caps.alphaTextures || !r.caps.opModulate || !r.caps.opAdd) {
    if (appWindow && r.driver->HasKeyboardFocus(appWindow)) {
      LogPrintf("ERROR: Video card compatible with DirectX 8.0 or higher version not found");
      appMessageBox("Video card compatible with DirectX 8.0 or higher version not found",
                    kCaptionError, kMessageBoxOk);
      return kGrInitUnsuitable;
    }
    // Without keyboard focus no message is shown, and the driver is dropped so that the next
    // grInit starts with a new one.
    r.driver.reset();
    return kGrInitUnsuitableNoFocus;
  }

  const platform::DisplayMode mode = r.driver->CurrentDisplayMode();
  int32_t bw = 0, bh = 0;
  // Full screen takes the display's present size, and w and h remain only the logical size. In a
  // window they are scaled by the DPI factor: 1024 x 768 at 1.5 gives 1536 x 1152.
  if (fullScreen) {
    bw = mode.width;
    bh = mode.height;
  } else {
    const float dpi = r.driver->DpiScale(deviceWindow);
    bw = NearestInt(static_cast<float>(w) * dpi);
    bh = NearestInt(static_cast<float>(h) * dpi);
  }
  r.depth = depth;
  r.params = platform::PresentParams{};
  r.params.width = bw;
  r.params.height = bh;
  r.params.format = mode.format;
  r.params.window = deviceWindow;
  r.params.vsync = gPresentOptions.waitForDisplay;
  r.params.readBack = gPresentOptions.keepForReadBack;
  r.clientWidth = bw;
  r.clientHeight = bh;
  r.box = ComputeLetterBox(bw, bh, w, h);

  r.device = CreateDeviceForWindow();
  if (!r.device) {
    FatalExit("The program needs video hardware supported DirectX 8.0 or higher version");
  }
  r.cache.Attach(r.device.get());
  if (r.backBuffer) r.backBuffer->SetDevice(r.device.get());

  // Formats and sprite quality are settled before the resources are restored, because the sprites
  // reloaded there may ask for both.
  r.formats = DetectTextureFormats(*r.driver, r.params.format);
  grFitWindow(bw, bh);
  r.spriteQuality = shell.getSettingInt ? shell.getSettingInt("SpriteQuality", 0) : 0;
  grRestoreDeviceResources();
  grSetClipRect(0, 0, w, h);
  // The window hidden at the start appears only once the device and its resources stand.
  r.driver->ShowWindow(deviceWindow, true);
  return kGrInitOk;
}

void grDone(bool keepRegistries) {
  Done(keepRegistries, false);
}

bool grIsInited() {
  // Tells of the driver, not of the device, which can be absent while this is true.
  return R().driver != nullptr;
}

// ---------------------------------------------------------------------------
// Frame

bool grBeginFrame() {
  Renderer& r = R();
  // Calls do not nest: a second begin changes nothing, and one grEndScene closes the scene.
  if (r.frame > 0) return true;
  if (!r.device) return false;
  const platform::DeviceStatus status = r.device->TestCooperativeLevel();
  // A lost device cannot be reset yet, so the frame is skipped and the next call asks again.
  if (status == platform::DeviceStatus::Lost) return false;
  if (status == platform::DeviceStatus::NotReset) {
    // Everything bound to the device is let go before the reset and made again after it. If the
    // reset fails, the resources stay released and a later frame tries again.
    grReleaseDeviceResources();
    if (!r.device->Reset(r.params)) return false;
    grRestoreDeviceResources();
    // Sent after the restore, so receivers can already use the device's resources.
    Call(ShellHooks().sendMessage, kMessageDeviceReset, uintptr_t{0}, intptr_t{0});
  }
  if (!r.device->BeginScene()) return false;
  r.frame = 1;

  // The cache must forget before the defaults are set, or those equal to the last frame's values
  // would not be sent.
  r.cache.Forget();
  Call(ResourceHooks().forgetDrawState);
  SetFrameDefaults();
  Call(ResourceHooks().resetBatch);

  // The viewport covers the whole back buffer for the clear, so the bars turn black too; the
  // stored clip rectangle then narrows it again.
  r.device->SetViewport({0, 0, r.params.width, r.params.height, 0.0f, 1.0f});
  r.device->Clear(0xFF000000u);
  grSetClipRect(r.clipX, r.clipY, r.clipX + r.clipW, r.clipY + r.clipH);
  return true;
}

void grEndScene() {
  Renderer& r = R();
  if (r.frame <= 0) return;
  // Waiting vertices have to be drawn while the scene is still open.
  Call(ResourceHooks().flushBatch);
  if (r.device) r.device->EndScene();
  r.frame = 0;
}

void grEndFrame(CSprite* leftBorder, CSprite* rightBorder) {
  Renderer& r = R();
  if (!r.window || !r.device) return;
  // The overlay is drawn inside the open scene, before the bars and before grEndScene flushes the
  // batch.
  Call(ShellHooks().drawOverlay);
  const bool usable = r.device->TestCooperativeLevel() == platform::DeviceStatus::Ok;
  // Only bars at the sides get sprites; those above and below rely on the black of the frame's
  // clear.
  if (r.box.offsetX != 0 && usable && r.frame > 0) DrawBars(leftBorder, rightBorder);
  grEndScene();
  if (usable) {
    // Without the hook the program counts as active.
    const bool active = ShellHooks().isActive ? ShellHooks().isActive() : true;
    int32_t cw = 0, ch = 0;
    // A window resized from outside is set back to the back buffer's size, since the device is not
    // rebuilt for it. An inactive window is left alone.
    if (active && r.driver->GetClientSize(r.window, &cw, &ch) &&
        (cw != r.clientWidth || ch != r.clientHeight)) {
      grFitWindow(r.params.width, r.params.height);
    }
    r.device->Present();
  }
  // Runs even when nothing could be presented, so the counts of one frame never run into the next.
  r.cache.EndFrameStats();
}

// ---------------------------------------------------------------------------
// Letter-box, clip and viewport

void grSetLogicalSize(int32_t w, int32_t h) {
  Renderer& r = R();
  if (!r.driver) return;
  // Viewport and projection keep the old box until the next grSetClipRect or grBeginFrame.
  r.box = ComputeLetterBox(r.clientWidth, r.clientHeight, w, h);
}

ScreenPoint& grWindowToScreen(ScreenPoint& out, const ScreenPoint& p, bool clamp) {
  out = WindowToLogical(R().box, p, clamp);
  return out;
}

void grSetClipRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  // An inverted rectangle is ignored and the old clip stays; an empty one, with x1 equal to x2, is
  // accepted.
  if (x1 > x2 || y1 > y2) return;
  // Vertices already batched belong to the old rectangle and must be drawn before it changes.
  Call(ResourceHooks().flushBatch);
  grSetViewport(x1, y1, x2, y2, true);
}

void grGetClipRect(int32_t* x1, int32_t* y1, int32_t* x2, int32_t* y2) {
  const Renderer& r = R();
  *x1 = r.clipX;
  *y1 = r.clipY;
  *x2 = r.clipX + r.clipW;
  *y2 = r.clipY + r.clipH;
}

void grSetViewport(int32_t x1, int32_t y1, int32_t x2, int32_t y2, bool clamp) {
  Renderer& r = R();
  const bool backBuffer = !r.target || r.target == r.backBuffer.get();
  if (clamp) {
    const int32_t limitX = backBuffer ? r.box.logicalWidth : r.target->Width();
    const int32_t limitY = backBuffer ? r.box.logicalHeight : r.target->Height();
    // std::clamp needs its upper limit at or above the lower, hence the max with 0. On a width of
    // 1024, -10 to 2000 becomes 0 to 1024.
    x1 = std::clamp(x1, 0, std::max(0, limitX));
    x2 = std::clamp(x2, 0, std::max(0, limitX));
    y1 = std::clamp(y1, 0, std::max(0, limitY));
    y2 = std::clamp(y2, 0, std::max(0, limitY));
  }
  // Stored before the device is checked, so a clip set while the device is lost is applied by the
  // next frame.
  r.clipX = x1;
  r.clipY = y1;
  r.clipW = x2 - x1;
  r.clipH = y2 - y1;
  if (!DeviceUsable()) return;
  platform::Viewport v;
  LogicalRect shown{static_cast<float>(r.clipX), static_cast<float>(r.clipY),
                    static_cast<float>(r.clipW), static_cast<float>(r.clipH)};
  if (backBuffer) {
    v = LogicalViewport(r.box, r.clipX, r.clipY, r.clipW, r.clipH);
    // The viewport and the shown rectangle are passed together because the projection below must
    // span just what the viewport shows, or the picture would be stretched.
    ClampViewport(&v, &shown, r.params.width, r.params.height);
  } else {
    // Other targets have no letter box: one unit is one pixel.
    v = {r.clipX, r.clipY, r.clipW, r.clipH, 0.0f, 1.0f};
  }
  r.device->SetViewport(v);
  r.device->SetTransform(platform::TransformKind::Projection,
                         ScreenProjection(shown.x, shown.y, shown.width, shown.height));
}

void grGetVideoMode(int32_t* w, int32_t* h, int32_t* depth, bool* fullScreen) {
  const Renderer& r = R();
  const bool on = r.driver != nullptr;
  *w = on ? r.box.logicalWidth : 0;
  *h = on ? r.box.logicalHeight : 0;
  *depth = on ? r.depth : 0;
  *fullScreen = on && r.fullScreen;
}

CRenderTarget* grSetRenderTarget(CRenderTarget* target) {
  Renderer& r = R();
  // Returned so that the caller can put it back afterwards; null also works for that, as it
  // selects the back buffer.
  CRenderTarget* previous = r.target;
  // The batch must reach the old target before the switch.
  Call(ResourceHooks().flushBatch);
  if (!target) target = r.backBuffer.get();
  if (!target || !r.device) return previous;
  target->LoadIfNeeded();
  r.device->SetRenderTarget(target->ColourSurface());
  r.device->SetDepthStencilSurface(target->DepthSurface());
  // Set before the clip rectangle, because grSetViewport takes its limits and its scaling from
  // r.target.
  r.target = target;
  if (target == r.backBuffer.get()) {
    grSetClipRect(0, 0, r.box.logicalWidth, r.box.logicalHeight);
  } else {
    grSetClipRect(0, 0, target->Width(), target->Height());
  }
  Call(ResourceHooks().createBatchBuffers);
  return previous;
}

// ---------------------------------------------------------------------------
// Device resources

void grReleaseDeviceResources() {
  Renderer& r = R();
  const GraphicsResourceHooks& h = ResourceHooks();
  // The batch is emptied and not flushed: its vertices are dropped, as the device may not be able
  // to draw.
  Call(h.resetBatch);
  Call(h.unloadAllResources);
  if (r.backBuffer) r.backBuffer->UnloadIfLoaded();
  Call(h.unloadSprites);
  Call(h.releaseTextureLibrary);
  Call(h.releaseBatchBuffers);
  // The cache may hold the buffers and textures just let go.
  r.cache.Forget();
}

void grRestoreDeviceResources() {
  Renderer& r = R();
  const GraphicsResourceHooks& h = ResourceHooks();
  if (!r.backBuffer) r.backBuffer = std::make_unique<CBackBuffer>(r.device.get());
  r.backBuffer->SetDevice(r.device.get());
  r.backBuffer->LoadIfNeeded();
  // Leaves any other target that was set before the reset, and binds the back buffer before the
  // hooks below run.
  grSetRenderTarget(nullptr);
  Call(h.restoreAllResources);
  Call(h.reloadSprites);
  Call(h.createBatchBuffers);
}

void grDBGOut() {
  const GraphicsResourceHooks& h = ResourceHooks();
  Call(h.dumpSprites);
  Call(h.dumpTextures);
  const RenderStats& s = R().cache.LastFrameStats();
  LogPrintf("STATISTICS:");
  LogPrintf("SetMaterial = %d", s.setMaterial);
  LogPrintf("SetTexture = %d", s.setTexture);
  LogPrintf("SetRenderState = %d", s.setRenderState);
  LogPrintf("SetTextureStageState = %d", s.setTextureStageState);
  LogPrintf("SetVertexShader = %d", s.setVertexShader);
  LogPrintf("DrawPrimitive = %d", s.drawPrimitive);
  LogPrintf("NumberPolygon = %d", s.numberPolygon);
  LogPrintf("NumberVertex = %d", s.numberVertex);
}

// ---------------------------------------------------------------------------
// Textures

bool IsPowerOfTwoSide(int32_t side) {
  const uint32_t low = static_cast<uint32_t>(side) & 0xFFFF;
  // A power of two shares no bit with the number below it: 256 & 255 is 0, while 96 & 95 is 64.
  // Side 1, negative sides and sides from 65536 up are refused, so 2 to 32768 remain.
  return side == static_cast<int32_t>(low) && low > 1 && (low & (low - 1)) == 0;
}

std::unique_ptr<platform::Texture> CreateDeviceTexture(int32_t width, int32_t height,
                                                       const TextureFormat* slot) {
  const Renderer& r = R();
  // A slot with format 0 holds no usable format, so it is treated like a missing one.
  if (!r.device || !slot || slot->format == 0) return nullptr;
  if (!IsPowerOfTwoSide(width) || !IsPowerOfTwoSide(height)) return nullptr;
  if (width > r.caps.maxTextureWidth || height > r.caps.maxTextureHeight) return nullptr;
  std::unique_ptr<platform::Texture> texture =
      r.device->CreateTexture(width, height, slot->Format());
  // Within the device's limits only memory that ran out refuses a texture:
  // what would have been drawn from it is missing, and the game goes on.
  if (!texture) LogPrintf("Texture of %d x %d refused: memory ran out", width, height);
  return texture;
}

const TextureFormat* grChooseTextureFormat(bool alpha, bool oneBitAlpha) {
  return ChooseTextureFormat(R().formats, alpha, oneBitAlpha);
}

const TextureFormatSlots& grTextureFormats() {
  return R().formats;
}

const char* grTextureFormatLabel(const TextureFormat* format) {
  if (!format || format->format == 0) return " UNK";
  // Whatever is not the opaque slot's format is labelled as having alpha.
  return format->format == R().formats.opaque.format ? " RGB" : " RGBA";
}

// ---------------------------------------------------------------------------
// Accessors

platform::GraphicsDevice* grDevice() {
  // Null before grInit and after grDone. A grInit that makes a new device destroys the old one, so
  // the pointer should not be kept.
  return R().device.get();
}
platform::GraphicsDriver* grDriver() {
  return R().driver.get();
}
DeviceStateCache& grStateCache() {
  return R().cache;
}
const LetterBox& grLetterBox() {
  return R().box;
}
int32_t grFrameCounter() {
  // Not a running number: it only tells whether a scene is open.
  return R().frame;
}
int32_t grTextureSideLimit() {
  // 0 until grInit has read the driver's limits.
  return R().textureSide;
}
int grDefaultSpriteQuality() {
  return R().spriteQuality;
}
const platform::DeviceCaps& grCaps() {
  return R().caps;
}
void grGetClientSize(int32_t* w, int32_t* h) {
  *w = R().clientWidth;
  *h = R().clientHeight;
}
platform::DeviceWindow grDeviceWindow() {
  return R().window;
}
