/*
 * Runs a bridge through nine stages, from whole through ruins to whole again, and keeps a second
 * map object showing the matching top layer. Loading builds the node tree and the handrail;
 * AfterLoad hides the stage nodes and enters the first stage. From then on SetStage swaps the
 * visible node, restarts the animation clock and sets up what the stage needs. Timed stages end
 * when stageTimer fires in Update, the waiting ones when a worker's operation is done. Both ways
 * step to state + 1, so the numeric order of the stages is the order of play.
 */
#include "game/objects/level/giant/mega_bridge.h"

#include <string_view>

#include "engine/core/base/utf.h"
#include "engine/core/files/ini_cache.h"
#include "engine/core/files/log.h"
#include "game/map/load/map_load.h"
#include "game/map/map.h"
#include "game/map/map_effects.h"
#include "game/map/map_math.h"
#include "game/objects/level/giant/giant_common.h"
#include "game/rules/bin_stream.h"
#include "game/rules/game_event_ids.h"
#include "game/rules/random.h"

namespace Map {

using giant::kIconsIni;
using giant::kRepairDust;
using giant::kWalk;

namespace {

constexpr char kHandrailType[] = "megabridgehandrail";
constexpr char kStageSound[] = "Bridge_and_lians";
// The trees are drawn this far above the object's position.
constexpr int32_t kDrawLift = 50;
constexpr int32_t kSignsShift = 20;
constexpr int kBuild = 7;

// Indexed by Stage, so the order must match the enum. The rebuilt bridge shows the same node as
// the whole one at the start.
constexpr const char* kBridgeNodes[cMegaBridge::kStageCount] = {"State_Initial",
                                                                "State_Destruction",
                                                                "State_Destructed",
                                                                "State_Construction1",
                                                                "State_Construction1_Idle",
                                                                "State_Construction2",
                                                                "State_Construction2_Idle",
                                                                "State_Construction3",
                                                                "State_Initial"};
// Also indexed by Stage. An empty name means no top layer: from the ruins until the second
// building stage has ended, the handrail draws nothing.
constexpr const char* kHandrailNodes[cMegaBridge::kStageCount] = {"State_Initial_VeryTop",
                                                                  "State_Destruction_VeryTop",
                                                                  "",
                                                                  "",
                                                                  "",
                                                                  "",
                                                                  "State_Construction2_VeryTop",
                                                                  "State_Construction3",
                                                                  "State_Initial_VeryTop"};

// Null becomes an empty text. The cut is made in bytes, with UTF8CutLength choosing where, and
// holds for loaded texts of both classes.
std::string CutText(const char* text) {
  std::string out = text ? text : "";
  out.resize(UTF8CutLength(out, cMegaBridge::kTextBytes));
  return out;
}

// A tree's root from the file, its images in the folder (which the nodes
// join directly, so it ends in a separator); null for no file.
std::unique_ptr<N_Animation> LoadRoot(const std::string& file, const std::string& directory) {
  if (file.empty()) return nullptr;
  std::string folder = directory;
  if (!folder.empty() && folder.back() != '\\' && folder.back() != '/') folder += '\\';
  auto root = std::make_unique<N_Animation>();
  root->LoadFile(file.c_str(), folder.c_str());
  return root;
}

// Every stage node hidden, the root shown: the stages show one at a time.
void HideStageNodes(N_Animation* root, const char* const* names) {
  if (!root) return;
  root->Show();
  for (int32_t i = 0; i < cMegaBridge::kStageCount; ++i)
    if (N_Animation* node = root->FindChild(names[i])) node->SetVisible(false);
}

// Node lengths are in seconds, the stage timer counts milliseconds: 2.5 s gives 2500.
int32_t LengthMs(float seconds) {
  return TruncToInt(seconds * 1000.0f);
}

}  // namespace

const char* cMegaBridge::BridgeNode(int32_t stage) {
  return stage >= 0 && stage < kStageCount ? kBridgeNodes[stage] : "";
}

const char* cMegaBridge::HandrailNode(int32_t stage) {
  return stage >= 0 && stage < kStageCount ? kHandrailNodes[stage] : "";
}

// The timer must stand still at first: Update leaves kInitial as soon as it fires, and only the
// giant's blow may start it.
cMegaBridge::cMegaBridge() {
  SetFlag(kFlagClickable, true);
  stageTimer.Stop();
  // The trees' own generator, seeded from the visual stream: its draws
  // change only the look.
  seed = (static_cast<uint32_t>(Random::get(32768, true)) << 15) ^
         static_cast<uint32_t>(Random::get(32768, true));
}

cMegaBridge::~cMegaBridge() = default;

void cMegaBridge::LoadTree() {
  // stateNode points into the old tree, which the next assignment destroys, so it is cleared
  // first.
  stateNode = nullptr;
  animation = LoadRoot(newAnim, animationDirectory);
  if (animation) animation->Prepare(&seed);
}

// Makes the top layer at the bridge's place and exchanges ids with it. Without a factory or a map
// nothing is made and handrailId stays as it was, which FindHandrail copes with.
void cMegaBridge::MakeHandrail() {
  cObjectFactory* factory = GetObjectFactory();
  cMap* map = GetMap();
  if (!factory || !map) return;
  ObjectPtr object = factory->Create(kHandrailType, kHandrailType);
  auto* handrail = dynamic_cast<cMegaBridgeHandrail*>(object.get());
  if (!handrail) {
    LogPrintf("Mega bridge %s: no handrail class; the bridge stands without its top layer",
              GetTagName());
    return;
  }
  handrail->LoadTree();
  handrail->SetPosition(x_, y_);
  handrail->bridgeId = GetId();
  handrailId = handrail->GetId();
  // The map takes ownership here. The raw pointer taken before the move still reaches the object
  // for the registration below.
  map->AddObject(std::move(object));
  if (GameEventManager* events = GetGameEventManager()) handrail->RegisterInModel(*events);
}

bool cMegaBridge::LoadBinary(BinReader& reader) {
  if (!cSubjectObject::LoadBinary(reader)) return false;
  animationDirectory = CutText(reader.ReadString());
  newAnim = CutText(reader.ReadString());
  // Checked before anything is built, so a record that breaks off leaves no tree and no handrail
  // behind.
  if (!reader.Ok()) return false;
  LoadTree();
  MakeHandrail();
  return true;
}

bool cMegaBridge::LoadFromIni(const char* file, const char* section) {
  if (!cSubjectObject::LoadFromIni(file, section)) return false;
  animationDirectory = CutText(GetIniString(file, section, "animationDirectory", ""));
  newAnim = CutText(GetIniString(file, section, "newAnim", ""));
  LoadTree();
  MakeHandrail();
  return true;
}

// The two texts must be written in the order LoadBinary reads them. The stage is not written here,
// and AfterLoad starts from kInitial.
void cMegaBridge::SaveBinary(BinWriter& writer) {
  cSubjectObject::SaveBinary(writer);
  writer.WriteString(animationDirectory.c_str());
  writer.WriteString(newAnim.c_str());
}

void cMegaBridge::SaveToIni(const char* file) {
  if (!file || !*file || !*GetTagName()) return;
  cSubjectObject::SaveToIni(file);
  SetIniString(file, GetTagName(), "animationDirectory", animationDirectory.c_str(), false);
  SetIniString(file, GetTagName(), "newAnim", newAnim.c_str(), false);
  // LoadFromIni here does not read this key back; GetChildScriptFile answers with the same
  // constant.
  SetIniString(file, GetTagName(), "childScript", kIconsIni, false);
}

const char* cMegaBridge::GetChildScriptFile() {
  return kIconsIni;
}

void cMegaBridge::RegisterInModel(GameEventManager& events) {
  cSubjectObject::RegisterInModel(events);
  events.Subscribe(kEventGiantHitBridge, this);
}

void cMegaBridge::OnEvent(const GameEvent& event) {
  cSubjectObject::OnEvent(event);
  if (event.id != kEventGiantHitBridge) return;
  // The stage is not checked, so this relies on the blow coming once, while the bridge is whole;
  // the giant's struck flag sees to that. When the delay runs out, Update moves from kInitial to
  // kDestruction.
  stageTimer.StartPeriod(kBlowDelayMs);
  if (cMap* map = GetMap()) map->StartShake(true, true);
}

void cMegaBridge::AfterLoad() {
  // Must come before SetStage, which shows the first node; the other way round that node would be
  // hidden again.
  HideStageNodes(animation.get(), kBridgeNodes);
  SetStage(kInitial);
  cSubjectObject::AfterLoad();
  // Workers get one approach point, number 0. Points 1 and 2 hold its later places, which SetStage
  // copies into it as the bridge grows.
  supportsAmount_ = 1;
}

cMegaBridgeHandrail* cMegaBridge::FindHandrail() const {
  cMap* map = GetMap();
  if (!map || handrailId < 0) return nullptr;
  return dynamic_cast<cMegaBridgeHandrail*>(map->FindById(handrailId));
}

// The old node is hidden before the new one is looked up, so two stages never show together. A
// number outside the enum changes nothing.
void cMegaBridge::SetStage(int32_t stage) {
  if (stage < 0 || stage >= kStageCount) return;
  if (stateNode) stateNode->SetVisible(false);
  stateNode = animation ? animation->FindChild(kBridgeNodes[stage]) : nullptr;
  if (stateNode) stateNode->SetVisible(true);
  state = stage;
  if (animation) {
    // The tree starts afresh for each stage, and Prepare gets the bridge's own seed again.
    animation->Reset();
    animation->Prepare(&seed);
  }
  stageLength = stateNode ? stateNode->GetLength() : 0.0f;
  animTime = 0.0f;
  if (cMegaBridgeHandrail* handrail = FindHandrail()) handrail->ShowNode(kHandrailNodes[stage]);

  switch (stage) {
    case kDestruction:
    case kConstruction1:
    case kConstruction2:
    case kConstruction3:
      if (stage != kDestruction) PlaySound(kStageSound);
      if (stateNode) {
        // A node of 1.5 s gives a period of 1500 ms, after which Update enters the next stage.
        stageTimer.StartPeriod(LengthMs(stageLength));
      } else {
        // Without its node the stage would never end and the level could
        // not be won: it ends at once.
        LogPrintf("Mega bridge %s: no node \"%s\" in its tree; the stage ends at once",
                  GetTagName(), kBridgeNodes[stage]);
        stageTimer.StartPeriod(0);
      }
      break;
    case kDestructed:
      // Each waiting stage sets the kind of the work that ends it. The cost hint, the order check
      // and the work time all read operationKind, so it must be right before the player can select
      // the bridge.
      operationKind = kOperationRepair;
      break;
    case kConstruction1Idle:
      // The first section stands, so the workers now come to the second approach point.
      SetSupportOffset(0, GetSupportOffset(1));
      operationKind = kOperationUpgrade;
      break;
    case kConstruction2Idle:
      SetSupportOffset(0, GetSupportOffset(2));
      operationKind = kOperationUpgrade2;
      break;
    case kRebuilt:
      // The first time only, the child icons go with it.
      SetFinished(true);
      SetObstacle(false);
      SendObjectEvent(GameEvent(kEventActionCompleted));
      break;
    default:
      break;
  }
}

// Loops the stage's animation by going back to 0, dropping the overshoot: at length 2 s, 1.99 s
// plus 20 ms gives 0, not 0.01. This clock only drives the picture; stageTimer ends the stage.
bool cMegaBridge::Animate(int32_t dt) {
  if (stateNode) {
    animTime += static_cast<float>(dt) / 1000.0f;
    if (animTime >= stageLength) animTime = 0.0f;
  }
  return cSubjectObject::Animate(dt);
}

bool cMegaBridge::Update(int32_t dt) {
  const bool deleted = cSubjectObject::Update(dt);
  if (stageTimer.Update(dt)) {
    switch (state) {
      case kInitial:
      case kDestruction:
      case kConstruction1:
      case kConstruction2:
      case kConstruction3:
        SetStage(state + 1);
        break;
      // In a waiting stage, or once rebuilt, a firing timer is ignored. Waiting stages are left
      // through OnOperationDone.
      default:
        break;
    }
  }
  return deleted;
}

void cMegaBridge::Draw(const MapDrawContext& context) {
  if (!context.target) return;
  const IntPair anchor = {ClampedSum(TruncToInt(x_), context.dx),
                          ClampedSum(TruncToInt(y_), -kDrawLift, context.dy)};
  if (animation && stateNode) {
    // The highlight node shows while the bridge is selected or blinks, in
    // an unfaded draw; it is the tree's own look, no rule reads it.
    const std::string highlight = stateNode->name + "H";
    // For the ruins this looks for "State_DestructedH". Visibility is set anew on each draw, both
    // on and off, and a tree without such a node is drawn plain.
    if (N_Animation* node = animation->FindChild(highlight.c_str()))
      node->SetVisible(IsHighlighted() && context.alpha == 255);
    animation->Draw(animTime, static_cast<float>(anchor.x), static_cast<float>(anchor.y), 1.0f,
                    1.0f, 1.0f, 0.0f);
  }
  // Drawn after the tree, so the signs lie on top of it, and also when there is no tree.
  DrawSigns({ClampedSum(anchor.x, kSignsShift), anchor.y});
}

void cMegaBridge::SetBlinking(bool on) {
  cSubjectObject::SetBlinking(on);
  if (cMegaBridgeHandrail* handrail = FindHandrail()) handrail->SetBlinking(on);
}

// Outside the waiting stages the base class is not even asked, so the bridge cannot be selected
// while it breaks or builds.
bool cMegaBridge::OnSelect(int32_t argument) {
  return AwaitsWork(state) && cSubjectObject::OnSelect(argument);
}

bool cMegaBridge::HasResourcesForOperation(ResourceAmounts&, ResourceAmounts& cost,
                                           ResourceAmounts&) {
  // No work is waiting, so there is nothing to pay and cost stays untouched.
  if (!AwaitsWork(state)) return true;
  return GetOperationCost(operationKind, cost, false);
}

void cMegaBridge::GetHintKeys(const char*& gain, const char*& spend, const char*& third) {
  // The bridge's works bring no gain, so the spend line is the one key given.
  gain = third = nullptr;
  spend = "#OBJECT_HINT_SPEND";
}

// The base class's hint goes first. The repair text fills in only when that is empty and a worker
// is already at work.
const char* cMegaBridge::GetCantStartHint() {
  const char* hint = cSubjectObject::GetCantStartHint();
  if (hint && *hint) return hint;
  return operation.state == Game::PersonOperation::kWorking ? "#OBJECT_HINT_REPAIR" : hint;
}

bool cMegaBridge::AssignWorker(int32_t workerId) {
  if (!cSubjectObject::AssignWorker(workerId)) return false;
  // One time feeds both the progress event and the dust, so the two last equally long. Neither
  // starts if the base class refused the worker.
  const int32_t time = WorkTime(operationKind);
  GameEvent started(kEventProgressWorkStarted);
  started.objectId = started.otherId = GetId();
  started.value1 = time;
  PostEvent(started);
  SpawnMapEffect(kRepairDust, ClampedSum(GetLayer(), 1), time, GetIntPosition());
  return true;
}

bool cMegaBridge::OnOperationDone() {
  // Deselected first, because the stage entered next no longer accepts a selection.
  OnDeselect(0);
  // From kDestructed (2) this enters kConstruction1 (3). Building stages leave operationKind
  // alone, so it still names the finished work when the base class runs.
  SetStage(state + 1);
  return cSubjectObject::OnOperationDone();
}

int cMegaBridge::EvaluateOrder(bool byPlayer) {
  const int answer = cSubjectObject::EvaluateOrder(byPlayer);
  // Only a player's order answered with 2 goes on to start a work here; any other answer is handed
  // back unchanged.
  if (answer != 2 || !byPlayer) return answer;
  if (!AwaitsWork(state) || !CanAffordOperation(operationKind)) return 1;
  // Set before StartOperation, so that the operation starts with the walk, build and walk slots.
  operation.SetAnimationKinds(kWalk, kBuild, kWalk);
  return StartOperation(operationKind) ? 0 : 1;
}

// ---------------------------------------------------------------------------
// The handrail

cMegaBridgeHandrail::cMegaBridgeHandrail() {
  SetFlag(kFlagClickable, false);
  // The bridge makes a new handrail whenever it is loaded; a saved one would come back as a
  // second.
  SetFlag(kFlagSaveable, false);
}

cMegaBridgeHandrail::~cMegaBridgeHandrail() = default;

void cMegaBridgeHandrail::LoadTree() {
  // Cleared before the old tree goes, since it points into it. The paths come from the settings
  // file, not from a map record.
  topNode = nullptr;
  newAnim = CutText(GetIniString(kSettingsFile, kSettingsSection, "newAnim", ""));
  animationDirectory =
      CutText(GetIniString(kSettingsFile, kSettingsSection, "animationDirectory", ""));
  animation = LoadRoot(newAnim, animationDirectory);
}

// The bridge's SetStage calls this, which keeps both layers in the same stage and restarts their
// clocks together. With no node the length is 0 and Draw skips the layer.
void cMegaBridgeHandrail::ShowNode(const char* name) {
  if (topNode) topNode->SetVisible(false);
  topNode = animation && name && *name ? animation->FindChild(name) : nullptr;
  if (topNode) topNode->SetVisible(true);
  topLength = topNode ? topNode->GetLength() : 0.0f;
  animTime = 0.0f;
}

void cMegaBridgeHandrail::AfterLoad() {
  // The bridge may have shown its first stage already.
  N_Animation* shown = topNode;
  // This hides the node already shown as well, so it is shown again below. That way the bridge and
  // the handrail may run their AfterLoad in either order.
  HideStageNodes(animation.get(), kHandrailNodes);
  if (shown) shown->SetVisible(true);
  cObject::AfterLoad();
}

bool cMegaBridgeHandrail::Animate(int32_t dt) {
  if (topNode) {
    animTime += static_cast<float>(dt) / 1000.0f;
    if (animTime > topLength) animTime = 0.0f;
  }
  return cObject::Animate(dt);
}

// Uses the same lift and rounding as the bridge's Draw; if the two differed, the top layer would
// slip off the bridge.
void cMegaBridgeHandrail::Draw(const MapDrawContext& context) {
  if (!context.target || !animation || !topNode) return;
  animation->Draw(animTime, static_cast<float>(ClampedSum(TruncToInt(x_), context.dx)),
                  static_cast<float>(ClampedSum(TruncToInt(y_), -kDrawLift, context.dy)), 1.0f,
                  1.0f, 1.0f, 0.0f);
}

}  // namespace Map
