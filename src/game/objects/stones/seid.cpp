/*
 * A stone is worked on once, plays an activation and then loops its active animation. Either
 * loader reads the state and the texts, then calls LoadOwn, which builds the animations and the
 * effect from them. The end of the work leads to Activate, and Animate later moves the state on
 * when the activation has played out. The field state drives the rules, while shown and animTime
 * say what Draw paints; SetCurrentAnimation changes only the latter, so a change of state needs
 * both.
 */
#include "game/objects/stones/seid.h"

#include "engine/core/files/ini_cache.h"
#include "game/map/map_math.h"
#include "game/objects/stones/stones_common.h"
#include "game/rules/bin_stream.h"
#include "game/rules/game_event_ids.h"

namespace Map {

using stones::kAxeAnimation;

namespace {

constexpr char kSeidSoundKey[] = "Totem";
constexpr char kActivationEffect[] = "SeidActivation";
constexpr char kHoverNode[] = "Hover";
constexpr char kActivationSound[] = "Seid";

std::string NewAnimKey(int i) {
  return "newAnim" + std::to_string(i);
}

}  // namespace

// ---------------------------------------------------------------------------
// Files

void cSeid::LoadOwn() {
  // The cut texts are written back to the members, so a later save stores the shortened form.
  animationDirectory = stones::CutText(animationDirectory, kNameBytes);
  // The nodes join the folder and their file names directly.
  std::string folder = animationDirectory;
  // A separator is added only where one is lacking: "a/b" becomes "a/b\", while "a/b/" stays. An
  // empty folder stays empty, so the file names then stand alone.
  if (!folder.empty() && folder.back() != '\\' && folder.back() != '/') folder += '\\';
  for (int i = 0; i < kStates; ++i) {
    newAnim[i] = stones::CutText(newAnim[i], kNameBytes);
    // The old animation is dropped before the test for an empty name, so loading again with a name
    // removed leaves that state without one.
    stateAnimations[i].reset();
    if (newAnim[i].empty()) continue;
    auto animation = std::make_unique<N_Animation>();
    animation->LoadFile(newAnim[i].c_str(), folder.c_str());
    animation->SetVisible(true);
    // The highlighted look shows only while a draw asks for it.
    if (N_Animation* hover = animation->FindChild(kHoverNode)) hover->SetVisible(false);
    stateAnimations[i] = std::move(animation);
  }
  effects[0].reset(new FxManager::cSimplePyro(kActivationEffect));
  // A loaded state outside 0 .. 2 is turned away there and shown keeps its value, which keeps the
  // index into stateAnimations in range.
  SetCurrentAnimation(state, false);
}

bool cSeid::LoadFromIni(const char* file, const char* section) {
  if (!cSubjectObject::LoadFromIni(file, section)) return false;
  state = GetIniInt(file, section, "state", 0);
  animationDirectory = GetIniString(file, section, "animationDirectory", "");
  for (int i = 0; i < kStates; ++i)
    newAnim[i] = GetIniString(file, section, NewAnimKey(i).c_str(), "");
  LoadOwn();
  return true;
}

bool cSeid::LoadBinary(BinReader& reader) {
  if (!cSubjectObject::LoadBinary(reader)) return false;
  // The fields must be read in the order SaveBinary writes them: state, folder, then the three
  // names. Ok() is asked once after all of them, so a short record fails before any animation file
  // is opened.
  state = reader.ReadInt();
  animationDirectory = reader.ReadString();
  for (std::string& name : newAnim) name = reader.ReadString();
  if (!reader.Ok()) return false;
  LoadOwn();
  return true;
}

void cSeid::SaveBinary(BinWriter& writer) {
  cSubjectObject::SaveBinary(writer);
  writer.WriteInt(state);
  writer.WriteString(animationDirectory.c_str());
  for (const std::string& name : newAnim) writer.WriteString(name.c_str());
}

void cSeid::SaveToIni(const char* file) {
  if (!file || !*file || !*GetTagName()) return;
  cSubjectObject::SaveToIni(file);
  const char* section = GetTagName();
  SetIniString(file, section, "childScript", stones::kIconsFile, false);
  SetIniInt(file, section, "state", state, false);
  SetIniString(file, section, "animationDirectory", animationDirectory.c_str(), false);
  for (int i = 0; i < kStates; ++i)
    SetIniString(file, section, NewAnimKey(i).c_str(), newAnim[i].c_str(), false);
}

const char* cSeid::GetChildScriptFile() {
  return stones::kIconsFile;
}

void cSeid::AfterLoad() {
  cSubjectObject::AfterLoad();
  seidSounds.Load(kObstacleSoundsFile, kSeidSoundKey);
}

void cSeid::SetCurrentAnimation(int32_t index, bool) {
  // CurrentAnimation indexes the array with shown unchecked, so this test is what keeps that index
  // valid. The random start is ignored; each change begins at 0 seconds.
  if (index < 0 || index >= kStates) return;
  shown = index;
  currentAnimation_ = index;
  animTime = 0.0f;
}

// ---------------------------------------------------------------------------
// Orders and work

int cSeid::EvaluateOrder(bool byPlayer) {
  // Outside idle neither the base class nor StartStoneOrder is asked, so a seid that has been
  // activated takes no second order.
  if (state != kIdle) return 1;
  return stones::StartStoneOrder(*this, cSubjectObject::EvaluateOrder(byPlayer), byPlayer,
                                 kOperationRepair, kAxeAnimation);
}

bool cSeid::HasResourcesForOperation(ResourceAmounts&, ResourceAmounts& cost, ResourceAmounts&) {
  return GetOperationCost(kOperationRepair, cost, false);
}

void cSeid::GetHintKeys(const char*& gain, const char*& spend, const char*& third) {
  gain = nullptr;
  spend = "#OBJECT_HINT_SPEND";
  third = nullptr;
}

bool cSeid::AssignWorker(int32_t workerId) {
  if (!cSubjectObject::AssignWorker(workerId)) return false;
  seidSounds.Play(0, GetIntPosition().x, stones::WorkTime(*this, kOperationRepair), 1.0f);
  return true;
}

bool cSeid::OnOperationDone() {
  // The base class ends its work first, and only then does the seid change state. Its result is
  // not passed on; the answer is true either way.
  cSubjectObject::OnOperationDone();
  Activate();
  return true;
}

void cSeid::Activate() {
  SetFinished(true);
  // State and animation are switched before the events go out, so a handler that looks at the seid
  // during them finds it activating. The first event goes out as the object's own; the second
  // carries the map position.
  state = kActivating;
  SetCurrentAnimation(kActivating, false);
  PlaceEffect(0);
  SendObjectEvent([] {
    GameEvent done(kEventActionCompleted);
    done.value1 = 1;
    return done;
  }());
  const IntPair at = GetIntPosition();
  GameEvent activated(kEventSeidActivated);
  activated.x = at.x;
  activated.y = at.y;
  SendGameEvent(activated);
  PlaySound(kActivationSound);
}

// ---------------------------------------------------------------------------
// Steps

bool cSeid::Animate(int32_t dt) {
  // dt is in milliseconds and the clock in seconds, so a step of 250 adds 0.25.
  animTime += static_cast<float>(dt) / 1000.0f;
  // The end counts only once passed. With a length of 1.5, a clock at 1.4 and a step of 200 ms
  // give 1.6: an activating seid turns active, any other state loops. Both restart at 0, and the
  // 0.1 left over is dropped.
  if (N_Animation* animation = CurrentAnimation(); animation && animTime > animation->GetLength()) {
    if (state == kActivating) {
      state = kActive;
      SetCurrentAnimation(kActive, false);
    } else {
      animTime = 0.0f;
    }
  }
  return cSubjectObject::Animate(dt);
}

bool cSeid::Update(int32_t dt) {
  seidSounds.Update(dt);
  return cSubjectObject::Update(dt);
}

void cSeid::Draw(const MapDrawContext& context) {
  if (!context.target) return;
  const IntPair at = GetIntPosition();
  const int32_t x = ClampedSum(at.x, context.dx), y = ClampedSum(at.y, context.dy);
  if (N_Animation* animation = CurrentAnimation()) {
    // The highlighted look is lent to the animation for this draw only.
    N_Animation* hover = nullptr;
    if (IsHighlighted() && context.alpha == 255) hover = animation->FindChild(kHoverNode);
    if (hover) hover->SetVisible(true);
    animation->Draw(animTime, static_cast<float>(x), static_cast<float>(y), 1.0f, 1.0f, 1.0f, 0.0f);
    if (hover) hover->SetVisible(false);
  }
  // Drawn after the animation, the effect lies over the stone, and the signs come last on top of
  // both.
  if (effects[0]) effects[0]->Draw();
  DrawSigns({x, y});
}

}  // namespace Map
