/*
 * Stateless helpers that turn pixel formats, primitive kinds and vertex layouts into sizes and
 * colours, plus the matrix product and texture numbering. Only the texture constructor touches
 * shared state, a counter, so the rest can be called in any order. The size helpers answer 0 for
 * values they do not handle, so callers must check before dividing by a result.
 */
#include "platform/graphics/graphics_device.h"

#include <atomic>
#include <cstring>

namespace platform {
namespace {

// Widens an n-bit channel to 8 bits the usual way (replicating the high bits),
// so that full intensity stays 0xFF and zero stays zero.
uint32_t Widen(uint32_t value, int bits) {
  switch (bits) {
    case 1:
      return value ? 0xFF : 0;
    case 4:
      return value << 4 | value;
    // Value 16 gives 128 | 4 = 132, and 31 gives 248 | 7 = 255.
    case 5:
      return value << 3 | value >> 2;
    case 6:
      return value << 2 | value >> 4;
    default:
      return value;
  }
}

}  // namespace

Texture::Texture() {
  static std::atomic<uint64_t> made{0};
  // The atomic increment keeps numbers distinct across threads; they start at 1.
  serial_ = ++made;
}

int BytesPerPixel(PixelFormat format) {
  switch (format) {
    case PixelFormat::A8R8G8B8:
    case PixelFormat::X8R8G8B8:
      return 4;
    case PixelFormat::R8G8B8:
      return 3;
    case PixelFormat::R5G6B5:
    case PixelFormat::X1R5G5B5:
    case PixelFormat::A1R5G5B5:
    case PixelFormat::A4R4G4B4:
      return 2;
    case PixelFormat::Unknown:
      break;
  }
  return 0;
}

uint32_t PixelToARGB(PixelFormat format, const uint8_t* src) {
  // Read before the format is looked at, so `src` needs two readable bytes even for Unknown.
  const uint32_t p16 = static_cast<uint32_t>(src[0]) | static_cast<uint32_t>(src[1]) << 8;
  uint32_t a = 0xFF, r = 0, g = 0, b = 0;
  switch (format) {
    case PixelFormat::A8R8G8B8:
      a = src[3];
      [[fallthrough]];
    case PixelFormat::X8R8G8B8:
    case PixelFormat::R8G8B8:
      b = src[0];
      g = src[1];
      r = src[2];
      break;
    case PixelFormat::R5G6B5:
      r = Widen(p16 >> 11 & 31, 5);
      g = Widen(p16 >> 5 & 63, 6);
      b = Widen(p16 & 31, 5);
      break;
    case PixelFormat::A1R5G5B5:
      a = Widen(p16 >> 15 & 1, 1);
      [[fallthrough]];
    case PixelFormat::X1R5G5B5:
      r = Widen(p16 >> 10 & 31, 5);
      g = Widen(p16 >> 5 & 31, 5);
      b = Widen(p16 & 31, 5);
      break;
    case PixelFormat::A4R4G4B4:
      a = Widen(p16 >> 12 & 15, 4);
      r = Widen(p16 >> 8 & 15, 4);
      g = Widen(p16 >> 4 & 15, 4);
      b = Widen(p16 & 15, 4);
      break;
    case PixelFormat::Unknown:
      return 0;
  }
  return a << 24 | r << 16 | g << 8 | b;
}

Matrix4 Matrix4::Identity() {
  Matrix4 m{};
  for (int i = 0; i < 4; ++i) m.m[i][i] = 1.0f;
  return m;
}

Matrix4 operator*(const Matrix4& a, const Matrix4& b) {
  Matrix4 r{};
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      float sum = 0.0f;
      // With row vectors, a * b applies `a` first, then `b`.
      for (int k = 0; k < 4; ++k) sum += a.m[i][k] * b.m[k][j];
      r.m[i][j] = sum;
    }
  }
  return r;
}

uint32_t VerticesForPrimitives(PrimitiveKind kind, uint32_t count) {
  // Without this, empty strips would ask for 1 or 2 vertices.
  if (count == 0) return 0;
  switch (kind) {
    case PrimitiveKind::LineList:
      return 2 * count;
    case PrimitiveKind::LineStrip:
      return count + 1;
    case PrimitiveKind::TriangleList:
      return 3 * count;
    case PrimitiveKind::TriangleStrip:
      return count + 2;
  }
  return 0;
}

uint32_t FvfStride(uint32_t fvf) {
  const uint32_t known = kFvfXYZ | kFvfDiffuse | kFvfSpecular | 0xF00;
  if ((fvf & ~known) != 0 || (fvf & kFvfXYZ) == 0) return 0;
  // This field is a count, not flags: kFvfTex1 | kFvfTex2 reads as 3 pairs and is refused.
  const uint32_t pairs = (fvf >> 8) & 0xF;
  if (pairs > 2) return 0;
  // Position, diffuse and one pair (0x142) take 12 + 4 + 8 = 24 bytes.
  return 12 + ((fvf & kFvfDiffuse) ? 4 : 0) + ((fvf & kFvfSpecular) ? 4 : 0) + 8 * pairs;
}

}  // namespace platform
