/*
 * Checks the JPEG decoder on 16 x 16 pictures that are encoded in memory and read back as ARGB.
 * One table of colour kinds feeds both the decoding test and the truncation test: the pixel
 * builder lays out the four colours, the fixture writer encodes them, and the decoded corners are
 * compared within a tolerance because JPEG is lossy. The other tests feed damaged bytes, where
 * only the results 0 and 1 are accepted, and load through a real file.
 */
#include "engine/render/image/image_jpeg.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/render/image_fixtures.h"
#include "support/test_support.h"

namespace {

using image_test::Bytes;
using image_test::LoadBytes;
using image_test::ReadArgb;
using image_test::WriteJpeg;

// 16 x 16 with four flat quarters, so that the decoded colours are close to
// the written ones whatever the encoder's rounding.
Bytes Quarters(int components, const std::vector<Bytes>& colours) {
  Bytes pixels;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      // Picks the quarter in the order top left, top right, bottom left, bottom right: x = 15, y =
      // 0 gives 0 * 2 + 1 = 1. There must be four colours, each with at least as many bytes as
      // there are components.
      const Bytes& c = colours[(y / 8) * 2 + x / 8];
      pixels.insert(pixels.end(), c.begin(), c.begin() + components);
    }
  }
  return pixels;
}

// Compares byte by byte, alpha included, so that a small error in one channel can't pass as a
// large or small difference of the whole number.
void ExpectNear(uint32_t got, uint32_t want, int tolerance) {
  for (int shift = 0; shift < 32; shift += 8) {
    const int a = (got >> shift) & 0xFF, b = (want >> shift) & 0xFF;
    EXPECT_LE(std::abs(a - b), tolerance) << std::hex << got << " vs " << want;
  }
}

// One way of storing the picture. The colours are the bytes handed to the encoder, the ARGB values
// what must come out, both in the order of the quarters.
struct Kind {
  const char* what;
  int components;
  bool progressive;
  std::vector<Bytes> colours;
  std::vector<uint32_t> argb;  // of the four quarters
};

std::vector<Kind> Kinds() {
  const std::vector<Bytes> rgb = {{200, 30, 40}, {20, 180, 60}, {10, 20, 220}, {250, 250, 250}};
  const std::vector<uint32_t> rgbArgb = {0xFFC81E28, 0xFF14B43C, 0xFF0A14DC, 0xFFFAFAFA};
  return {
      {"rgb", 3, false, rgb, rgbArgb},
      {"progressive rgb", 3, true, rgb, rgbArgb},
      {"grey",
       1,
       false,
       {{10}, {90}, {170}, {250}},
       {0xFF0A0A0A, 0xFF5A5A5A, 0xFFAAAAAA, 0xFFFAFAFA}},
      // Adobe CMYK is stored inverted: 255 means no ink.
      {"cmyk",
       4,
       false,
       {{255, 255, 255, 255}, {255, 0, 255, 255}, {0, 0, 0, 0}, {255, 255, 255, 128}},
       {0xFFFFFFFF, 0xFFFF00FF, 0xFF000000, 0xFF808080}},
  };
}

TEST(JpegImage, DecodesRgbGreyAndCmyk) {
  for (const Kind& kind : Kinds()) {
    SCOPED_TRACE(kind.what);
    const Bytes file = WriteJpeg(16, 16, kind.components, Quarters(kind.components, kind.colours),
                                 kind.progressive);
    cJPGImage image;
    ASSERT_EQ(LoadBytes(image, file), 0);
    EXPECT_EQ(image.GetWidth(), 16);
    EXPECT_EQ(image.GetHeight(), 16);
    // Grey stays at one byte per pixel; CMYK has four components in the file but is delivered as
    // 24-bit colour.
    EXPECT_EQ(image.GetBitsPerPixel(), kind.components == 1 ? 8 : 24);
    const std::vector<uint32_t> argb = ReadArgb(image);
    ASSERT_EQ(argb.size(), 256u);
    // The four corners of the picture, each the farthest point from the borders between the
    // quarters, where compression blurs the colours.
    ExpectNear(argb[0], kind.argb[0], 3);
    ExpectNear(argb[15], kind.argb[1], 3);
    ExpectNear(argb[16 * 15], kind.argb[2], 3);
    ExpectNear(argb[255], kind.argb[3], 3);
  }
}

TEST(JpegImage, TruncatedFilesEndOrFailButNeverHang) {
  for (const Kind& kind : Kinds()) {
    SCOPED_TRACE(kind.what);
    const Bytes file = WriteJpeg(16, 16, kind.components, Quarters(kind.components, kind.colours),
                                 kind.progressive);
    int decoded = 0;
    // The cut lengths run from 0 to one byte short of the whole file, so the complete file is not
    // among them.
    for (size_t n = 0; n < file.size(); ++n) {
      cJPGImage image;
      const int result = LoadBytes(image, Bytes(file.begin(), file.begin() + n));
      ASSERT_TRUE(result == 0 || result == 1) << n;
      if (result == 0) {
        ++decoded;
        // A cut after the header still gives the whole picture size.
        EXPECT_EQ(ReadArgb(image).size(), 256u);
      } else {
        EXPECT_EQ(image.GetPixelSource().rows, nullptr);
      }
    }
    // Cuts inside the entropy-coded data end early as an image; cuts inside
    // the header are refused.
    EXPECT_GT(decoded, 0);
    // The loop makes as many cuts as the file has bytes, so a smaller count means that at least
    // one was refused.
    EXPECT_LT(decoded, static_cast<int>(file.size()));
  }
}

TEST(JpegImage, GarbageFailsCleanly) {
  const Bytes file = WriteJpeg(16, 16, 3, Quarters(3, Kinds()[0].colours));
  const std::vector<Bytes> inputs = {
      {}, {0xFF}, {0xFF, 0xD8}, {0xFF, 0xD9, 0xFF, 0xD8}, Bytes(100, 0x00), Bytes(64, 0xFF)};
  for (const Bytes& input : inputs) {
    cJPGImage image;
    EXPECT_EQ(LoadBytes(image, input), 1) << input.size();
  }
  // Flipped bytes in the header part: decoded or refused, never a crash.
  for (size_t i = 0; i < file.size(); i += 3) {
    Bytes broken = file;
    // Each round damages one byte of a new copy, so the errors don't add up.
    broken[i] ^= 0xA5;
    cJPGImage image;
    const int result = LoadBytes(image, broken);
    EXPECT_TRUE(result == 0 || result == 1);
  }
}

TEST(JpegImage, LoadsFromAFileAndHasNoSizeProbe) {
  const std::string folder = testing_support::MakeTempFolder("jpg");
  const std::string path = folder + "/photo.jpg";
  const Bytes file = WriteJpeg(16, 16, 3, Quarters(3, Kinds()[0].colours));
  ASSERT_TRUE(testing_support::WriteFile(path, std::string(file.begin(), file.end())));
  auto image = CreateImageForFile(path.c_str());
  // The cast gives null both for a missing image and for one of another class, so this one check
  // covers both.
  ASSERT_NE(dynamic_cast<cJPGImage*>(image.get()), nullptr);
  ASSERT_EQ(image->LoadFile(path.c_str()), 0);
  EXPECT_EQ(image->GetWidth(), 16);
  EXPECT_FALSE(image->ReadSize(path.c_str(), nullptr, nullptr));
  EXPECT_EQ(image->LoadFile((folder + "/none.jpg").c_str()), 1);
  // Alpha copies are not offered by JPEG images.
  ImageRegion region;
  EXPECT_EQ(image->CopyAlpha(region), -1);
}

}  // namespace
