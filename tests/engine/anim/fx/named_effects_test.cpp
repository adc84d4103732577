// Named particle effects: the registry's order and lookups, binding a name
// to emitters and offsets, the start delay, play-once and looping runs,
// soft and immediate stops, mirroring, Bezier flights in both time units and
// the dying wave of the sine flight.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/fx/bezier_pyro.h"
#include "engine/anim/fx/decrease_sin_effect.h"
#include "engine/anim/fx/pyro_manager.h"
#include "engine/anim/fx/simple_pyro.h"
#include "fx_fixture.h"

namespace {

using FxManager::cBezierPyro;
using FxManager::cDecreaseSinEffect;
using FxManager::cPyroManager;
using FxManager::cSimplePyro;

class NamedEffects : public fx_test::FxFixture {
 protected:
  static std::vector<std::string> SectionOrder() {
    std::vector<std::string> out;
    for (int32_t i = 0; i < cPyroManager::Count(); ++i)
      out.push_back(cPyroManager::GetDesc(cPyroManager::SortedAt(i))->Section());
    return out;
  }
  // The mean x and y of the quads the effect draws; (0, 0) when none.
  FPoint DrawnCentre(cSimplePyro& effect) {
    const std::vector<sVertexXYZDST2> v = DrawnVertices([&] { effect.Draw(); });
    FPoint sum;
    for (const sVertexXYZDST2& p : v) {
      sum.x += p.x / static_cast<float>(v.size());
      sum.y += p.y / static_cast<float>(v.size());
    }
    return sum;
  }
  static size_t Live(const cSimplePyro& effect) {
    size_t n = 0;
    for (size_t i = 0; i < effect.EmitterCount(); ++i) n += effect.Emitter(i)->LiveParticles();
    return n;
  }
};

TEST_F(NamedEffects, RegistryOrderAndLookups) {
  BuildRegistry();
  EXPECT_EQ(cPyroManager::GetSettingsFile(), "data/fx/pyroeffects.ini");
  // "Main" and a section without "name" are not effects; the index is in
  // byte order.
  EXPECT_EQ(SectionOrder(),
            (std::vector<std::string>{"Delayed", "FireWork", "Puff", "TaskFlare", "a", "b", "c"}));
  const int32_t count = cPyroManager::Count();
  const int32_t c = cPyroManager::Find("c", false);
  ASSERT_GE(c, 0);
  EXPECT_EQ(cPyroManager::GetDesc(c)->File(), "data/fx/missing.pyro");
  EXPECT_EQ(cPyroManager::Find("d", false), -1);
  EXPECT_EQ(cPyroManager::Find("", false), -1);
  EXPECT_EQ(cPyroManager::Find(nullptr, true), -1);
  // By file: a proper lookup finds the description of a file whatever its
  // place in the section order.
  EXPECT_EQ(cPyroManager::Find("data/fx/missing.pyro", true), c);
  EXPECT_EQ(cPyroManager::GetDesc(cPyroManager::Find("data/fx/stream.pyro", true))->Section(),
            "Delayed");  // the latest registered of equal files
  EXPECT_EQ(cPyroManager::Count(), count);

  // A name that is neither is registered once as a file of its own; its
  // missing file is named once, not at every use.
  testing::internal::CaptureStderr();
  EXPECT_EQ(cPyroManager::FindAndLoad("data/fx/puff2.pyro"), nullptr);
  EXPECT_EQ(cPyroManager::FindAndLoad("data/fx/puff2.pyro"), nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Particle effect data/fx/puff2.pyro: the file cannot be opened\n");
  EXPECT_EQ(cPyroManager::Count(), count + 1);
  Put("data/fx/puff2.pyro", fx_test::kPuff);
  // ... found by section from then on, and loaded once it can be.
  EXPECT_NE(cPyroManager::FindAndLoad("data/fx/puff2.pyro"), nullptr);
  EXPECT_EQ(cPyroManager::Count(), count + 1);

  // A kit file is loaded once and shared.
  platform::PyroKitFile* puff = cPyroManager::FindAndLoad("Puff");
  ASSERT_NE(puff, nullptr);
  EXPECT_EQ(cPyroManager::FindAndLoad("Puff"), puff);
  EXPECT_EQ(cPyroManager::GetEffectFile(cPyroManager::Count()), nullptr);
  EXPECT_EQ(cPyroManager::GetEffectFile(-1), nullptr);

  // Registered by hand: b, a, c give a, b, c; equal sections are all kept.
  cPyroManager::Reset();
  EXPECT_EQ(cPyroManager::GetSettingsFile(), "");
  EXPECT_EQ(cPyroManager::Find("a", false), -1);  // empty
  for (const char* s : {"b", "a", "c", "a"}) cPyroManager::Register(s, "x.pyro");
  EXPECT_EQ(cPyroManager::Register("", "x.pyro"), -1);
  EXPECT_EQ(SectionOrder(), (std::vector<std::string>{"a", "a", "b", "c"}));
  EXPECT_EQ(cPyroManager::Find("c", false), 2);
  EXPECT_EQ(cPyroManager::Find("a", false), 3);
}

TEST_F(NamedEffects, BindingMakesEmittersAndReadsSettings) {
  // Before the registry is built every setting reads its default.
  cSimplePyro early("Delayed");
  EXPECT_EQ(early.GetStartTimeout(), 0.0f);
  BuildRegistry();
  cSimplePyro delayed("Delayed");
  EXPECT_EQ(delayed.GetStartTimeout(), 0.5f);
  EXPECT_EQ(delayed.EmitterCount(), 1u);
  EXPECT_STREQ(delayed.GetName(), "Delayed");
  // No file to load: no emitters, and the run ends at once.
  cSimplePyro missing("c");
  EXPECT_EQ(missing.EmitterCount(), 0u);
  missing.Start();
  EXPECT_TRUE(missing.Update(25));
  EXPECT_TRUE(missing.IsFinished(true));
  // Binding again appends.
  cSimplePyro twice("Puff");
  twice.SetEffect("a");
  EXPECT_EQ(twice.EmitterCount(), 2u);
  EXPECT_STREQ(twice.GetName(), "a");
  // Loaded by a section's "name"; 127 characters of a name count.
  Put("data/objects.ini", "[tree]\nname=Puff\n");
  cSimplePyro loaded;
  loaded.Load("data/objects.ini", "tree");
  EXPECT_EQ(loaded.EmitterCount(), 1u);
  cSimplePyro longName(std::string(200, 'n').c_str());
  EXPECT_EQ(std::string(longName.GetName()), std::string(127, 'n'));
}

TEST_F(NamedEffects, StartTimeoutHoldsTheEmittersBack) {
  BuildRegistry();
  cSimplePyro effect("Delayed");
  effect.Start();
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(effect.Update(125));
    EXPECT_EQ(Live(effect), 0u) << i;  // elapsed 0.375: no step yet
  }
  // Elapsed reaches 0.5: the emitters step to t = 0, the burst alone.
  effect.Update(125);
  EXPECT_EQ(Live(effect), 3u);
  // t = 0.125: one particle of the rate (t = 0.625 would give five).
  effect.Update(125);
  EXPECT_EQ(Live(effect), 4u);
}

TEST_F(NamedEffects, PlayOnceEndsTwoSecondsAfterTheDelayAtTheEarliest) {
  BuildRegistry();
  cSimplePyro effect("Puff");
  effect.SetPosition(200, 100);
  EXPECT_FALSE(effect.Update(125));  // idle
  effect.Start();
  int updates = 0;
  while (!effect.IsFinished(true) && updates < 100) {
    effect.Update(125);
    ++updates;
    // The particle dies at 1 s; the effect runs on to past 2 s.
    if (updates == 8) {
      EXPECT_EQ(Live(effect), 0u);
    }
  }
  EXPECT_EQ(updates, 17);  // elapsed 2.125 > 2.0
  EXPECT_EQ(DrawnVertices([&] { effect.Draw(); }).size(), 0u);

  // Looping: the timing starts again and the burst comes back.
  effect.SetPlayOnce(false);
  effect.Start();
  for (int i = 0; i < 17; ++i) effect.Update(125);
  EXPECT_EQ(effect.GetState(), cSimplePyro::kRunning);
  EXPECT_EQ(effect.GetElapsed(), 0.0f);
  effect.Update(125);
  EXPECT_EQ(Live(effect), 1u);
}

TEST_F(NamedEffects, SoftAndImmediateStops) {
  BuildRegistry();
  cSimplePyro effect("a");
  effect.SetPlayOnce(false);
  EXPECT_FALSE(effect.Stop(false));  // idle
  effect.Start();
  effect.Update(125);
  EXPECT_GT(Live(effect), 0u);
  EXPECT_TRUE(effect.Stop(false));
  EXPECT_EQ(effect.GetState(), cSimplePyro::kStopping);
  EXPECT_FALSE(effect.Stop(false));
  EXPECT_EQ(effect.GetState(), cSimplePyro::kStopping);
  EXPECT_TRUE(effect.IsFinished(false));
  EXPECT_FALSE(effect.IsFinished(true));
  // No new particles; the live ones die out and the effect turns idle,
  // though it loops.
  const size_t live = Live(effect);
  effect.Update(125);
  EXPECT_LE(Live(effect), live);
  for (int i = 0; i < 40 && !effect.IsFinished(true); ++i) effect.Update(125);
  EXPECT_TRUE(effect.IsFinished(true));

  effect.Start();
  effect.Update(125);
  EXPECT_FALSE(effect.Stop(true));
  EXPECT_TRUE(effect.IsFinished(true));
  EXPECT_EQ(DrawnVertices([&] { effect.Draw(); }).size(), 0u);
}

TEST_F(NamedEffects, OffsetsMirrorAndMove) {
  BuildRegistry();
  cSimplePyro effect("Puff");  // offset (30, 5), emitter 1 offset (10, 0)
  effect.SetPosition(200, 100);
  effect.Start();
  effect.Update(25);
  const FPoint placed = DrawnCentre(effect);
  EXPECT_FLOAT_EQ(placed.x, 240.0f);
  EXPECT_FLOAT_EQ(placed.y, 105.0f);
  effect.MirrorX();
  EXPECT_FLOAT_EQ(DrawnCentre(effect).x, 180.0f);  // -30 + 10
  effect.MirrorX();
  EXPECT_FLOAT_EQ(DrawnCentre(effect).x, 240.0f);
  effect.MoveEmitters(-40.5f, 0.0f);
  EXPECT_FLOAT_EQ(DrawnCentre(effect).x, 199.5f);
  effect.PlaceEmitters(-40, 10);
  EXPECT_FLOAT_EQ(DrawnCentre(effect).x, 200.0f);
  EXPECT_FLOAT_EQ(DrawnCentre(effect).y, 115.0f);
  EXPECT_FLOAT_EQ(effect.GetPosition().x, 200.0f);
}

TEST_F(NamedEffects, BezierFlightArrivesOnTheEighthUpdateInEitherUnit) {
  BuildRegistry();
  const BezierRecord path[3] = {{0, 0, 100, 500}, {100, 100, 300, 100}, {300, 100, 300, 100}};
  cBezierPyro inMs("Puff"), inSeconds("Puff");
  for (cBezierPyro* e : {&inMs, &inSeconds}) {
    e->SetPath(path, 3);
    e->SetPath(nullptr, 3);  // ignored
    e->Start();
  }
  for (int i = 1; i <= 7; ++i) {
    EXPECT_FALSE(inMs.Update(125)) << i;
    EXPECT_FALSE(inSeconds.Update(0.125f)) << i;
    EXPECT_EQ(inMs.GetProgress(), inSeconds.GetProgress());
    EXPECT_EQ(inMs.GetPosition().x, inSeconds.GetPosition().x);
    EXPECT_EQ(inMs.GetPosition().y, inSeconds.GetPosition().y);
    EXPECT_EQ(inMs.GetState(), cSimplePyro::kRunning);
  }
  EXPECT_LT(inMs.GetPosition().y, 500.0f);
  EXPECT_TRUE(inMs.Update(125));
  EXPECT_FLOAT_EQ(inMs.GetPosition().x, 300.0f);
  EXPECT_FLOAT_EQ(inMs.GetPosition().y, 100.0f);
  EXPECT_EQ(inMs.GetState(), cSimplePyro::kStopping);  // stopAtEnd
  EXPECT_FALSE(inMs.IsFlying());
  // From then on it reports the end, and stays put while its particles die.
  EXPECT_TRUE(inMs.Update(125));
  EXPECT_FLOAT_EQ(inMs.GetPosition().x, 300.0f);

  // Without stopAtEnd it keeps running at the last point.
  cBezierPyro onward("Puff");
  onward.SetStopAtEnd(false);
  onward.SetPath(path, 3);
  onward.StartAt({100, 500});
  EXPECT_EQ(onward.GetPosition().x, 100.0f);
  for (int i = 0; i < 8; ++i) onward.Update(125);
  EXPECT_TRUE(onward.Update(125));
  EXPECT_EQ(onward.GetState(), cSimplePyro::kRunning);
}

TEST_F(NamedEffects, SineFlightFromLowToHighWithADyingWave) {
  BuildRegistry();
  Put("data/fx/rockets.ini", "[wavy]\nname=Puff\namplitude=20\nfrequency=1\n");
  for (const float amplitude : {0.0f, 20.0f}) {
    cDecreaseSinEffect rocket;
    rocket.Load("data/fx/rockets.ini", "wavy");
    ASSERT_EQ(rocket.EmitterCount(), 1u);
    rocket.SetWave(amplitude, 1.0f);
    rocket.Launch();
    const FPoint start = rocket.GetStart(), end = rocket.GetEnd();
    EXPECT_GE(start.y, 443.0f);
    EXPECT_LE(start.y, 718.0f);
    EXPECT_GE(end.y, 50.0f);
    EXPECT_LE(end.y, 325.0f);
    for (const float x : {start.x, end.x}) {
      EXPECT_GE(x, 50.0f);
      EXPECT_LE(x, 974.0f);
    }
    rocket.Launch();  // already flying: nothing new
    EXPECT_EQ(rocket.GetStart().x, start.x);
    int updates = 0;
    float firstWave = 0.0f;
    while (!rocket.Update(0.025f) && updates < 100) {
      ++updates;
      if (updates == 1) firstWave = rocket.GetWave();
      // Distance of the position from the straight line start-end.
      const FPoint p = rocket.GetPosition();
      const float cross = (end.x - start.x) * (p.y - start.y) - (end.y - start.y) * (p.x - start.x);
      const float off = std::fabs(cross) / rocket.GetLength();
      EXPECT_LE(off, amplitude + 0.01f) << updates;
    }
    // A second of 25 ms steps: the end is reached on the 39th or, when the
    // float sum falls short, the 40th.
    EXPECT_GE(updates, 39);
    EXPECT_LE(updates, 40);
    EXPECT_FALSE(rocket.IsFlying());
    if (amplitude > 0.0f) {
      EXPECT_GT(firstWave, 0.95f * amplitude);
      EXPECT_LT(std::fabs(rocket.GetWave()), 0.05f * amplitude);
    }
  }
  // Stop ends the flight.
  cDecreaseSinEffect stopped("Puff");
  stopped.Launch();
  stopped.Stop(true);
  EXPECT_FALSE(stopped.IsFlying());
  EXPECT_FALSE(stopped.Update(0.025f));
}

}  // namespace
