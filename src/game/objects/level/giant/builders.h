#pragma once
// The builders scene: the master builder (type "mainbuilder") waits for
// roses; once roses are home the player can send him a worker, and when the
// worker is there he gives his sign (event 150, his tag). His builders (type
// "builder", those whose MainBuilder names him) walk found paths to their
// first house, build it for 10 s (event 151 to the house), walk to their
// second house, build it, and walk home, turned in eight facings along the
// way. Each house (type "house") fades from its site into the new house
// over eight ticks of a seventh of the work, reports its action (event 27)
// and then pulses its overlay.
//
// Choices that the rules depend on (which idle or build look, the house's
// periods and levels) draw from the logged stream; the master builder's
// idle lengths and the builders' start frames from the visual one. Main
// thread only.
#include <cstdint>
#include <string>

#include "engine/anim/animation.h"
#include "engine/anim/period_timer.h"
#include "game/map/map_object.h"
#include "game/map/path_mover.h"
#include "game/objects/subject_object.h"
#include "game/rules/object_sound_set.h"

namespace Map {

class cMainBuilder : public cSubjectObject {
 public:
  enum State : int32_t { kIdle = 0, kIdleVariant = 1, kSign = 2 };
  static constexpr int kAnimIdle = 0;
  static constexpr int kAnimIdleVariant = 1;
  static constexpr int kAnimSign = 2;
  static constexpr size_t kHintBytes = 99;

  cMainBuilder();

  void OnEvent(const GameEvent& event) override;
  bool LoadBinary(BinReader& reader) override;
  bool LoadFromIni(const char* file, const char* section) override;
  void SaveBinary(BinWriter& writer) override;
  void SaveToIni(const char* file) override;
  const char* GetChildScriptFile() override;
  void RegisterInModel(GameEventManager& events) override;
  void AfterLoad() override;
  bool Update(int32_t dt) override;
  bool TakesWorkersTogether() override { return true; }
  bool IsWorkerOperation() override { return state != kSign; }
  bool HasResourcesForOperation(ResourceAmounts& gain, ResourceAmounts& cost,
                                ResourceAmounts& hint) override;
  void GetHintKeys(const char*& gain, const char*& spend, const char*& third) override;
  const char* GetWaitingHint() override;
  const char* GetCantStartHint() override;
  bool AssignWorker(int32_t workerId) override;
  // Taken back before he signed, he idles again, orderable.
  void OnOrderTakenBack() override;
  // Once he has signed, the builders have heard of it.
  bool WorkHasTakenEffect() override { return state != kSign; }
  int EvaluateOrder(bool byPlayer) override;

  bool WaitsForRoses() const { return useRoses && !rosesDelivered; }

  int32_t state = kIdle;
  cPeriodTimer timer;
  bool useRoses = true;
  bool rosesDelivered = false;
  std::string hintText;
  ObjectSoundSet soundSet;
};

class cBuilder : public cObject {
 public:
  enum State : int32_t { kIdle0 = 0, kIdle1 = 1, kMove = 2, kBuild0 = 3, kBuild1 = 4 };
  static constexpr int kStates = 5;
  static constexpr int kDirections = 8;
  static constexpr int kHouses = 2;
  static constexpr size_t kNameBytes = 31;
  static constexpr float kWalkSpeed = 0.245f;
  static constexpr int32_t kBuildMs = 10000;
  static constexpr char kSettingsFile[] = "data/creatures/builders/builders.ini";
  static constexpr char kSettingsSection[] = "Builder";
  static const char* StateName(int32_t state);

  cBuilder();

  void OnEvent(const GameEvent& event) override;
  bool LoadBinary(BinReader& reader) override;
  bool LoadFromIni(const char* file, const char* section) override;
  void SaveBinary(BinWriter& writer) override;
  void SaveToIni(const char* file) override;
  bool LoadAnimationsBinary(BinReader& reader) override;
  bool LoadAnimationsFromIni(const char* file, const char* section) override;
  bool Animate(int32_t dt) override;
  bool Update(int32_t dt) override;
  void Draw(const MapDrawContext& context) override;
  void AfterLoad() override;
  void RegisterInModel(GameEventManager& events) override;

  // The table's cell of the current state and direction.
  Core::cAnimation& Cell() { return cells[state][direction]; }
  // Starts the current cell `frame` frames in (frame 0 for a cell without
  // a period or frames).
  void SetCellFrame(int32_t frame);
  // The frame the current cell has reached.
  int32_t CellFrame() const;
  const std::string& HouseName(int32_t index) const;

  IntPair home;
  cPeriodTimer workTimer;
  int32_t state = kIdle0;
  Core::cAnimation cells[kStates][kDirections];
  // Whole frame counts of the cells.
  int32_t frameCounts[kStates][kDirections] = {};
  int32_t direction = 4;
  PathMover mover;
  std::string mainBuilder;
  std::string firstHouse;
  std::string secondHouse;
  int32_t houseIndex = 0;

 private:
  void FillTable();
  void StartWalking();
  void StartBuilding();
  // Idle 0 or 1 from the logged stream.
  void ChooseIdle();
  // Turns to the mover's segment: at once from frame 0, else carrying the
  // walk cycle's progress over into the new facing.
  void FaceSegment(bool atOnce);
  void SetState(int32_t next, int32_t frame);
};

class cHouse : public cObject {
 public:
  enum State : int32_t { kSite = 0, kBuilding = 1, kBuilt = 2 };
  static constexpr int kAnimSite = 0;
  static constexpr int kAnimHouse = 1;
  static constexpr int kAnimOverlay = 2;
  static constexpr int32_t kFadeStep = 36;

  cHouse();

  void OnEvent(const GameEvent& event) override;
  bool LoadBinary(BinReader& reader) override;
  bool LoadFromIni(const char* file, const char* section) override;
  void SaveBinary(BinWriter& writer) override;
  void SaveToIni(const char* file) override;
  bool Update(int32_t dt) override;
  void Draw(const MapDrawContext& context) override;
  void RegisterInModel(GameEventManager& events) override;

  // The overlay's alpha now, within 0..255.
  int32_t OverlayAlpha() const;

  int32_t state = kSite;
  cPeriodTimer timer;
  int32_t step = 0;
  int32_t level = 255;

 private:
  void LoadState(int32_t loaded);
};

}  // namespace Map
