#include "engine/render/image/image_tga.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/image_fixtures.h"
#include "support/test_support.h"

namespace {

using image_test::Append;
using image_test::Bytes;
using image_test::LoadBytes;
using image_test::ReadArgb;
using image_test::TgaHeader;

// 2 x 2, 24 bits, stored bottom-up: the file's first row is the bottom one.
Bytes BottomUp24() {
  Bytes file = TgaHeader(2, 2, 2, 24, 0);
  Append(file, {0x03, 0x02, 0x01, 0x06, 0x05, 0x04,    // bottom: (1,2,3) (4,5,6)
                0x30, 0x20, 0x10, 0x60, 0x50, 0x40});  // top: (0x10,..) (0x40,..)
  return file;
}

TEST(TgaImage, BottomUpTrueColourComesOutUprightAndOpaque) {
  cTGAImage image;
  ASSERT_EQ(LoadBytes(image, BottomUp24()), 0);
  EXPECT_EQ(image.GetWidth(), 2);
  EXPECT_EQ(image.GetHeight(), 2);
  EXPECT_EQ(image.GetBitsPerPixel(), 24);
  EXPECT_EQ(ReadArgb(image),
            (std::vector<uint32_t>{0xFF102030, 0xFF405060, 0xFF010203, 0xFF040506}));
  EXPECT_EQ(image.HasFlags(kImageNoColourMap), kImageNoColourMap);
  EXPECT_EQ(image.HasFlags(kImageColourKey), 0u);
}

TEST(TgaImage, TopDownThirtyTwoBitsKeepsAlphaAndAnIdFieldIsSkipped) {
  Bytes file = TgaHeader(2, 2, 1, 32, 0x28, 3);
  Append(file, {'a', 'b', 'c'});
  Append(file, {0x01, 0x02, 0x03, 0x80, 0x04, 0x05, 0x06, 0x00});
  cTGAImage image;
  ASSERT_EQ(LoadBytes(image, file), 0);
  EXPECT_EQ(ReadArgb(image), (std::vector<uint32_t>{0x80030201, 0x00060504}));
}

TEST(TgaImage, EightBitsWithoutColourMapIsGreyAndFlagsBlack) {
  Bytes file = TgaHeader(3, 3, 1, 8, 0x20);
  Append(file, {0x00, 0x80, 0xFF});
  cTGAImage image;
  ASSERT_EQ(LoadBytes(image, file), 0);
  EXPECT_EQ(ReadArgb(image), (std::vector<uint32_t>{0xFF000000, 0xFF808080, 0xFFFFFFFF}));
  EXPECT_EQ(image.HasFlags(kImageColourKey | kImageNoColourMap),
            kImageColourKey | kImageNoColourMap);
  uint8_t indices[3] = {};
  EXPECT_EQ(image.CopyIndices(indices, 3), 1);
  EXPECT_EQ(indices[1], 0x80);
  EXPECT_EQ(image.GetPalette()[0x80 * 3], 0x80);
}

TEST(TgaImage, ColourMapHonoursItsFirstIndexAndEntrySize) {
  // Two 16-bit entries for indices 5 and 6: pure red and pure blue.
  Bytes file = TgaHeader(1, 2, 1, 8, 0x20, 0, 1, 5, 2, 16);
  Append(file, {0x00, 0x7C, 0x1F, 0x00});
  Append(file, {6, 5});
  cTGAImage image;
  ASSERT_EQ(LoadBytes(image, file), 0);
  EXPECT_EQ(ReadArgb(image), (std::vector<uint32_t>{0xFF0000FF, 0xFFFF0000}));
  EXPECT_EQ(image.HasFlags(kImageNoColourMap | kImageColourKey), 0u);
  // A 24-bit map with a black entry in use flags the colour key.
  Bytes keyed = TgaHeader(1, 1, 1, 8, 0x20, 0, 1, 0, 1, 24);
  Append(keyed, {0, 0, 0, 0});
  ASSERT_EQ(LoadBytes(image, keyed), 0);
  EXPECT_EQ(image.HasFlags(kImageColourKey), kImageColourKey);
}

TEST(TgaImage, RunLengthPacketsDecodeForEveryKind) {
  // True colour: a run of 3 then one raw pixel, crossing the row boundary.
  Bytes rgb = TgaHeader(10, 2, 2, 24, 0x20);
  Append(rgb, {0x82, 0x01, 0x02, 0x03, 0x00, 0x0A, 0x0B, 0x0C});
  // Grey: one raw packet of 2, then a run of 2.
  Bytes grey = TgaHeader(11, 2, 2, 8, 0x20);
  Append(grey, {0x01, 0x10, 0x20, 0x81, 0x30});
  // Colour mapped: a run of 4 of index 1.
  Bytes mapped = TgaHeader(9, 2, 2, 8, 0x20, 0, 1, 0, 2, 24);
  Append(mapped, {0, 0, 0, 0x33, 0x22, 0x11, 0x83, 0x01});
  struct Case {
    const char* what;
    Bytes file;
    std::vector<uint32_t> argb;
  };
  const Case cases[] = {
      {"rgb", rgb, {0xFF030201, 0xFF030201, 0xFF030201, 0xFF0C0B0A}},
      {"grey", grey, {0xFF101010, 0xFF202020, 0xFF303030, 0xFF303030}},
      {"mapped", mapped, {0xFF112233, 0xFF112233, 0xFF112233, 0xFF112233}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cTGAImage image;
    ASSERT_EQ(LoadBytes(image, c.file), 0);
    EXPECT_EQ(ReadArgb(image), c.argb);
    // Every shorter file lacks pixels and must be refused.
    for (size_t n = 0; n < c.file.size(); ++n) {
      EXPECT_EQ(LoadBytes(image, Bytes(c.file.begin(), c.file.begin() + n)), 1) << n;
    }
  }
}

// The copies of a whole run-length true-colour image (its colour, its alpha,
// or both, as a sprite made of an alpha image alone takes them) decode the
// packets straight into the texels, one pass each; any other use decodes
// rows first, once. Both must give the same texels, into every kind of
// texture format.
TEST(TgaImage, RunLengthTrueColourCopiedWholeMatchesTheDecodedRows) {
  // 3 x 2, 32 bits, bottom-up: a literal packet of 4 running into the top
  // row, then a repeat of 2. The longer file's last literal packet reaches
  // past the image (its pixel beyond is in the file, as writers leave it).
  Bytes file = TgaHeader(10, 3, 2, 32, 8);
  Append(file, {0x03, 1,  2,  3,  0x80, 4, 5, 6, 0x00, 7, 8, 9, 0xFF, 10, 11, 12, 0x40,  //
                0x81, 20, 21, 22, 0x7F});
  Bytes longer = TgaHeader(10, 3, 2, 32, 8);
  Append(longer, {0x00, 1,  2,  3,  4,  0x02, 5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16,  //
                  0x02, 17, 18, 19, 20, 21,   22, 23, 24, 25, 26, 27, 28});
  // 24 bits, top-down: the alpha copy takes each pixel's first byte.
  Bytes grey = TgaHeader(10, 3, 2, 24, 0x20);
  Append(grey, {0x81, 0x40, 1, 2, 0x03, 0x80, 3, 4, 0xC0, 5, 6, 0xFF, 7, 8, 0x10, 9, 10});
  struct Format {
    const char* what;
    PixelLayout layout;
  };
  const Format formats[] = {{"A8R8G8B8", kLayoutA8R8G8B8},
                            {"X8R8G8B8", kLayoutX8R8G8B8},
                            {"R8G8B8", kLayoutR8G8B8},
                            {"R5G6B5", kLayoutR5G6B5},
                            {"A4R4G4B4", kLayoutA4R4G4B4}};
  enum class Copy { Colour, Alpha, Both };
  for (const Bytes& bytes : {file, longer, grey}) {
    for (const Format& f : formats) {
      for (const Copy copy : {Copy::Colour, Copy::Alpha, Copy::Both}) {
        SCOPED_TRACE(std::string(f.what) + " copy " + std::to_string(static_cast<int>(copy)) +
                     " of " + std::to_string(bytes.size()) + " bytes");
        // The copy into texels of the image: straight from the packets, or
        // from rows decoded first, where the two copies are made one after
        // the other.
        auto copyWhole = [&](bool rowsFirst) {
          cTGAImage image;
          EXPECT_EQ(LoadBytes(image, bytes), 0);
          if (rowsFirst) {
            EXPECT_TRUE(image.GetPixelSource().rows);
          }
          // Texels beside the image (an atlas border) stay as they were,
          // and so do the colour bits under an alpha copy.
          const int pitch = 5 * f.layout.bytesPerPixel;
          std::vector<uint8_t> texels(static_cast<size_t>(pitch) * 4, 0xAB);
          ImageRegion region;
          region.width = 3;
          region.height = 2;
          region.dest = texels.data();
          region.destX = 1;
          region.destY = 1;
          region.destPitch = pitch;
          region.destFormat = f.layout;
          if (copy == Copy::Both && !rowsFirst) {
            EXPECT_EQ(image.CopyColourAndAlpha(region), 1);
          } else {
            if (copy != Copy::Alpha) {
              EXPECT_EQ(image.CopyColour(region), 1);
            }
            if (copy != Copy::Colour) {
              EXPECT_EQ(image.CopyAlpha(region), 1);
            }
          }
          // The packets were decoded once, whatever was copied.
          EXPECT_EQ(image.PacketPasses(), 1);
          return texels;
        };
        EXPECT_EQ(copyWhole(false), copyWhole(true));
      }
    }
  }
  cTGAImage image;
  ASSERT_EQ(LoadBytes(image, file), 0);
  EXPECT_EQ(ReadArgb(image), (std::vector<uint32_t>{0x400C0B0A, 0x7F161514, 0x7F161514, 0x80030201,
                                                    0x00060504, 0xFF090807}));
  // Every shorter file lacks pixels and is refused.
  for (size_t n = 0; n < file.size(); ++n) {
    EXPECT_EQ(LoadBytes(image, Bytes(file.begin(), file.begin() + n)), 1) << n;
  }
}

TEST(TgaImage, HostileHeadersFailCleanly) {
  struct Case {
    const char* what;
    Bytes file;
  };
  Bytes bigger = TgaHeader(2, 300, 300, 24, 0);
  Append(bigger, Bytes(100, 0));
  Bytes idPastEnd = TgaHeader(2, 1, 1, 24, 0, 255);
  Append(idPastEnd, {1, 2, 3});
  Bytes mapPastEnd = TgaHeader(1, 1, 1, 8, 0, 0, 1, 0, 256, 24);
  Append(mapPastEnd, Bytes(20, 0));
  Bytes mappedWithoutMap = TgaHeader(1, 1, 1, 8, 0);
  Append(mappedWithoutMap, {0});
  Bytes badMapBits = TgaHeader(1, 1, 1, 8, 0, 0, 1, 0, 1, 12);
  Append(badMapBits, {0, 0, 0});
  Bytes noImage = TgaHeader(0, 1, 1, 24, 0);
  Append(noImage, {0, 0, 0});
  Bytes odd = TgaHeader(2, 1, 1, 12, 0);
  Append(odd, {0, 0});
  Bytes empty = TgaHeader(2, 0, 5, 24, 0);
  const Bytes cut = TgaHeader(2, 1, 1, 24, 0);
  Bytes rleBomb = TgaHeader(10, 4000, 4000, 32, 0);
  Append(rleBomb, {0xFF, 1, 2, 3, 4, 0xFF, 1, 2, 3, 4});
  Bytes tooWide = TgaHeader(2, 20000, 1, 8, 0);
  Append(tooWide, Bytes(20000, 0));
  const Case cases[] = {{"larger than its file", bigger},
                        {"ID field past the end", idPastEnd},
                        {"colour map past the end", mapPastEnd},
                        {"colour-mapped without a map", mappedWithoutMap},
                        {"12-bit colour map", badMapBits},
                        {"no image data type", noImage},
                        {"12 bits per pixel", odd},
                        {"zero width", empty},
                        {"header cut short", Bytes(cut.begin(), cut.begin() + 17)},
                        {"run-length data far too short for the size", rleBomb},
                        {"wider than any image", tooWide}};
  for (const Case& c : cases) {
    cTGAImage image;
    EXPECT_EQ(LoadBytes(image, c.file), 1) << c.what;
    EXPECT_EQ(image.GetPixelSource().rows, nullptr) << c.what;
  }
  // Above the pixel limit nothing is decoded.
  const int64_t limit = GetImagePixelLimit();
  SetImagePixelLimit(3);
  cTGAImage limited;
  EXPECT_EQ(LoadBytes(limited, BottomUp24()), 1);
  SetImagePixelLimit(limit);
  EXPECT_EQ(LoadBytes(limited, BottomUp24()), 0);

  // Every truncation of a plain file fails too.
  const Bytes whole = BottomUp24();
  for (size_t n = 0; n < whole.size(); ++n) {
    cTGAImage image;
    EXPECT_EQ(LoadBytes(image, Bytes(whole.begin(), whole.begin() + n)), 1) << n;
  }
}

TEST(TgaImage, WriteThenReadRoundTrip) {
  const std::string folder = testing_support::MakeTempFolder("tga");
  const uint32_t pixels[6] = {0x80010203, 0x81040506, 0x82070809,
                              0x830A0B0C, 0x840D0E0F, 0x85101112};
  cTGAImage writer;
  // A negative height stores the rows top-down; a positive one bottom-up.
  for (int height : {-2, 2}) {
    SCOPED_TRACE(height);
    const std::string path = folder + "/dump" + std::to_string(height) + ".tga";
    ASSERT_EQ(writer.Save(path.c_str(), pixels, 32, 3, height), 0);
    const std::string bytes = testing_support::ReadFile(path);
    ASSERT_EQ(bytes.size(), 18u + 24u);
    EXPECT_EQ(bytes[2], 2);
    EXPECT_EQ(static_cast<uint8_t>(bytes[17]), height < 0 ? 0x20 : 8);

    auto image = CreateImageForFile(path.c_str());
    ASSERT_NE(image, nullptr);
    int w = 0, h = 0;
    EXPECT_TRUE(image->ReadSize(path.c_str(), &w, &h));
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
    ASSERT_EQ(image->LoadFile(path.c_str()), 0);
    const std::vector<uint32_t> top = {pixels[0], pixels[1], pixels[2]};
    const std::vector<uint32_t> bottom = {pixels[3], pixels[4], pixels[5]};
    std::vector<uint32_t> expected = height < 0 ? top : bottom;
    expected.insert(expected.end(), (height < 0 ? bottom : top).begin(),
                    (height < 0 ? bottom : top).end());
    EXPECT_EQ(ReadArgb(*image), expected);
  }
  // 8-bit rows have no colour map: they are written as grey (type 3), which
  // readers take as such, not as true colour of 8 bits.
  const uint8_t grey[2] = {0x20, 0xE0};
  const std::string greyPath = folder + "/grey.tga";
  ASSERT_EQ(writer.Save(greyPath.c_str(), grey, 8, 2, -1), 0);
  EXPECT_EQ(testing_support::ReadFile(greyPath)[2], 3);
  cTGAImage greyImage;
  ASSERT_EQ(greyImage.LoadFile(greyPath.c_str()), 0);
  EXPECT_EQ(ReadArgb(greyImage), (std::vector<uint32_t>{0xFF202020, 0xFFE0E0E0}));
  EXPECT_EQ(writer.Save((folder + "/bad.tga").c_str(), pixels, 12, 3, 2), 1);
  EXPECT_EQ(writer.Save((folder + "/missing/folder/x.tga").c_str(), pixels, 32, 3, 2), 1);
  cTGAImage missing;
  EXPECT_EQ(missing.LoadFile((folder + "/none.tga").c_str()), 1);
  EXPECT_FALSE(missing.ReadSize((folder + "/none.tga").c_str(), nullptr, nullptr));
}

TEST(TgaImage, DitherChangesTheFileRowsInPlace) {
  Bytes file = TgaHeader(2, 1, 1, 24, 0);
  Append(file, {255, 255, 255});
  cTGAImage image;
  ASSERT_EQ(LoadBytes(image, file), 0);
  EXPECT_EQ(image.Dither(5, 6, 5), 0);
  EXPECT_EQ(ReadArgb(image), (std::vector<uint32_t>{0xFFF8FCF8}));
}

}  // namespace
