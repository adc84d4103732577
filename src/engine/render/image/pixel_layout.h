#pragma once
// How a pixel's channels lie in its bytes: the bytes per pixel and each
// channel's bit width and position (width 0: the channel is absent). Texture
// formats of the graphics device and the images' own pixel layouts are both
// described this way, so one converter serves every copy into texture memory.
#include <cstdint>

struct PixelLayout {
  int bytesPerPixel = 0;
  uint8_t bitsR = 0, bitsG = 0, bitsB = 0, bitsA = 0;
  uint8_t shiftR = 0, shiftG = 0, shiftB = 0, shiftA = 0;
};

// The texture formats the device may choose.
inline constexpr PixelLayout kLayoutA8R8G8B8 = {4, 8, 8, 8, 8, 16, 8, 0, 24};
inline constexpr PixelLayout kLayoutX8R8G8B8 = {4, 8, 8, 8, 0, 16, 8, 0, 0};
inline constexpr PixelLayout kLayoutR8G8B8 = {3, 8, 8, 8, 0, 16, 8, 0, 0};
inline constexpr PixelLayout kLayoutA4R4G4B4 = {2, 4, 4, 4, 4, 8, 4, 0, 12};
inline constexpr PixelLayout kLayoutA1R5G5B5 = {2, 5, 5, 5, 1, 10, 5, 0, 15};
inline constexpr PixelLayout kLayoutX1R5G5B5 = {2, 5, 5, 5, 0, 10, 5, 0, 0};
inline constexpr PixelLayout kLayoutR5G6B5 = {2, 5, 6, 5, 0, 11, 5, 0, 0};

// Byte order red, green, blue (alpha) as libjpeg and libpng hand rows out.
inline constexpr PixelLayout kLayoutR8G8B8Bytes = {3, 8, 8, 8, 0, 0, 8, 16, 0};
inline constexpr PixelLayout kLayoutR8G8B8A8Bytes = {4, 8, 8, 8, 8, 0, 8, 16, 24};
