// The images of the sample core widgets screen are this folder's maker's
// own. QV_UPDATE_SAMPLE=1 in the environment writes them into the sample
// folder instead of comparing them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "core_demo_images.h"
#include "support/png_image.h"

namespace {

namespace fs = std::filesystem;

// The pixels of a PNG file as 0xAARRGGBB; an empty picture when unreadable.
core_demo::Picture ReadPng(const fs::path& path) {
  core_demo::Picture picture(0, 0);
  if (!testing_support::ReadPng(path.string(), &picture.argb, &picture.width, &picture.height)) {
    return core_demo::Picture(0, 0);
  }
  return picture;
}

TEST(CoreDemoImages, AreTheMakersOwn) {
  const fs::path folder = fs::path(QV_SAMPLE_DIR) / "data/menu/core_demo";
  const bool update = std::getenv("QV_UPDATE_SAMPLE") != nullptr;
  if (update) fs::create_directories(folder);
  for (const core_demo::DemoImage& image : core_demo::MakeCoreDemoImages()) {
    SCOPED_TRACE(image.name);
    if (update) {
      ASSERT_TRUE(image.picture.Save((folder / image.name).string()));
    }
    const core_demo::Picture committed = ReadPng(folder / image.name);
    EXPECT_EQ(committed.width, image.picture.width);
    EXPECT_EQ(committed.height, image.picture.height);
    EXPECT_TRUE(committed.argb == image.picture.argb);
  }
}

}  // namespace
