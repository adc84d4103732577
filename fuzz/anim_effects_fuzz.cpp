// Animation-script files (building data) and the effect settings
// (data/fx/pyroeffects.ini, data/fx/effects.ini) are outside data: any bytes
// must load, play, step, draw and stop without a fault. The input is every
// one of these files at once; every section becomes a script, an effect and
// a fireworks setting. Scripts must give back every catalogue reference they
// took.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/anim/anim_script.h"
#include "engine/anim/animation_manager.h"
#include "engine/anim/fx/fireworks.h"
#include "engine/anim/fx/fx_manager.h"
#include "engine/anim/fx/simple_pyro.h"
#include "engine/core/files/ini_cache.h"
#include "engine/render/pyro/pyro_library.h"
#include "recording_graphics_fuzz.h"

namespace {

using namespace fuzz_graphics;

// Bounds the cost of one input: at most 8 sections, each stepped 24 times and drawn 4 times.
constexpr size_t kMaxSections = 8;

// The names are copied, so the list does not depend on the cached file. A file that can't be
// loaded gives an empty list, and the play loop then does nothing.
std::vector<std::string> Sections(const char* file) {
  std::vector<std::string> out;
  if (gINI* ini = GetOrLoadIni(file)) {
    for (const gIniSection* section : ini->SaveOrder()) {
      if (out.size() == kMaxSections) break;
      out.emplace_back(section->GetName());
    }
  }
  return out;
}

void Frame(const cAnimScript& script, FxManager::cSimplePyro& effect) {
  if (!grBeginFrame()) std::abort();
  script.DrawBack({512, 384}, true, DrawState(), 0x80FFFFFF);
  script.DrawFront({512, 384}, true, DrawState(), 0x80FFFFFF);
  effect.Draw();
  FxManager::DrawFireWorks();
  FxManager::DrawTaskFlares();
  grEndFrame(nullptr, nullptr);
}

}  // namespace

// Runs once per process: the catalogue and the pyro library loaded here serve every input, so
// their files must be written before the two load calls.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  AnswerMessageBoxes();
  PutTga("data/a.tga", 8, 32);
  PutText("data/animations.xml",
          "<Animations><Animation id=\"a\" path=\"data/a.tga\" period=\"400\" frames=\"4\"/>"
          "<Animation id=\"b\" path=\"data/a.tga\" period=\"0\" frames=\"0\" isAdd=\"1\"/>"
          "</Animations>");
  PutText("data/fx/a.pyro",
          "[effect]\n[emitter A]\nduration = 0.5\nburst = 4\nrate = 20\nlife = 0.5\n"
          "speed = 10, 50\nsprite = dot 8\n");
  StartRecordingGraphics(false);
  Core::GetAnimationManager()->Load();
  LoadPyroLibrary();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PutBytes("data/script.ini", data, size);
  PutBytes("data/fx/pyroeffects.ini", data, size);
  PutBytes("data/fx/effects.ini", data, size);
  // The same three paths are rewritten for each input; without this, the settings parsed for an
  // earlier input could be served again.
  ClearIniCache();
  FxManager::InitEffects();
  const std::vector<std::string> sections = Sections("data/script.ini");
  {
    // The inner scope destroys the script before the reference counts are checked below.
    cAnimScript script;
    for (const std::string& section : sections) script.Load("data/script.ini", section.c_str());
    script.panX = 100;
    int32_t period = 0;
    for (const std::string& section : sections) {
      FxManager::cSimplePyro effect(section.c_str());
      effect.SetPosition(300, 200);
      effect.Start();
      script.Play(period, section.c_str());
      // The first section plays with 0; after that, 0 becomes 300 and anything else becomes 0.
      period = period == 0 ? 300 : 0;
      if (FxManager::cFireWorks* show = FxManager::cFxManager::FireWorks()) show->Start();
      FxManager::LaunchTaskFlare({10, 700}, {900, 40});
      for (int step = 0; step < 24; ++step) {
        // On for steps 21 to 23, and cleared again by step 0 of the next section.
        script.fading = step > 20;
        // Steps 0, 7, 14 and 21 are long, so a section advances the script by 4 * 700 + 20 * 25 =
        // 3300.
        script.Update(step % 7 == 0 ? 700 : 25);
        effect.Update(25);
        // Long at steps 0, 5, 10, 15 and 20, so it coincides with the script's long step only at
        // step 0.
        FxManager::UpdateEffects(step % 5 == 0 ? 0.4f : 0.025f);
        if (step % 6 == 0) Frame(script, effect);
      }
      effect.MirrorX();
      effect.PlaceEmitters(-5, 5);
      effect.Stop(false);
      // One more update after the stop, before the effect is destroyed at the end of the
      // iteration.
      effect.Update(25);
    }
    script.Stop();
  }
  FxManager::DoneEffects();
  Core::cAnimationManager& catalogue = *Core::GetAnimationManager();
  // The catalogue outlives the input, so a reference left here would carry over into later ones.
  for (int32_t i = 0; i < catalogue.Count(); ++i) {
    if (catalogue.EntryAt(i).refCount != 0) std::abort();
  }
  return 0;
}
