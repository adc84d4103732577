// The keyframed animation windows: the acts of "newAnim" with their random
// choice on the logged stream, the track state machine of "newAnimBtn" with
// its tracks present, missing and numbered by value, where the switch draws,
// and the sliding thumb of "newAnimScroll".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "animated_fixture.h"
#include "engine/anim/keyframe/animation_node.h"
#include "engine/anim/keyframe/animation_writer.h"
#include "engine/anim/keyframe/text_container.h"
#include "engine/ui/animated/animated_widgets.h"
#include "engine/ui/animated/new_anim_scroll.h"
#include "engine/ui/animated/new_anim_switch.h"
#include "engine/ui/animated/new_anim_wnd.h"
#include "engine/ui/screen_layout.h"
#include "engine/ui/widget_factory.h"
#include "engine/ui/widgets/engine_widgets.h"
#include "platform/system/paths.h"
#include "platform/window/input_codes.h"

namespace {

using animated_test::AnimatedTest;
using animated_test::gGameLog;
using animated_test::gLogicValues;
using animated_test::Near;
using Core::UINewAnimSwitch;

N_Key Key(float time, float value) {
  N_Key key;
  key.time = time;
  key.value = value;
  key.colour = {255, 255, 255, 0};
  return key;
}

class NewAnim : public AnimatedTest {
 protected:
  void TearDown() override {
    CGlobalTextContainer::Current()->Clear();
    AnimatedTest::TearDown();
  }

  // data/k/<name>.anm2: a 20 x 10 image drawn at the placement, its x
  // moving 0 to 30 over three seconds, with the given tracks beside it.
  void WriteAnimation(const std::string& name, std::vector<PlayTrack> tracks) {
    PutImage("data/k/face.png", 20, 10, 0xFFFFFFFF);
    N_Animation root("root");
    for (int c : {kChannelAlpha, kChannelScaleX, kChannelScaleY}) *root.GetChannel(c) = {Key(0, 1)};
    *root.GetChannel(kChannelColour) = {Key(0, 0)};
    auto face = std::make_unique<N_Animation>("face");
    face->imageFile = "face.png";
    for (int c : {kChannelAlpha, kChannelScaleX, kChannelScaleY})
      *face->GetChannel(c) = {Key(0, 1)};
    *face->GetChannel(kChannelColour) = {Key(0, 0)};
    *face->GetChannel(kChannelWidth) = {Key(0, 20)};
    *face->GetChannel(kChannelHeight) = {Key(0, 10)};
    *face->GetChannel(kChannelPosX) = {Key(0, 0), Key(3, 30)};
    root.AddChild(std::move(face));
    root.tracks = std::move(tracks);
    ASSERT_TRUE(SaveAnimation(("data/k/" + name + ".anm2").c_str(), root));
    platform::InvalidatePathCache();
  }

  static std::string Section(const std::string& name, const std::string& keys) {
    return "[w]\nx=100\ny=50\nxs=40\nys=20\nanimationDirectory=data/k\nanim=data/k/" + name +
           ".anm2\n" + keys;
  }

  static std::string Playing(const UINewAnimSwitch* sw) {
    const N_Animation* a = sw->animation.get();
    const int32_t index = a->GetSelectedTrack();
    return index < 0 ? "" : a->tracks[static_cast<size_t>(index)].name;
  }

  // Steps of 25 ms until the track changes (at most `limit` ms).
  static void UntilTrackChanges(UINewAnimSwitch* sw, int limit = 5000) {
    const int32_t track = sw->track;
    for (int t = 0; t < limit && sw->track == track; t += 25) sw->Update(25);
  }
};

TEST_F(NewAnim, KeywordsMakeTheKeyframedWindows) {
  RegisterAnimatedWidgets();
  for (const auto& [keyword, type] :
       {std::pair{"newAnim", "sprite"}, {"newAnimBtn", "sprite"}, {"newAnimScroll", "switch"}}) {
    UIWnd* made = CreateWidgetByType(keyword);
    ASSERT_NE(made, nullptr) << keyword;
    EXPECT_STREQ(made->GetTypeName(), type);
    delete made;
  }
  for (const char* const* k = kAnimatedWidgetKeywords; *k; ++k) UnregisterWidgetType(*k);
}

TEST_F(NewAnim, IdleActNotifiesAtEachEndAndDrawsOneRandomValue) {
  WriteAnimation("a", {});
  auto* wnd = Load<Core::UINewAnimWnd>(
      Section("a", "act_start0=0\nact_end0=2000\nact_start1=3000\nact_end1=1000\nactPercent=50\n"));
  ASSERT_NE(wnd->animation, nullptr);
  EXPECT_EQ(wnd->acts[1].direction, -1.0f);
  // r = round(100 x v / 32767): 100 keeps act 0, then 0 chooses act 1.
  gLogicValues = {32767, 0};
  // (Steps of whole seconds keep the float clock exact.)
  for (int t = 0; t < 2000; t += 1000) wnd->Update(1000);
  EXPECT_EQ(screen_.clicks, std::vector<std::string>{"w"});
  EXPECT_EQ(gGameLog.size(), 1u);
  EXPECT_EQ(wnd->actIndex, 0);
  EXPECT_EQ(wnd->time, 0);
  for (int t = 0; t < 2000; t += 1000) wnd->Update(1000);
  EXPECT_EQ(screen_.clicks.size(), 2u);
  EXPECT_EQ(wnd->actIndex, 1);
  // Act 1 runs backwards from 3 s to 1 s, then act 0 again without a draw.
  wnd->Update(500);
  EXPECT_FLOAT_EQ(wnd->time, 2.5f);
  wnd->Update(1500);
  EXPECT_EQ(screen_.clicks.size(), 3u);
  EXPECT_EQ(gGameLog.size(), 2u);
  EXPECT_EQ(wnd->actIndex, 0);
  EXPECT_EQ(wnd->time, 0);

  // The animation is drawn at the window's position: its image's centre.
  const std::vector<FPoint> centres = QuadCentres([&] { wnd->Draw(); });
  ASSERT_EQ(centres.size(), 1u);
  EXPECT_TRUE(Near(centres[0], {100, 50}));
}

TEST_F(NewAnim, ClicksPlayTheClickActOnceAndStartFreezes) {
  WriteAnimation("a", {});
  auto* wnd =
      Load<Core::UINewAnimWnd>(Section("a", "isLoop=0\nact_start2=500\nact_end2=1500\nanimX=10\n"));
  screen_.AddChild(wnd);
  wnd->OnClick(wnd);
  EXPECT_EQ(wnd->actIndex, 2);
  EXPECT_FLOAT_EQ(wnd->time, 0.5f);
  wnd->Update(100);
  wnd->OnClick(wnd);  // during act 2: not restarted
  EXPECT_FLOAT_EQ(wnd->time, 0.6f);
  EXPECT_EQ(screen_.clicks.size(), 2u);
  // Without the loop flag the window stops on the act's end.
  wnd->Update(1000);
  EXPECT_TRUE(wnd->stopped);
  EXPECT_EQ(wnd->actIndex, 0);
  EXPECT_FLOAT_EQ(wnd->time, 1.5f);
  // Idle act undefined: the whole animation; Start shows its last picture.
  wnd->Start(1, 0, 0);
  EXPECT_FLOAT_EQ(wnd->time, 3);
  wnd->Update(100);
  EXPECT_FLOAT_EQ(wnd->time, 3);
  const std::vector<FPoint> centres = QuadCentres([&] { wnd->Draw(); });
  ASSERT_EQ(centres.size(), 1u);
  EXPECT_TRUE(Near(centres[0], {140, 50}));  // x + animX + 30
  wnd->Reset();
  EXPECT_FALSE(wnd->stopped);
  EXPECT_EQ(wnd->time, 0);
}

TEST_F(NewAnim, SwitchFallsBackForMissingTracks) {
  WriteAnimation("b", {{"appear", "", "", 0, 0.3f},
                       {"normal", "", "", 0.3f, 1.3f},
                       {"hover_begin", "", "", 1.3f, 1.5f},
                       {"press_begin", "", "", 2.5f, 2.6f}});
  auto* sw = Load<UINewAnimSwitch>(Section("b", ""));
  EXPECT_EQ(sw->track, UINewAnimSwitch::kAppear);
  UntilTrackChanges(sw);
  EXPECT_EQ(sw->track, UINewAnimSwitch::kNormal);
  // "normal" loops.
  for (int t = 0; t < 1100; t += 25) sw->Update(25);
  EXPECT_EQ(sw->track, UINewAnimSwitch::kNormal);
  EXPECT_LT(sw->time, 0.5f);

  sw->state = kWndStateActive;
  sw->UpdateSelection();
  EXPECT_EQ(Playing(sw), "hover_begin");
  UntilTrackChanges(sw);
  // No "hover": the end of "hover_begin", held.
  EXPECT_EQ(sw->track, UINewAnimSwitch::kHover);
  EXPECT_FLOAT_EQ(sw->time, 1.5f);
  EXPECT_EQ(sw->speed, 0);

  EXPECT_EQ(sw->OnKeyDown(platform::kKeyReturn, 0), 1);
  EXPECT_EQ(sw->state, kWndStatePress);
  EXPECT_EQ(Playing(sw), "press_begin");
  UntilTrackChanges(sw);
  EXPECT_EQ(sw->track, UINewAnimSwitch::kPress);
  EXPECT_FLOAT_EQ(sw->time, 2.6f);
  EXPECT_EQ(sw->speed, 0);

  sw->OnKeyUp(platform::kKeyReturn, 0);
  EXPECT_EQ(screen_.clicks, std::vector<std::string>{"w"});
  // No "press_end": "press_begin" backwards.
  EXPECT_EQ(sw->track, UINewAnimSwitch::kPressEnd);
  EXPECT_EQ(sw->speed, -1);
  sw->Update(50);
  EXPECT_NEAR(sw->time, 2.55f, 1e-4);
  UntilTrackChanges(sw);
  EXPECT_EQ(sw->track, UINewAnimSwitch::kHover);

  // No "hover_end": "hover_begin" backwards, then "normal".
  sw->state = kWndStateNormal;
  sw->UpdateSelection();
  EXPECT_EQ(sw->track, UINewAnimSwitch::kHoverEnd);
  EXPECT_FLOAT_EQ(sw->time, 1.5f);
  UntilTrackChanges(sw);
  EXPECT_EQ(sw->track, UINewAnimSwitch::kNormal);

  // No "disappear": the whole window fades over 200 ms and hides.
  sw->Start(2, 0, 0);
  EXPECT_TRUE(sw->fade);
  sw->Update(100);
  EXPECT_FALSE(sw->IsHidden());
  sw->Update(100);
  EXPECT_TRUE(sw->IsHidden());
}

TEST_F(NewAnim, SwitchWithSeveralValuesNamesItsTracksByTheShownValue) {
  WriteAnimation("c", {{"1_appear", "", "", 0, 0.1f},
                       {"1_normal", "", "", 0.3f, 1.3f},
                       {"1_hover_begin", "", "", 1.3f, 1.5f},
                       {"1_press_begin", "", "", 2.5f, 2.6f},
                       {"1_press_end", "", "", 2.6f, 2.8f},
                       {"2_hover", "", "", 1.5f, 2.5f},
                       {"2_hover_end", "", "", 1.5f, 1.3f},
                       {"2_normal", "", "", 0.3f, 1.3f},
                       {"ignore", "", "", 0, 0.01f}});
  auto* sw = Load<UINewAnimSwitch>(Section("c", "statesCount=3\nbeforeAppearPeriod=100\n"));
  // Waiting first: nothing drawn.
  EXPECT_EQ(sw->track, UINewAnimSwitch::kWait);
  EXPECT_TRUE(QuadCentres([&] { sw->Draw(); }).empty());
  UntilTrackChanges(sw);
  EXPECT_EQ(Playing(sw), "1_appear");
  UntilTrackChanges(sw);
  EXPECT_EQ(Playing(sw), "1_normal");

  sw->state = kWndStateActive;
  sw->UpdateSelection();
  sw->OnKeyDown(platform::kKeyMouseLeft, widget_test::At(110, 55));
  EXPECT_EQ(Playing(sw), "1_press_begin");
  sw->OnKeyUp(platform::kKeyMouseLeft, widget_test::At(110, 55));
  EXPECT_EQ(sw->activeChild, 1);
  EXPECT_EQ(Playing(sw), "1_press_end");
  EXPECT_EQ(sw->speed, 1);
  UntilTrackChanges(sw);
  EXPECT_EQ(Playing(sw), "2_hover");
  sw->state = kWndStateNormal;
  sw->UpdateSelection();
  EXPECT_EQ(Playing(sw), "2_hover_end");
  EXPECT_EQ(sw->speed, -1);  // the track's end lies before its start
  UntilTrackChanges(sw);
  EXPECT_EQ(Playing(sw), "2_normal");

  // Two more clicks bring the value round to 0.
  for (int click = 0; click < 2; ++click) {
    sw->state = kWndStateActive;
    sw->OnKeyDown(platform::kKeyReturn, 0);
    sw->OnKeyUp(platform::kKeyReturn, 0);
  }
  EXPECT_EQ(sw->activeChild, 0);

  // A disabled button plays "ignore", too short to move: a still picture.
  sw->Start(4, 0, 0);
  EXPECT_EQ(sw->track, UINewAnimSwitch::kIgnore);
  EXPECT_EQ(sw->speed, 0);
}

TEST_F(NewAnim, SwitchDrawsAtItsScreenPositionAndMovesWithTheWindow) {
  WriteAnimation("b", {{"normal", "", "", 0, 1}});
  auto* sw = Load<UINewAnimSwitch>(Section("b", "animX=300\nanimY=200\n"));
  // "appear" falls back to "normal".
  EXPECT_EQ(sw->track, UINewAnimSwitch::kAppear);
  EXPECT_EQ(Playing(sw), "normal");
  std::vector<FPoint> centres = QuadCentres([&] { sw->Draw(); });
  ASSERT_EQ(centres.size(), 1u);
  EXPECT_TRUE(Near(centres[0], {300, 200}));
  sw->MoveBy(10, 5);
  sw->Update(500);
  centres = QuadCentres([&] { sw->Draw(); });
  ASSERT_EQ(centres.size(), 1u);
  EXPECT_TRUE(Near(centres[0], {315, 205}));  // and 0.5 s along x
}

TEST_F(NewAnim, SwitchWithoutAnimationDrawsItsSpriteWindowOnly) {
  auto* sw = Load<UINewAnimSwitch>("[w]\nx=10\ny=10\n");
  EXPECT_EQ(sw->animation, nullptr);
  EXPECT_EQ(sw->speed, 0);
  sw->Update(1000);
  EXPECT_TRUE(QuadCentres([&] { sw->Draw(); }).empty());
}

TEST_F(NewAnim, ScrollThumbWaitsThenSlidesToTheValue) {
  RegisterAnimatedWidgets();
  RegisterEngineWidgets();
  PutImage("data/thumb.png", 10, 10);
  Put("layout.ini",
      "[w]\nx=100\ny=50\nxs=200\nys=10\n2=thumb\nbeforeAppearPeriod=500\n"
      "[thumb]\ntype=sprite\nx=0\ny=0\nstage=1\nnormal=data/thumb.png\n");
  auto* scroll = new Core::UINewAnimScroll;
  scroll->Load("layout.ini", "w");
  screen_.AddChild(scroll);
  ASSERT_NE(scroll->Thumb(), nullptr);
  scroll->SetValue(0.5f);
  EXPECT_EQ(scroll->Thumb()->x, 200);
  EXPECT_EQ(scroll->phase, Core::UINewAnimScroll::kWaiting);
  EXPECT_TRUE(Vertices([&] { scroll->Draw(); }).empty());
  for (int t = 0; t < 500; t += 25) scroll->Update(25);
  EXPECT_EQ(scroll->phase, Core::UINewAnimScroll::kSliding);
  EXPECT_EQ(scroll->Thumb()->x, 100);
  for (int t = 0; t < 150; t += 25) scroll->Update(25);
  // 125 ms of 300 towards 0.5 of 200 pixels as the sixth step begins.
  EXPECT_EQ(scroll->Thumb()->x, 142);
  EXPECT_EQ(scroll->OnKeyDown(platform::kKeyReturn, 0), 0);  // input waits for the slide
  for (int t = 0; t < 150; t += 25) scroll->Update(25);
  EXPECT_EQ(scroll->phase, Core::UINewAnimScroll::kShown);
  EXPECT_EQ(scroll->Thumb()->x, 200);
  EXPECT_FALSE(Vertices([&] { scroll->Draw(); }).empty());
  for (const char* const* k = kAnimatedWidgetKeywords; *k; ++k) UnregisterWidgetType(*k);
}

// The thumb stands at index 2 however many parts come before it, with no
// free entry in between: the loops over the slider's children reach it, so it
// moves and takes colours with the slider; it is updated once a step (also as
// the slider's active child), and a hidden slider draws nothing.
TEST_F(NewAnim, ScrollThumbGoesWithItsSliderWhateverItsParts) {
  RegisterAnimatedWidgets();
  RegisterEngineWidgets();
  PutImage("data/thumb.png", 10, 10);
  PutImage("data/back.png", 200, 10);
  auto* parent = screen_.AddChild(new UIWnd);
  parent->y = 300;
  for (const char* parts : {"", "0=back\n", "0=back\n1=back\n"}) {
    SCOPED_TRACE(parts);
    Put("layout.ini", std::string("[s]\ntype=newAnimScroll\ny=50\nxs=200\nys=10\nstage=1\n") +
                          parts +
                          "2=thumb\n[thumb]\ntype=sprite\ny=5\nstage=1\nnormal=data/thumb.png\n"
                          "[back]\nnormal=data/back.png\n");
    auto* scroll =
        static_cast<Core::UINewAnimScroll*>(LoadChildWindow(parent, "layout.ini", "s", 1));
    ASSERT_NE(scroll, nullptr);
    UIWnd* thumb = scroll->Thumb();
    ASSERT_NE(thumb, nullptr);
    EXPECT_GE(scroll->GetChildCount(), 3);
    EXPECT_EQ(scroll->y, 350);
    EXPECT_EQ(thumb->y, 355);
    scroll->SetColor(0xFF102030);
    EXPECT_EQ(thumb->colour, 0xFF102030u);
    const int32_t clock = thumb->clock;
    scroll->Update(25);
    EXPECT_EQ(thumb->clock, clock + 25);
    EXPECT_FALSE(Vertices([&] { scroll->Draw(); }).empty());
    scroll->SetHidden(true);
    EXPECT_TRUE(Vertices([&] { scroll->Draw(); }).empty());
    parent->RemoveChild(scroll);
  }
  for (const char* const* k = kAnimatedWidgetKeywords; *k; ++k) UnregisterWidgetType(*k);
}

}  // namespace
