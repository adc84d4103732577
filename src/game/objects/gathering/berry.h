#pragma once
// A berry bush (type "berry"): its berries may be there from the start or
// come with the rain of the drums (event 94), growing in over 2000 ms (a
// "bushAppear" bush grows in with them and is hidden until then). Workers
// pick them once, which costs what the gathering costs; the berries fade
// while they work and each carries a bag home. Then the bush is empty, no
// longer in the way, and takes no orders. Main thread only.
#include <cstdint>

#include "engine/anim/interpolators.h"
#include "game/objects/subject_object.h"

namespace Map {

class cBerry : public cSubjectObject {
 public:
  enum State : int32_t {
    kNoBerries = 0,
    kAppearing = 1,
    kReady = 2,
    kHarvesting = 3,
    kEmpty = 4,
  };
  static constexpr int32_t kAppearMs = 2000;
  // Animation slot of the bush; the berries are the current animation.
  static constexpr int kSlotBush = 1;

  cBerry();

  void OnEvent(const GameEvent& event) override;
  // The worked-on object's record, then the sound key, bushAppear and
  // berriesAppear.
  bool LoadBinary(BinReader& reader) override;
  bool LoadFromIni(const char* file, const char* section) override;
  void SaveBinary(BinWriter& writer) override;
  void SaveToIni(const char* file) override;
  const char* GetChildScriptFile() override;
  bool Update(int32_t dt) override;
  void Draw(const MapDrawContext& context) override;
  void AfterLoad() override;
  // The worked-on object's events, then event 94.
  void RegisterInModel(GameEventManager& events) override;
  bool IsWorkerOperation() override { return state == kReady; }
  bool HasResourcesForOperation(ResourceAmounts& gain, ResourceAmounts& cost,
                                ResourceAmounts& hint) override;
  void GetHintKeys(const char*& gain, const char*& spend, const char*& third) override;
  bool AssignWorker(int32_t workerId) override;
  // The picking taken back: the berries are whole again.
  void OnOrderTakenBack() override;
  int EvaluateOrder(bool byPlayer) override;

  ObjectSoundSet soundSet;
  FixedText<100> soundKey;
  bool harvesting = false;
  bool appearing = false;
  bool bushAppear = false;
  int32_t state = kReady;
  // The berries' alpha while they grow in (0 to 255) or are picked (255 to
  // 0); the bush's scale follows it while a bush grows in.
  cRampTimer ramp;

 private:
  void LoadOwn();
};

}  // namespace Map
