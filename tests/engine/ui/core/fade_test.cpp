// The fade and the screens that fade in and out with it: the alpha of every
// step, the report in the step after the end whatever the frames, frozen
// ends, the keys of the layout section, and the screen's fade states.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/render/graphics/graphics.h"
#include "engine/ui/core/fade.h"
#include "engine/ui/core/menu_with_fade.h"
#include "engine/ui/widgets/widget_fixture.h"

namespace {

using Core::UIFade;
using Core::UIMenuWithFade;

class FadeTest : public widget_test::WidgetTest {
 protected:
  // A fade loaded from `keys`, under the screen (which records the clicks).
  UIFade* LoadFade(const std::string& keys) { return Load<UIFade>("[f]\n" + keys + "\n", "f"); }
  // One frame with the window drawn; its result.
  static int DrawFrame(UIWnd* w) {
    EXPECT_TRUE(grBeginFrame());
    const int result = w->Draw();
    grEndFrame(nullptr, nullptr);
    return result;
  }
};

// The report comes from the steps alone: with no frame, one or three frames
// a step, in the step after the end.
TEST_F(FadeTest, AlphaOfEveryStepAndTheReportInTheStepAfterTheEnd) {
  for (int frames : {1, 0, 3}) {
    SCOPED_TRACE(frames);
    screen_.clicks.clear();
    UIFade* fade = LoadFade("xs=10\nys=10\nstart=255\nfin=0\nperiod=500\nisStart=1\nisFadeIn=1");
    EXPECT_EQ(fade->state, kWndStateIgnore);
    // 12.75 less in every 25 ms step, rounded to the nearest with halves to
    // even (229.5 gives 230, 178.5 gives 178).
    std::vector<int> alphas = {fade->DrawAlpha()};
    int endStep = -1, reportStep = -1;
    for (int step = 1; step <= 30; ++step) {
      const size_t heard = screen_.clicks.size();
      if (fade->Update(25)) {
        if (screen_.clicks.size() > heard) {
          EXPECT_EQ(reportStep, -1);
          reportStep = step;
        } else {
          EXPECT_EQ(endStep, -1);
          endStep = step;
        }
      }
      alphas.push_back(fade->DrawAlpha());
      for (int f = 0; f < frames; ++f) EXPECT_EQ(DrawFrame(fade), 0);
    }
    const std::vector<int> first = {255, 242, 230, 217, 204, 191, 178, 166};
    EXPECT_EQ(std::vector<int>(alphas.begin(), alphas.begin() + 8), first);
    EXPECT_EQ(alphas[19], 13);
    EXPECT_EQ(alphas[20], -1);  // ended, not frozen: nothing drawn
    EXPECT_EQ(endStep, 20);
    EXPECT_EQ(reportStep, 21);
    EXPECT_EQ(screen_.clicks, std::vector<std::string>{"f"});
    EXPECT_EQ(fade->notifyCounter, -1);
    screen_.RemoveChild(fade);
  }
}

TEST_F(FadeTest, KeysDirectionsAndFrozenEnds) {
  struct Case {
    const char* keys;
    int firstAlpha;
    int steps;  // until the end
    int endAlpha;
  };
  const Case cases[] = {
      // Frozen ends above 5 stay on screen; 5 and below do not.
      {"start=255\nfin=6\nperiod=100\nisFreeze=1\nisStart=1\nisFadeIn=1", 255, 4, 6},
      {"start=255\nfin=4\nperiod=100\nisFreeze=1\nisStart=1\nisFadeIn=1", 255, 4, -1},
      {"start=255\nfin=6\nperiod=100\nisStart=1\nisFadeIn=1", 255, 4, -1},
      // Not a fade in: from fin to start.
      {"start=200\nfin=10\nperiod=100\nisFreeze=1\nisStart=1", 10, 4, 200},
      // A negative period runs the other way over its magnitude.
      {"start=200\nfin=10\nperiod=-100\nisFreeze=1\nisStart=1\nisFadeIn=1", 10, 4, 200},
      // Alphas from the file are kept in 0 to 255 when drawn.
      {"start=400\nfin=-50\nperiod=50\nisFreeze=1\nisStart=1\nisFadeIn=1", 255, 2, -1},
      {"start=-50\nfin=900\nperiod=50\nisFreeze=1\nisStart=1\nisFadeIn=1", 0, 2, 255},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    UIFade* fade = LoadFade(c.keys);
    EXPECT_TRUE(fade->IsRunning());
    EXPECT_EQ(fade->DrawAlpha(), c.firstAlpha);
    int steps = 1;
    while (!fade->Update(25) && steps < 100) ++steps;
    EXPECT_EQ(steps, c.steps);
    EXPECT_EQ(fade->DrawAlpha(), c.endAlpha);
    screen_.RemoveChild(fade);
  }
}

TEST_F(FadeTest, StartRunsWithTheLoadedPeriodAndAPeriodOfZeroEndsAtOnce) {
  UIFade* fade = LoadFade("start=255\nfin=0\nperiod=100");
  EXPECT_FALSE(fade->IsRunning());  // loaded, not started
  EXPECT_EQ(fade->DrawAlpha(), -1);
  EXPECT_EQ(fade->Start(0, 1, 0), 0);  // to black, frozen
  EXPECT_EQ(fade->DrawAlpha(), 0);
  for (int i = 0; i < 4; ++i) fade->Update(25);
  EXPECT_EQ(fade->DrawAlpha(), 255);
  EXPECT_TRUE(fade->freeze);

  // Nothing to run: the end stands at once and is reported in the next
  // step, without a step that ends it.
  fade->StartFade(0, true, true);
  EXPECT_FALSE(fade->IsRunning());
  EXPECT_EQ(fade->DrawAlpha(), -1);  // frozen at 0
  EXPECT_EQ(DrawFrame(fade), 0);
  EXPECT_TRUE(screen_.clicks.empty());
  EXPECT_EQ(fade->Update(25), 1);
  EXPECT_EQ(screen_.clicks, std::vector<std::string>{"f"});
  // A new run drops the report of an end not yet told.
  fade->StartFade(0, true, true);
  fade->StartFade(100, true, true);
  EXPECT_EQ(fade->Update(25), 0);
  EXPECT_EQ(screen_.clicks.size(), 1u);
}

TEST_F(FadeTest, MissingFilesAndListenersAndHiddenFades) {
  // A missing file or section name loads nothing: a finished fade.
  UIFade unloaded;
  unloaded.Load("missing.ini", "f");
  unloaded.Load(nullptr, "f");
  Put("layout.ini", "[f]\nstart=1\n");
  unloaded.Load("layout.ini", "");
  EXPECT_EQ(unloaded.GetName(), "");
  EXPECT_EQ(unloaded.startAlpha, 255);
  EXPECT_EQ(unloaded.DrawAlpha(), -1);

  // Without a listener the end is counted, never reported, and forgotten.
  UIFade alone;
  alone.StartFade(25, true, false);
  EXPECT_EQ(alone.Update(25), 1);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(alone.Update(25), 0);
  EXPECT_EQ(alone.notifyCounter, 2);

  // A hidden fade neither draws nor reports; shown again, it reports.
  UIFade* hidden = LoadFade("start=255\nperiod=25\nisStart=1\nisFadeIn=1");
  hidden->Update(25);
  hidden->SetHidden(true);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(hidden->Update(25), 0);
    EXPECT_EQ(DrawFrame(hidden), 0);
  }
  EXPECT_TRUE(screen_.clicks.empty());
  hidden->SetHidden(false);
  EXPECT_EQ(hidden->Update(25), 1);
  EXPECT_EQ(screen_.clicks, std::vector<std::string>{"f"});
}

// Counts the ends of the fade-out.
class Menu : public UIMenuWithFade {
 public:
  void OnFadeOutDone() override { ++fadeOuts; }
  int fadeOuts = 0;
};

TEST_F(FadeTest, ScreenFadesInThenOutAndHearsOfEachEnd) {
  Put("menu.ini", "[Main]\nx=0\n");
  auto* menu = new Menu;
  menu->Load("menu.ini", "Main");
  screen_.AddChild(menu);
  auto* fade = dynamic_cast<UIFade*>(menu->FindChild("fade"));
  ASSERT_NE(fade, nullptr);
  EXPECT_EQ(menu->PeekChild(0), fade);
  EXPECT_EQ(std::make_tuple(int{fade->xs}, int{fade->ys}, fade->freeze),
            std::make_tuple(1024, 768, true));
  EXPECT_EQ(fade->DrawAlpha(), 255);
  EXPECT_EQ(menu->fadeState, UIMenuWithFade::kFadingIn);

  auto runUntilReported = [&](size_t clicks) {
    int steps = 0;
    while (screen_.clicks.size() < clicks && menu->fadeOuts == 0 && steps < 100) {
      menu->Update(25);
      DrawFrame(menu);
      ++steps;
    }
    return steps;
  };
  // In: 20 steps, reported in the 21st; the click goes on.
  EXPECT_EQ(runUntilReported(1), 21);
  EXPECT_EQ(menu->fadeState, UIMenuWithFade::kShown);
  EXPECT_EQ(screen_.clicks, std::vector<std::string>{"Fade"});
  // Out to black, kept black; the end reaches OnFadeOutDone only.
  menu->StartFadeOut();
  EXPECT_EQ(menu->fadeState, UIMenuWithFade::kFadingOut);
  EXPECT_EQ(fade->DrawAlpha(), 0);
  EXPECT_EQ(runUntilReported(99), 21);
  EXPECT_EQ(menu->fadeOuts, 1);
  EXPECT_EQ(fade->DrawAlpha(), 255);
  EXPECT_EQ(screen_.clicks.size(), 1u);
}

TEST_F(FadeTest, ScreenTellsTheFadeByNameInAnyCase) {
  auto* menu = new Menu;
  screen_.AddChild(menu);
  ui_test::LogWnd other("FADE");
  menu->OnClick(&other);  // a fade-in report
  EXPECT_EQ(menu->fadeState, UIMenuWithFade::kShown);
  ui_test::LogWnd button("button");
  menu->OnClick(&button);
  EXPECT_EQ(screen_.clicks, (std::vector<std::string>{"FADE", "button"}));
  // Without a fade child the screen still fades out, but never hears of it.
  menu->StartFadeOut();
  EXPECT_EQ(menu->fadeState, UIMenuWithFade::kFadingOut);
  for (int i = 0; i < 30; ++i) menu->Update(25);
  EXPECT_EQ(menu->fadeOuts, 0);
  EXPECT_EQ(menu->OnClick(&other), 1);
  EXPECT_EQ(menu->fadeOuts, 1);
}

}  // namespace
