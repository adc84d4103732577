// The logo screen: the logos of data/logo/logo.ini one after another with
// their show times and sounds, a key that skips a logo, and the hand-over to
// the game's loading screen at the end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/app/app_timer.h"
#include "engine/core/sound/sound.h"
#include "engine/render/graphics/graphics.h"
#include "engine/ui/core/logo.h"
#include "engine/ui/screen_layout.h"
#include "engine/ui/ui_fixture.h"
#include "engine/ui/ui_input.h"
#include "engine/ui/widget_factory.h"
#include "engine/ui/widgets/engine_widgets.h"
#include "platform/window/input_codes.h"
#include "support/sound_library_fixture.h"

namespace {

int gHandOvers = 0;

// The logo screens with the recording sound device behind them.
class LogoTest : public ui_test::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    sound_library_fixture::gNow = 5000;
    SetEngineClock(&sound_library_fixture::FakeClock);
    InitTimer();
    previousFactory_ =
        platform::SetSoundDeviceFactory([](std::string*) -> std::unique_ptr<platform::SoundDevice> {
          return std::make_unique<sound_library_fixture::TrackedDevice>();
        });
    sndSetStreamingThreadEnabled(false);
    sndInit(nullptr);
    sndSetGroupVolume(1.0f, kSoundGroupSounds);
    RegisterEngineWidgets();
    gHandOvers = 0;
    previousHook_ = SetShowApplicationLoadingHook([] { ++gHandOvers; });
    PutImage("data/logo/a.png", 64, 32);
    PutImage("data/logo/b.png", 32, 32);
    Put("a.wav", sound_library_fixture::MonoWav(3000));
    Put("b.wav", sound_library_fixture::MonoWav(3000));
  }
  void TearDown() override {
    SetShowApplicationLoadingHook(previousHook_);
    UIDestroyWindow(UIGetRootWindow());
    sndDone();
    platform::SetSoundDeviceFactory(previousFactory_);
    SetEngineClock(nullptr);
    UiTest::TearDown();
  }

  // One 25 ms logic step and one frame, as the game runs them.
  void StepAndFrame() {
    {
      UIDispatchScope step;
      UIGetRootWindow()->Update(25);
    }
    UIDispatchScope frame;
    ASSERT_TRUE(grBeginFrame());
    UIGetRootWindow()->Draw();
    grEndFrame(nullptr, nullptr);
  }
  static UILogo* Current() { return dynamic_cast<UILogo*>(UIGetRootWindow()->PeekChild(0)); }

  platform::SoundDeviceFactory previousFactory_;
  ShowApplicationLoadingHook previousHook_ = nullptr;
};

// "Main" is the first logo; the second has the default show time; there is
// no third.
constexpr const char* kTwoLogos =
    "[Main]\ntype=sprite\nnormal=data/logo/a.png\nshow_time=1000\nsound=a.wav\n"
    "[second]\ntype=sprite\nx=10\nnormal=data/logo/b.png\nsound=b.wav\n";

TEST_F(LogoTest, LogosFollowEachOtherByTheirShowTimesThenHandOver) {
  Put("data/logo/logo.ini", kTwoLogos);
  MakeRoot();
  SetCurrentScreen(UILogo::Create(0), 0);
  ASSERT_NE(Current(), nullptr);
  EXPECT_EQ(Current()->showTime, 1000);
  EXPECT_TRUE(sndIsPlaying(Current()->sound));
  struct Opened {
    int step, logo;
    bool operator==(const Opened&) const = default;
  };
  std::vector<Opened> opened;
  int handOverStep = -1;
  UILogo* last = Current();
  for (int step = 1; step <= 400 && handOverStep < 0; ++step) {
    StepAndFrame();
    if (gHandOvers > 0) handOverStep = step;
    if (Current() != last) {
      last = Current();
      opened.push_back({step, last->logoIndex});
    }
  }
  // Logo 0: faded in by step 21, past 1000 ms at step 41, faded out by step
  // 61, and the frame of step 62 opens logo 1. Logo 1 waits 7000 ms (step
  // 281), fades out by step 301, and opens logo 2 in the frame of step 302,
  // which has no section: its first update hands over.
  EXPECT_EQ(opened, (std::vector<Opened>{{62, 1}, {62 + 302, 2}}));
  EXPECT_EQ(handOverStep, 62 + 302 + 1);
  EXPECT_EQ(gHandOvers, 1);
}

TEST_F(LogoTest, SecondLogoIsPlacedByTheScreenAndKeepsItsDefaultTime) {
  Put("data/logo/logo.ini", std::string(kTwoLogos) + "[Main2]\n");
  UILogo* logo = UILogo::Create(1);
  EXPECT_EQ(logo->showTime, UILogo::kDefaultShowTime);
  ASSERT_NE(logo->PeekChild(1), nullptr);
  EXPECT_EQ(logo->PeekChild(1)->x, 10);
  EXPECT_EQ(logo->PeekChild(0)->GetName(), "Fade");
  UIDestroyWindow(logo);
  // A section whose type makes nothing is no logo.
  UILogo* empty = UILogo::Create(2);
  EXPECT_EQ(empty->PeekChild(1), nullptr);
  UIDestroyWindow(empty);
  UILogo* none = UILogo::Create(-1);
  EXPECT_EQ(none->PeekChild(1), nullptr);
  UIDestroyWindow(none);
}

TEST_F(LogoTest, AKeySkipsTheLogoAtOnceAndStopsItsSound) {
  Put("data/logo/logo.ini", kTwoLogos);
  MakeRoot();
  SetCurrentScreen(UILogo::Create(0), 0);
  for (int i = 0; i < 5; ++i) StepAndFrame();  // still fading in
  const SoundHandle first = Current()->sound;
  ASSERT_TRUE(sndIsPlaying(first));
  EXPECT_EQ(UIDispatchKeyDown(platform::kKeySpace, 0), 1);
  ASSERT_NE(Current(), nullptr);
  EXPECT_EQ(Current()->logoIndex, 1);
  EXPECT_FALSE(sndIsPlaying(first));
  EXPECT_TRUE(sndIsPlaying(Current()->sound));
  // A mouse button is a key too; after the last logo the next update hands
  // over.
  UIDispatchKeyDown(platform::kKeyMouseLeft, platform::PackPoint(5, 5));
  EXPECT_EQ(Current()->logoIndex, 2);
  EXPECT_EQ(gHandOvers, 0);
  StepAndFrame();
  EXPECT_EQ(gHandOvers, 1);
}

TEST_F(LogoTest, WithoutALoadingScreenTheLastLogoStays) {
  SetShowApplicationLoadingHook(nullptr);
  MakeRoot();
  SetCurrentScreen(UILogo::Create(0), 0);  // no logo file at all
  UILogo* logo = Current();
  ASSERT_NE(logo, nullptr);
  for (int i = 0; i < 3; ++i) StepAndFrame();
  EXPECT_EQ(Current(), logo);
}

}  // namespace
