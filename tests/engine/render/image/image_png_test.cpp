/*
 * Checks the PNG decoder against pictures written in memory by the fixture writer. The main test
 * runs a table of colour types and bit depths and compares each pixel exactly, which PNG allows
 * because it is lossless. The others cut or alter the encoded bytes and expect a result of 1, and
 * the last one works on a real file to try the size probe and the calls that answer -1.
 */
#include "engine/render/image/image_png.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "engine/render/image_fixtures.h"
#include "support/test_support.h"

namespace {

using image_test::Bytes;
using image_test::LoadBytes;
using image_test::PngPicture;
using image_test::ReadArgb;
using image_test::WritePng;

PngPicture Rgb2x2() {
  PngPicture fixture;
  fixture.width = 2;
  fixture.height = 2;
  fixture.rows = {{0x10, 0x20, 0x30, 0x40, 0x50, 0x60}, {0x70, 0x80, 0x90, 0xA0, 0xB0, 0xC0}};
  return fixture;
}

TEST(PngImage, EveryKindComesOutAsEightBitChannels) {
  // The ARGB values are listed row by row from the top, and the bits per pixel are those of the
  // decoded image, not of the file.
  struct Case {
    const char* what;
    PngPicture fixture;
    int bitsPerPixel;
    std::vector<uint32_t> argb;
  };
  std::vector<Case> cases;
  cases.push_back({"rgb", Rgb2x2(), 24, {0xFF102030, 0xFF405060, 0xFF708090, 0xFFA0B0C0}});
  {
    PngPicture s;
    s.width = 2;
    s.colourType = PNG_COLOR_TYPE_RGB_ALPHA;
    s.rows = {{1, 2, 3, 0x40, 4, 5, 6, 0xFF}};
    cases.push_back({"rgba", s, 32, {0x40010203, 0xFF040506}});
  }
  {
    PngPicture s;
    s.width = 2;
    s.bitDepth = 16;
    // Samples are two bytes, high byte first, and the expected channel equals the high byte:
    // 0x1234 gives 0x12 and 0x0001 gives 0x00.
    s.rows = {{0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xFF, 0xFF, 0x00, 0x01, 0x80, 0x00}};
    cases.push_back({"16-bit rgb", s, 24, {0xFF12569A, 0xFFFF0080}});
  }
  {
    PngPicture s;
    s.width = 2;
    s.colourType = PNG_COLOR_TYPE_GRAY_ALPHA;
    s.rows = {{0x40, 0x80, 0xC0, 0x10}};
    cases.push_back({"grey + alpha", s, 32, {0x80404040, 0x10C0C0C0}});
  }
  {
    PngPicture s;
    s.width = 2;
    s.bitDepth = 16;
    s.colourType = PNG_COLOR_TYPE_GRAY_ALPHA;
    s.rows = {{0x40, 0x00, 0x80, 0x00, 0xC0, 0xFF, 0x10, 0x00}};
    cases.push_back({"16-bit grey + alpha", s, 32, {0x80404040, 0x10C0C0C0}});
  }
  {
    PngPicture s;
    s.width = 3;
    s.colourType = PNG_COLOR_TYPE_GRAY;
    s.rows = {{0x00, 0x7F, 0xFF}};
    cases.push_back({"grey", s, 8, {0xFF000000, 0xFF7F7F7F, 0xFFFFFFFF}});
  }
  {
    PngPicture s;
    s.width = 4;
    s.bitDepth = 1;
    s.colourType = PNG_COLOR_TYPE_GRAY;
    // The leftmost pixel is the highest bit; the low four bits only fill up the byte. A set bit
    // must widen to 0xFF, not stay 1.
    s.rows = {{0xA0}};  // 1 0 1 0
    cases.push_back({"1-bit grey", s, 8, {0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF, 0xFF000000}});
  }
  {
    PngPicture s;
    s.width = 3;
    s.bitDepth = 4;
    s.colourType = PNG_COLOR_TYPE_PALETTE;
    s.palette = {{0x11, 0x22, 0x33}, {0xAA, 0xBB, 0xCC}};
    // Two indices share a byte, the high half first, so three pixels take two bytes and the last
    // half byte is padding.
    s.rows = {{0x01, 0x00}};  // indices 0 1 0
    cases.push_back({"4-bit palette", s, 24, {0xFF112233, 0xFFAABBCC, 0xFF112233}});
    // The table covers index 0 only; index 1 lies past its end and stays opaque. The earlier case
    // holds its own copy of the picture and is not affected.
    s.transparency = {0x00};
    cases.push_back({"palette with tRNS", s, 32, {0x00112233, 0xFFAABBCC, 0x00112233}});
  }
  {
    PngPicture s;
    s.width = 9;
    s.height = 9;
    s.interlaced = true;
    // Nine pixels a side go one past the 8 x 8 pattern of PNG interlacing. Each pixel encodes its
    // own position, so a misplaced one shows: x = 8, y = 8 gives 0xFFA0A007.
    for (int y = 0; y < 9; ++y) {
      Bytes row;
      for (int x = 0; x < 9; ++x) row.insert(row.end(), {uint8_t(x * 20), uint8_t(y * 20), 7});
      s.rows.push_back(row);
    }
    std::vector<uint32_t> argb;
    for (int y = 0; y < 9; ++y) {
      for (int x = 0; x < 9; ++x) argb.push_back(0xFF000007 | (x * 20) << 16 | (y * 20) << 8);
    }
    cases.push_back({"interlaced", s, 24, argb});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Bytes file = WritePng(c.fixture);
    ASSERT_FALSE(file.empty());
    cPNGImage image;
    ASSERT_EQ(LoadBytes(image, file), 0);
    EXPECT_EQ(image.GetBitsPerPixel(), c.bitsPerPixel);
    EXPECT_EQ(image.GetWidth(), c.fixture.width);
    EXPECT_EQ(image.GetHeight(), c.fixture.height);
    EXPECT_EQ(ReadArgb(image), c.argb);
  }
}

TEST(PngImage, TruncatedAndCorruptedFilesFailCleanly) {
  const Bytes file = WritePng(Rgb2x2());
  // Every cut that loses image data (all but the trailing IEND chunk).
  for (size_t n = 0; n + 12 < file.size(); ++n) {
    cPNGImage image;
    EXPECT_EQ(LoadBytes(image, Bytes(file.begin(), file.begin() + n)), 1) << n;
    EXPECT_EQ(image.GetPixelSource().rows, nullptr);
  }
  // A flipped byte in every position: a broken signature, header or data
  // chunk is refused (a CRC mismatch in a critical chunk is an error).
  for (size_t i = 0; i + 12 < file.size(); ++i) {
    Bytes broken = file;
    // The mask is not zero, so the byte is sure to change, whatever its value was.
    broken[i] ^= 0x5A;
    cPNGImage image;
    EXPECT_EQ(LoadBytes(image, broken), 1) << i;
  }
  cPNGImage image;
  EXPECT_EQ(image.Load(nullptr, 10), 1);
  EXPECT_EQ(LoadBytes(image, Bytes{}), 1);
}

TEST(PngImage, HeaderAskingForAHugeImageIsRefusedBeforeDecoding) {
  PngPicture fixture;
  fixture.width = 1;
  fixture.height = 1;
  fixture.rows = {{1, 2, 3}};
  Bytes file = WritePng(fixture);
  // Width 0x10000 (and a fixed CRC so that only the size is at fault).
  file[16 + 1] = 0x01;
  // The width is stored big endian at offset 16, so setting its second byte turns 00 00 00 01 into
  // 00 01 00 01, which is 65537. The CRC covers the chunk type and the 13 header bytes, 17 in all
  // from offset 12, and is stored big endian at offset 29.
  const uint32_t crc = crc32(crc32(0, nullptr, 0), &file[12], 17);
  for (int i = 0; i < 4; ++i) file[29 + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
  cPNGImage image;
  EXPECT_EQ(LoadBytes(image, file), 1);
}

TEST(PngImage, SizeProbeReadsOnlyTheFileStart) {
  const std::string folder = testing_support::MakeTempFolder("png");
  const std::string path = folder + "/Picture.PNG";
  PngPicture fixture = Rgb2x2();
  fixture.width = 300;
  fixture.height = 2;
  // 300 pixels of three bytes make 900 bytes a row; the rows must match the new width before the
  // picture is written.
  for (Bytes& row : fixture.rows) row.resize(900, 0x42);
  const Bytes file = WritePng(fixture);
  ASSERT_TRUE(testing_support::WriteFile(path, std::string(file.begin(), file.end())));
  auto image = CreateImageForFile(path.c_str());
  // The extension is in upper case here, and the PNG class must still be chosen.
  ASSERT_NE(dynamic_cast<cPNGImage*>(image.get()), nullptr);
  int w = 0, h = 0;
  EXPECT_TRUE(image->ReadSize(path.c_str(), &w, &h));
  EXPECT_EQ(w, 300);
  EXPECT_EQ(h, 2);
  EXPECT_FALSE(image->ReadSize((folder + "/none.png").c_str(), &w, &h));
  // Overwrites the same path, so the probe now meets a file that exists but has no PNG signature.
  ASSERT_TRUE(testing_support::WriteFile(path, "not a png at all"));
  EXPECT_FALSE(image->ReadSize(path.c_str(), &w, &h));
  // PNG images are read by their users and handed to Load.
  EXPECT_EQ(image->LoadFile(path.c_str()), -1);
  EXPECT_EQ(image->Save(path.c_str(), file.data(), 24, 1, 1), -1);
}

}  // namespace
