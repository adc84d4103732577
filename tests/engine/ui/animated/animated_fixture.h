#pragma once
// The animated window tests' common ground: the widget fixture, the
// vertices a frame drew, the centre of each drawn quad, and the game
// services with a scripted logic random stream that logs its draws.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/anim_fixture.h"
#include "engine/anim/game_services.h"
#include "engine/ui/widgets/widget_fixture.h"

namespace animated_test {

// The logic random stream of the tests: each draw logs a line and answers
// the next scripted value (then 0).
inline std::vector<int> gLogicValues;
inline std::vector<std::string> gGameLog;

class AnimatedTest : public widget_test::WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    gLogicValues.clear();
    gGameLog.clear();
    GameServices services;
    services.gameLog = [](const char* line) { gGameLog.push_back(line); };
    services.logicRandom = [](int n) {
      GameLogLine("[Random - get ]:%d", 0);
      int v = 0;
      if (!gLogicValues.empty()) {
        v = gLogicValues.front();
        gLogicValues.erase(gLogicValues.begin());
      }
      return v * n / 32768;
    };
    SetGameServices(services);
  }
  void TearDown() override {
    SetGameServices({});
    WidgetTest::TearDown();
  }

  template <typename F>
  static std::vector<sVertexXYZDST2> Vertices(F&& draw) {
    return anim_test::FrameVertices(draw);
  }
  // The centre of each quad of four vertices.
  template <typename F>
  static std::vector<FPoint> QuadCentres(F&& draw) {
    const std::vector<sVertexXYZDST2> v = Vertices(draw);
    std::vector<FPoint> out;
    for (size_t i = 0; i + 4 <= v.size(); i += 4) {
      out.push_back({(v[i].x + v[i + 1].x + v[i + 2].x + v[i + 3].x) / 4.0f,
                     (v[i].y + v[i + 1].y + v[i + 2].y + v[i + 3].y) / 4.0f});
    }
    return out;
  }
};

inline bool Near(FPoint a, FPoint b, float tolerance = 0.05f) {
  return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance;
}

}  // namespace animated_test
