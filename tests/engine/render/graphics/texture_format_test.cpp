/*
 * Checks how texture formats are picked for a device and how each one is laid out in memory.
 * DetectTextureFormats takes the colour depth family from the back buffer, asks the driver what it
 * supports and fills three slots, from which ChooseTextureFormat picks by the kind of alpha
 * wanted. DescribeTextureFormat supplies the channel sizes and positions that pixel conversion
 * depends on.
 */
#include "engine/render/graphics/texture_format.h"

#include <gtest/gtest.h>

#include "platform/graphics/graphics_recording.h"

namespace {

using platform::PixelFormat;

struct Expect {
  PixelFormat opaque, alpha, oneBit;
};

TEST(TextureFormats, SlotsFollowWhatTheDeviceAccepts) {
  struct Case {
    const char* name;
    PixelFormat backBuffer;
    std::set<PixelFormat> supported;
    // Each slot falls back within its family. Opaque tries R8G8B8, X8R8G8B8, then A8R8G8B8 in 32
    // bits, and R5G6B5, X1R5G5B5, then A4R4G4B4 in 16 bits; one-bit alpha falls back from A1R5G5B5
    // to A4R4G4B4. With no match in the family the slot stays Unknown.
    Expect slots;
  } cases[] = {
      {"32-bit, all",
       PixelFormat::X8R8G8B8,
       {PixelFormat::A8R8G8B8, PixelFormat::X8R8G8B8, PixelFormat::R8G8B8},
       {PixelFormat::R8G8B8, PixelFormat::A8R8G8B8, PixelFormat::A8R8G8B8}},
      {"32-bit, no 24-bit",
       PixelFormat::X8R8G8B8,
       {PixelFormat::A8R8G8B8, PixelFormat::X8R8G8B8},
       {PixelFormat::X8R8G8B8, PixelFormat::A8R8G8B8, PixelFormat::A8R8G8B8}},
      {"32-bit, alpha only",
       PixelFormat::R8G8B8,
       {PixelFormat::A8R8G8B8},
       {PixelFormat::A8R8G8B8, PixelFormat::A8R8G8B8, PixelFormat::A8R8G8B8}},
      {"32-bit ignores 16-bit formats",
       PixelFormat::X8R8G8B8,
       {PixelFormat::A4R4G4B4},
       {PixelFormat::Unknown, PixelFormat::Unknown, PixelFormat::Unknown}},
      {"16-bit, all",
       PixelFormat::R5G6B5,
       {PixelFormat::A4R4G4B4, PixelFormat::A1R5G5B5, PixelFormat::X1R5G5B5, PixelFormat::R5G6B5},
       {PixelFormat::R5G6B5, PixelFormat::A4R4G4B4, PixelFormat::A1R5G5B5}},
      {"16-bit, no 1-bit alpha",
       PixelFormat::X1R5G5B5,
       {PixelFormat::A4R4G4B4, PixelFormat::X1R5G5B5},
       {PixelFormat::X1R5G5B5, PixelFormat::A4R4G4B4, PixelFormat::A4R4G4B4}},
      {"16-bit, A4R4G4B4 only",
       PixelFormat::R5G6B5,
       {PixelFormat::A4R4G4B4},
       {PixelFormat::A4R4G4B4, PixelFormat::A4R4G4B4, PixelFormat::A4R4G4B4}},
  };
  for (const Case& c : cases) {
    platform::RecordingDriver driver;
    driver.supportedFormats = c.supported;
    const TextureFormatSlots slots = DetectTextureFormats(driver, c.backBuffer);
    EXPECT_EQ(slots.opaque.Format(), c.slots.opaque) << c.name;
    EXPECT_EQ(slots.alpha.Format(), c.slots.alpha) << c.name;
    EXPECT_EQ(slots.oneBitAlpha.Format(), c.slots.oneBit) << c.name;
    // Full alpha wins when both kinds are asked for. The result points into slots, so it is valid
    // only as long as they are.
    EXPECT_EQ(ChooseTextureFormat(slots, true, true), &slots.alpha);
    EXPECT_EQ(ChooseTextureFormat(slots, false, true), &slots.oneBitAlpha);
    EXPECT_EQ(ChooseTextureFormat(slots, false, false), &slots.opaque);
  }
}

TEST(TextureFormats, Descriptors) {
  struct Case {
    PixelFormat format;
    int bytes;
    // Both arrays run red, green, blue, alpha. A shift is the position of the channel's lowest bit
    // in the little-endian pixel: R5G6B5 has blue at bits 0 to 4, green at 5 to 10 and red at 11
    // to 15. An absent alpha has 0 for both.
    uint8_t bits[4], shifts[4];
  } cases[] = {
      {PixelFormat::A8R8G8B8, 4, {8, 8, 8, 8}, {16, 8, 0, 24}},
      {PixelFormat::X8R8G8B8, 4, {8, 8, 8, 0}, {16, 8, 0, 0}},
      {PixelFormat::R8G8B8, 3, {8, 8, 8, 0}, {16, 8, 0, 0}},
      {PixelFormat::A4R4G4B4, 2, {4, 4, 4, 4}, {8, 4, 0, 12}},
      {PixelFormat::A1R5G5B5, 2, {5, 5, 5, 1}, {10, 5, 0, 15}},
      {PixelFormat::X1R5G5B5, 2, {5, 5, 5, 0}, {10, 5, 0, 0}},
      {PixelFormat::R5G6B5, 2, {5, 6, 5, 0}, {11, 5, 0, 0}},
  };
  for (const Case& c : cases) {
    const TextureFormat f = DescribeTextureFormat(c.format);
    EXPECT_EQ(f.format, static_cast<int32_t>(c.format));
    EXPECT_EQ(f.bytesPerPixel, c.bytes);
    // The platform layer keeps its own size per format, and the two must agree or row offsets
    // would differ between them.
    EXPECT_EQ(f.bytesPerPixel, platform::BytesPerPixel(c.format));
    const uint8_t bits[4] = {f.bitsR, f.bitsG, f.bitsB, f.bitsA};
    const uint8_t shifts[4] = {f.shiftR, f.shiftG, f.shiftB, f.shiftA};
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(bits[i], c.bits[i]) << static_cast<int>(c.format);
      EXPECT_EQ(shifts[i], c.shifts[i]) << static_cast<int>(c.format);
    }
  }
  // An unknown format gives a descriptor with format 0, not a failure.
  EXPECT_EQ(DescribeTextureFormat(PixelFormat::Unknown).format, 0);
}

}  // namespace
