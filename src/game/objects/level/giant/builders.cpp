/*
 * Carries one building job from a master builder to his builders and on to their houses, each
 * object knowing the next only by tag. cMainBuilder takes the player's order, shows his sign and,
 * when it ends, sends an event with his tag. Each cBuilder naming that tag walks to its first
 * house and sends a work event with the house's name and the duration; the cHouse with that tag
 * fades from site to finished house and reports its action. The builder goes on to the second
 * house, then home. The tag names therefore have to agree across the level's data, or the chain
 * stops there.
 */
#include "game/objects/level/giant/builders.h"

#include <algorithm>
#include <cstdint>

#include "engine/anim/animation_manager.h"
#include "engine/core/base/name_id.h"
#include "engine/core/base/utf.h"
#include "engine/core/files/ini_cache.h"
#include "engine/core/files/localisation.h"
#include "game/map/map.h"
#include "game/map/map_effects.h"
#include "game/map/map_math.h"
#include "game/map/path_finder.h"
#include "game/objects/level/giant/giant_common.h"
#include "game/objects/persons/person.h"
#include "game/rules/bin_stream.h"
#include "game/rules/game_event_ids.h"
#include "game/rules/random.h"
#include "game/rules/text_helpers.h"

namespace Map {

using giant::kIconsIni;
using giant::kRepairDust;
using giant::kWalk;

namespace {

constexpr char kRosesHintKey[] = "#BUILDER_NEEDS_ROSES";
constexpr int kWalkWithBag = 3;
constexpr int kStay = 1;
// Worker paths: terrain only to the houses, terrain and obstacles home.
constexpr uint8_t kHouseMask = 1;
constexpr uint8_t kHomeMask = 3;

// Indexed by state and also the first part of the settings keys FillTable builds, so both the
// order and the spelling matter.
constexpr const char* kStateNames[cBuilder::kStates] = {"idle0", "idle1", "move", "build0",
                                                        "build1"};

// A null text becomes an empty string. The limit is in bytes, and the length comes from
// UTF8CutLength so that the cut respects whole characters.
std::string CutText(const char* text, size_t bytes) {
  std::string out = text ? text : "";
  out.resize(UTF8CutLength(out, bytes));
  return out;
}

// Sends the object's action (event 27) with its identity and position.
void SendActionCompleted(const cObject& object) {
  GameEvent done(kEventActionCompleted);
  done.objectId = object.GetId();
  done.tag = object.GetTag();
  done.type = object.GetType();
  done.subType = object.GetSubType();
  const IntPair at = object.GetIntPosition();
  done.x = at.x;
  done.y = at.y;
  SendGameEvent(done);
}

// Milliseconds the timer has run, counting up or down.
int32_t Elapsed(const cPeriodTimer& timer) {
  // Counting down from 1000 with 300 left gives 700, the same as a timer that has counted up to
  // 700.
  return timer.IsCountDown() ? ClampedSum(timer.period, -int64_t{timer.current}) : timer.current;
}

}  // namespace

// ---------------------------------------------------------------------------
// The master builder

cMainBuilder::cMainBuilder() {
  SetFlag(kFlagClickable, true);
  // Stays stopped until the sign starts it, so a master who has had no worker yet shows no idle
  // variants.
  timer.Stop();
}

bool cMainBuilder::LoadBinary(BinReader& reader) {
  if (!cSubjectObject::LoadBinary(reader)) return false;
  // Read right after the base's record, as SaveBinary writes it; a record that ends too early
  // fails through the final Ok().
  useRoses = reader.ReadInt() != 0;
  soundSet.Load(kObstacleSoundsFile, GetSubTypeName());
  return reader.Ok();
}

bool cMainBuilder::LoadFromIni(const char* file, const char* section) {
  if (!cSubjectObject::LoadFromIni(file, section)) return false;
  useRoses = GetIniInt(file, section, "useRoses", 0) != 0;
  soundSet.Load(kObstacleSoundsFile, GetSubTypeName());
  return true;
}

void cMainBuilder::SaveBinary(BinWriter& writer) {
  cSubjectObject::SaveBinary(writer);
  writer.WriteInt(useRoses ? 1 : 0);
}

void cMainBuilder::SaveToIni(const char* file) {
  // The tag names the section, so an untagged object is not written.
  if (!file || !*file || !*GetTagName()) return;
  cSubjectObject::SaveToIni(file);
  SetIniInt(file, GetTagName(), "useRoses", useRoses ? 1 : 0, false);
  SetIniString(file, GetTagName(), "childScript", kIconsIni, false);
}

const char* cMainBuilder::GetChildScriptFile() {
  return kIconsIni;
}

void cMainBuilder::RegisterInModel(GameEventManager& events) {
  cSubjectObject::RegisterInModel(events);
  events.Subscribe(kEventRosesCargoHome, this);
}

void cMainBuilder::OnEvent(const GameEvent& event) {
  cSubjectObject::OnEvent(event);
  if (event.id != kEventRosesCargoHome) return;
  rosesDelivered = true;
  // The text asked for roses that have now arrived.
  hintText.clear();
}

void cMainBuilder::AfterLoad() {
  // The translation is never a format: the count fills its first %d only,
  // in the text of the count's form.
  hintText = CutText(TranslateCount(kRosesHintKey, rosesDelivered ? 0 : 1).c_str(), kHintBytes);
  cSubjectObject::AfterLoad();
}

bool cMainBuilder::HasResourcesForOperation(ResourceAmounts&, ResourceAmounts& cost,
                                            ResourceAmounts&) {
  return GetOperationCost(kOperationRepair, cost, false);
}

void cMainBuilder::GetHintKeys(const char*& gain, const char*& spend, const char*& third) {
  gain = third = nullptr;
  spend = "#OBJECT_HINT_SPEND";
}

const char* cMainBuilder::GetWaitingHint() {
  // The pointer is into hintText, so it must not be kept past the roses' delivery, which empties
  // that string.
  return WaitsForRoses() ? hintText.c_str() : nullptr;
}

// A non-empty base hint wins. Otherwise the repair hint stands in while the work is running, and
// at other times the base's null or empty answer goes through.
const char* cMainBuilder::GetCantStartHint() {
  const char* hint = cSubjectObject::GetCantStartHint();
  if (hint && *hint) return hint;
  return operation.state == Game::PersonOperation::kWorking ? "#OBJECT_HINT_REPAIR" : hint;
}

// Missing roses refuse the order before the base is asked. After that a base answer other than 2,
// or a call not made for the player, is passed on with nothing started; for the player's order, 0
// means the work has begun and 1 that it was refused.
int cMainBuilder::EvaluateOrder(bool byPlayer) {
  if (WaitsForRoses()) return 1;
  const int answer = cSubjectObject::EvaluateOrder(byPlayer);
  if (answer != 2 || !byPlayer) return answer;
  if (!CanAffordOperation(kOperationRepair)) return 1;
  operation.SetAnimationKinds(kWalkWithBag, kStay, kWalk);
  return StartOperation(kOperationRepair) ? 0 : 1;
}

bool cMainBuilder::AssignWorker(int32_t workerId) {
  if (!cSubjectObject::AssignWorker(workerId)) return false;
  state = kSign;
  SetCurrentAnimation(kAnimSign, false);
  // The sign lasts one loop of its animation. Its end, seen in Update, is what sends the builders
  // off.
  timer.StartPeriod(GetAnimation(kAnimSign).GetPeriod());
  // The first time only, the child icons go with it.
  SetFinished(true);
  OnDeselect(0);
  PlaySound("Mainbuilder");
  return true;
}

// Matters only while the sign is showing. Once it has ended the builders have been told, and the
// order's effects stay.
void cMainBuilder::OnOrderTakenBack() {
  if (state != kSign) return;
  // As before the order: idle, with no idle variants yet (they begin
  // after the sign).
  state = kIdle;
  SetCurrentAnimation(kAnimIdle, false);
  // With the state off kSign and the timer at rest, Update does not send the finished event for an
  // order that was taken back.
  timer.Stop();
  finished = false;
}

// After the sign the master alternates between a run of plain idle loops and a single idle
// variant. The base's answer is held back until the timer and the sounds have advanced.
bool cMainBuilder::Update(int32_t dt) {
  const bool deleted = cSubjectObject::Update(dt);
  if (timer.Update(dt)) {
    if (state == kIdle) {
      state = kIdleVariant;
      SetCurrentAnimation(kAnimIdleVariant, false);
      timer.StartPeriod(GetAnimation(kAnimIdleVariant).GetPeriod());
    } else {
      if (state == kSign) {
        GameEvent sign(kEventMainBuilderFinished);
        // Builders compare this tag with their own master's name, so several masters can work on
        // one map.
        sign.tag = GetTag();
        SendGameEvent(sign);
      }
      state = kIdle;
      SetCurrentAnimation(kAnimIdle, false);
      // The length is a drawn number of loops: 3 loops of 2000 ms give 6000 ms. The product is
      // taken in 64 bits and clamped, so a long animation cannot overflow the timer.
      const int32_t loops = Random::get(5, true);
      timer.StartPeriod(static_cast<int32_t>(
          std::clamp<int64_t>(int64_t{GetAnimation(kAnimIdle).GetPeriod()} * loops, 0, INT32_MAX)));
    }
  }
  soundSet.Update(dt);
  return deleted;
}

// ---------------------------------------------------------------------------
// A builder

const char* cBuilder::StateName(int32_t state) {
  return state >= 0 && state < kStates ? kStateNames[state] : "";
}

cBuilder::cBuilder() {
  workTimer.Stop();
  // Not walking: a walk that finds no path ends where it stands.
  mover.Start(PathPoints(), kWalkSpeed);
}

// Looks up one animation per state and direction under keys such as "build0_anim3"; the value is a
// name in the animation catalogue. A missing key, "null", an unknown name or no catalogue leaves
// that cell empty with 0 frames, which SetCellFrame and CellFrame treat as time 0 and frame 0.
void cBuilder::FillTable() {
  Core::cAnimationManager* catalogue = Core::GetAnimationManager();
  for (int s = 0; s < kStates; ++s) {
    for (int d = 0; d < kDirections; ++d) {
      Core::cAnimation& cell = cells[s][d];
      // Cleared before the lookup, so that filling the table again leaves no animation from the
      // earlier pass in a cell whose key is now empty.
      cell.Release();
      cell = Core::cAnimation();
      frameCounts[s][d] = 0;
      const std::string key = std::string(kStateNames[s]) + "_anim" + std::to_string(d);
      const std::string name = GetIniString(kSettingsFile, kSettingsSection, key.c_str(), "");
      if (name.empty() || name == "null") continue;
      const Core::cAnimation* entry = catalogue ? catalogue->Get(name.c_str()) : nullptr;
      if (!entry) continue;
      cell.Assign(*entry);
      frameCounts[s][d] = entry->GetFrameCount();
    }
  }
}

bool cBuilder::LoadAnimationsBinary(BinReader& reader) {
  // The record's own slots keep the stream in step; the look is the table's.
  const bool ok = cObject::LoadAnimationsBinary(reader);
  FillTable();
  return ok;
}

// The object's own section is not consulted: the look comes from the shared settings, as it does
// for a binary record.
bool cBuilder::LoadAnimationsFromIni(const char*, const char*) {
  FillTable();
  return true;
}

bool cBuilder::LoadBinary(BinReader& reader) {
  if (!cObject::LoadBinary(reader)) return false;
  // The three names are read in the order SaveBinary writes them; changing one side alone would
  // swap the master and the houses.
  mainBuilder = CutText(reader.ReadString(), kNameBytes);
  firstHouse = CutText(reader.ReadString(), kNameBytes);
  secondHouse = CutText(reader.ReadString(), kNameBytes);
  return reader.Ok();
}

bool cBuilder::LoadFromIni(const char* file, const char* section) {
  if (!cObject::LoadFromIni(file, section)) return false;
  mainBuilder = CutText(GetIniString(file, section, "MainBuilder", ""), kNameBytes);
  firstHouse = CutText(GetIniString(file, section, "FirstHouse", ""), kNameBytes);
  secondHouse = CutText(GetIniString(file, section, "SecondHouse", ""), kNameBytes);
  return true;
}

void cBuilder::SaveBinary(BinWriter& writer) {
  cObject::SaveBinary(writer);
  writer.WriteString(mainBuilder.c_str());
  writer.WriteString(firstHouse.c_str());
  writer.WriteString(secondHouse.c_str());
}

void cBuilder::SaveToIni(const char* file) {
  if (!file || !*file || !*GetTagName()) return;
  cObject::SaveToIni(file);
  SetIniString(file, GetTagName(), "MainBuilder", mainBuilder.c_str(), false);
  SetIniString(file, GetTagName(), "FirstHouse", firstHouse.c_str(), false);
  SetIniString(file, GetTagName(), "SecondHouse", secondHouse.c_str(), false);
}

void cBuilder::RegisterInModel(GameEventManager& events) {
  events.Subscribe(kEventMainBuilderFinished, this);
}

void cBuilder::OnEvent(const GameEvent& event) {
  cObject::OnEvent(event);
  // A builder with no master named ignores the event whatever tag it carries.
  if (event.id == kEventMainBuilderFinished && !mainBuilder.empty() &&
      event.tag == GetNameId(mainBuilder.c_str()))
    StartWalking();
}

const std::string& cBuilder::HouseName(int32_t index) const {
  // The result is a reference, so an index past the houses needs an empty string that outlives the
  // call.
  static const std::string kNone;
  return index == 0 ? firstHouse : index == 1 ? secondHouse : kNone;
}

// Turns a frame number into a time in the current cell: frame 3 of 8 in an 800 ms loop is 300 ms.
// For an animation that sticks on its end, a frame at or past the count becomes the last
// millisecond, which stays inside the period.
void cBuilder::SetCellFrame(int32_t frame) {
  Core::cAnimation& cell = Cell();
  const int32_t period = cell.GetPeriod();
  const int32_t count = frameCounts[state][direction];
  int32_t time = 0;
  if (period > 0 && count > 0) {
    if (cell.HasFlag(Core::cAnimation::StickOnEnd) && frame >= count)
      time = period - 1;
    else
      time = static_cast<int32_t>(int64_t{std::clamp(frame, 0, count)} * period / count);
  }
  cell.SetTime(time);
}

// The reverse of SetCellFrame, rounded down: 350 ms into an 800 ms loop of 8 frames is frame 3. A
// finished loop gives the count itself, 8, which SetCellFrame accepts.
int32_t cBuilder::CellFrame() const {
  const Core::cAnimation& cell = cells[state][direction];
  const int32_t period = cell.GetPeriod();
  const int32_t count = frameCounts[state][direction];
  if (period <= 0 || count <= 0) return 0;
  return static_cast<int32_t>(int64_t{std::clamp(Elapsed(cell.Timer()), 0, period)} * count /
                              period);
}

void cBuilder::SetState(int32_t next, int32_t frame) {
  // Set first, because SetCellFrame works on the cell and frame count of the current state.
  state = next;
  SetCellFrame(frame);
}

void cBuilder::ChooseIdle() {
  state = Random::getPeriod(0, 1) == 0 ? kIdle1 : kIdle0;
}

void cBuilder::AfterLoad() {
  cObject::AfterLoad();
  // The place where the builder was loaded is the goal of his last walk.
  home = GetIntPosition();
  ChooseIdle();
  // A random first frame keeps builders with the same look from having to move in step. The bound
  // is at least 1, since an empty cell has 0 frames.
  SetCellFrame(Random::get(std::max(frameCounts[state][direction], 1), true));
}

// At the start of a walk the animation begins at frame 0. At a bend the frame is carried over to
// the new direction, so the stride does not start again.
void cBuilder::FaceSegment(bool atOnce) {
  const IntPair delta = mover.GetSegmentDelta();
  const int32_t next = DirectionFromVector(delta.x, delta.y);
  if (atOnce) {
    direction = next;
    SetCellFrame(0);
  } else if (next != direction) {
    // Read before the direction changes, as it is taken from the cell of the old direction.
    const int32_t frame = CellFrame();
    direction = next;
    SetCellFrame(frame);
  }
}

void cBuilder::StartWalking() {
  state = kMove;
  cPathFinder* finder = GetPathFinder();
  PathPoints path;
  const std::string& house = HouseName(houseIndex);
  // The index counts finished houses: 0 and 1 lead to the houses, anything later leads home. An
  // empty name also leads home, and because only a finished house advances the index, an empty
  // first name means the second house is not visited. A named house that is not on the map gives
  // no path.
  if (houseIndex < kHouses && !house.empty()) {
    cMap* map = GetMap();
    const cObject* target = map ? map->FindByTag(house.c_str()) : nullptr;
    if (target && finder)
      finder->FindPath(path, GetIntPosition(), target->GetSupportPoint(0), kHouseMask);
  } else if (finder) {
    finder->FindPath(path, GetIntPosition(), home, kHomeMask);
  }
  if (path.Count() == 0) return;  // the mover stays as it was
  mover.Start(path, kWalkSpeed);
  FaceSegment(true);
}

void cBuilder::StartBuilding() {
  state = Random::getPeriod(0, 1) == 0 ? kBuild1 : kBuild0;
  const std::string& name = HouseName(houseIndex);
  cMap* map = GetMap();
  // Faces the house's position plus its bound offset: from (100, 100) to a house at (160, 80) with
  // offset (20, 40) the vector is (80, 20). If the house is not found, the walking direction is
  // kept.
  if (const cObject* house = map ? map->FindByTag(name.c_str()) : nullptr) {
    const IntPair at = GetIntPosition();
    const IntPair there = house->GetIntPosition();
    const IntPair bound = house->GetBoundOffset();
    direction = DirectionFromVector(ClampedSum(there.x, bound.x, -int64_t{at.x}),
                                    ClampedSum(there.y, bound.y, -int64_t{at.y}));
  }
  GameEvent work(kEventBuildersWork);
  work.tag = GetTag();
  // The house compares this id with its own tag, and takes the length of its fade from value1. The
  // builder's timer runs for the same time.
  work.extra = static_cast<int32_t>(GetNameId(name.c_str()));
  work.value1 = kBuildMs;
  SendGameEvent(work);
  workTimer.StartPeriod(kBuildMs);
  SetCellFrame(0);
  PlaySound("BuildersWork");
}

bool cBuilder::Update(int32_t dt) {
  switch (state) {
    case kMove: {
      // True at each bend as well as at the end of the path, hence the IsFinished check before
      // building or resting.
      const bool ended = mover.Advance(static_cast<float>(dt));
      if (mover.IsFinished()) {
        const PathPoints& points = mover.Points();
        if (points.Count() > 0) {
          const PathPoint& last = points.At(points.Count() - 1);
          // Placed exactly on the last point, so the next path starts from there and not from an
          // interpolated position.
          SetPosition(static_cast<float>(last.x), static_cast<float>(last.y));
        }
      } else {
        const PathMoverPosition at = mover.GetPosition();
        SetPosition(at.x, at.y);
      }
      if (!ended) break;
      if (mover.IsFinished()) {
        if (houseIndex < kHouses && !HouseName(houseIndex).empty()) {
          StartBuilding();
        } else {
          ChooseIdle();
          SetCellFrame(0);
        }
      } else {
        FaceSegment(false);
      }
      break;
    }
    case kBuild0:
    case kBuild1:
      if (workTimer.Update(dt)) {
        // Advanced before the walk, since StartWalking picks its goal by this index.
        ++houseIndex;
        StartWalking();
      }
      break;
    default:
      break;
  }
  return cObject::Update(dt);
}

bool cBuilder::Animate(int32_t dt) {
  // Just the cell being shown advances; the others keep their time until they are chosen.
  return Cell().Update(dt);
}

void cBuilder::Draw(const MapDrawContext& context) {
  DrawAnimation(context, Cell(), {});
}

// ---------------------------------------------------------------------------
// A house

cHouse::cHouse() {
  SetFlag(kFlagClickable, true);
  timer.Stop();
}

// State 0 is an untouched site, which waits for a builder's event. Any other number loads as
// built, so a house saved in the middle of its fade comes back finished.
void cHouse::LoadState(int32_t loaded) {
  state = loaded;
  if (loaded == 0) {
    timer.Stop();
    return;
  }
  // Built already: it only pulses, and never reports its action.
  state = kBuilt;
  timer.StartPeriod(Random::getPeriod(200, 500));
  level = Random::getPeriod(200, 255);
  // The step is the distance to the next brightness, not the brightness itself: from level 230 to
  // a target of 180 it is -50.
  step = Random::getPeriod(164, 199) - level;
}

bool cHouse::LoadBinary(BinReader& reader) {
  if (!cObject::LoadBinary(reader)) return false;
  const int32_t loaded = reader.ReadInt();
  // Checked before the value is used, so a cut-off record does not set a state.
  if (!reader.Ok()) return false;
  LoadState(loaded);
  return true;
}

bool cHouse::LoadFromIni(const char* file, const char* section) {
  if (!cObject::LoadFromIni(file, section)) return false;
  LoadState(GetIniInt(file, section, "state", 0));
  return true;
}

void cHouse::SaveBinary(BinWriter& writer) {
  cObject::SaveBinary(writer);
  writer.WriteInt(state);
}

void cHouse::SaveToIni(const char* file) {
  if (!file || !*file || !*GetTagName()) return;
  cObject::SaveToIni(file);
  SetIniInt(file, GetTagName(), "state", state, false);
}

void cHouse::RegisterInModel(GameEventManager& events) {
  events.Subscribe(kEventBuildersWork, this);
}

void cHouse::OnEvent(const GameEvent& event) {
  cObject::OnEvent(event);
  // A built house stays built: a late or repeated work would report its
  // action a second time and count a task twice.
  if (event.id != kEventBuildersWork || state == kBuilt || GetTag() == 0 ||
      static_cast<NameId>(event.extra) != GetTag())
    return;
  SpawnMapEffect(kRepairDust, ClampedSum(GetLayer(), 1), event.value1, GetIntPosition());
  // The fade moves in sevenths of the work time: 7000 ms of work gives a step each 1000 ms. A
  // negative time counts as 0.
  timer.StartPeriod(std::max(event.value1, 0) / 7);
  step = kFadeStep;
  state = kBuilding;
}

bool cHouse::Update(int32_t dt) {
  const bool deleted = cObject::Update(dt);
  if (!timer.Update(dt)) return deleted;
  if (state == kBuilding) {
    level -= step;
    if (level <= 0) {
      state = kBuilt;
      // Only the period is set here; the Restart below, shared with the unfinished steps, sets the
      // timer going.
      timer.SetPeriod(Random::getPeriod(1500, 2500));
      level = 0;
      // From level 0 the overlay rises to 200 to 255, so the finished house does not light up at
      // once.
      step = Random::getPeriod(200, 255);
      SendActionCompleted(*this);
    }
    timer.Restart();
  } else if (state == kBuilt) {
    // The level takes on the value the overlay has just reached, so the next pulse starts without
    // a jump. Level 0 with step 220 becomes 220; being above 200 it heads down, say to 180 with
    // step -40, and from 180 it heads up again to between 245 and 255.
    level = ClampedSum(level, step);
    timer.StartPeriod(Random::getPeriod(1200, 2500));
    step = (level <= 200 ? Random::getPeriod(245, 255) : Random::getPeriod(164, 199)) - level;
  }
  return deleted;
}

// Moves from level towards level plus step as the timer runs: level 220 and step -40 give 200 at
// half time. A timer without a period counts as no progress, which avoids reading a ratio from it.
int32_t cHouse::OverlayAlpha() const {
  const float progress = timer.period > 0 ? std::clamp(timer.GetProgress(), 0.0f, 1.0f) : 0.0f;
  return std::clamp(TruncToInt(static_cast<float>(step) * progress + static_cast<float>(level)), 0,
                    255);
}

void cHouse::Draw(const MapDrawContext& context) {
  if (!context.target) return;
  // The context is shared with the caller, so the alpha is changed on a copy.
  MapDrawContext own = context;
  switch (state) {
    case kBuilding:
      // The two alphas add up to 255: at level 155 the site is drawn at 155 and the house over it
      // at 100.
      own.alpha = std::clamp(level, 0, 255);
      DrawAnimation(own, GetAnimation(kAnimSite), {});
      own.alpha = 255 - std::clamp(level, 0, 255);
      DrawAnimation(own, GetAnimation(kAnimHouse), {});
      break;
    case kBuilt:
      // Drawn before the alpha is replaced, so the house keeps the caller's alpha and just the
      // overlay pulses.
      DrawAnimation(own, GetAnimation(kAnimHouse), {});
      own.alpha = OverlayAlpha();
      DrawAnimation(own, GetAnimation(kAnimOverlay), GetAnimationDelta(kAnimOverlay));
      break;
    default:
      DrawAnimation(own, GetAnimation(kAnimSite), {});
      break;
  }
}

}  // namespace Map
