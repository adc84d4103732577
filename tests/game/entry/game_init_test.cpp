// The game's start and end with the devices faked (recording graphics and
// sound, the test's clock): what GameInit sets up and in which order it must
// have happened, what GameDone leaves, two runs with the same seed and input
// writing the same game log, and the same log whatever the frame times.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/game_services.h"
#include "engine/core/app/app_input.h"
#include "engine/core/app/app_state.h"
#include "engine/render/graphics/graphics.h"
#include "engine/ui/core/logo.h"
#include "engine/ui/ui_modes.h"
#include "engine/ui/ui_wnd.h"
#include "engine/ui/widget_factory.h"
#include "entry_fixture.h"
#include "game/entry/game_entry.h"
#include "game/screens/flow/screen_flow.h"
#include "platform/window/input_codes.h"
#include "support/png_image.h"

namespace {

using entry_test::EntryTest;

constexpr const char* kLogo =
    "[Main]\ntype=sprite\nnormal=data/logo/a.png\nshow_time=500\n"
    "[second]\ntype=dice\nshow_time=600\n";

// A window that draws from the logic stream at every step, as the windows of
// the screens that take part in replays do.
class DiceWnd : public UIWnd {
 public:
  int Update(int elapsedMs) override {
    Random::get(6);
    return UIWnd::Update(elapsedMs);
  }
};

class GameInitTest : public EntryTest {
 protected:
  void SetUp() override {
    EntryTest::SetUp();
    UseRecordingGraphics();
    RegisterWidgetClass<DiceWnd>("dice");
    Put("game.ini", "[main]\nname=Start test\npromo=2\n");
    Put("data/test.ini",
        "[main]\nGame_Log_On_Playback=1\nGame_Show_Menu_Bounds=1\nGame_Random_Seed=77\n");
    Put("data/logo/logo.ini", kLogo);
    ASSERT_TRUE(testing_support::WritePng(Path("data/logo/a.png"),
                                          std::vector<uint32_t>(64 * 32, 0xFF336699), 64, 32));
    Put("data/menu/applicationLoading.ini", "[Main]\nxs=1024\nys=768\n[dice]\ntype=dice\n");
  }
  void TearDown() override {
    EntryTest::TearDown();
    UnregisterWidgetType("dice");
    UISetBoundsMode(false);
  }
};

TEST_F(GameInitTest, StartsTheEngineThenTheGameThenTheFirstScreen) {
  StartGame();
  // The version was handed over before graphics started (else a box).
  EXPECT_TRUE(boxes_.Requests().empty());
  EXPECT_TRUE(grIsInited());
  EXPECT_EQ(gApp().engineOption, 0);
  EXPECT_EQ(gApp().bigIcon, 101);
  int iconWidth = 0, iconHeight = 0;
  gApp().window->GetIconSize(iconWidth, iconHeight);
  EXPECT_EQ(iconWidth, 32);
  // The developer flags were read before the log opened and the bounds
  // display came on; the log was open before the streams were seeded.
  EXPECT_TRUE(UIIsBoundsMode());
  EXPECT_TRUE(IsGameLogEnabled());
  EXPECT_EQ(std::string(GameLogBuffered()), "[Random]:Init 77\n");
  EXPECT_LT(gApp().cursorCounter, 0);
  EXPECT_EQ(GetPromoValue(), 2);
  // The engine's layers reach the game's services.
  ASSERT_NE(GetGameServices().visualRandom, nullptr);
  const int32_t visual = Random::VisualState();
  GameVisualRandom();
  EXPECT_NE(Random::VisualState(), visual);
  GameLogLine("from the engine");
  EXPECT_EQ(std::string(GameLogBuffered()), "[Random]:Init 77\nfrom the engine\n");
  // Every layer's keywords, the game's last.
  for (const char* keyword : {"sprite", "fade", "gameLogo", "resourceValue"}) {
    EXPECT_TRUE(IsWidgetTypeRegistered(keyword)) << keyword;
  }
  for (const char* keyword : {"gameLogo", "caustic", "fxcaustic"}) {
    const std::unique_ptr<UIWnd> made(CreateWidgetByType(keyword));
    EXPECT_NE(made, nullptr) << keyword;
  }
  // Sound started before the first logo, which is the current screen.
  EXPECT_TRUE(sndIsInited());
  EXPECT_NE(dynamic_cast<UILogo*>(UIGetRootWindow()->PeekChild(0)), nullptr);
}

TEST_F(GameInitTest, DoneEndsSoundAndGraphicsAndFlushesTheLog) {
  StartGame();
  EXPECT_EQ(Frame(25), 0);
  StopGame();
  EXPECT_EQ(UIGetRootWindow(), nullptr);
  EXPECT_FALSE(grIsInited());
  EXPECT_FALSE(sndIsInited());
  EXPECT_EQ(testing_support::ReadFile(Path("log.txt")), "[Random]:Init 77\n");
  // The engine saw both shut down (else a box each).
  EXPECT_TRUE(boxes_.Requests().empty());
}

// The close's saves alone, for an end that cannot run the whole close (the
// display went away): the game log is on the disk, and nothing is torn down.
TEST_F(GameInitTest, TheCloseSavesAloneWriteTheLogAndTearNothingDown) {
  StartGame();
  EXPECT_EQ(Frame(25), 0);
  GameCloseSaves();
  EXPECT_EQ(testing_support::ReadFile(Path("log.txt")), "[Random]:Init 77\n");
  EXPECT_NE(UIGetRootWindow(), nullptr);
  EXPECT_TRUE(grIsInited());
  EXPECT_TRUE(sndIsInited());
  StopGame();
}

class ScriptedRunTest : public GameInitTest {
 protected:
  // Runs the game over a fixed script of frame times and input; returns the
  // game log it wrote.
  std::string ScriptedRun() {
    StartGame();
    const uint64_t frameTimes[] = {16, 17, 33, 9, 120, 400, 25, 3};
    for (int frame = 0; frame < 160; ++frame) {
      if (frame == 12) GameMessage(platform::kMsgKeyDown, platform::kKeySpace, 0);
      if (frame == 40) GameMessage(platform::kMsgMouseMove, 0, platform::PackPoint(300, 200));
      if (frame == 41) GameMessage(platform::kMsgKeyDown, platform::kKeyF1 + 7, 0);
      Frame(frameTimes[frame % 8]);
    }
    StopGame();
    return testing_support::ReadFile(Path("log.txt"));
  }
};

// The main loop's frames, as the wall clock gives them, over the same 4 s:
// the logos fade in and out and the loading screen opens on the same logic
// steps whether a frame comes three times a step, once a step or once in
// five steps, so the dice draw at the same step times.
TEST_F(GameInitTest, TheLogosAndTheLoadingWriteTheSameLogWhateverTheFrameTimes) {
  const std::vector<uint64_t> paces[] = {{25}, {125}, {8, 8, 9}};
  std::vector<std::string> logs;
  for (const std::vector<uint64_t>& frameTimes : paces) {
    StartGame();
    uint64_t elapsed = 0;
    for (size_t frame = 0; elapsed < 4000; ++frame) {
      elapsed += frameTimes[frame % frameTimes.size()];
      ASSERT_EQ(Frame(frameTimes[frame % frameTimes.size()]), 0);
    }
    StopGame();
    logs.push_back(testing_support::ReadFile(Path("log.txt")));
  }
  // The second logo's dice drew at every step it stood, until it left for
  // the loading screen.
  EXPECT_NE(logs[0].find("[Random - get ]:2100\n"), std::string::npos);
  EXPECT_EQ(logs[1], logs[0]);
  EXPECT_EQ(logs[2], logs[0]);
}

TEST_F(ScriptedRunTest, TwoRunsWithTheSameSeedAndInputWriteTheSameLog) {
  const std::string first = ScriptedRun();
  const std::string second = ScriptedRun();
  EXPECT_EQ(first, second);
  // The logos were skipped to the dice, which drew at every step since.
  EXPECT_GT(first.size(), 1000u);
  EXPECT_EQ(first.rfind("[Random]:Init 77\n", 0), 0u);
}

}  // namespace
