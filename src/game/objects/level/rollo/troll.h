#pragma once
// The trolls and the cloud of their smoke:
// - a troll (type "troll") blocks a path, smoking, and idles for 6 to 10
//   loops of its look (a logged draw) before a gesture. Workers sent
//   together bring it food (kind 2): in the step the first one arrives it
//   stops being an obstacle and smoking, eats for one loop of slot 2 and
//   then sits fed (slot 3); when the work completes it reports it
//   (event 101).
// - the troll cloud (type "trollCloud") hangs unseen over the level for
//   6000 ms, fades in over 2000 ms and, full, posts event 102. The second
//   event 101 it hears (two trolls fed), in whatever state, stops its smoke
//   and fades it out over 8000 ms from the alpha it showed then, after
//   which it leaves the map.
// Main thread only.
#include <cstdint>

#include "engine/anim/period_timer.h"
#include "game/objects/subject_object.h"
#include "game/rules/object_sound_set.h"

namespace Map {

class cTroll : public cSubjectObject {
 public:
  enum State : int32_t { kIdle = 0, kGesture = 1, kEating = 2, kFed = 3 };
  static constexpr char kSmoke[] = "TrollSmoke";

  cTroll();

  bool LoadBinary(BinReader& reader) override;
  bool LoadFromIni(const char* file, const char* section) override;
  void SaveToIni(const char* file) override;
  const char* GetChildScriptFile() override;
  void AfterLoad() override;
  bool Update(int32_t dt) override;
  void Draw(const MapDrawContext& context) override;
  bool TakesWorkersTogether() override { return true; }
  bool IsWorkerOperation() override { return true; }
  bool HasResourcesForOperation(ResourceAmounts& gain, ResourceAmounts& cost,
                                ResourceAmounts& hint) override;
  void GetHintKeys(const char*& gain, const char*& spend, const char*& third) override;
  bool AssignWorker(int32_t workerId) override;
  // Fed from the first arrival: the way is open.
  bool WorkHasTakenEffect() override { return true; }
  int EvaluateOrder(bool byPlayer) override;

  ObjectSoundSet soundSet;
  int32_t state = kIdle;
  cPeriodTimer timer;

 private:
  void LoadOwn();
  // 6 to 10 loops of the current look, drawn from the logged stream.
  void StartIdle();
};

class cTrollCloud : public cObject {
 public:
  enum State : int32_t { kWaiting = 0, kThickening = 1, kFull = 2, kClearing = 3 };
  static constexpr int32_t kUnseenMs = 6000;
  static constexpr int32_t kFadeInMs = 2000;
  static constexpr int32_t kFadeOutMs = 8000;
  static constexpr char kSmoke[] = "TrollCloud";

  cTrollCloud();

  void OnEvent(const GameEvent& event) override;
  bool LoadBinary(BinReader& reader) override;
  bool LoadFromIni(const char* file, const char* section) override;
  void SetPosition(float x, float y) override;
  bool Animate(int32_t dt) override;
  bool Update(int32_t dt) override;
  void Draw(const MapDrawContext& context) override;
  void AfterLoad() override;
  void RegisterInModel(GameEventManager& events) override;

  // The alpha the cloud is drawn with in its state (0 while unseen).
  int32_t CloudAlpha(int32_t contextAlpha) const;

  int32_t state = kWaiting;
  OwnedEffect smoke;
  int32_t fedTrolls = 0;
  cPeriodTimer timer;
  // The alpha the cloud showed when it began to clear: it fades out from
  // there, so that a cloud cleared before it was ever seen stays unseen.
  int32_t clearingFrom = 255;

 private:
  void PlaceSmoke();
};

}  // namespace Map
