// The program's first screens in the sample working folder: their files are
// this project's own, and started there headless the game shows its logo
// pages one after another, reaches the application loading screen and, on
// SIGTERM, shuts down in order.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/app/app_main.h"
#include "engine/core/settings/settings.h"
#include "engine/render/graphics/graphics.h"
#include "engine/ui/core/menu_with_fade.h"
#include "engine/ui/ui_root.h"
#include "entry_fixture.h"
#include "game/entry/game_entry.h"
#include "platform/system/paths.h"
#include "platform/system/quit_signal.h"
#include "sample_start_files.h"
#include "support/png_image.h"

namespace {

namespace fs = std::filesystem;
using entry_test::EntryTest;
using sample_start::Picture;

Picture ReadPng(const fs::path& path) {
  Picture picture(0, 0);
  if (!testing_support::ReadPng(path.string(), &picture.argb, &picture.width, &picture.height)) {
    return Picture(0, 0);
  }
  return picture;
}

// QV_UPDATE_SAMPLE=1 in the environment writes the files into the sample
// folder instead of comparing them.
TEST(SampleStartFiles, AreTheMakersOwn) {
  const bool update = std::getenv("QV_UPDATE_SAMPLE") != nullptr;
  for (const sample_start::SampleFile& file : sample_start::MakeSampleStartFiles()) {
    SCOPED_TRACE(file.path);
    const fs::path path = fs::path(QV_SAMPLE_DIR) / file.path;
    const bool picture = file.bytes.empty();
    if (update) {
      fs::create_directories(path.parent_path());
      ASSERT_TRUE(picture ? file.picture.Save(path.string())
                          : testing_support::WriteFile(path.string(), file.bytes));
    }
    if (picture) {
      const Picture committed = ReadPng(path);
      EXPECT_EQ(committed.width, file.picture.width);
      EXPECT_EQ(committed.height, file.picture.height);
      EXPECT_TRUE(committed.argb == file.picture.argb);
    } else {
      EXPECT_TRUE(testing_support::ReadFile(path.string()) == file.bytes);
    }
  }
}

// Which screen a frame shows, by the colour at the probe point.
enum class Seen { kOther, kValley, kProject, kLoading };

bool Near(uint32_t a, uint32_t b) {
  for (int shift = 0; shift < 24; shift += 8) {
    const int d = static_cast<int>(a >> shift & 0xFF) - static_cast<int>(b >> shift & 0xFF);
    if (d < -2 || d > 2) return false;
  }
  return true;
}

Seen Probe(const std::vector<uint32_t>& pixels) {
  const uint32_t p =
      pixels[static_cast<size_t>(sample_start::kProbeY) * 1024 + sample_start::kProbeX];
  if (Near(p, sample_start::kValleySky)) return Seen::kValley;
  if (Near(p, sample_start::kProjectBack)) return Seen::kProject;
  if (Near(p, sample_start::kLoadingBack)) return Seen::kLoading;
  return Seen::kOther;
}

class SampleStart : public EntryTest {
 protected:
  void SetUp() override {
    EntryTest::SetUp();
    UseSample();
    // The game log, for the check that it is flushed at the end.
    Put("data/test.ini", "[main]\nGame_Log_On_Playback=1\nGame_Random_Seed=31\n");
    KeepPicturesForReadBack();
  }
};

TEST_F(SampleStart, ShowsTheLogosThenTheLoadingScreenAndEndsOnSigterm) {
  StartGame();
  int32_t width = 0, height = 0;
  grGetClientSize(&width, &height);
  ASSERT_TRUE(width == 1024 && height == 768) << "the window is " << width << " x " << height;
  // Frames of 40 ms until the loading screen has faded in: every screen in
  // turn shows its own colour fully at least once.
  std::vector<Seen> shown;
  std::vector<uint32_t> pixels;
  for (int frame = 0; frame < 400 && (shown.empty() || shown.back() != Seen::kLoading); ++frame) {
    ASSERT_EQ(Frame(40), 0);
    ASSERT_TRUE(grDevice()->ReadBackBuffer(&pixels, &width, &height));
    const Seen seen = Probe(pixels);
    if (seen != Seen::kOther && (shown.empty() || shown.back() != seen)) shown.push_back(seen);
  }
  EXPECT_EQ(shown, (std::vector<Seen>{Seen::kValley, Seen::kProject, Seen::kLoading}));
  if (HasFailure()) testing_support::SavePicture("last_frame", pixels, width, height);
  UIWnd* screen = UIGetRootWindow()->PeekChild(0);
  ASSERT_NE(dynamic_cast<Core::UIMenuWithFade*>(screen), nullptr);
  EXPECT_NE(screen->FindChild("Back"), nullptr);
  EXPECT_NE(screen->FindChild("board"), nullptr);

  // SIGTERM closes the window; the loop ends, and the game and the engine
  // shut down in order.
  platform::InstallQuitSignalHandlers();  // as the program's entry does
  ASSERT_EQ(std::raise(SIGTERM), 0);
  appMainLoop(GameFrame);
  EXPECT_EQ(gApp().window, nullptr);
  const std::string profGame = GetProfGameIniPath();
  StopGame();
  EXPECT_NE(testing_support::ReadFile(platform::NativePath(profGame)).find("FullScreen=0"),
            std::string::npos);
  EXPECT_EQ(testing_support::ReadFile(Path("log.txt")).rfind("[Random]:Init 31\n", 0), 0u);
}

}  // namespace
