// Bezier chains and point rounding: knots are hit exactly, and no parameter
// reads outside the chain.
#include "engine/anim/bezier.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Three knots (0, 0), (10, 20), (30, 0); controls pull each segment up.
const BezierRecord kChain[] = {{99.0f, 99.0f, 0.0f, 0.0f},  // control 0 is not used
                               {0.0f, 20.0f, 10.0f, 20.0f},
                               {30.0f, 20.0f, 30.0f, 0.0f}};

TEST(Bezier, ChainPoints) {
  const struct {
    const BezierRecord* records;
    int32_t count;
    float t, x, y;
  } cases[] = {
      {kChain, 3, 0.0f, 0.0f, 0.0f},
      {kChain, 3, 0.5f, 10.0f, 20.0f},  // knot 1 exactly
      {kChain, 3, 1.0f, 30.0f, 0.0f},
      {kChain, 3, 1.5f, 30.0f, 0.0f},
      {kChain, 3, 0.25f, 2.5f, 15.0f},  // middle of segment 0: (0,0) (0,20) (10,20)
      {kChain, 3, -0.5f, 0.0f, 0.0f},   // before the start: the first knot
      {kChain, 3, std::numeric_limits<float>::quiet_NaN(), 0.0f, 0.0f},
      {kChain, 1, 0.3f, 0.0f, 0.0f},  // one knot
      {kChain + 1, 1, 0.3f, 10.0f, 20.0f},
      {kChain, 0, 0.5f, 0.0f, 0.0f},  // no chain
      {nullptr, 3, 0.5f, 0.0f, 0.0f},
  };
  for (const auto& c : cases) {
    const FPoint p = EvalBezierChain(c.records, c.count, c.t);
    EXPECT_FLOAT_EQ(p.x, c.x) << c.count << " knots at " << c.t;
    EXPECT_FLOAT_EQ(p.y, c.y) << c.count << " knots at " << c.t;
  }
}

TEST(Bezier, RoundingNearTheEndStaysInTheChain) {
  // With 26 knots the largest float below 1 divides to exactly 25, the last
  // knot's index: the last segment then ends there.
  BezierRecord chain[26];
  for (int i = 0; i < 26; ++i) chain[i] = {float(i), 0.0f, float(i), float(i * i)};
  const float t = std::nextafter(1.0f, 0.0f);
  const FPoint p = EvalBezierChain(chain, 26, t);
  EXPECT_FLOAT_EQ(p.x, 25.0f);
  EXPECT_FLOAT_EQ(p.y, 625.0f);
}

TEST(Bezier, QuadAndRounding) {
  const FPoint q = EvalQuadBezier({0, 0}, {10, 10}, {20, 0}, 0.5f);
  EXPECT_FLOAT_EQ(q.x, 10.0f);
  EXPECT_FLOAT_EQ(q.y, 5.0f);
  const struct {
    float x, y;
    int32_t rx, ry;
  } cases[] = {{2.5f, -1.5f, 2, -2},
               {3.5f, 0.5f, 4, 0},
               {-2.6f, 7.49f, -3, 7},
               {1e20f, -1e20f, INT32_MAX, INT32_MIN}};
  for (const auto& c : cases) {
    const ScreenPoint p = RoundToPoint(c.x, c.y);
    EXPECT_EQ(p.x, c.rx) << c.x;
    EXPECT_EQ(p.y, c.ry) << c.y;
  }
}

}  // namespace
