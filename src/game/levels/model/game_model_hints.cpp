// The objects the model points out to the player: what a task names, where
// missing resources come from, the hut of a missing worker type, the
// obstacle in the way of an unreachable object; and the flying messages.
#include <algorithm>
#include <string>
#include <vector>

#include "game/levels/model/game_model.h"
#include "game/levels/model/model_links.h"
#include "game/map/load/map_load.h"
#include "game/map/map.h"
#include "game/map/path_finder.h"
#include "game/objects/subject_object.h"
#include "game/rules/developer_flags.h"
#include "game/rules/game_log.h"
#include "game/rules/text_helpers.h"

namespace Game {
namespace {

constexpr uint8_t kWalkMask = cPathFinder::kWalkMask;

// Gives null when there is no map as well as when the id finds nothing, so callers test a single
// pointer.
Map::cObject* FindObject(int32_t id) {
  cMap* map = GetMap();
  return map ? map->FindById(id) : nullptr;
}

Map::cObject* FindBarn() {
  cMap* map = GetMap();
  return map ? map->FindByType("building", "barn") : nullptr;
}

void Blink(Map::cObject* object) {
  if (object) object->SetBlinking(true);
}

// Blinks the object and points the hint arrow at it.
void BlinkAndMark(Map::cObject* object) {
  if (!object) return;
  Blink(object);
  MarkWithHint(object->GetId());
}

}  // namespace

// Does nothing unless the object is on the map and an objectHintMarker icon there answers
// IObjectHintMarker. Blinking is separate, so callers that want both call Blink too.
void MarkWithHint(int32_t objectId) {
  cMap* map = GetMap();
  if (!map || !map->FindById(objectId)) return;
  Map::cObject* marker = map->FindByType("icon", "objectHintMarker");
  if (auto* hint = marker ? marker->As<IObjectHintMarker>() : nullptr)
    hint->AddTarget(objectId, false);
}

// A nonzero tag decides alone and typeOrSubType is then ignored; without a tag, an object matches
// by its type or its subtype. Every match blinks, and none gets the hint arrow.
void HighlightTaskObjects(NameId typeOrSubType, NameId tag) {
  cMap* map = GetMap();
  // With both ids zero the type test would match objects whose type or subtype id is zero, so such
  // a call ends here.
  if (!map || (!tag && !typeOrSubType)) return;
  for (int32_t i = 0; i < map->Count(); ++i) {
    Map::cObject* object = map->ObjectAt(i);
    if (!object) continue;
    const bool named =
        tag ? object->GetTag() == tag
            : object->GetType() == typeOrSubType || object->GetSubType() == typeOrSubType;
    if (named) Blink(object);
  }
}

// Blinks the sources of each resource with a positive cost, then has the arrow put on one of them.
// The blinking needs no barn; the arrow does, since distances are measured from the barn's first
// support point.
void HighlightResourceSources(const ResourceAmounts& cost) {
  cMap* map = GetMap();
  if (!map) return;
  // Buildings first: they are tried first for the hint arrow.
  std::vector<int32_t> buildings;
  std::vector<int32_t> bonuses;
  for (int kind = kResourceFood; kind <= kResourceGold; ++kind) {
    if (cost[kind] <= 0) continue;
    for (int32_t i = 0; i < map->Count(); ++i) {
      Map::cObject* object = map->ObjectAt(i);
      if (!object) continue;
      if (auto* bonus = object->As<IModelBonus>(); bonus && bonus->GetBonusKind() == kind)
        bonuses.push_back(object->GetId());
      if (auto* building = object->As<IModelBuilding>();
          building && building->GetProducedKind() == kind)
        buildings.push_back(object->GetId());
    }
    // Sent once for each needed kind, even when the map holds no source of it.
    GameEvent highlighted(kEventSourcesHighlighted);
    highlighted.kind = kind;
    SendGameEvent(highlighted);
  }
  // The order matters: HighlightNearestReachable takes the first buildings.size() ids as the
  // preferred group, so the bonuses must follow the buildings.
  std::vector<int32_t> sources = buildings;
  sources.insert(sources.end(), bonuses.begin(), bonuses.end());
  for (int32_t id : sources) Blink(map->FindById(id));
  if (const Map::cObject* barn = FindBarn())
    HighlightNearestReachable(barn->GetSupportPoint(0), sources.data(),
                              static_cast<int>(sources.size()), static_cast<int>(buildings.size()));
}

// Marks at most one object. The first firstCount ids are preferred: a reachable one among them
// wins even when a later id is nearer. With count 5 and firstCount 2, indices 0 and 1 are tried
// first, and 2 to 4 only if neither can be reached.
void HighlightNearestReachable(IntPair point, const int32_t* objectIds, int count, int firstCount) {
  cPathFinder* paths = GetPathFinder();
  cMap* map = GetMap();
  if (!paths || !map || !objectIds) return;
  // The reachable object with the shortest path from the point within
  // [begin, end); the first one wins a tie.
  const auto nearest = [&](int begin, int end) -> int32_t {
    int32_t best = -1;
    int32_t bestLength = 0;
    for (int i = begin; i < end; ++i) {
      const Map::cObject* object = map->FindById(objectIds[i]);
      if (!object) continue;
      const int32_t length = paths->GetPathLength(point, object->GetSupportPoint(0), kWalkMask);
      // A negative length means no path. The test on best lets the first reachable object in
      // whatever its length; after that only a strictly shorter path replaces it, so lengths 7, 4,
      // 4 choose the second.
      if (length < 0 || (best != -1 && length >= bestLength)) continue;
      best = objectIds[i];
      bestLength = length;
    }
    return best;
  };
  // The inner max keeps the upper bound from falling below 0, which std::clamp requires. A
  // negative count thus gives two empty ranges and no mark.
  const int split = std::clamp(firstCount, 0, std::max(count, 0));
  int32_t chosen = nearest(0, split);
  if (chosen == -1) chosen = nearest(split, count);
  if (chosen != -1) MarkWithHint(chosen);
}

void HighlightUpgradeCost(int32_t objectId) {
  Map::cObject* object = FindObject(objectId);
  auto* building = object ? object->As<IModelBuilding>() : nullptr;
  const auto* subject = dynamic_cast<const Map::cSubjectObject*>(object);
  if (!building || !subject) return;
  // Level 0 asks for the cost of the first upgrade, level 1 and above for that of the second.
  const int kind = building->GetUpgradeLevel() >= 1 ? kOperationUpgrade2 : kOperationUpgrade;
  HighlightResourceSources(subject->operationTimes.GetCost(kind));
}

void HighlightOperationCost(int32_t objectId) {
  // dynamic_cast of a null pointer gives null, so the one test below also covers an object that
  // was not found.
  auto* subject = dynamic_cast<Map::cSubjectObject*>(FindObject(objectId));
  if (!subject) return;
  ResourceAmounts gain, cost, hint;
  // Fills three amounts, of which only the cost is passed on to find sources.
  subject->HasResourcesForOperation(gain, cost, hint);
  HighlightResourceSources(cost);
}

// A worker type outside the table highlights nothing. A hut that is not on the map gives null,
// which BlinkAndMark ignores.
void HighlightWorkerHut(NameId workerType) {
  struct Hut {
    NameId worker;
    const char* building;
  };
  static constexpr Hut kHuts[] = {
      {NameIdOf("Warrior"), "WarriorHut"},
      {NameIdOf("Exorcist"), "ExorcistHut"},
      {NameIdOf("Cracksman"), "CracksmanHut"},
  };
  cMap* map = GetMap();
  if (!map) return;
  for (const Hut& hut : kHuts)
    if (hut.worker == workerType) BlinkAndMark(map->FindByType("building", hut.building));
}

// Picks, among the obstacles the path search reports between barn and target, the one with the
// smallest summed distance to both ends, then blinks and marks it.
void HighlightBlockingObstacle(int32_t objectId) {
  cMap* map = GetMap();
  cPathFinder* paths = GetPathFinder();
  const Map::cObject* target = FindObject(objectId);
  const Map::cObject* barn = FindBarn();
  if (!map || !paths || !target || !barn) return;
  PathBlockers blockers;
  paths->FindPathsToSupports(barn, target, &blockers);
  const bool log = IsDeveloperFlagSet(Game_Log_On_Playback);
  if (log) GameLog("********** PATH NOT FOUND (%d obstacles) ************", blockers.Count());
  Map::cObject* winner = nullptr;
  int32_t winnerSum = 0;
  for (int32_t id : blockers) {
    Map::cObject* obstacle = map->FindById(id);
    if (!obstacle) continue;
    const int32_t fromTarget = paths->GetPathLengthToNearestSupport(target, obstacle, kWalkMask);
    const int32_t fromBarn = paths->GetPathLengthToNearestSupport(barn, obstacle, kWalkMask);
    const int32_t sum = fromTarget + fromBarn;
    if (log) GameLog("%s - %d (%d + %d)", obstacle->GetTagName(), sum, fromTarget, fromBarn);
    // Sums of 0 or less are passed over. Obstacles at 3 + 9 = 12 and 5 + 4 = 9 make the second the
    // winner; on a tie the earlier one stays.
    if (sum > 0 && (!winner || sum < winnerSum)) {
      winner = obstacle;
      winnerSum = sum;
    }
  }
  if (!winner) return;
  // The blocking cell may belong to a part of the obstacle; the object that
  // stands there as an obstacle is the one to show.
  const IntPair at = winner->GetIntPosition();
  // If no obstacle stands at exactly that position, the winner found above is kept.
  for (int32_t i = 0; i < map->Count(); ++i) {
    Map::cObject* object = map->ObjectAt(i);
    if (object && object->IsObstacle() && object->GetIntPosition() == at) {
      winner = object;
      break;
    }
  }
  BlinkAndMark(winner);
}

// A nonzero amount decides the content: the message shows the number with the resource's icon and
// the key is ignored. With amount 0 the translated key is shown without an icon, and an empty or
// null key shows nothing.
void ShowFlyingMessage(const char* key, IntPair point, int kind, int amount) {
  cObjectFactory* factory = GetObjectFactory();
  cMap* map = GetMap();
  if (!factory || !map) return;
  if (amount == 0 && (!key || !*key)) return;
  Map::ObjectPtr object = factory->Create("fx", "flyingMessage");
  auto* message = object->As<IFlyingMessage>();
  if (!message) return;
  object->SetPosition(static_cast<float>(point.x), static_cast<float>(point.y));
  if (amount != 0) {
    std::string digits = "+";  // appended: "+" + std::string trips GCC 12's -Wrestrict at -O3
    digits += std::to_string(amount);
    // Widening char by char is enough because the string holds only ASCII, such as "+25" for 25.
    const std::u16string text(digits.begin(), digits.end());
    const char* name = ResourceNames::GetName(kind);
    // A kind with an empty name gets no icon, passed on as null.
    const std::string icon = *name ? std::string(name) + "_Flying" : std::string();
    message->SetMessage(text.c_str(), icon.empty() ? nullptr : icon.c_str());
  } else {
    message->SetMessage(GetTranslationText(key), nullptr);
  }
  message->StartMessage();
  // Comes last because the move gives the object away; its position, text and start are set while
  // this function still holds it.
  map->AddObject(std::move(object));
}

}  // namespace Game
