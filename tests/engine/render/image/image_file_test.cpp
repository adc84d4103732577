// Image files loaded by name: the header decides before the rest of the file
// is read, and nothing past what the image can use is read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/base/singleton.h"
#include "engine/render/image/image.h"
#include "engine/render/image_fixtures.h"
#include "platform/system/memory_files.h"
#include "support/test_support.h"

namespace {

using image_test::Bytes;

class ImageFileTest : public testing::Test {
 protected:
  void TearDown() override {
    platform::ClearMemoryFiles();
    DestroyAllSingletons();
  }
  testing_support::ScopedWorkingFolder work_;
};

// Big endian, as PNG and JPEG store their sizes.
void Put32(Bytes& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

void Put(const std::string& name, Bytes bytes, size_t trailing) {
  bytes.resize(bytes.size() + trailing, 0x5A);
  platform::SetMemoryFile(name, std::string(bytes.begin(), bytes.end()));
}

// Headers whose size is refused, each followed by 4 MiB: only the header is
// read, whatever the kind.
TEST_F(ImageFileTest, RefusedSizesCostOnlyTheHeader) {
  Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  Put32(png, 20000);
  Put32(png, 20000);
  png.insert(png.end(), {8, 2, 0, 0, 0, 0, 0, 0, 0});
  // A JPEG with an application segment before its frame header, 16385 wide.
  Bytes jpeg = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10};
  jpeg.resize(jpeg.size() + 14, 0);
  jpeg.insert(jpeg.end(), {0xFF, 0xC0, 0x00, 0x11, 8, 0x00, 0x01, 0x40, 0x01, 3});
  const struct {
    const char* name;
    Bytes head;
  } cases[] = {
      {"big.png", png},
      {"big.jpg", jpeg},
      {"big.tga", image_test::TgaHeader(2, 16384, 16384, 32, 0)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Put(c.name, c.head, 4 << 20);
    EXPECT_EQ(LoadImageByName(c.name), nullptr);
    EXPECT_LT(platform::MemoryFileBytesRead(c.name), 64u * 1024);
  }
}

// A small picture at the start of a large file: the trailing bytes are not
// read (a TGA's pixels end where its header says), and those that cannot be
// read do not matter.
TEST_F(ImageFileTest, OnlyTheBytesAnImageUsesAreRead) {
  Bytes tga = image_test::TgaHeader(2, 2, 1, 24, 0);
  tga.insert(tga.end(), {1, 2, 3, 4, 5, 6});
  Put("small.tga", tga, 8 << 20);
  platform::SetMemoryFileReadError("small.tga", tga.size());
  auto image = LoadImageByName("small.tga");
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->GetWidth(), 2);
  // The header twice (probed, then read with the rest), nothing more.
  EXPECT_LE(platform::MemoryFileBytesRead("small.tga"), 2 * tga.size());
}

TEST_F(ImageFileTest, EveryKindLoadsByName) {
  image_test::PngPicture picture;
  picture.width = 2;
  picture.rows = {{1, 2, 3, 4, 5, 6}};
  Put("a.png", image_test::WritePng(picture), 0);
  Put("a.jpg", image_test::WriteJpeg(3, 2, 3, Bytes(18, 128)), 0);
  for (const char* name : {"a.png", "a.jpg", "qvengine0.xpm"}) {
    SCOPED_TRACE(name);
    auto image = LoadImageByName(name);
    ASSERT_NE(image, nullptr);
    EXPECT_GT(image->GetWidth(), 1);
  }
  EXPECT_EQ(LoadImageByName("missing.png"), nullptr);
  EXPECT_EQ(LoadImageByName("a.bmp"), nullptr);
}

}  // namespace
