#pragma once
// The mushroom quest of a single level.
//
// The mushroom (type "berry", subType "mushroom"): a worker ordered to it
// (kind 1, "chop") picks it; done, it clears the three obstacles its level
// names by tag (event 26 for "WoodStone61", "Food17" and "Ore1"), tells the
// Redhood who picked it (event 92), stops being an obstacle and is removed
// 200 ms later. Its sound set is the section `soundKey` names.
//
// The Redhood (type "berry", subType "redhood") takes no orders of her own;
// she receives each picker with one of her four receiving operations (kind
// 1, "trade2", no cost), so up to four bearers walk to her at once. A pick
// that finds all four busy waits for the next free one: the mushroom is
// gone and paid for, so it is never dropped. Her hint counts the mushrooms
// still needed (the translation gets the count through FillCount, never as
// a format) and thanks the player after the fourth, with her thanks look
// and sound. Her idle pauses are draws from the logged stream. Main thread
// only.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/anim/period_timer.h"
#include "game/map/map_text.h"
#include "game/objects/subject_object.h"
#include "game/rules/object_sound_set.h"
#include "game/rules/person_operation.h"

namespace Map {

class cMushroom : public cSubjectObject {
 public:
  static constexpr int32_t kRemovalMs = 200;

  // The worked-on object's record or keys, then soundKey and its sounds.
  bool LoadBinary(BinReader& reader) override;
  bool LoadFromIni(const char* file, const char* section) override;
  void SaveBinary(BinWriter& writer) override;
  void SaveToIni(const char* file) override;
  const char* GetChildScriptFile() override;
  bool IsWorkerOperation() override { return true; }
  bool HasResourcesForOperation(ResourceAmounts& gain, ResourceAmounts& cost,
                                ResourceAmounts& hint) override;
  void GetHintKeys(const char*& gain, const char*& spend, const char*& third) override;
  int EvaluateOrder(bool byPlayer) override;
  // The picker starts: its sound, the collecting effect; it is noted.
  bool AssignWorker(int32_t workerId) override;
  // The pick taken back: nobody picked it.
  void OnOrderTakenBack() override { pickerId = -1; }
  // The pick's end: events 26 and 92, no obstacle, removal.
  bool Update(int32_t dt) override;

  ObjectSoundSet soundSet;
  FixedText<100> soundKey;
  int32_t pickerId = -1;

 private:
  void LoadSounds();
};

class cRedhood : public cSubjectObject {
 public:
  static constexpr int kRecords = 4;
  static constexpr int32_t kWanted = 4;
  static constexpr int kAnimIdle = 0;
  static constexpr int kAnimIdleVariant = 1;
  static constexpr int kAnimThanks = 2;
  static constexpr int kAnimReceiving = 3;
  static constexpr int32_t kFallbackReceiveMs = 1200;
  // The hint's field holds 100 bytes, its terminator included.
  static constexpr size_t kHintBytes = 99;
  // Picks waiting for a free record beyond this are surely no level's: they
  // are dropped with a log line.
  static constexpr size_t kMaxWaiting = 64;

  cRedhood();

  // The worked-on object's record or keys, then the sounds of her subType.
  bool LoadBinary(BinReader& reader) override;
  bool LoadFromIni(const char* file, const char* section) override;
  void SaveToIni(const char* file) override;
  const char* GetChildScriptFile() override;
  void RegisterInModel(GameEventManager& events) override;
  // The worked-on object's handling, then a picked mushroom (event 92).
  void OnEvent(const GameEvent& event) override;
  // The first idle pause (logged), the worked-on object's link, the hint.
  void AfterLoad() override;
  // Never taken: she only receives.
  bool RequestOperation(bool) override { return false; }
  const char* GetWaitingHint() override { return hintText.c_str(); }
  // A bearer arrived: the record that sent him counts him in.
  bool AssignWorker(int32_t workerId) override;
  // The receiving records, the deliveries counted, the idle looks.
  bool Update(int32_t dt) override;
  // Every receiving record ends too; the waiting pickers are let be.
  void EndWorkOnLeaving() override;

  // Sends the picker to her with the first free record, or keeps him
  // waiting for one.
  void Receive(int32_t pickerId);
  // The receiving records now busy.
  int BusyRecords() const;

  Game::PersonOperation records[kRecords];
  ObjectSoundSet soundSet;
  int32_t delivered = 0;
  cPeriodTimer animTimer;
  std::string hintText;
  // Pickers waiting for a free record, first come first served.
  std::vector<int32_t> waiting;

 private:
  void LoadSounds();
  // True when a free record took the picker.
  bool StartReceiving(int32_t pickerId);
  void Delivered();
  void SetNeedsText();
};

}  // namespace Map
