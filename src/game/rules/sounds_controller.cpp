/*
 * Turns game events into named sounds and repeats a level's ambient sounds at random intervals.
 * The two paths are independent: OnEvent maps an event straight to a sound and keeps no state,
 * while LoadAmbientSounds fills ambient_ and Update counts its timers down. Until a load has added
 * entries, Update has nothing to play. One instance at a time lives behind the free functions at
 * the end.
 */
#include "game/rules/sounds_controller.h"

#include <memory>

#include "engine/core/base/name_id.h"
#include "engine/core/files/ini_cache.h"
#include "game/rules/game_sounds.h"
#include "game/rules/ini_section_list.h"
#include "game/rules/random.h"
#include "game/rules/resource_values.h"

namespace {

constexpr NameId kNameBuilding = NameIdOf("building");

// Owns the controller. The pointers handed out by GetSoundsController and CreateSoundsController
// are borrowed and dangle after a destroy or a second create.
std::unique_ptr<Game::cSoundsController> gController;

// Ambience is decoration: its periods come from the visual stream, so the
// logged logic sequence does not depend on it.
int32_t DrawPeriod(const AmbientSound& entry) {
  return Random::getPeriod(entry.periodMin, entry.periodMax, true);
}

}  // namespace

namespace Game {

// Entries are appended and ambient_ is not cleared first, so loading the same file twice makes
// each of its sounds play on two timers.
void cSoundsController::LoadAmbientSounds(const char* file) {
  IniSectionList sections;
  sections.Load(file);
  for (int i = 0; i < sections.Count(); ++i) {
    const char* section = sections.At(i);
    AmbientSound entry;
    // The text goes through "%s" so that a percent sign in the data is not read as a format.
    entry.section.AppendFormat("%s", section);
    entry.sound.AppendFormat("%s", GetIniString(file, section, "sound", ""));
    entry.periodMin = GetIniInt(file, section, "periodMin", 0);
    entry.periodMax = GetIniInt(file, section, "periodMax", 0);
    entry.timer.StartPeriod(DrawPeriod(entry));
    ambient_.PushBack(entry);
  }
}

void cSoundsController::Update(int32_t dt) {
  for (AmbientSound& entry : ambient_) {
    // An entry plays at most once per call, however many of its periods dt covers.
    if (!entry.timer.Update(dt)) continue;
    PlayGameSound(entry.sound.c_str());
    entry.timer.StartPeriod(DrawPeriod(entry));
  }
}

void cSoundsController::OnEvent(const GameEvent& event) {
  // value1 and value2 are the events' first and second flags.
  const bool first = event.value1 != 0;
  switch (event.id) {
    case kEventTaskCompleted:
    case kEventTaskRowAdvanced:
      return PlayGameSound("TaskCompleted");
    case kEventAllTasksDone:
      return PlayGameSound("AllTasksCompleted");
    case kEventGoldTimeEnding:
    case kEventSilverTimeEnding:
    case kEventLevelTimeEnding:
      return PlayGameSound("HurryUp");
    case kEventGoldStarLost:
      return PlayGameSound("3StarsLost");
    case kEventSilverStarLost:
      return PlayGameSound("2StarsLost");
    case kEventGameOver:
      PlayGameSound("GameOver");
      return PlayGameSound("GameOverVoice");
    case kEventLevelResultDecided:
      return PlayGameSound("LevelWin");
    case kEventActionCompleted:
    case kEventBuildingUpgraded:
    case kEventBuildingBuilt:
      // For these three events a set first flag means silence.
      if (first) return;
      // The type decides, not the event: with value1 at 0, a finished action on a building also
      // gives "ObjectUpgraded".
      return PlaySoundAt(event.type == kNameBuilding ? "ObjectUpgraded" : "ActionComplete", event.x,
                         1.0f);
    case kEventUpgradeOrdered:
      return PlaySoundAt("ObjectPlanUpgrade", event.x, 1.0f);
    case kEventBuildingState:
      if (first) return;
      return PlaySoundAt("ObjectBroken", event.x, 1.0f);
    case kEventFogRevealed:
      return PlayGameSound("ForestReborn");
    case kEventTotemRevealsFog:
      if (first && event.value2 != 0) PlayGameSound("ForestDead");
      return;
    case kEventEvilRootDestroyed:
      return PlaySoundAt("TotemDestroyed", event.x, 1.0f);
    case kEventBonusPlaceBonus:
      return PlaySoundAt("BonusPlacedInBonusPlace", event.x, 1.0f);
    case kEventWorkerWalks:
      // Here the flag works the other way round: the sound needs it set.
      if (first) PlaySoundAt("WorkerOut", event.x, 1.0f);
      return;
    case kEventLevelRunning:
      return PlayGameSound("LevelStart");
    case kEventSourceHarvested:
      return PlaySoundAt(event.kind == kResourceGold ? "PickGold" : "PickBonus", event.x, 1.0f);
    case kEventActivateTimeStopBonus:
      return PlayGameSound("TimeBarFreeze");
    case kEventTimeStopEnding:
      return PlayGameSound("TimeBarIceBreak");
    default:
      return;
  }
}

const AmbientSound* cSoundsController::Ambient(int index) const {
  return index >= 0 && index < ambient_.Count() ? ambient_.begin() + index : nullptr;
}

}  // namespace Game

Game::cSoundsController* GetSoundsController() {
  return gController.get();
}

Game::cSoundsController* CreateSoundsController() {
  // The new controller is built before the assignment destroys the old one, so both exist for a
  // moment.
  gController = std::make_unique<Game::cSoundsController>();
  return gController.get();
}

void DestroySoundsController() {
  gController.reset();
}
