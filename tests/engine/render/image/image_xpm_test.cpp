/*
 * Checks how an image object is chosen from a file name, and how the font picture built into the
 * program is decoded. CreateImageForFile hands back a reader, Load decodes it, and ReadArgb copies
 * the result out as 0xAARRGGBB values that are compared with the sheet's own text lines. Further
 * tests check the glyph cells against those lines, write the sheet out as a PNG, and feed
 * hand-written XPM tables to cXPMImage.
 */
#include "engine/render/image/image_xpm.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "engine/render/image/builtin_font_sheet.h"
#include "engine/render/image/image_jpeg.h"
#include "engine/render/image/image_png.h"
#include "engine/render/image/image_tga.h"
#include "engine/render/image_fixtures.h"
#include "support/test_support.h"

namespace {

using image_test::Bytes;
using image_test::LoadBytes;
using image_test::PngPicture;
using image_test::ReadArgb;
using image_test::WritePng;

TEST(CreateImageForFile, PicksTheKindByExtension) {
  enum Kind { kNone, kTga, kJpg, kPng, kXpm };
  struct Case {
    std::string name;
    Kind kind;
  };
  // The built-in sheet is matched by its whole name in either case, so a folder in front or
  // another .xpm name gives no image. In the last row 1019 + 4 = 1023 characters just fit the
  // limit; after 1023 letters the extension lies wholly beyond it.
  const Case cases[] = {
      {"data/a.tga", kTga},
      {"DATA\\A.TGA", kTga},
      {"pic.tga.png", kTga},  // ".tga" is looked for first, anywhere
      {"pic.png.tga", kTga},
      {"photo.JPG", kJpg},
      {"x.png", kPng},
      {"qvengine0.xpm", kXpm},
      {"QVEngine0.XPM", kXpm},
      {"other.xpm", kNone},
      {"data/qvengine0.xpm", kNone},
      {"a.bmp", kNone},
      {"tga", kNone},
      {"", kNone},
      // Only the first 1023 characters are looked at.
      {std::string(1023, 'a') + ".tga", kNone},
      {std::string(1019, 'a') + ".tga", kTga},
  };
  for (const Case& c : cases) {
    auto image = CreateImageForFile(c.name.c_str());
    Kind kind = kNone;
    // dynamic_cast of a null pointer gives null, so a name without an image keeps kNone.
    if (dynamic_cast<cTGAImage*>(image.get())) kind = kTga;
    if (dynamic_cast<cJPGImage*>(image.get())) kind = kJpg;
    if (dynamic_cast<cPNGImage*>(image.get())) kind = kPng;
    if (dynamic_cast<cXPMImage*>(image.get())) kind = kXpm;
    EXPECT_EQ(kind, c.kind) << c.name.substr(0, 40);
  }
  EXPECT_EQ(CreateImageForFile(nullptr), nullptr);
}

TEST(BuiltInImage, DecodesTo512x64WhiteOnTransparent) {
  int count = 0;
  const char* const* lines = BuiltInFontSheetLines(&count);
  // One header line, two colour lines and 64 pixel rows make 67, which is why row y is read from
  // lines[3 + y] below.
  ASSERT_EQ(count, 67);
  EXPECT_STREQ(lines[0], "512 64 2 1");
  auto image = CreateImageForFile("qvengine0.xpm");
  ASSERT_NE(image, nullptr);
  int w = 0, h = 0;
  EXPECT_TRUE(image->ReadSize("qvengine0.xpm", &w, &h));
  EXPECT_EQ(w, 512);
  EXPECT_EQ(h, 64);
  // No file is read: the data argument is ignored.
  ASSERT_EQ(image->Load(nullptr, 0), 0);
  EXPECT_EQ(image->GetBitsPerPixel(), 32);
  const std::vector<uint32_t> argb = ReadArgb(*image);
  // ReadArgb returns an empty vector when the copy fails, so this must hold before argb is
  // indexed.
  ASSERT_EQ(argb.size(), 512u * 64u);
  int white = 0;
  for (int y = 0; y < 64; ++y) {
    ASSERT_EQ(std::string(lines[3 + y]).size(), 512u);
    for (int x = 0; x < 512; ++x) {
      const char key = lines[3 + y][x];
      ASSERT_TRUE(key == ' ' || key == '.');
      EXPECT_EQ(argb[y * 512 + x], key == ' ' ? 0xFFFFFFFFu : 0u);
      white += key == ' ';
    }
  }
  // A blank sheet could pass the pixel comparison above, so a minimum of ink is asked for as well.
  EXPECT_GT(white, 1000);
}

TEST(BuiltInImage, EveryGlyphHasInkInsideItsOwnCellOnly) {
  int count = 0;
  const char* const* lines = BuiltInFontSheetLines(&count);
  // The cell each sheet pixel belongs to, or 0 outside every cell.
  std::vector<int> owner(512 * 64, 0);
  for (int code = kBuiltInFontFirstCode; code <= kBuiltInFontLastCode; ++code) {
    const int x0 = BuiltInFontCellX(code);
    // BuiltInFontCellX restarts at 0 for the second row, so the row has to come from the code
    // itself.
    const int y0 = code < kBuiltInFontSecondRowCode ? 0 : kBuiltInFontLineHeight;
    const int width = kBuiltInFontWidths[code - kBuiltInFontFirstCode];
    ASSERT_LE(x0 + width, 512) << code;
    for (int y = y0; y < y0 + kBuiltInFontLineHeight; ++y) {
      for (int x = x0; x < x0 + width; ++x) owner[y * 512 + x] = code;
    }
  }
  std::vector<int> ink(128, 0);
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 512; ++x) {
      if (lines[3 + y][x] != ' ') continue;
      ASSERT_NE(owner[y * 512 + x], 0) << "ink outside every cell at " << x << "," << y;
      ++ink[owner[y * 512 + x]];
    }
  }
  EXPECT_EQ(ink[' '], 0);
  for (int code = '!'; code <= kBuiltInFontLastCode; ++code) EXPECT_GT(ink[code], 0) << code;
  // Cells are the font's widths laid end to end, starting again at 83.
  EXPECT_EQ(BuiltInFontCellX(32), 0);
  EXPECT_EQ(BuiltInFontCellX(33), 5);
  EXPECT_EQ(BuiltInFontCellX(83), 0);
  EXPECT_EQ(BuiltInFontCellX(84), 9);
}

TEST(BuiltInImage, SavedAsPngForPeopleToLookAt) {
  auto image = CreateImageForFile("qvengine0.xpm");
  ASSERT_EQ(image->Load(nullptr, 0), 0);
  const std::vector<uint32_t> argb = ReadArgb(*image);
  // Shown white on dark grey so that the transparent parts can be seen.
  PngPicture table;
  table.width = 512;
  table.height = 64;
  for (int y = 0; y < 64; ++y) {
    Bytes row;
    for (int x = 0; x < 512; ++x) {
      // Grey level 40 is 0x28, hence the 0xFF282828 expected after reading back; the PNG has no
      // alpha, so its pixels come back opaque.
      const uint8_t v = argb[y * 512 + x] ? 255 : 40;
      row.insert(row.end(), {v, v, v});
    }
    table.rows.push_back(row);
  }
  const Bytes file = WritePng(table);
  // With the other pictures for people to look at, whatever folder the
  // program runs in.
  const std::filesystem::path artifacts = QV_ARTIFACT_DIR;
  std::error_code error;
  // The error_code overload reports failure without throwing; a folder that could not be made
  // shows up as a failed WriteFile.
  std::filesystem::create_directories(artifacts, error);
  const std::string path = (artifacts / "qvengine0.png").string();
  ASSERT_TRUE(testing_support::WriteFile(path, std::string(file.begin(), file.end())));
  std::printf("built-in font sheet: %s\n", path.c_str());
  cPNGImage back;
  ASSERT_EQ(LoadBytes(back, file), 0);
  const std::vector<uint32_t> shown = ReadArgb(back);
  for (size_t i = 0; i < argb.size(); ++i) {
    ASSERT_EQ(shown[i], argb[i] ? 0xFFFFFFFFu : 0xFF282828u) << i;
  }
}

TEST(XpmImage, ParsesColoursAndRefusesUnreadableTables) {
  const char* good[] = {"3 2 3 1", "a c #102030", "b c None", "a c #FF00ff", "abz", "b"};
  cXPMImage image(good, 6);
  ASSERT_EQ(image.Load(nullptr, 0), 0);
  // The later "a" line wins; an unknown key and a short row give 0.
  EXPECT_EQ(ReadArgb(image), (std::vector<uint32_t>{0xFFFF00FF, 0, 0, 0, 0, 0}));
  EXPECT_EQ(image.Dither(5, 5, 5), 0);
  // Five bits leave steps of 8, so 0xFF comes down to 0xF8 while the zero green and the alpha stay
  // as they were.
  EXPECT_EQ(ReadArgb(image)[0], 0xFFF800F8u);
  // XPM images are not written, and saving says so.
  const std::string path = testing_support::MakeTempFolder("xpm") + "/out.xpm";
  const uint32_t pixels[6] = {};
  EXPECT_EQ(image.Save(path.c_str(), pixels, 32, 3, 2), -1);
  EXPECT_NE(access(path.c_str(), F_OK), 0);

  struct Case {
    const char* what;
    std::vector<const char*> lines;
  };
  // Missing rows are refused although a short row is accepted above. The huge header asks for
  // 10,000,000,000 pixels, more than a 32-bit count can hold.
  const std::vector<Case> bad = {
      {"no lines", {}},
      {"header of three numbers", {"1 1 1", "a c #000000", "a"}},
      {"two characters per pixel", {"1 1 1 2", "aa c #000000", "aa"}},
      {"colour line without value", {"1 1 1 1", "a c", "a"}},
      {"empty colour line", {"1 1 1 1", "", "a"}},
      {"missing rows", {"1 3 1 1", "a c #000000", "a"}},
      {"huge", {"100000 100000 0 1"}},
      {"negative colours", {"1 1 -1 1", "a"}},
  };
  for (const Case& c : bad) {
    cXPMImage broken(c.lines.data(), static_cast<int>(c.lines.size()));
    EXPECT_EQ(broken.Load(nullptr, 0), 1) << c.what;
    EXPECT_EQ(broken.GetPixelSource().rows, nullptr) << c.what;
  }
}

}  // namespace
