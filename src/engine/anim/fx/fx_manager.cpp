#include "engine/anim/fx/fx_manager.h"

#include <memory>

#include "engine/anim/fx/pyro_manager.h"
#include "engine/render/pyro/pyro_library.h"

namespace FxManager {
namespace {

struct Shows {
  std::unique_ptr<cFireWorks> fireWorks;
  std::unique_ptr<cTaskEffect> taskEffect;
};

// Never destroyed: shows still held at exit would give their kit textures
// back to a renderer that may already be gone. DoneEffects frees them.
Shows& ShowsState() {
  static Shows* shows = new Shows;
  return *shows;
}

}  // namespace

cFxManager::~cFxManager() {
  DoneEffects();
}

cFireWorks* cFxManager::FireWorks() {
  return ShowsState().fireWorks.get();
}

cTaskEffect* cFxManager::TaskEffect() {
  return ShowsState().taskEffect.get();
}

void InitEffects() {
  Shows& shows = ShowsState();
  // The old shows go first: their emitters belong to the old registry's files.
  shows.fireWorks.reset();
  shows.taskEffect.reset();
  // One attempt at the kit: without it the player is told once.
  LoadPyroLibrary();
  // The kit lives on from one start of the effects to the next (a game
  // started again in one process, as a test program's runs are): its seeds
  // start over, so that the particles of a start are those of the program's
  // first, not wherever the last start left the kit's generator.
  if (platform::PyroKitLibrary* kit = GetPyroKitLibrary())
    kit->SetSeed(platform::kPyroKitFirstSeed);
  cPyroManager::Clear();
  cPyroManager::BuildRegistry();
  shows.fireWorks = std::make_unique<cFireWorks>();
  shows.fireWorks->Load(kEffectsFile, kFireWorksSection);
  shows.taskEffect = std::make_unique<cTaskEffect>();
  shows.taskEffect->CreateFlares();
}

void UpdateEffects(float dt) {
  if (cFireWorks* fireWorks = ShowsState().fireWorks.get()) fireWorks->Update(dt);
  UpdateTaskFlares(dt);
}

bool UpdateTaskFlares(float dt) {
  cTaskEffect* flares = ShowsState().taskEffect.get();
  return flares ? flares->Update(dt) : true;
}

void DrawTaskFlares() {
  if (cTaskEffect* flares = ShowsState().taskEffect.get()) flares->Draw();
}

void DrawFireWorks() {
  if (cFireWorks* fireWorks = ShowsState().fireWorks.get()) fireWorks->Draw();
}

void LaunchTaskFlare(FPoint from, FPoint to) {
  if (cTaskEffect* flares = ShowsState().taskEffect.get()) flares->Launch(from, to);
}

void DoneEffects() {
  Shows& shows = ShowsState();
  shows.fireWorks.reset();
  shows.taskEffect.reset();
  cPyroManager::Clear();
}

}  // namespace FxManager
