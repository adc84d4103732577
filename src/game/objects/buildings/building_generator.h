#pragma once
// Producers: buildings that add their resource to the store once per game
// minute (event 15) while they stand built (states 0, 10 and 11), twice as
// much while the FastGen bonus runs. Each upgrade level has its own value;
// the store's income shows what producers make per minute, raised when a
// producer is built, repaired or upgraded. Breaking a producer stops its
// output but leaves its income shown. The three subclasses differ only in
// how they animate. Main thread only.
#include <cstdint>
#include <memory>

#include "engine/anim/period_timer.h"
#include "game/objects/buildings/building.h"

namespace Map {

class cBuildingGenerator : public cBuilding {
 public:
  cBuildingGenerator();
  ~cBuildingGenerator() override;

  void OnEvent(const GameEvent& event) override;
  bool Update(int32_t dt) override;
  void Draw(const MapDrawContext& context) override;
  void AfterLoad() override;
  void RegisterInModel(GameEventManager& events) override;
  bool HasResourcesForOperation(ResourceAmounts& gain, ResourceAmounts& cost,
                                ResourceAmounts& hint) override;
  void OnRepairDone() override;
  void Upgrade(bool silent) override;
  void OnBuildDone(bool atLoad) override;
  void OnLevelChanged(bool flag) override;

  virtual int GetResourceKind() { return resource.kind; }
  int GetProducedKind() override { return GetResourceKind(); }
  // The animations follow the building's level (subclasses).
  virtual void OnProductionChanged() {}
  // One game minute's output: value x factor (truncated) into the store,
  // then event 41 with the position, kind and amount.
  virtual void Produce();

  // The value of a level (0 to 3; 0 outside).
  int32_t LevelValue(int32_t level) const;

  float factor = 1.0f;
  // The kind and what it makes per minute at the current level (a
  // producer) or what one trip brings (a mine).
  ResourceValue resource;
  ResourceAmounts levelValues;
  std::unique_ptr<FxManager::cSimplePyro> bonusEffect;

 protected:
  void LoadOwnIni(const char* file, const char* section) override;
  bool LoadOwnBinary(BinReader& reader) override;
  void SaveOwnIni(const char* file, const char* section) override;
  void SaveOwnBinary(BinWriter& writer) override;
  void LoadExtras() override;
  // Income of the producer's kind grows by `amount` (event 74).
  void AddIncome(int32_t amount);
  // 5000 to 10000 ms from the logged stream: how long a channel idles.
  static int32_t DrawIdleTime();
};

// Smoke and three worker scripts that join level by level. The smoke stops
// while workers work on the building.
class cOreGenerator : public cBuildingGenerator {
 public:
  void SetState(int32_t state, bool flag) override;
  void OnProductionChanged() override;
  // The work taken back, the smoke rises again if it rose before.
  void OnOrderTakenBack() override;

 protected:
  void LoadExtras() override;

 private:
  bool smokedBeforeWork_ = false;
};

// Two worker scripts that play on, and a third that alternates between a
// run and a random idle once the building reaches level 2.
class cGoldGenerator : public cBuildingGenerator {
 public:
  bool Update(int32_t dt) override;
  void LoadScripts(const char* file) override;
  void OnProductionChanged() override;

  cPeriodTimer channelTimer;
  bool channelPlaying = false;
};

// Three channels (the worker-operation scripts) that alternate between
// their idle script and one of two actions, and a viking that shows up now
// and then; channels 2 and 3 join with the levels.
class cFoodGenerator : public cBuildingGenerator {
 public:
  static constexpr int kChannels = 3;

  bool Update(int32_t dt) override;
  void StopScripts() override;
  void LoadScripts(const char* file) override;
  void OnProductionChanged() override;

  // Channels 0 to 2, then the viking.
  cPeriodTimer channelTimers[kChannels + 1];
  bool channelPlaying[kChannels + 1] = {};
  cAnimScript viking;

 protected:
  void DrawWorkScripts(const MapDrawContext& context, bool back) override;

 private:
  void StartIdle(int channel);
};

}  // namespace Map
