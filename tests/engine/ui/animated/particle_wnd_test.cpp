// The particle window: its effect placed at the window, started and stopped
// through Start, carried along when the window moves, drawn only while the
// window shows.
#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/fx/fx_fixture.h"
#include "engine/ui/animated/particle_wnd.h"

namespace {

class ParticleWindow : public fx_test::FxFixture {
 protected:
  void SetUp() override {
    FxFixture::SetUp();
    BuildRegistry();
  }
  // The window of section [w] of the layout.
  std::unique_ptr<Core::UIParticleWnd> Make(const std::string& keys) {
    Put("layout.ini", "[w]\nx=100\ny=50\n" + keys);
    auto window = std::make_unique<Core::UIParticleWnd>();
    window->Load("layout.ini", "w");
    return window;
  }
  // The mean position of the particles drawn; (0, 0) when none.
  FPoint DrawnCentre(Core::UIParticleWnd& window) {
    const std::vector<sVertexXYZDST2> v = DrawnVertices([&] { window.Draw(); });
    FPoint sum;
    for (const sVertexXYZDST2& p : v) {
      sum.x += p.x / static_cast<float>(v.size());
      sum.y += p.y / static_cast<float>(v.size());
    }
    return sum;
  }
};

TEST_F(ParticleWindow, EffectStandsAtTheWindowAndMovesWithIt) {
  auto window = Make("effect=b\n");
  ASSERT_NE(window->effect, nullptr);
  EXPECT_EQ(window->effect->GetPosition().x, 100.0f);
  EXPECT_EQ(window->effect->GetPosition().y, 50.0f);
  EXPECT_EQ(window->Start(1, 0, 0), 0);
  window->Update(25);
  const FPoint loaded = DrawnCentre(*window);
  EXPECT_NEAR(loaded.x, 100.0f, 0.5f);
  EXPECT_NEAR(loaded.y, 50.0f, 0.5f);
  // Two moves by 10: the effect is 20 pixels from where it was loaded, and
  // its position stays the loaded one.
  window->MoveBy(10, 0);
  window->MoveBy(10, 0);
  const FPoint moved = DrawnCentre(*window);
  EXPECT_NEAR(moved.x - loaded.x, 20.0f, 0.01f);
  EXPECT_NEAR(moved.y, loaded.y, 0.01f);
  EXPECT_EQ(window->effect->GetPosition().x, 100.0f);
  // Hidden, it draws nothing; the effect still runs.
  window->SetHidden(true);
  EXPECT_TRUE(DrawnVertices([&] { window->Draw(); }).empty());
}

TEST_F(ParticleWindow, StartZeroStopsAtOnceOrLetsTheParticlesDieOut) {
  for (const int immediate : {1, 0}) {
    SCOPED_TRACE(immediate);
    auto window = Make("effect=a\n");
    window->Start(1, 0, 0);
    window->Update(100);
    ASSERT_EQ(window->effect->GetState(), FxManager::cSimplePyro::kRunning);
    window->Start(0, immediate, 0);
    EXPECT_EQ(window->effect->GetState(),
              immediate ? FxManager::cSimplePyro::kIdle : FxManager::cSimplePyro::kStopping);
  }
}

TEST_F(ParticleWindow, WithoutAnEffectEverythingIsQuiet) {
  for (const char* keys : {"", "effect=nosuch\n"}) {
    SCOPED_TRACE(keys);
    auto window = Make(keys);
    EXPECT_EQ(window->Start(1, 0, 0), 0);
    window->MoveBy(5, 5);
    window->Update(100);
    window->Start(0, 1, 0);
    EXPECT_TRUE(DrawnVertices([&] { window->Draw(); }).empty());
    EXPECT_EQ(window->x, 105);
  }
}

}  // namespace
