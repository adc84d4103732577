#pragma once
// Map::cProp (type "prop"): an obstacle the workers build up in one piece of
// work (operation kind 2, the workers' "build" animation). While they work,
// its broken look (slot 0) cross-fades into its built look (slot 1), 36
// alpha every seventh of the work time; once built it is no obstacle any
// more, posts event 27, and a glow (slot 2, at its own offset) flickers over
// it for the rest of the level, its timing and brightness drawn from the
// logged stream (two draws a flicker step) so that a replay flickers alike.
//
// The first worker's arrival starts the build and the end of the work
// completes it; later arrivals of a work for several only show the work
// again (event 50, dust, sound), so that the prop neither completes before
// its work ends nor passes its built stage. Main thread only.
#include <cstdint>

#include "engine/anim/period_timer.h"
#include "game/objects/subject_object.h"
#include "game/rules/object_sound_set.h"

namespace Map {

class cProp : public cSubjectObject {
 public:
  enum Stage : int32_t { kBroken = 0, kBuilding = 1, kBuilt = 2 };

  // The worked-on object's keys and the child-icon list.
  void SaveToIni(const char* file) override;
  const char* GetChildScriptFile() override;
  // The sounds, the broken stage and look (slot 0, not restarted), then the
  // worked-on object's link.
  void AfterLoad() override;
  // The sounds, the worked-on object's step (its end of work completes the
  // prop), then the fade or flicker.
  bool Update(int32_t dt) override;
  void Draw(const MapDrawContext& context) override;

  int EvaluateOrder(bool byPlayer) override;
  // While broken: whether the store covers the build, writing what is
  // missing; true once building.
  bool HasResourcesForOperation(ResourceAmounts& gain, ResourceAmounts& cost,
                                ResourceAmounts& hint) override;
  bool IsWorkerOperation() override { return stage == kBroken; }
  void GetHintKeys(const char*& gain, const char*& spend, const char*& third) override;
  // Event 50, the dust and the sound; the first arrival starts the build
  // and its cross-fade.
  bool AssignWorker(int32_t workerId) override;
  // The building taken back: it is broken as before.
  void OnOrderTakenBack() override;
  // Deselected and built, then the worked-on object's end of work.
  bool OnOperationDone() override;

  virtual bool IsBroken() { return stage == kBroken; }

  // The glow's alpha in this draw (the flicker between its steps).
  int32_t GlowAlpha() const;

  int32_t stage = kBroken;
  cPeriodTimer fadeTimer;
  int32_t fadeStep = 0;
  int32_t fadeAlpha = 255;
  ObjectSoundSet propSounds;
  int32_t operationKind = kOperationRepair;

 private:
  // The prop built: the built look, no obstacle, the flicker, event 27.
  void Complete();
  // One flicker step: the alpha reached, a new period, the next swing.
  void Flicker();
};

}  // namespace Map
