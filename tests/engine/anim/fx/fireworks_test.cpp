// Fireworks and task flares: the launch schedule and its passes, the boom
// from 1.5 s on, where rockets start and burst with a seeded visual stream,
// restarts and stops, a show without rockets, and the five flares with the
// sixth launch dropped, through the effect manager; the effects started
// again draw the particles of their first start.
#include "engine/anim/fx/fireworks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/fx/fx_manager.h"
#include "engine/anim/fx/simple_pyro.h"
#include "engine/anim/fx/task_effect.h"
#include "engine/render/pyro/pyro_library.h"
#include "fx_fixture.h"
#include "platform/particle_kit/particle_kit.h"
#include "support/test_support.h"

namespace {

using FxManager::cBezierPyro;
using FxManager::cFireWorks;

using anim_test::gPanAsked;

class FireWorksTest : public fx_test::FxFixture {
 protected:
  void SetUp() override {
    FxFixture::SetUp();
    BuildRegistry();
  }
  void TearDown() override {
    show_.reset();
    FxFixture::TearDown();
  }
  void LoadShow(const std::string& settings) {
    Put("data/fx/effects.ini", "[fireWorks]\n" + settings);
    show_ = std::make_unique<cFireWorks>();
    show_->Load("data/fx/effects.ini", "fireWorks");
  }
  // The index of the rocket each step launched, -1 for none: a launch comes
  // after the rockets' steps, so the new flight is still at progress 0.
  std::vector<int> Run(int steps, float dt) {
    std::vector<int> launched;
    for (int s = 0; s < steps; ++s) {
      show_->Update(dt);
      int which = -1;
      for (size_t i = 0; i < show_->Rockets().size(); ++i) {
        const cBezierPyro& r = *show_->Rockets()[i];
        if (r.IsFlying() && r.GetProgress() == 0.0f) which = static_cast<int>(i);
      }
      launched.push_back(which);
    }
    return launched;
  }
  int Booms() const { return sound_->Count("play once"); }

  std::unique_ptr<cFireWorks> show_;
};

TEST_F(FireWorksTest, LaunchScheduleAndPasses) {
  LoadShow("rocketsCount=3\niterationsCount=2\ndelay=0.5\n");
  ASSERT_EQ(show_->Rockets().size(), 3u);
  EXPECT_EQ(show_->GetState(), cFireWorks::kIdle);
  show_->Start();
  EXPECT_TRUE(show_->IsRunning());
  EXPECT_TRUE(show_->Rockets()[0]->IsFlying());
  EXPECT_FALSE(show_->Rockets()[1]->IsFlying());
  // Steps of 0.125 s: a launch every fourth step.
  const std::vector<int> launched = Run(24, 0.125f);
  std::vector<int> expected(24, -1);
  expected[3] = 1;
  expected[7] = 2;
  expected[11] = 0;
  expected[15] = 1;
  expected[19] = 2;
  EXPECT_EQ(launched, expected);
  // At 3.0 s the index came back to 0 a second time: a soft stop, no launch.
  EXPECT_EQ(show_->GetState(), cFireWorks::kStopping);
  EXPECT_EQ(show_->GetPasses(), 0);
  // Rockets already in the air still fly and draw; the show turns idle once
  // they are all done.
  int steps = 0;
  while (show_->GetState() != cFireWorks::kIdle && steps < 200) {
    show_->Update(0.125f);
    ++steps;
  }
  EXPECT_EQ(show_->GetState(), cFireWorks::kIdle);
  EXPECT_GT(steps, 1);
  for (const auto& rocket : show_->Rockets()) EXPECT_TRUE(rocket->IsFinished(true));

  // Booms: at the launches from 1.5 s on (1.5, 2.0, 2.5 s).
  EXPECT_EQ(Booms(), 3);
  // A new show after the old one.
  show_->Start();
  EXPECT_TRUE(show_->IsRunning());
  EXPECT_EQ(Run(12, 0.125f)[3], 1);
}

TEST_F(FireWorksTest, BoomsFromTheFirstLaunchAfterOneAndAHalfSeconds) {
  const struct {
    const char* delay;
    std::vector<int> boomSteps;  // of 0.125 s
  } cases[] = {
      {"0.375", {12, 15, 18, 21}},  // a launch falls on 1.5 s
      {"0.625", {15, 20}},          // the first launch after it, at 1.875 s
  };
  for (const auto& c : cases) {
    LoadShow(std::string("rocketsCount=4\niterationsCount=100\ndelay=") + c.delay + "\n");
    sound_->ClearCalls();
    gPanAsked.clear();
    show_->Start();
    std::vector<int> booms, expectedPans;
    for (int s = 1; s <= 22; ++s) {
      // The boom sounds where the rocket about to fly again had burst.
      const int next = (show_->GetCurrent() + 1) % 4;
      const int x = static_cast<int>(show_->Rockets()[static_cast<size_t>(next)]->GetPosition().x);
      const int before = Booms();
      show_->Update(0.125f);
      if (Booms() > before) {
        booms.push_back(s);
        expectedPans.push_back(x);
      }
    }
    EXPECT_EQ(booms, c.boomSteps) << c.delay;
    EXPECT_EQ(gPanAsked, expectedPans) << c.delay;
    show_->Stop(true);
  }
}

TEST_F(FireWorksTest, RocketsStartLowAndBurstHighWithinTheBounds) {
  LoadShow("boundX=100\nboundY=50\nrocketsCount=5\niterationsCount=100\ndelay=0.05\n");
  // The first launch from the seeded stream: start y, start x, end y, end x.
  fx_test::gVisualState = kVisualSeed;
  std::vector<float> r;
  for (int i = 0; i < 4; ++i) r.push_back(static_cast<float>(fx_test::NextVisual()));
  fx_test::gVisualState = kVisualSeed;
  show_->Start();
  const std::vector<BezierRecord>& path = show_->Rockets()[0]->Path();
  ASSERT_EQ(path.size(), 3u);
  EXPECT_FLOAT_EQ(path[0].y, 718.0f - r[0] * 275.0f / 32768.0f);
  EXPECT_FLOAT_EQ(path[0].x, 100.0f + r[1] * 824.0f / 32768.0f);
  EXPECT_FLOAT_EQ(path[2].y, 50.0f + r[2] * 275.0f / 32768.0f);
  EXPECT_FLOAT_EQ(path[2].x, 100.0f + r[3] * 824.0f / 32768.0f);
  // The burst knot is reached over the first half and held for the second.
  EXPECT_EQ(path[1].x, path[2].x);
  EXPECT_EQ(path[1].y, path[2].y);
  EXPECT_FLOAT_EQ(path[1].controlX, path[2].x + 0.4f * (path[0].x - path[2].x));
  EXPECT_EQ(path[1].controlY, path[2].y);
  EXPECT_EQ(show_->Rockets()[0]->GetDuration(), cFireWorks::kFlightMs);
  // Many launches: all within the bands.
  for (int s = 0; s < 400; ++s) {
    show_->Update(0.05f);
    for (const auto& rocket : show_->Rockets()) {
      const std::vector<BezierRecord>& p = rocket->Path();
      if (p.empty()) continue;
      EXPECT_GE(p[0].x, 100.0f);
      EXPECT_LT(p[0].x, 924.0f);
      EXPECT_GT(p[0].y, 443.0f);
      EXPECT_LE(p[0].y, 718.0f);
      EXPECT_GE(p[2].y, 50.0f);
      EXPECT_LT(p[2].y, 325.0f);
    }
  }
}

TEST_F(FireWorksTest, StartAndStopRules) {
  LoadShow("rocketsCount=2\niterationsCount=3\ndelay=0.5\n");
  show_->Start();
  Run(4, 0.125f);
  EXPECT_EQ(show_->GetCurrent(), 1);
  show_->Start();  // in progress: nothing
  EXPECT_EQ(show_->GetCurrent(), 1);
  // Immediate: idle at once, every rocket idle, nothing drawn.
  show_->Stop(true);
  EXPECT_EQ(show_->GetState(), cFireWorks::kIdle);
  for (const auto& rocket : show_->Rockets()) EXPECT_TRUE(rocket->IsFinished(true));
  EXPECT_FALSE(show_->Update(0.125f));
  EXPECT_TRUE(DrawnVertices([&] { show_->Draw(); }).empty());
  show_->Start();
  EXPECT_TRUE(show_->IsRunning());
  // Soft: stopping until the rockets are done, and a new show may start.
  show_->Stop(false);
  EXPECT_EQ(show_->GetState(), cFireWorks::kStopping);
  show_->Start();
  EXPECT_TRUE(show_->IsRunning());
}

TEST_F(FireWorksTest, NoRocketsNoSettings) {
  LoadShow("rocketsCount=0\niterationsCount=3\ndelay=0.5\n");
  show_->Start();
  EXPECT_TRUE(show_->IsRunning());
  Run(4, 0.125f);
  EXPECT_EQ(show_->GetState(), cFireWorks::kStopping);
  show_->Update(0.125f);
  EXPECT_EQ(show_->GetState(), cFireWorks::kIdle);

  cFireWorks none;
  none.Load("data/fx/nosuchfile.ini", "fireWorks");
  EXPECT_TRUE(none.Rockets().empty());
  cFireWorks tooMany;
  Put("data/fx/many.ini", "[fireWorks]\nrocketsCount=2000000000\n");
  tooMany.Load("data/fx/many.ini", "fireWorks");
  EXPECT_EQ(tooMany.Rockets().size(), static_cast<size_t>(cFireWorks::kMaxRockets));
}

TEST_F(FireWorksTest, WithoutTheKitTheShowRunsAndDrawsNothing) {
  ReleasePyroLibrary();
  platform::SetPyroKitAvailable(false);
  testing_support::MessageBoxRecorder boxes;
  Put("data/fx/effects.ini", "[fireWorks]\nrocketsCount=3\niterationsCount=5\ndelay=0.5\n");
  FxManager::InitEffects();
  EXPECT_EQ(boxes.Requests().size(), 1u);  // the player is told once
  cFireWorks* show = FxManager::cFxManager::FireWorks();
  ASSERT_NE(show, nullptr);
  ASSERT_EQ(show->Rockets().size(), 3u);
  EXPECT_EQ(show->Rockets()[0]->EmitterCount(), 0u);
  show->Start();
  FxManager::LaunchTaskFlare({0, 0}, {500, 500});
  for (int s = 0; s < 24; ++s) FxManager::UpdateEffects(0.125f);
  EXPECT_TRUE(show->IsRunning());
  EXPECT_EQ(Booms(), 4);  // at 1.5, 2.0, 2.5 and 3.0 s
  EXPECT_TRUE(DrawnVertices([] {
                FxManager::DrawFireWorks();
                FxManager::DrawTaskFlares();
              }).empty());
  FxManager::DoneEffects();
  platform::SetPyroKitAvailable(true);
}

TEST_F(FireWorksTest, TaskFlaresThroughTheEffectManager) {
  Put("data/fx/effects.ini", "[fireWorks]\nrocketsCount=2\niterationsCount=1\ndelay=0.5\n");
  FxManager::InitEffects();
  ASSERT_NE(FxManager::cFxManager::FireWorks(), nullptr);
  FxManager::cTaskEffect* flares = FxManager::cFxManager::TaskEffect();
  ASSERT_NE(flares, nullptr);
  EXPECT_EQ(FxManager::cFxManager::FireWorks()->Rockets().size(), 2u);
  EXPECT_TRUE(FxManager::UpdateTaskFlares(0.025f));  // none flying

  for (int i = 0; i < 6; ++i)
    FxManager::LaunchTaskFlare({100.0f + static_cast<float>(i), 600.0f}, {900.0f, 80.0f});
  // Five flew; the sixth was dropped and took no flare over.
  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(flares->Flare(i)->IsFlying()) << i;
    EXPECT_EQ(flares->Flare(i)->Path()[0].x, 100.0f + static_cast<float>(i));
  }
  EXPECT_FALSE(flares->Launch({0, 0}, {1, 1}));
  const std::vector<BezierRecord>& path = flares->Flare(0)->Path();
  EXPECT_EQ(path[1].controlX, 0.0f);  // through the top-left corner
  EXPECT_EQ(path[2].controlX, 1100.0f);
  EXPECT_EQ(path[2].controlY, 80.0f);

  // A 25 ms step is 12.5 ms of a flare's 1000 ms flight: two seconds (80
  // float steps of 0.0125 sum to just below 1, so it lands on the 81st).
  EXPECT_FALSE(FxManager::UpdateTaskFlares(0.025f));
  EXPECT_FLOAT_EQ(flares->Flare(0)->GetProgress(), 0.0125f);
  int steps = 1;
  while (!FxManager::UpdateTaskFlares(0.025f) && steps < 200) ++steps;
  EXPECT_EQ(steps + 1, 81);
  EXPECT_FLOAT_EQ(flares->Flare(3)->GetPosition().x, 900.0f);
  // Landed flares stop softly; once idle a flare can fly again.
  EXPECT_FALSE(flares->Launch({0, 0}, {1, 1}));
  for (int i = 0; i < 400; ++i) FxManager::UpdateEffects(0.025f);
  EXPECT_TRUE(flares->Launch({0, 0}, {1, 1}));

  FxManager::DoneEffects();
  EXPECT_EQ(FxManager::cFxManager::FireWorks(), nullptr);
  EXPECT_EQ(FxManager::cFxManager::TaskEffect(), nullptr);
  EXPECT_EQ(FxManager::cPyroManager::Count(), 0);
  FxManager::LaunchTaskFlare({0, 0}, {1, 1});  // nothing to launch
  FxManager::DrawTaskFlares();
  FxManager::DrawFireWorks();
  EXPECT_TRUE(FxManager::UpdateTaskFlares(0.025f));
}

// A start of the effects draws the particles the program's first start drew,
// whatever ran in between: a game started again in one process (as a test
// program's runs are) is not to show other particles than a fresh one.
TEST_F(FireWorksTest, EffectsStartedAgainDrawTheParticlesOfTheFirstStart) {
  Put("data/fx/spray.pyro",
      "[effect]\n[emitter Spray]\nduration = infinite\nburst = 6\nrate = 20\nlife = 2\n"
      "speed = 20, 80\nangle = 0, 360\nsize = 8\nshape = circle 30\nsprite = square 8\n");
  Put("data/fx/pyroeffects.ini",
      std::string(fx_test::kRegistry) + "[Spray]\nname=data/fx/spray.pyro\n");
  const auto particles = [&] {
    FxManager::InitEffects();
    FxManager::cSimplePyro spray("Spray");
    spray.SetPosition(300.0f, 200.0f);
    spray.Start();
    for (int i = 0; i < 20; ++i) spray.Update(25.0f);
    return DrawnVertices([&] { spray.Draw(); });
  };
  const std::vector<sVertexXYZDST2> first = particles();
  ASSERT_GT(first.size(), 4u * 6u);
  // What ran between the starts made emitters of its own.
  for (int i = 0; i < 3; ++i) FxManager::cSimplePyro("Spray").Start();
  const std::vector<sVertexXYZDST2> again = particles();
  ASSERT_EQ(again.size(), first.size());
  EXPECT_EQ(std::memcmp(again.data(), first.data(), first.size() * sizeof first[0]), 0);
}

}  // namespace
