// The animated windows: where each draws what at which moment, from the
// rolling strip's wrapped pieces to the arrows' pulse, the glow's alpha, the
// waving image's pauses on the logged random stream and the bobbing button.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "animated_fixture.h"
#include "engine/anim/animation_manager.h"
#include "engine/render/draw/draw_calls.h"
#include "engine/render/draw/sprite.h"
#include "engine/render/sprites/sprite_registry.h"
#include "engine/ui/animated/anim_wnd.h"
#include "engine/ui/animated/animated_widgets.h"
#include "engine/ui/animated/arrows_marker.h"
#include "engine/ui/animated/effect_buttons.h"
#include "engine/ui/animated/rolling_sprite.h"
#include "engine/ui/animated/rotating_glow.h"
#include "engine/ui/animated/waving_wnd.h"
#include "engine/ui/widget_factory.h"

namespace {

using animated_test::AnimatedTest;
using animated_test::gGameLog;
using animated_test::gLogicValues;
using animated_test::Near;

using AnimatedWindows = AnimatedTest;

TEST_F(AnimatedWindows, KeywordsMakeTheirClassesWithTheirTypeNames) {
  RegisterAnimatedWidgets();
  const std::vector<std::pair<const char*, const char*>> expected = {
      {"anim", "sprite"},
      {"arrowsMarker", "not specified"},
      {"rollingSprite", "not specified"},
      {"rotatingGlow", "sprite"},
      {"wavingWnd", "sprite"},
      {"floatButton", "ieButton"},
      {"glowButton", "ieButton"},
      {"particleWnd", "sprite"},
      {"scrollWnd", "not specified"},
      {"wndMouse", "not specified"},
      {"newAnim", "sprite"},
      {"newAnimBtn", "sprite"},
      {"newAnimScroll", "switch"}};
  int count = 0;
  for (const char* const* k = kAnimatedWidgetKeywords; *k; ++k) ++count;
  EXPECT_EQ(count, static_cast<int>(expected.size()));
  for (const auto& [keyword, type] : expected) {
    UIWnd* made = CreateWidgetByType(keyword);
    ASSERT_NE(made, nullptr) << keyword;
    EXPECT_STREQ(made->GetTypeName(), type) << keyword;
    delete made;
    UnregisterWidgetType(keyword);
  }
}

// A piece of the strip: destination x and width, source x.
struct Piece {
  int x, w, sx;
};

struct RollingCase {
  const char* name;
  bool moveRight;
  int elapsed;  // ms at one pixel per ms
  bool hidden;
  std::vector<Piece> pieces;  // x relative to the window
};

TEST_F(AnimatedWindows, RollingSpriteShowsTheWrappedBandOfTheStrip) {
  PutImage("data/strip.png", 300, 40);
  const std::vector<RollingCase> cases = {
      {"left at 0", false, 0, false, {{0, 200, 0}}},
      {"left at 250", false, 250, false, {{0, 50, 250}, {50, 150, 0}}},
      {"left at 80", false, 80, false, {{0, 200, 80}}},
      {"right at 0", true, 0, false, {{0, 200, 100}}},
      {"right at 250", true, 250, false, {{150, 50, 0}, {0, 150, 150}}},
      {"hidden", false, 250, true, {}},
  };
  for (const RollingCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto* strip = Load<Core::UIRollingSprite>(
        "[w]\nx=10\ny=20\nxs=200\nys=30\nignore=data/strip.png\nperiod=300\nisMoveRight=" +
        std::to_string(c.moveRight ? 1 : 0) + "\n");
    for (int t = 0; t < c.elapsed; t += 10) strip->Update(10);
    strip->SetHidden(c.hidden);
    CSprite* sprite = strip->sprites[0];
    ASSERT_NE(sprite, nullptr);
    const auto drawn = Vertices([&] { strip->Draw(); });
    const auto expected = Vertices([&] {
      for (const Piece& p : c.pieces)
        DrawSpriteScaled(10 + p.x, 20, p.w, 30, sprite, p.sx, 0, p.w, 30, 0);
    });
    ASSERT_EQ(drawn.size(), expected.size());
    for (size_t i = 0; i < drawn.size(); ++i) {
      EXPECT_FLOAT_EQ(drawn[i].x, expected[i].x) << i;
      EXPECT_FLOAT_EQ(drawn[i].y, expected[i].y) << i;
      EXPECT_FLOAT_EQ(drawn[i].u0, expected[i].u0) << i;
      EXPECT_FLOAT_EQ(drawn[i].v0, expected[i].v0) << i;
    }
    screen_.RemoveChild(strip);
  }
}

TEST_F(AnimatedWindows, ArrowsPulseAlongTheDiagonalsOfTheirCorners) {
  PutImage("data/arrow.png", 20, 10);
  auto* marker = Load<Core::UIArrowsMarker>(
      "[w]\nx=100\ny=100\nxs=200\nys=100\nignore=data/arrow.png\nampl=10\nperiod=1000\n");
  // The arrows stand at the bottom-right, bottom-left, top-left and top-right
  // corners; the unit diagonals point outwards from the centre (200, 150).
  const float ux = 200.0f / std::sqrt(200.0f * 200.0f + 100.0f * 100.0f), uy = ux / 2.0f;
  const FPoint corners[4] = {{300, 200}, {100, 200}, {100, 100}, {300, 100}};
  const FPoint outwards[4] = {{ux, uy}, {-ux, uy}, {-ux, -uy}, {ux, -uy}};
  struct Moment {
    int elapsed;
    float push;  // pixels beyond the corner
  };
  int at = 0;
  for (const Moment m : {Moment{0, 0.0f}, Moment{250, 10.0f}, Moment{750, -10.0f}}) {
    SCOPED_TRACE(m.elapsed);
    for (; at < m.elapsed; at += 25) marker->Update(25);
    const std::vector<FPoint> centres = QuadCentres([&] { marker->Draw(); });
    ASSERT_EQ(centres.size(), 4u);
    for (int i = 0; i < 4; ++i) {
      const FPoint want{corners[i].x + m.push * outwards[i].x,
                        corners[i].y + m.push * outwards[i].y};
      EXPECT_TRUE(Near(centres[i], want, 0.1f))
          << i << ": (" << centres[i].x << ", " << centres[i].y << ")";
    }
  }
  // The first arrow is turned a quarter: its 20 x 10 image stands 10 wide.
  const auto v = Vertices([&] { marker->Draw(); });
  float left = v[0].x, right = v[0].x;
  for (int i = 0; i < 4; ++i) {
    left = std::min(left, v[i].x);
    right = std::max(right, v[i].x);
  }
  EXPECT_NEAR(right - left, 10.0f, 0.05f);
  marker->SetHidden(true);
  EXPECT_TRUE(Vertices([&] { marker->Draw(); }).empty());
}

TEST_F(AnimatedWindows, RotatingGlowAlphaFollowsItsPulseCappedByTheWindow) {
  PutImage("data/glow.png", 40, 20);
  struct GlowCase {
    const char* name;
    std::string keys;
    int elapsed;
    int windowAlpha;  // -1: as loaded
    uint32_t alpha;
  };
  const std::vector<GlowCase> cases = {
      {"no pulse, a=128", "a=128\n", 300, -1, 128},
      {"no pulse, no a", "", 300, -1, 0},
      {"pulse top", "fadePeriod=1000\nfadeAmpl=200\n", 500, -1, 200},
      {"pulse rising", "fadePeriod=1000\nfadeAmpl=200\n", 250, -1, 141},
      {"pulse capped", "fadePeriod=1000\nfadeAmpl=200\n", 500, 90, 90},
      // From 3.14 down: sin (2.355) x 200 = 141.5.
      {"reversed pulse", "fadePeriod=-1000\nfadeAmpl=200\n", 250, -1, 142},
  };
  for (const GlowCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto* glow = Load<Core::UIRotatingGlow>("[w]\nx=50\ny=60\nignore=data/glow.png\n" + c.keys);
    if (c.windowAlpha >= 0) glow->SetAlpha(c.windowAlpha);
    for (int t = 0; t < c.elapsed; t += 25) glow->Update(25);
    const auto v = Vertices([&] { glow->Draw(); });
    ASSERT_EQ(v.size(), 4u);
    EXPECT_EQ(v[0].diffuse, c.alpha * 0x01010101u);
    screen_.RemoveChild(glow);
  }
}

TEST_F(AnimatedWindows, RotatingGlowTurnsAboutItsCentreInTheChosenSense) {
  PutImage("data/glow.png", 40, 20);
  // 250 ms of a 1000 ms turn: a quarter, up (clockwise with a positive
  // period) or down.
  struct TurnCase {
    std::string keys;
    float angle;
  };
  for (const TurnCase& c : {TurnCase{"isClockWise=1\nglowPeriod=1000\n", 1.57f},
                            TurnCase{"isClockWise=0\nglowPeriod=-1000\n", 1.57f},
                            TurnCase{"isClockWise=1\nglowPeriod=-1000\n", 6.28f - 1.57f},
                            TurnCase{"isClockWise=0\nglowPeriod=1000\n", 6.28f - 1.57f}}) {
    SCOPED_TRACE(c.keys);
    auto* glow = Load<Core::UIRotatingGlow>(
        "[w]\nx=50\ny=60\nignore=data/glow.png\na=255\nscale=2\n" + c.keys);
    for (int t = 0; t < 250; t += 25) glow->Update(25);
    EXPECT_NEAR(glow->angle.value, c.angle, 1e-3f);
    // Scaled twice: 80 x 40 about the centre (90, 80); a quarter turn makes
    // it 40 wide.
    const std::vector<FPoint> centres = QuadCentres([&] { glow->Draw(); });
    ASSERT_EQ(centres.size(), 1u);
    EXPECT_TRUE(Near(centres[0], {90.0f, 80.0f}, 0.05f));
    const auto v = Vertices([&] { glow->Draw(); });
    float left = v[0].x, right = v[0].x;
    for (const auto& p : v) {
      left = std::min(left, p.x);
      right = std::max(right, p.x);
    }
    // (The turn is 6.28, a little short of a full circle.)
    EXPECT_NEAR(right - left, 40.0f, 0.3f);
    screen_.RemoveChild(glow);
  }
}

TEST_F(AnimatedWindows, WavingWindowPausesComeFromTheLoggedLogicStream) {
  PutImage("data/flag.png", 30, 60);
  // Pauses of 1000 x v / 32767 ms rounded: 500, then 0, then 1000.
  gLogicValues = {16384, 0, 32767};
  auto* flag = Load<Core::UIWavingWnd>(
      "[w]\nx=200\ny=100\nnormal=data/flag.png\nstage=1\nAngleAmplitude=30\nPeriod=400\n"
      "CenterX=15\nCenterY=60\nFadePeriod=200\nPausePeriod=1000\n");
  flag->state = kWndStateNormal;
  ASSERT_EQ(gGameLog.size(), 1u);
  EXPECT_EQ(flag->fadeTimer.period, 500);
  EXPECT_EQ(flag->CurrentAngle(), 0.0f);
  // 500 ms of pause, 200 of fade-in, 200 of fade-out, then the next pause is
  // drawn (0 ms), and the swing after it another 400 ms.
  std::vector<size_t> logLines;
  for (int t = 0; t < 1400; t += 25) {
    flag->Update(25);
    logLines.push_back(gGameLog.size());
  }
  EXPECT_EQ(logLines[19], 1u);  // 500 ms: the fade-in starts
  EXPECT_EQ(logLines[35], 2u);  // 900 ms: the fade-out ended, a pause is drawn
  EXPECT_EQ(logLines[52], 3u);  // 1325 ms: and again
  EXPECT_EQ(flag->fadeTimer.period, 1000);
  // The swing stopped where it stood and the image leans towards it while
  // the pause goes on.
  const float stopped = flag->wave.value;
  flag->Update(500);
  EXPECT_EQ(flag->wave.value, stopped);
  EXPECT_NEAR(flag->CurrentAngle(), flag->amplitude * std::sin(stopped) * 0.5f, 1e-4f);
}

TEST_F(AnimatedWindows, WavingWindowSwingsAboutItsPivot) {
  PutImage("data/flag.png", 30, 60);
  auto* flag = Load<Core::UIWavingWnd>(
      "[w]\nx=200\ny=100\nignore=data/flag.png\nAngleAmplitude=30\nPeriod=400\n"
      "CenterX=15\nCenterY=60\nFadePeriod=400\nPausePeriod=0\n");
  ASSERT_EQ(flag->state, kWndStateNormal);
  flag->state = kWndStateIgnore;
  // The 0 ms pause ends at the first update, which starts the swing; four
  // updates later the fade-in is 100 ms in and the phase 125 ms.
  for (int i = 0; i < 5; ++i) flag->Update(25);
  const float amplitude = 30.0f / 180.0f * 3.14159f;
  const float angle = amplitude * std::sin(6.28318f * 125.0f / 400.0f) * 0.25f;
  EXPECT_NEAR(flag->CurrentAngle(), angle, 1e-4f);
  // The pivot (the middle of the bottom edge) stays at the window's
  // position; the top edge's middle swings round it.
  const auto v = Vertices([&] { flag->Draw(); });
  ASSERT_EQ(v.size(), 4u);
  // Vertices: top-left, top-right, bottom-left, bottom-right.
  const FPoint bottom{(v[2].x + v[3].x) / 2.0f, (v[2].y + v[3].y) / 2.0f};
  const FPoint top{(v[0].x + v[1].x) / 2.0f, (v[0].y + v[1].y) / 2.0f};
  EXPECT_TRUE(Near(bottom, {200.0f, 100.0f}, 0.01f));
  EXPECT_TRUE(
      Near(top, {200.0f - 60.0f * std::sin(angle), 100.0f - 60.0f * std::cos(angle)}, 0.01f));
}

TEST_F(AnimatedWindows, FloatingButtonRestsCentredAndBobsOutOfState0) {
  PutImage("data/body.png", 40, 20);
  PutImage("data/cap.png", 6, 20);
  struct FloatCase {
    const char* name;
    std::string keys;
    int state;
    float x, y;  // the image's top-left after 250 ms of a 1000 ms period
  };
  // The window (100, 50, 80, 40): the 40 x 20 image rests at (120, 60).
  const std::vector<FloatCase> cases = {
      {"state 0 rests centred", "isDeltaX=1\ndelta=10\n", 0, 120, 60},
      {"across", "isDeltaX=1\ndelta=10\n", 1, 130, 60},
      {"down from the window's corner", "delta=10\n", 2, 100, 60},
      {"down by the size difference", "", 2, 100, 70},
      {"across by the size difference", "isDeltaX=1\n", 1, 160, 60},
      {"after the left cap", "isDeltaX=1\ndelta=10\nleftnormal=data/cap.png\n", 1, 136, 60},
  };
  for (const FloatCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto* button = Load<Core::UIFloatingButton>(
        "[w]\nx=100\ny=50\nxs=80\nys=40\nignore=data/body.png\nnormal=data/body.png\n"
        "active=data/body.png\nperiod=1000\n" +
        c.keys);
    button->state = static_cast<uint8_t>(c.state);
    for (int t = 0; t < 250; t += 25) button->Update(25);
    const auto v = Vertices([&] { button->Draw(); });
    ASSERT_EQ(v.size(), 4u);
    EXPECT_NEAR(v[0].x, c.x, 0.01f);
    EXPECT_NEAR(v[0].y, c.y, 0.01f);
    EXPECT_NEAR(v[3].x - v[0].x, 40.0f, 0.01f);
    screen_.RemoveChild(button);
  }
  // Without a state-0 sprite nothing moves.
  auto* still = Load<Core::UIFloatingButton>(
      "[w]\nx=100\ny=50\nxs=80\nys=40\nnormal=data/body.png\nperiod=1000\ndelta=10\n");
  still->state = kWndStateNormal;
  for (int t = 0; t < 250; t += 25) still->Update(25);
  EXPECT_NEAR(Vertices([&] { still->Draw(); })[0].y, 50.0f, 0.01f);
}

TEST_F(AnimatedWindows, GlowButtonShowsItsHighlightOnlyWhileActive) {
  PutImage("data/body.png", 40, 20);
  PutImage("data/hl.png", 50, 30);
  auto* button = Load<Core::UIGlowButton>(
      "[w]\nx=100\ny=50\nnormal=data/body.png\nactive=data/body.png\npress=data/body.png\n"
      "Highlight=data/hl.png\nhlX=-5\nhlY=-6\n");
  for (const int s : {kWndStateNormal, kWndStateActive, kWndStatePress}) {
    SCOPED_TRACE(s);
    button->state = static_cast<uint8_t>(s);
    const auto v = Vertices([&] { button->Draw(); });
    ASSERT_EQ(v.size(), s == kWndStateActive ? 8u : 4u);
    if (s != kWndStateActive) continue;
    EXPECT_FLOAT_EQ(v[4].x, 95.0f);
    EXPECT_FLOAT_EQ(v[4].y, 44.0f);
    EXPECT_FLOAT_EQ(v[7].x, 145.0f);
    EXPECT_FLOAT_EQ(v[7].y, 74.0f);
    EXPECT_EQ(v[4].diffuse, 0x5C000000u);
  }
  // It presses and clicks like any button.
  button->state = kWndStateActive;
  EXPECT_EQ(button->OnKeyDown(platform::kKeyReturn, 0), 1);
  button->OnKeyUp(platform::kKeyReturn, 0);
  EXPECT_EQ(screen_.clicks, std::vector<std::string>{"w"});
}

TEST_F(AnimatedWindows, AnimWindowPlaysOnceAndHidesItself) {
  anim_test::WriteStrip("data/a.png", 16, 8, 4);
  Put("data/animations.xml",
      "<Animations><Animation id=\"loop\" path=\"data/a.png\" period=\"100\" frames=\"4\" "
      "isLoop=\"1\"/><Animation id=\"once\" path=\"data/a.png\" period=\"100\" frames=\"4\" "
      "isLoop=\"0\" StickOnEnd=\"1\"/></Animations>");
  ASSERT_TRUE(Core::GetAnimationManager()->Load());
  for (const char* name : {"loop", "once"}) {
    SCOPED_TRACE(name);
    auto* anim =
        Load<Core::UIAnimWnd>(std::string("[w]\nx=10\ny=20\nxsSpr=32\nanim=") + name + "\n");
    ASSERT_NE(anim->animation.GetSprite(), nullptr);
    anim->Reset();
    for (int i = 0; i < 3; ++i) anim->Update(25);
    EXPECT_FALSE(anim->IsHidden());
    // Stretched to 32 pixels across, at its own height.
    const auto v = Vertices([&] { anim->Draw(); });
    ASSERT_EQ(v.size(), 4u);
    EXPECT_NEAR(std::fabs(v[1].x - v[0].x), 32.0f, 0.01f);
    EXPECT_NEAR(std::fabs(v[2].y - v[0].y), 8.0f, 0.01f);
    anim->Update(25);
    EXPECT_TRUE(anim->IsHidden());
    EXPECT_TRUE(Vertices([&] { anim->Draw(); }).empty());
    // Reset restarts it but leaves it hidden; the looping one runs again.
    anim->Reset();
    EXPECT_TRUE(anim->IsHidden());
    EXPECT_EQ(anim->animation.Timer().current, 0);
    EXPECT_FALSE(anim->animation.Timer().IsFinished());
    screen_.RemoveChild(anim);
  }
  // A name the catalogue lacks leaves an empty animation that draws nothing.
  auto* missing = Load<Core::UIAnimWnd>("[w]\nanim=nothing\n");
  EXPECT_EQ(missing->animation.GetSprite(), nullptr);
  EXPECT_TRUE(Vertices([&] { missing->Draw(); }).empty());
}

}  // namespace
