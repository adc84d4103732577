#pragma once
// The particle-effect tests' common ground: the animation fixture (recording
// graphics, a fresh working folder), the particle kit loaded with a fixed
// seed, the sound library (with its recording screen-pan service), a seeded
// visual random stream, and small effect files of known timing.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/anim/anim_fixture.h"
#include "engine/anim/anim_sound.h"
#include "engine/anim/fx/fx_manager.h"
#include "engine/anim/fx/pyro_manager.h"
#include "engine/anim/game_services.h"
#include "engine/core/files/ini_cache.h"
#include "engine/core/sound/sound_script.h"
#include "engine/render/pyro/pyro_library.h"

namespace fx_test {

// One particle at the effect's position for 1 s.
inline constexpr char kPuff[] =
    "[effect]\n[emitter Puff]\nduration = 0\nburst = 1\nlife = 1\nsize = 8\nsprite = square 8\n";
// Three particles at once, then eight a second, each for 1 s.
inline constexpr char kStream[] =
    "[effect]\n[emitter Stream]\nduration = infinite\nburst = 3\nrate = 8\nlife = 1\nsize = 8\n"
    "sprite = square 8\n";

inline constexpr char kRegistry[] =
    "[Main]\nname=data/fx/puff.pyro\n"
    "[b]\nname=data/fx/puff.pyro\n"
    "[a]\nname=data/fx/stream.pyro\n"
    "[NoFile]\nstartTimeout=100\n"
    "[c]\nname=data/fx/missing.pyro\n"
    "[Puff]\nname=data/fx/puff.pyro\noffsetX=30\noffsetY=5\noffsetX1=10\n"
    "[Delayed]\nname=data/fx/stream.pyro\nstartTimeout=500\n"
    "[FireWork]\nname=data/fx/puff.pyro\n"
    "[TaskFlare]\nname=data/fx/puff.pyro\n";

// The visual stream the tests install: the game's step from a fixed seed.
inline uint32_t gVisualState = 0;
inline int NextVisual() {
  gVisualState = gVisualState * 214013u + 2531011u;
  return static_cast<int>((gVisualState >> 16) & 0x7fff);
}

class FxFixture : public anim_test::AnimFixture {
 protected:
  static constexpr uint32_t kVisualSeed = 20240611;

  void SetUp() override {
    AnimFixture::SetUp();
    GameServices hooks = GetGameServices();
    hooks.visualRandom = &NextVisual;
    SetGameServices(hooks);
    gVisualState = kVisualSeed;
    sound_ = std::make_unique<anim_test::ScopedSoundLibrary>();
    Put("data/fx/puff.pyro", kPuff);
    Put("data/fx/stream.pyro", kStream);
    Put("data/fx/pyroeffects.ini", kRegistry);
    Put("data/boom.wav", sound_library_fixture::MonoWav(20));
    Put("data/snd/sounds.ini", "[FireWorksBoom]\nname=data/boom.wav\n");
    sndLoadScript("data/snd/sounds.ini");
    LoadPyroLibrary();
    ASSERT_NE(GetPyroKitLibrary(), nullptr);
    GetPyroKitLibrary()->SetSeed(7);
  }
  void TearDown() override {
    FxManager::DoneEffects();
    ReleasePyroLibrary();
    sound_.reset();
    ClearIniCache();
    AnimFixture::TearDown();
  }

  // Writes the file; cached ini files are read anew.
  static void Put(const std::string& path, const std::string& text) {
    ASSERT_TRUE(testing_support::WriteFile(path, text)) << path;
    platform::InvalidatePathCache();
    ClearIniCache();
  }
  // The registry of kRegistry, built as the effect start-up builds it.
  static void BuildRegistry() {
    FxManager::cPyroManager::Reset();
    FxManager::cPyroManager::BuildRegistry();
  }

  std::unique_ptr<anim_test::ScopedSoundLibrary> sound_;
};

}  // namespace fx_test
