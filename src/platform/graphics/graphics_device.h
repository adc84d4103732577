#pragma once
// The graphics device the renderer draws through: a small fixed-function
// device with the states, resources and calls the renderer uses, under our own
// names. Two implementations sit side by side: an OpenGL device on an SDL
// window (graphics_opengl.cpp) and a recording device that draws nothing and
// counts what it is asked to do (graphics_recording.h).
//
// Numeric values of texture operations, arguments, blend factors, addressing
// and filters are the ones the renderer's data already uses (draw states keep
// them as bytes; the particle kit counts blend factors the same way), so they
// pass through unchanged.
#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

// The window a device presents into. Opaque: for the OpenGL device it is the
// SDL window of the application (created with OpenGL support) or one made by
// CreateGraphicsWindow.
using DeviceWindow = void*;

// Pixel formats of textures and the back buffer. The values are the ones the
// renderer stores in its texture-format table.
enum class PixelFormat : int32_t {
  Unknown = 0,
  R8G8B8 = 20,
  A8R8G8B8 = 21,
  X8R8G8B8 = 22,
  R5G6B5 = 23,
  X1R5G5B5 = 24,
  A1R5G5B5 = 25,
  A4R4G4B4 = 26,
};
// Bytes of one pixel of the format (0 for Unknown).
int BytesPerPixel(PixelFormat format);
// Converts one pixel of `format` (little-endian bytes at `src`) to 0xAARRGGBB;
// formats without alpha give alpha 0xFF.
uint32_t PixelToARGB(PixelFormat format, const uint8_t* src);

enum class TextureOp : uint32_t {
  Disable = 1,
  SelectArg1 = 2,
  SelectArg2 = 3,
  Modulate = 4,
  Modulate2x = 5,
  Modulate4x = 6,
  Add = 7,
};
enum class TextureArg : uint32_t {
  Diffuse = 0,
  Current = 1,
  Texture = 2,
  Factor = 3,
  Specular = 4
};
enum class Blend : uint32_t {
  Zero = 1,
  One = 2,
  SrcColor = 3,
  InvSrcColor = 4,
  SrcAlpha = 5,
  InvSrcAlpha = 6,
  DestAlpha = 7,
  InvDestAlpha = 8,
  DestColor = 9,
  InvDestColor = 10,
  SrcAlphaSat = 11,
  BothSrcAlpha = 12,     // source alpha for the source, inverse for the destination
  BothInvSrcAlpha = 13,  // inverse source alpha for the source, source alpha for the destination
};
enum class TextureAddress : uint32_t { Wrap = 1, Mirror = 2, Clamp = 3 };
enum class TextureFilter : uint32_t { None = 0, Point = 1, Linear = 2 };
enum class CompareFunc : uint32_t {
  Never = 1,
  Less,
  Equal,
  LessEqual,
  Greater,
  NotEqual,
  GreaterEqual,
  Always
};
inline constexpr uint32_t kCullNone = 1;
inline constexpr uint32_t kShadeGouraud = 2;
inline constexpr uint32_t kMaterialSourceMaterial = 0;
inline constexpr uint32_t kMaterialSourceColor1 = 1;
inline constexpr uint32_t kMaterialSourceColor2 = 2;
inline constexpr uint32_t kFogNone = 0;
inline constexpr uint32_t kVertexBlendDisable = 0;
// Colour write mask bits.
inline constexpr uint32_t kWriteRed = 1, kWriteGreen = 2, kWriteBlue = 4, kWriteAlpha = 8;

// Render states the renderer sets. The OpenGL device acts on blending, the
// write mask, alpha test, specular and texture factor; the others are fixed
// there (no depth test, no culling, no lighting, no fog) and only recorded.
enum class RenderState : uint32_t {
  ZEnable,
  ShadeMode,
  ZWriteEnable,
  AlphaTestEnable,
  LastPixel,
  SrcBlend,
  DestBlend,
  CullMode,
  ZFunc,
  AlphaRef,
  AlphaFunc,
  DitherEnable,
  AlphaBlendEnable,
  SpecularEnable,
  TextureFactor,
  Clipping,
  Lighting,
  Ambient,
  ColorVertex,
  LocalViewer,
  DiffuseMaterialSource,
  SpecularMaterialSource,
  AmbientMaterialSource,
  EmissiveMaterialSource,
  VertexBlend,
  ClipPlaneEnable,
  FogEnable,
  RangeFogEnable,
  FogDensity,
  FogStart,
  FogEnd,
  FogTableMode,
  FogVertexMode,
  ColorWriteEnable,
  Count
};
enum class StageState : uint32_t {
  ColorOp,
  ColorArg1,
  ColorArg2,
  AlphaOp,
  AlphaArg1,
  AlphaArg2,
  Count
};
enum class SamplerState : uint32_t { AddressU, AddressV, MagFilter, MinFilter, MipFilter, Count };
inline constexpr int kTextureStages = 2;

enum class TransformKind { World, Projection };
// 4 x 4, row vectors: a point p maps to p x M; translation in m[3][0..2].
struct Matrix4 {
  float m[4][4];
  static Matrix4 Identity();
};
Matrix4 operator*(const Matrix4& a, const Matrix4& b);

enum class PrimitiveKind : uint32_t {
  LineList = 2,
  LineStrip = 3,
  TriangleList = 4,
  TriangleStrip = 5
};
// Number of vertices `count` primitives of `kind` take (indices for indexed draws).
uint32_t VerticesForPrimitives(PrimitiveKind kind, uint32_t count);

// Vertex layout bits: position (3 floats), diffuse (ARGB), specular (ARGB),
// then 0 to 2 pairs of texture coordinates, in that order in memory.
inline constexpr uint32_t kFvfXYZ = 0x002;
inline constexpr uint32_t kFvfDiffuse = 0x040;
inline constexpr uint32_t kFvfSpecular = 0x080;
inline constexpr uint32_t kFvfTex1 = 0x100;
inline constexpr uint32_t kFvfTex2 = 0x200;
// Bytes per vertex of a layout (0 for layouts the devices do not take).
uint32_t FvfStride(uint32_t fvf);

struct Viewport {
  int32_t x = 0, y = 0, width = 0, height = 0;  // back-buffer pixels, y downward
  float minZ = 0.0f, maxZ = 1.0f;
};

struct Rect {
  int32_t x = 0, y = 0, width = 0, height = 0;
};

struct DeviceCaps {
  int32_t maxTextureWidth = 0;
  int32_t maxTextureHeight = 0;
  bool alphaTextures = false;  // textures may carry alpha
  bool opModulate = false;
  bool opAdd = false;
};

struct DisplayMode {
  int32_t width = 0, height = 0;
  PixelFormat format = PixelFormat::Unknown;
};

struct PresentParams {
  int32_t width = 0, height = 0;  // back buffer
  PixelFormat format = PixelFormat::X8R8G8B8;
  DeviceWindow window = nullptr;
  bool vsync = true;
  // The presented picture stays readable after Present (ReadBackBuffer):
  // the device then draws into a picture of its own and copies it to the
  // window, a copy per frame. Without it a device may draw straight into
  // the window, whose picture can be read only until Present.
  bool readBack = false;
};

enum class DeviceStatus { Ok, Lost, NotReset };

// A texture with one level. Its texels live in a CPU copy in the texture's own
// format; Unlock sends the copy to the device (16-bit and 24-bit formats are
// widened to 8 bits per channel; formats without alpha sample alpha 1).
class Texture {
 public:
  Texture();
  virtual ~Texture() = default;
  // A number no other texture of the run has, also after this one is gone
  // and another is made at its address: what remembers a bound texture.
  uint64_t Serial() const { return serial_; }
  virtual int32_t Width() const = 0;
  virtual int32_t Height() const = 0;
  virtual PixelFormat Format() const = 0;
  // Texels of the whole texture, rows `pitch` bytes apart. Null when locked.
  virtual uint8_t* Lock(int32_t* pitch) = 0;
  virtual void Unlock() = 0;
  // The same texels for reading only, as the last Unlock left them: reading
  // sends nothing to the device again. Null while locked.
  virtual const uint8_t* Texels(int32_t* pitch) const = 0;

 private:
  uint64_t serial_;
};

// A surface the renderer selects as render target (the back buffer) or depth
// buffer. Only the device's own surfaces exist.
class Surface {
 public:
  virtual ~Surface() = default;
  virtual int32_t Width() const = 0;
  virtual int32_t Height() const = 0;
};

enum class LockMode { Normal, Discard, NoOverwrite };

class VertexBuffer {
 public:
  virtual ~VertexBuffer() = default;
  virtual uint32_t Fvf() const = 0;
  virtual uint32_t Stride() const = 0;
  virtual uint32_t Capacity() const = 0;  // vertices
  // Bytes [offset, offset + size) for writing; null when out of range or locked.
  virtual uint8_t* Lock(uint32_t offset, uint32_t size, LockMode mode) = 0;
  virtual void Unlock() = 0;
};

class IndexBuffer {
 public:
  virtual ~IndexBuffer() = default;
  virtual uint32_t Capacity() const = 0;  // 16-bit indices
  virtual uint16_t* Lock() = 0;
  virtual void Unlock() = 0;
};

// One device. Every call returns false (or null) and draws nothing while the
// device is lost; the renderer checks TestCooperativeLevel once per frame.
class GraphicsDevice {
 public:
  virtual ~GraphicsDevice() = default;

  virtual DeviceStatus TestCooperativeLevel() = 0;
  // Rebuilds the back buffer with `params`. Vertex and index buffers and the
  // device's surfaces must have been released before; textures survive.
  virtual bool Reset(const PresentParams& params) = 0;
  virtual const PresentParams& Params() const = 0;

  // The resources: null, never an exception, when the memory for them is
  // refused (memory_blocks.h) as when their size is out of range.
  virtual std::unique_ptr<Texture> CreateTexture(int32_t width, int32_t height,
                                                 PixelFormat format) = 0;
  // `vertices` of 1 to 65535 in layout `fvf`; null otherwise.
  virtual std::unique_ptr<VertexBuffer> CreateVertexBuffer(uint32_t vertices, uint32_t fvf) = 0;
  virtual std::unique_ptr<IndexBuffer> CreateIndexBuffer(uint32_t indices) = 0;
  // The back buffer's colour and depth surfaces; new handles to the same surfaces.
  virtual std::unique_ptr<Surface> GetRenderTarget() = 0;
  virtual std::unique_ptr<Surface> GetDepthStencilSurface() = 0;
  virtual bool SetRenderTarget(Surface* colour) = 0;
  virtual bool SetDepthStencilSurface(Surface* depth) = 0;

  virtual bool BeginScene() = 0;
  virtual bool EndScene() = 0;
  virtual bool Present() = 0;
  // Fills the viewport with `argb` (depth and stencil are not kept).
  virtual bool Clear(uint32_t argb) = 0;

  virtual void SetViewport(const Viewport& viewport) = 0;
  virtual void SetTransform(TransformKind kind, const Matrix4& matrix) = 0;
  virtual void SetRenderState(RenderState state, uint32_t value) = 0;
  virtual void SetStageState(int stage, StageState state, uint32_t value) = 0;
  virtual void SetSamplerState(int stage, SamplerState state, uint32_t value) = 0;
  virtual void SetTexture(int stage, Texture* texture) = 0;
  virtual void SetFvf(uint32_t fvf) = 0;
  virtual void SetStreamSource(VertexBuffer* buffer, uint32_t stride) = 0;
  virtual void SetIndices(IndexBuffer* buffer) = 0;
  virtual bool DrawPrimitive(PrimitiveKind kind, uint32_t startVertex, uint32_t count) = 0;
  // Indexed triangle-list draw: indices from `startIndex`, each added to
  // `baseVertex`; `vertexCount` vertices from `baseVertex + minIndex` are used.
  virtual bool DrawIndexedPrimitive(PrimitiveKind kind, int32_t baseVertex, uint32_t minIndex,
                                    uint32_t vertexCount, uint32_t startIndex, uint32_t count) = 0;

  // The back buffer as 0xAARRGGBB, rows from the top: what the frame drew,
  // also after Present when the present parameters ask for read-back. False
  // when the device cannot read it (after Present without read-back).
  // A back-buffer format without alpha reads alpha 0xFF, as blending sees it.
  virtual bool ReadBackBuffer(std::vector<uint32_t>* pixels, int32_t* width, int32_t* height) = 0;
  // Waits until the device has finished every draw sent so far (benchmarks
  // time whole frames with it). Nothing to wait for on a device that does
  // not draw.
  virtual void Finish() {}

  // Tests: the device reports `status` until the next successful Reset
  // (NotReset) or until SimulateStatus(NotReset) follows Lost.
  virtual void SimulateStatus(DeviceStatus status) = 0;
};

// What the renderer asks before it makes a device: capabilities, the display
// mode, format support, and the device window's state.
class GraphicsDriver {
 public:
  virtual ~GraphicsDriver() = default;
  virtual DeviceCaps Caps() = 0;
  virtual DisplayMode CurrentDisplayMode() = 0;
  virtual bool CheckTextureFormat(PixelFormat backBuffer, PixelFormat texture) = 0;
  // Null when no device can be made for the window.
  virtual std::unique_ptr<GraphicsDevice> CreateDevice(const PresentParams& params) = 0;

  // The device window.
  virtual bool GetClientSize(DeviceWindow window, int32_t* width, int32_t* height) = 0;
  virtual float DpiScale(DeviceWindow window) = 0;  // pixels per 96 dpi; 1.0 when unknown
  virtual bool HasKeyboardFocus(DeviceWindow window) = 0;
  virtual void ShowWindow(DeviceWindow window, bool show) = 0;
  // Full screen: a borderless window covering the display; else a framed window.
  virtual void SetWindowFullScreen(DeviceWindow window, bool fullScreen) = 0;
  // Gives the window a client area of width x height; centred on the display
  // in a window, at the display's corner in full screen.
  virtual void FitWindow(DeviceWindow window, int32_t width, int32_t height, bool fullScreen) = 0;
};

// The OpenGL driver (OpenGL 3.3 core, else 2.1). Null when SDL's video cannot
// start.
std::unique_ptr<GraphicsDriver> CreateOpenGLDriver();

// A window the OpenGL device can present into, hidden unless `visible`.
// Null on failure. Tests and tools use it where no application window exists.
DeviceWindow CreateGraphicsWindow(const char* title, int32_t width, int32_t height, bool visible);
void DestroyGraphicsWindow(DeviceWindow window);

}  // namespace platform
