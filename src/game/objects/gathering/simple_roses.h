#pragma once
// A rose bush (type "simpleroses"): picked once for what the gathering
// costs; the pickers carry the roses home in bags (where they count for the
// castle, event 191) and the picked bush is no longer in the way, takes no
// orders and shows its picked look. Sparkles play over it until then.
// Main thread only.
#include <cstdint>

#include "game/objects/subject_object.h"

namespace Map {

class cSimpleRoses : public cSubjectObject {
 public:
  // The worked-on object's record or keys; then the sounds (under the
  // subType) and the two effects, the sparkles started.
  bool LoadBinary(BinReader& reader) override;
  bool LoadFromIni(const char* file, const char* section) override;
  // The worked-on object's keys, the child icons and the sound section.
  void SaveToIni(const char* file) override;
  const char* GetChildScriptFile() override;
  bool Update(int32_t dt) override;
  // The worked-on object's link, then the first animation.
  void AfterLoad() override;
  bool HasResourcesForOperation(ResourceAmounts& gain, ResourceAmounts& cost,
                                ResourceAmounts& hint) override;
  void GetHintKeys(const char*& gain, const char*& spend, const char*& third) override;
  bool AssignWorker(int32_t workerId) override;
  int EvaluateOrder(bool byPlayer) override;

  ObjectSoundSet roseSounds;

 private:
  void LoadOwn();
};

}  // namespace Map
