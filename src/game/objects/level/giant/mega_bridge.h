#pragma once
// The mega bridge (type "megabridge") that the giant breaks and the workers
// rebuild in three works, and its handrail (type "megabridgehandrail"), the
// top layer of the same stage drawn as a map object of its own so that
// workers walk under it.
//
// Both draw keyframed trees in which every stage is a named node; the bridge
// shows one node per stage, the handrail the top of that stage (nothing while
// the ruins are rebuilt). Event 152 (the giant's blow) starts a 1000 ms timer
// and the strong shake; the bridge then breaks, stands in ruins waiting for
// the repair (kind 2), plays the first building stage, waits for the upgrade
// (kind 4), plays the second, waits for the second upgrade (kind 5), plays
// the third and is whole again: passable, reporting its action (event 27).
// The workers' approach point moves along with the growing bridge.
//
// The bridge makes its handrail when it is loaded; each knows the other by
// id and looks it up when it needs it, so a partner that has gone is
// skipped. The trees' randomised keys draw from a visual generator of their
// own, never from the logged stream. Main thread only.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/anim/keyframe/animation_node.h"
#include "engine/anim/period_timer.h"
#include "game/map/map_object.h"
#include "game/objects/subject_object.h"

namespace Map {

class cMegaBridgeHandrail;

class cMegaBridge : public cSubjectObject {
 public:
  enum Stage : int32_t {
    kInitial = 0,
    kDestruction = 1,
    kDestructed = 2,
    kConstruction1 = 3,
    kConstruction1Idle = 4,
    kConstruction2 = 5,
    kConstruction2Idle = 6,
    kConstruction3 = 7,
    kRebuilt = 8,
  };
  static constexpr int32_t kStageCount = 9;
  static constexpr int32_t kBlowDelayMs = 1000;
  // Texts of up to 100 characters, the terminator included.
  static constexpr size_t kTextBytes = 99;
  // The bridge's and the handrail's node of each stage ("" for none).
  static const char* BridgeNode(int32_t stage);
  static const char* HandrailNode(int32_t stage);
  // The stages in which the bridge waits for its workers.
  static bool AwaitsWork(int32_t stage) {
    return stage == kDestructed || stage == kConstruction1Idle || stage == kConstruction2Idle;
  }

  cMegaBridge();
  ~cMegaBridge() override;

  void OnEvent(const GameEvent& event) override;
  bool LoadBinary(BinReader& reader) override;
  bool LoadFromIni(const char* file, const char* section) override;
  void SaveBinary(BinWriter& writer) override;
  void SaveToIni(const char* file) override;
  void AfterLoad() override;
  bool Animate(int32_t dt) override;
  bool Update(int32_t dt) override;
  void Draw(const MapDrawContext& context) override;
  void SetBlinking(bool on) override;
  void RegisterInModel(GameEventManager& events) override;
  const char* GetChildScriptFile() override;
  bool OnSelect(int32_t argument) override;
  bool IsWorkerOperation() override { return AwaitsWork(state); }
  bool HasResourcesForOperation(ResourceAmounts& gain, ResourceAmounts& cost,
                                ResourceAmounts& hint) override;
  void GetHintKeys(const char*& gain, const char*& spend, const char*& third) override;
  const char* GetWaitingHint() override { return nullptr; }
  const char* GetCantStartHint() override;
  bool AssignWorker(int32_t workerId) override;
  bool OnOperationDone() override;
  int EvaluateOrder(bool byPlayer) override;

  // The one way the stage changes.
  void SetStage(int32_t stage);
  // The handrail, when it is still on the map.
  cMegaBridgeHandrail* FindHandrail() const;
  // The node of the current stage, or null.
  N_Animation* StageNode() const { return stateNode; }
  N_Animation* Tree() const { return animation.get(); }

  int32_t state = kInitial;
  int32_t handrailId = -1;
  std::unique_ptr<N_Animation> animation;
  N_Animation* stateNode = nullptr;  // in the tree
  std::string newAnim;
  std::string animationDirectory;
  uint32_t seed = 0;
  float animTime = 0.0f;
  // The current node's length in seconds (0 without a node).
  float stageLength = 0.0f;
  cPeriodTimer stageTimer;
  int operationKind = kOperationRepair;

 private:
  void LoadTree();
  void MakeHandrail();
};

class cMegaBridgeHandrail : public cObject {
 public:
  // The file that names the handrail's tree, and its section.
  static constexpr char kSettingsFile[] = "data/maps/tiles/megabridge/handrail.ini";
  static constexpr char kSettingsSection[] = "Handrail";

  cMegaBridgeHandrail();
  ~cMegaBridgeHandrail() override;

  bool Animate(int32_t dt) override;
  void Draw(const MapDrawContext& context) override;
  void AfterLoad() override;

  // Its tree from handrail.ini (none when the file names none).
  void LoadTree();
  // Shows the node of that name ("" or a node the tree lacks: nothing).
  void ShowNode(const char* name);

  int32_t bridgeId = -1;
  std::unique_ptr<N_Animation> animation;
  N_Animation* topNode = nullptr;  // in the tree
  std::string newAnim;
  std::string animationDirectory;
  float animTime = 0.0f;
  float topLength = 0.0f;
};

}  // namespace Map
