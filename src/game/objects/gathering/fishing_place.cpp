/*
 * Lets workers catch food at one place again and again until resourceMax is reached. An order
 * starts the operation in kFish, the worker's arrival leads to kFishing, and once the operation
 * stops Update books the catch and goes on to kComingBack or, with the stock gone, to kUsedUp. One
 * timer measures both the work and the regrowth. The picture is an animation tree of which
 * ShowNode shows one child at a time; currentNode_ points into that tree and must be reset
 * whenever the tree is replaced.
 */
#include "game/objects/gathering/fishing_place.h"

#include <string_view>

#include "engine/core/base/utf.h"
#include "engine/core/files/ini_cache.h"
#include "game/map/map_math.h"
#include "game/objects/gathering/gathering_common.h"
#include "game/rules/bin_stream.h"
#include "game/rules/game_event_ids.h"

namespace Map {

namespace {

constexpr char kFishThere[] = "fishing1";
constexpr char kFishComing[] = "fishing0";
constexpr char kFishingSound[] = "Fishing";

// A null text gives an empty string; a long one is cut to fit kNameBytes.
std::string Cut(const char* text) {
  const std::string_view view = text ? std::string_view(text) : std::string_view();
  return std::string(view.substr(0, UTF8CutLength(view, cFishingPlace::kNameBytes)));
}

}  // namespace

// Drops the old tree and the pointer into it before loading. Without a file name the place has no
// picture but still works, since the other methods test animation first.
void cFishingPlace::LoadOwn(const char* directory, const char* file) {
  animationDirectory = Cut(directory);
  newAnim = Cut(file);
  resourceKind = kResourceFood;
  animation.reset();
  currentNode_ = nullptr;
  if (newAnim.empty()) return;
  // The node joins the folder and its file names directly.
  std::string folder = animationDirectory;
  // The separator is added to a copy, so "data/fish" is loaded from as "data/fish\" but saved as
  // it was read.
  if (!folder.empty() && folder.back() != '\\' && folder.back() != '/') folder += '\\';
  animation = std::make_unique<N_Animation>();
  animation->LoadFile(newAnim.c_str(), folder.c_str());
  if (N_Animation* coming = animation->FindChild(kFishComing)) coming->SetVisible(false);
  ShowNode(kFishThere);
}

bool cFishingPlace::LoadFromIni(const char* file, const char* section) {
  if (!cSubjectObject::LoadFromIni(file, section)) return false;
  resourceMax = GetIniInt(file, section, "resourceMax", 0);
  growingPeriod = GetIniInt(file, section, "growingPeriod", 0);
  gatherValue = GetIniInt(file, section, "gatherValue", 0);
  const std::string directory = GetIniString(file, section, "animationDirectory", "");
  LoadOwn(directory.c_str(), GetIniString(file, section, "newAnim", ""));
  return true;
}

// Reads in the order SaveBinary writes. The reader is checked before LoadOwn, so no animation is
// loaded from a record cut short.
bool cFishingPlace::LoadBinary(BinReader& reader) {
  if (!cSubjectObject::LoadBinary(reader)) return false;
  resourceMax = reader.ReadInt();
  growingPeriod = reader.ReadInt();
  gatherValue = reader.ReadInt();
  const std::string directory = reader.ReadString();
  const std::string file = reader.ReadString();
  if (!reader.Ok()) return false;
  LoadOwn(directory.c_str(), file.c_str());
  return true;
}

void cFishingPlace::SaveToIni(const char* file) {
  if (!file || !*file || !*GetTagName()) return;
  cSubjectObject::SaveToIni(file);
  const char* section = GetTagName();
  SetIniInt(file, section, "resourceMax", resourceMax, false);
  SetIniInt(file, section, "growingPeriod", growingPeriod, false);
  SetIniInt(file, section, "gatherValue", gatherValue, false);
  gathering::WriteChildScript(file, section);
  SetIniString(file, section, "animationDirectory", animationDirectory.c_str(), false);
  SetIniString(file, section, "newAnim", newAnim.c_str(), false);
}

void cFishingPlace::SaveBinary(BinWriter& writer) {
  cSubjectObject::SaveBinary(writer);
  writer.WriteInt(resourceMax);
  writer.WriteInt(growingPeriod);
  writer.WriteInt(gatherValue);
  writer.WriteString(animationDirectory.c_str());
  writer.WriteString(newAnim.c_str());
}

const char* cFishingPlace::GetChildScriptFile() {
  return gathering::kIconsIni;
}

// Hides the node shown before, then shows the named one. If the tree has no such node,
// currentNode_ becomes null and Animate falls back on the whole tree's length.
void cFishingPlace::ShowNode(const char* name) {
  if (!animation) return;
  if (currentNode_) currentNode_->SetVisible(false);
  currentNode_ = animation->FindChild(name);
  if (!currentNode_) return;
  currentNode_->SetVisible(true);
  // The highlighted look shows only while a draw asks for it.
  if (N_Animation* lit = currentNode_->FindChild(HighlightName().c_str())) lit->SetVisible(false);
}

// The lit look is a child named after its node with an "H" added: "fishing1" has "fishing1H".
std::string cFishingPlace::HighlightName() const {
  return currentNode_ ? currentNode_->name + "H" : std::string();
}

void cFishingPlace::AfterLoad() {
  if (animation) animation->Show();
  cSubjectObject::AfterLoad();
}

// The base's answer counts only while there are fish; any other state reports 4.
int32_t cFishingPlace::GetOperationState() {
  return state == kFish ? cSubjectObject::GetOperationState() : 4;
}

bool cFishingPlace::RequestOperation(bool byPlayer) {
  return state == kFish && cSubjectObject::RequestOperation(byPlayer);
}

// Progress is shown for the regrowth only. In other states the fraction is left as the caller set
// it.
void cFishingPlace::GetProgress(int32_t& shown, float& fraction, int32_t&) {
  shown = state == kComingBack ? 1 : 0;
  if (shown) fraction = stateTimer.GetProgress();
}

// Still true while the fish come back, although RequestOperation refuses until they are there.
bool cFishingPlace::IsWorkerOperation() {
  return gathered < resourceMax && (state == kFish || state == kComingBack);
}

bool cFishingPlace::HasResourcesForOperation(ResourceAmounts& gain, ResourceAmounts& cost,
                                             ResourceAmounts& hint) {
  if (!GetOperationCost(kOperationGetResource, cost, true)) return false;
  gain[resourceKind] = gatherValue;
  // The stock left: a resourceMax of 50 with 20 gathered gives 30. Widening before the minus sign
  // keeps the negation from overflowing.
  hint[resourceKind] = ClampedSum(resourceMax, -int64_t{gathered});
  return true;
}

void cFishingPlace::GetHintKeys(const char*& gain, const char*& spend, const char*& third) {
  gain = "#OBJECT_HINT_GET";
  spend = nullptr;
  third = "#OBJECT_HINT_STOCK";
}

// The base's answer goes back unchanged if the fish are away or the cost cannot be paid; 0 means
// that the fishing has been started.
int cFishingPlace::EvaluateOrder(bool byPlayer) {
  const int answer = cSubjectObject::EvaluateOrder(byPlayer);
  if (answer != 2 || !byPlayer || state != kFish || !CanAffordOperation(kOperationGetResource))
    return answer;
  operation.SetAnimationKinds(2, 0, 3);
  StartOperation(kOperationGetResource);
  return 0;
}

bool cFishingPlace::AssignWorker(int32_t workerId) {
  // A worker the operation did not count (a stray arrival) changes nothing.
  if (!cSubjectObject::AssignWorker(workerId) || state != kFish) return true;
  SetCurrentAnimation(0, false);
  PlaySound(kFishingSound);
  operation.SetWorkersCargo(resourceKind, gatherValue);
  state = kFishing;
  // The timer counts down during the work; the flag is cleared again for the regrowth and when the
  // order is taken back. Its running out does not end the fishing: Update waits for the operation
  // to stop.
  stateTimer.SetFlags(cPeriodTimer::kCountDown, true);
  stateTimer.StartPeriod(gathering::WorkTime(operationTimes, kOperationGetResource));
  return true;
}

// Nothing is booked for a fishing broken off, so gathered stays as it was and the fish are there
// at once.
void cFishingPlace::OnOrderTakenBack() {
  if (state != kFishing) return;
  state = kFish;
  stateTimer.SetFlags(cPeriodTimer::kCountDown, false);
  stateTimer.Stop();
}

bool cFishingPlace::Animate(int32_t dt) {
  if (N_Animation* node = currentNode_ ? currentNode_ : animation.get()) {
    // The clock runs in seconds, so 40 ms add 0.04. Past the node's length it starts again from 0
    // and drops the excess.
    clock += static_cast<float>(dt) / 1000.0f;
    if (clock > node->GetLength()) clock = 0.0f;
  }
  return cSubjectObject::Animate(dt);
}

bool cFishingPlace::Update(int32_t dt) {
  // Both branches below leave kFishing, so a catch is counted once even if the operation still
  // reads as stopped at the next update.
  if (state == kFishing && operation.state == Game::PersonOperation::kStopped) {
    // The whole gatherValue is booked even if less was left: with a resourceMax of 50 and catches
    // of 20, the place comes back after 20 and 40 and is used up at 60.
    gathered = ClampedSum(gathered, gatherValue);
    StopEffect(0);
    if (gathered < resourceMax) {
      state = kComingBack;
      stateTimer.SetFlags(cPeriodTimer::kCountDown, false);
      stateTimer.StartPeriod(growingPeriod);
      ShowNode(kFishComing);
    } else {
      SetFinished(true);
      state = kUsedUp;
    }
    GameEvent caught(kEventSourceHarvested);
    caught.kind = resourceKind;
    caught.amount = gatherValue;
    SendObjectEvent(caught);
  }
  // The state is tested as well because the same timer also runs during the fishing, where its end
  // must not bring the fish back.
  if (stateTimer.Update(dt) && state == kComingBack) {
    state = kFish;
    ShowNode(kFishThere);
  }
  return cSubjectObject::Update(dt);
}

// A used-up place draws nothing at all, neither signs nor effects.
void cFishingPlace::Draw(const MapDrawContext& context) {
  if (!context.target || state == kUsedUp) return;
  const IntPair at = GetIntPosition();
  const int32_t x = ClampedSum(at.x, context.dx), y = ClampedSum(at.y, context.dy);
  if (animation) {
    // The highlighted look is lent to the shown node for this draw only.
    N_Animation* lit = nullptr;
    // The lit look needs a fully opaque draw; with a lower alpha a highlighted place keeps its
    // plain look.
    if (currentNode_ && IsHighlighted() && context.alpha == 255)
      lit = currentNode_->FindChild(HighlightName().c_str());
    if (lit) lit->SetVisible(true);
    animation->Draw(clock, static_cast<float>(x), static_cast<float>(y), 1.0f, 1.0f, 1.0f, 0.0f);
    if (lit) lit->SetVisible(false);
  }
  // The worker's catch while fishing; the signs over the place itself.
  if (state == kFishing) cObject::Draw(context);
  DrawSigns({x, y});
  for (OwnedEffect& effect : effects)
    if (effect) effect->Draw();
}

}  // namespace Map
