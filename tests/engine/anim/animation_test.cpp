// Animation instances: frame arithmetic, the time each draw hands the
// sprite, and what every draw member sends to the recording device.
#include "engine/anim/animation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iterator>
#include <numbers>

#include "anim_fixture.h"

namespace {

using Core::cAnimation;
using platform::RenderState;
using platform::StageState;

// A new instance already counts as finished, although its time is 0 and its period 1000. Tests
// that need it playing therefore call SetTime before they step it.
TEST(Animation, ConstructedInstance) {
  const cAnimation anim;
  EXPECT_EQ(anim.GetFlags(), cAnimation::isLoop | cAnimation::centred);
  EXPECT_EQ(anim.GetNameId(), 0u);
  EXPECT_EQ(anim.GetSprite(), nullptr);
  EXPECT_EQ(anim.GetPeriod(), 1000);
  EXPECT_EQ(anim.Timer().current, 0);
  EXPECT_TRUE(anim.IsFinished());
  EXPECT_EQ(anim.GetFrameCount(), 1);
  EXPECT_FALSE(anim.TextureInset());
  EXPECT_FALSE(anim.HoldsReference());
}

// GetFrameAt turns a time into a frame index and GetFrameTime turns an index back into a time,
// both in whole numbers: 999 * 10 / 1000 gives frame 9, and 1 * 1000 / 3 gives 333 ms. Without
// StickOnEnd an index past the end wraps, so 1500 ms is frame 5.
TEST(Animation, FrameArithmetic) {
  const struct {
    int32_t period, frames;
    bool stick;
    // Must be "at", "time" or "current", the names the loop below dispatches on. The argument is a
    // time for "at" and "current" and a frame index for "time".
    const char* call;
    int32_t argument, result;
  } cases[] = {
      {1000, 10, true, "at", 1000, 10},  // the position after the last frame
      {1000, 10, false, "at", 1000, 0},
      {1000, 10, false, "at", 999, 9},
      {1000, 10, false, "at", 1500, 5},
      {1000, 10, true, "time", 10, 999},  // ... maps into the last frame
      {1000, 10, false, "time", 10, 1000},
      {1000, 10, false, "time", 3, 300},
      {1000, 3, false, "time", 1, 333},  // truncated
      {0, 10, false, "at", 500, 0},      // no period, no division
      {0, 10, false, "current", 0, 0},
      {1000, 0, false, "time", 5, 0},    // no frames, no division
      {1000, 128, false, "time", 5, 0},  // the count keeps 7 bits
      {1000, 10, false, "current", 250, 2},
      {1000, 10, false, "current", 999, 9},
  };
  for (const auto& c : cases) {
    // A fresh instance for each row, so that flags, period and time can't carry over from the row
    // before.
    cAnimation anim;
    anim.SetPeriod(c.period);
    // 128 has no bit set in the lower seven, so the stored count becomes 0 and that row ends in
    // the same guard as the row with no frames.
    anim.SetFrameCount(c.frames);
    anim.SetFlag(cAnimation::StickOnEnd, c.stick);
    const std::string call = c.call;
    int32_t result = 0;
    if (call == "at") result = anim.GetFrameAt(c.argument);
    if (call == "time") result = anim.GetFrameTime(c.argument);
    if (call == "current") {
      // GetCurrentFrame takes no argument and reads the timer, so the time has to be stored first:
      // 250 * 10 / 1000 is 2.5, truncated to frame 2.
      anim.SetTime(c.argument);
      result = anim.GetCurrentFrame();
    }
    EXPECT_EQ(result, c.result) << call << "(" << c.argument << ") period " << c.period
                                << " frames " << c.frames << (c.stick ? " stick" : "");
  }
}

// StickOnEnd is mirrored in the timer's kHold bit, and SetFlag has to keep the two equal whichever
// other flags share the call.
TEST(Animation, FlagsKeepTheHoldInStep) {
  cAnimation anim;
  anim.SetFlag(cAnimation::StickOnEnd | cAnimation::isAdd, true);
  EXPECT_NE(anim.Timer().flags & cPeriodTimer::kHold, 0);
  // Clearing an unrelated flag must leave the hold alone: a SetFlag that copied its bool argument
  // straight to the timer would fail here.
  anim.SetFlag(cAnimation::isAdd, false);
  EXPECT_NE(anim.Timer().flags & cPeriodTimer::kHold, 0);
  anim.SetFlag(cAnimation::StickOnEnd, false);
  EXPECT_EQ(anim.Timer().flags & cPeriodTimer::kHold, 0);
  EXPECT_EQ(anim.GetFlags(), cAnimation::isLoop | cAnimation::centred);

  anim.SetTime(300);
  // Paused through the timer's own bit. The 1000 ms step that follows must neither report an end
  // nor move the time, which the 400 below confirms: 300 plus only the 100 ms stepped after
  // Resume.
  anim.Timer().flags |= cPeriodTimer::kPaused;
  EXPECT_FALSE(anim.Update(1000));
  anim.Resume();
  EXPECT_FALSE(anim.Update(100));
  EXPECT_EQ(anim.Timer().current, 400);
  anim.Finish();
  EXPECT_TRUE(anim.IsFinished());
  // Finish marks the end without moving the time to the period, so a test can pair any time with
  // the finished state.
  EXPECT_EQ(anim.Timer().current, 400);
}

class AnimationDraw : public anim_test::AnimFixture {
 protected:
  // An instance drawing its own 64 x 32 sprite of `frames` frames.
  void Make(cAnimation* anim, int frames = 1, int32_t period = 1000) {
    // The strip is written before SetSprite, which loads it by the same path.
    anim_test::WriteStrip("data/s.png", 64, 32, frames);
    anim->SetPeriod(period);
    anim->SetFrameCount(frames);
    anim->SetSprite("data/s.png");
    // ASSERT macros need a function returning void, and a failure leaves only Make: the calling
    // test goes on.
    ASSERT_NE(anim->GetSprite(), nullptr);
  }
};

// GetDrawFrame returns a time in milliseconds, not a frame index. Reverse subtracts from the
// period, 1000 - 250 = 750, and a result equal to the period becomes 999 so that it stays inside
// the last frame. The time base scales by sprite period over instance period: 500 * 2000 / 1000 =
// 1000.
TEST_F(AnimationDraw, DrawTime) {
  const struct {
    const char* name;
    uint8_t flags;  // with isLoop and centred cleared
    int32_t current;
    bool finished;
    int32_t drawn;
  } cases[] = {
      {"running", 0, 250, false, 250},
      {"ended shows the first frame", 0, 0, true, 0},
      {"ended held shows the last", cAnimation::StickOnEnd, 1000, true, 999},
      {"reverse at 0 shows the last frame", cAnimation::isReverse, 0, false, 999},
      {"reverse", cAnimation::isReverse, 250, false, 750},
      {"reverse ended shows the first", cAnimation::isReverse | cAnimation::StickOnEnd, 1000, true,
       0},
      {"reverse is not rescaled", cAnimation::isReverse | cAnimation::spriteTimeBase, 250, false,
       750},
      {"time base", cAnimation::spriteTimeBase, 500, false, 1000},
      {"time base rounds halves to even", cAnimation::spriteTimeBase, 5, false, 10},
  };
  cAnimation anim;
  Make(&anim, 4, 2000);        // the sprite's own period is 2000 ms
  // Set on the timer alone, so the sprite keeps its 2000 ms and the time base rows have a ratio of
  // 2 to show.
  anim.Timer().period = 1000;  // the instance plays it in 1000
  for (const auto& c : cases) {
    // The instance is shared by the rows, so everything is cleared first: the flags of the row
    // before as well as the default isLoop and centred.
    anim.SetFlag(0xFF, false);
    anim.SetFlag(c.flags, true);
    anim.SetTime(c.current);
    // Finish has to follow SetTime, because SetTime sets the instance playing again.
    if (c.finished) anim.Finish();
    EXPECT_EQ(anim.GetDrawFrame(), c.drawn) << c.name;
  }
}

// 60 steps of 25 ms make 1500 ms. The end falls on step 40, and the 20 steps after it show that
// Update reports the completion once and not on each later step.
TEST_F(AnimationDraw, PlayingOnceEndsOnTheFirstOrLastFrame) {
  for (bool stick : {false, true}) {
    cAnimation anim;
    anim.SetFrameCount(10);
    anim.SetFlag(cAnimation::isLoop, false);
    anim.SetFlag(cAnimation::StickOnEnd, stick);
    // Takes the new instance out of its finished state; otherwise there would be no end left to
    // reach.
    anim.SetTime(0);
    int completions = 0, at = 0;
    for (int step = 1; step <= 60; ++step) {
      if (anim.Update(25)) {
        ++completions;
        at = step * 25;
      }
    }
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(at, 1000);
    EXPECT_EQ(anim.GetDrawFrame(), stick ? 999 : 0);
  }
  cAnimation looping;
  looping.SetTime(0);
  int completions = 0;
  // 80 steps of 25 ms cover two periods of 1000 ms. Update's bool adds 1 for each wrap, and a
  // looping instance is still unfinished afterwards.
  for (int step = 1; step <= 80; ++step) completions += looping.Update(25);
  EXPECT_EQ(completions, 2);
  EXPECT_FALSE(looping.IsFinished());
}

TEST_F(AnimationDraw, WithoutASpriteNothingIsDrawn) {
  const cAnimation anim;
  const ScreenPoint p{10, 10};
  cAnimation::DrawExRecord record;
  // The record gets a valid point, so that the sprite is the one thing DrawEx lacks.
  record.point = &p;
  // All the draws share one capture: a single vertex from any of them fails the test.
  EXPECT_TRUE(DrawnVertices([&] {
                anim.Draw(p);
                anim.DrawF({1, 1});
                anim.DrawFrame(p, 0);
                anim.DrawFrameScaled(p, {2, 2}, 0);
                anim.DrawScaled(p, 2, 255);
                anim.DrawScaledXY(p, 255, 2, 2);
                anim.DrawScaledF({1, 1}, 2, 255);
                anim.DrawScaledXYF({1, 1}, 255, 2, 2);
                anim.DrawEx(record);
                anim.DrawRotated(1, {1, 1}, 1, 1);
                anim.DrawRotatedColored({1, 1}, DrawState{}, 0xFFFFFFFF, 1, 0, -1, 1);
              }).empty());
}

// Centred rectangles start at the point less half the drawn size: 100 - 64 / 2 = 68 and 100 - 32 /
// 2 = 84. Flips negate the width or height and leave the corner where it was. In the scaled draws
// alpha fills all four colour bytes, 200 giving 0xC8C8C8C8, and 300 is capped at 255.
TEST_F(AnimationDraw, RectanglesColoursAndStates) {
  using Draw = std::function<void(const cAnimation&)>;
  const ScreenPoint p{100, 100};
  // The half pixel shows that the float draws don't round the position: 100.5 - 32 = 68.5.
  const FPoint f{100.5f, 100.0f};
  // Operations of 3 occur in no other row, so finding them on the device proves that DrawEx used
  // the owner's state.
  const DrawState owner = DrawState::Init(3, 3, 1, kBlendAlpha);
  const ScreenPoint* point = &p;
  const struct {
    const char* name;
    uint8_t set, clear;  // flags
    Draw draw;
    anim_test::DrawnRect rect;
    // blend packs two states: the low four bits are the source blend and the high four the
    // destination, so 0x65 means source 5 and destination 6.
    uint8_t colorOp, alphaOp, blend;
  } cases[] = {
      {"Draw centred", 0, 0, [&](auto& a) { a.Draw(p); }, {68, 84, 64, 32, 0xFFFFFFFF}, 2, 2, 0x65},
      {"Draw at the corner",
       0,
       cAnimation::centred,
       [&](auto& a) { a.Draw(p); },
       {100, 100, 64, 32, 0xFFFFFFFF},
       2,
       2,
       0x65},
      {"Draw flipped",
       cAnimation::isFlipX | cAnimation::isFlipY,
       0,
       [&](auto& a) { a.Draw(p); },
       {68, 84, -64, -32, 0xFFFFFFFF},
       2,
       2,
       0x65},
      {"Draw additive",
       cAnimation::isAdd,
       0,
       [&](auto& a) { a.Draw(p); },
       {68, 84, 64, 32, 0xFFFFFFFF},
       2,
       1,
       0x22},
      {"DrawF", 0, 0, [&](auto& a) { a.DrawF(f); }, {68.5f, 84, 64, 32, 0xFFFFFFFF}, 2, 2, 0x65},
      {"DrawFrame",
       0,
       0,
       [&](auto& a) { a.DrawFrame(p, 0); },
       {68, 84, 64, 32, 0xFFFFFFFF},
       2,
       2,
       0x65},
      {"DrawFrameScaled",
       0,
       0,
       [&](auto& a) {
         // Each axis scales by itself before centring: 128 x 16 puts the corner at 100 - 64 = 36
         // and 100 - 8 = 92.
         a.DrawFrameScaled(p, {2.0f, 0.5f}, 0);
       },
       {36, 92, 128, 16, 0xFFFFFFFF},
       2,
       2,
       0x65},
      {"DrawScaled, alpha above 255",
       0,
       0,
       [&](auto& a) { a.DrawScaled(p, 1.5f, 300); },
       {52, 76, 96, 48, 0xFFFFFFFF},
       2,
       4,
       0x65},
      {"DrawScaled rounds halves to even",
       0,
       0,
       [&](auto& a) { a.DrawScaled(p, 1.0078125f, 255); },
       {68, 84, 64, 32, 0xFFFFFFFF},
       2,
       4,
       0x65},
      {"DrawScaled additive darkens",
       cAnimation::isAdd,
       0,
       [&](auto& a) { a.DrawScaled(p, 0.5f, 128); },
       {84, 92, 32, 16, 0x80808080},
       4,
       1,
       0x22},
      {"DrawScaledXY flipped",
       cAnimation::isFlipX,
       0,
       [&](auto& a) { a.DrawScaledXY(p, 200, 1.5f, 1.0f); },
       {52, 84, -96, 32, 0xC8C8C8C8},
       2,
       4,
       0x65},
      {"DrawScaledXY additive",
       cAnimation::isAdd,
       cAnimation::centred,
       [&](auto& a) { a.DrawScaledXY(p, 255, 1.5f, 1.0f); },
       {100, 100, 96, 32, 0xFFFFFFFF},
       2,
       4,
       0x25},
      {"DrawScaledF flipped",
       cAnimation::isFlipY,
       0,
       [&](auto& a) { a.DrawScaledF(f, 0.5f, 255); },
       {84.5f, 92, 32, -16, 0xFFFFFFFF},
       2,
       4,
       0x65},
      {"DrawScaledXYF",
       0,
       0,
       [&](auto& a) { a.DrawScaledXYF(f, 10, 2.0f, 2.0f); },
       {36.5f, 68, 128, 64, 0x0A0A0A0A},
       2,
       4,
       0x65},
      {"DrawEx",
       0,
       0,
       [&](auto& a) {
         // Only the height is doubled, so the 64 x 64 result starts at 68 on both axes. The colour
         // arrives unchanged.
         a.DrawEx({point, owner, 0x11223344u, -1, 1.0f, 2.0f});
       },
       {68, 68, 64, 64, 0x11223344},
       3,
       3,
       0x65},
  };
  cAnimation anim;
  Make(&anim);
  for (const auto& c : cases) {
    anim.SetFlag(0xFF, false);
    anim.SetFlag(cAnimation::centred | c.set, true);
    // Clearing comes last so that a row can take away centred, which the line above sets for every
    // row.
    anim.SetFlag(c.clear, false);
    EXPECT_EQ(DrawnRectOf([&] { c.draw(anim); }), c.rect) << c.name;
    // The states are read after the draw and hold what that draw left on the device.
    platform::RecordingDevice& d = Device();
    EXPECT_EQ(d.StageValue(0, StageState::ColorOp), c.colorOp) << c.name;
    EXPECT_EQ(d.StageValue(0, StageState::AlphaOp), c.alphaOp) << c.name;
    EXPECT_EQ(d.RenderStateValue(RenderState::SrcBlend), c.blend & 0x0Fu) << c.name;
    EXPECT_EQ(d.RenderStateValue(RenderState::DestBlend), c.blend >> 4u) << c.name;
  }
}

// A point at the ends of the 32-bit range (a map object placed there) draws
// far off the screen on its own side, without the centring offsets wrapping
// around.
TEST_F(AnimationDraw, PointsAtTheEndsOfTheRangeStayOnTheirSide) {
  using Draw = std::function<void(const cAnimation&)>;
  // Subtracting half the height, 16, from INT32_MIN doesn't fit in 32 bits; a wrapped result would
  // land on the opposite side of the screen.
  const ScreenPoint p{INT32_MAX, INT32_MIN};
  const Draw draws[] = {[&](auto& a) { a.Draw(p); },
                        [&](auto& a) {
                          a.DrawFrameScaled(p, {1.0f, 1.0f}, 0);
                        },
                        [&](auto& a) { a.DrawScaledXY(p, 255, 2.0f, 2.0f); }};
  cAnimation anim;
  Make(&anim);
  for (size_t i = 0; i < std::size(draws); ++i) {
    const anim_test::DrawnRect r = DrawnRectOf([&] { draws[i](anim); });
    // The limits are loose on purpose: the side is what counts, not the exact float that such a
    // coordinate becomes.
    EXPECT_GT(r.x, 1e6f) << i;
    EXPECT_LT(r.y, -1e6f) << i;
  }
}

TEST_F(AnimationDraw, FramesByIndexAndTime) {
  cAnimation anim;
  Make(&anim, 4);
  // DrawFrame draws the frame that playing shows at that frame's time.
  for (int frame = 0; frame < 4; ++frame) {
    // With 4 frames in 1000 ms the times are 0, 250, 500 and 750, the first moment of each frame.
    anim.SetTime(anim.GetFrameTime(frame));
    const auto played = DrawnVertices([&] { anim.Draw({100, 100}); });
    const auto indexed = DrawnVertices([&] { anim.DrawFrame({100, 100}, frame); });
    // Checked before element 0 is read, since an empty capture has none.
    ASSERT_EQ(played.size(), 4u);
    ASSERT_EQ(indexed.size(), 4u);
    EXPECT_FLOAT_EQ(played[0].v0, indexed[0].v0) << frame;
    // Frame 0 would be compared with itself. For the others a different v0 proves that the index
    // really selects another part of the strip; without this, a draw stuck on one frame would
    // pass.
    if (frame > 0) {
      anim.SetTime(0);
      EXPECT_NE(DrawnVertices([&] { anim.Draw({100, 100}); })[0].v0, indexed[0].v0) << frame;
    }
  }
  // With StickOnEnd the position after the last frame is the last frame.
  anim.SetFlag(cAnimation::StickOnEnd, true);
  const auto last = DrawnVertices([&] { anim.DrawFrame({0, 0}, 3); });
  // Index 4 would be 1000 ms, which the hold turns into 999, and 999 * 4 / 1000 truncates to frame
  // 3.
  const auto after = DrawnVertices([&] { anim.DrawFrame({0, 0}, 4); });
  ASSERT_EQ(after.size(), 4u);
  EXPECT_FLOAT_EQ(after[0].v0, last[0].v0);
}

// Corners are offsets from the centre (100, 100), half of 64 x 32 times the scale. Flipped, the
// top left is at (+32, -16), so (132, 84). A quarter turn takes (dx, dy) to (dy, -dx), giving
// (-16, -32) and so (84, 68).
TEST_F(AnimationDraw, RotatedCorners) {
  cAnimation anim;
  Make(&anim);
  anim.SetFlag(cAnimation::isFlipX, true);
  const float quarter = std::numbers::pi_v<float> / 2;
  const struct {
    float angle, scale;
    FPoint topLeft, topRight;  // of the unrotated frame
  } cases[] = {
      {0.0f, 1.0f, {132, 84}, {68, 84}},     // flipped: the left edge drawn on the right
      {quarter, 1.0f, {84, 68}, {84, 132}},  // counter-clockwise on the screen
      {0.0f, 0.5f, {116, 92}, {84, 92}},
  };
  for (const auto& c : cases) {
    const auto v = DrawnVertices([&] { anim.DrawRotated(c.angle, {100, 100}, c.scale, c.scale); });
    ASSERT_EQ(v.size(), 4u);
    // A tolerance is needed because the sine and cosine of a float quarter turn aren't exactly 1
    // and 0.
    EXPECT_NEAR(v[0].x, c.topLeft.x, 1e-3) << c.angle;
    EXPECT_NEAR(v[0].y, c.topLeft.y, 1e-3) << c.angle;
    EXPECT_NEAR(v[1].x, c.topRight.x, 1e-3) << c.angle;
    EXPECT_NEAR(v[1].y, c.topRight.y, 1e-3) << c.angle;
    EXPECT_EQ(v[0].diffuse, 0xFFFFFFFFu);
    EXPECT_EQ(v[0].specular, 0u);
  }

  // The inset reads the frame inside a border: its texture coordinates move
  // in by a texel.
  const auto whole = DrawnVertices([&] { anim.DrawRotated(0, {100, 100}, 1, 1); });
  // Stays on for the coloured draws below, which is what lets them show that they ignore it.
  anim.SetTextureInset(true);
  const auto inset = DrawnVertices([&] { anim.DrawRotated(0, {100, 100}, 1, 1); });
  ASSERT_EQ(inset.size(), 4u);
  EXPECT_GT(inset[0].v0, whole[0].v0);
  // The coloured draw ignores the inset, and takes the owner's state unless
  // its colour operation is "disable".
  const auto coloured = DrawnVertices([&] {
    // Operation 4 differs from the 2 an animation sets for itself in a plain draw, so the check
    // below can tell whose state was used.
    anim.DrawRotatedColored({100, 100}, DrawState::Init(4, 4, 1, kBlendAdditive), 0x80402010u, 1.0f,
                            0x01020304u, -1, 0.0f);
  });
  ASSERT_EQ(coloured.size(), 4u);
  EXPECT_FLOAT_EQ(coloured[0].v0, whole[0].v0);
  EXPECT_EQ(coloured[0].diffuse, 0x80402010u);
  EXPECT_EQ(coloured[0].specular, 0x01020304u);
  EXPECT_EQ(Device().StageValue(0, StageState::ColorOp), 4u);
  // The vertices are dropped: this call is made for the state it leaves. A default DrawState makes
  // the draw fall back to the animation's own operation, 2, replacing the 4 left by the draw
  // before.
  DrawnVertices([&] {
    anim.DrawRotatedColored({100, 100}, DrawState{}, 0xFFFFFFFF, 1.0f, 0, 0, 0.0f);
  });
  EXPECT_EQ(Device().StageValue(0, StageState::ColorOp), 2u);
}

}  // namespace
