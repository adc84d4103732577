// The game model's reactions to game events: the direct ones (pause, time
// stop, level done, hints), then for every event its flying message, its
// score and its achievements.
#include <algorithm>
#include <iterator>

#include "engine/core/base/name_id.h"
#include "game/levels/model/game_model.h"
#include "game/levels/model/model_names.h"
#include "game/levels/model/score_actions.h"
#include "game/rules/level_balance.h"
#include "game/rules/progress/achievements.h"

namespace Game {

using model::kBuilding;
namespace {

// Events whose score is one fixed action.
struct EventScore {
  int event;
  int action;
};
// ScoreEvent reads the whole table and then runs its switch, so an event entered twice, or in both
// places, would score twice. Different events may share an action, as a found key and an empty
// search do.
constexpr EventScore kEventScores[] = {
    {kEventEvilRootDestroyed, kScoreEvilRootDestroyed},
    {kEventSnowballRemoved, kScoreSnowballRemoved},
    {kEventResourcesExchanged, kScoreResourcesExchanged},
    {kEventFeatherPicked, kScoreFeatherPicked},
    {kEventBerriesPicked, kScoreBerriesPicked},
    {kEventHeartPicked, kScoreHeartPicked},
    {kEventMushroomPicked, kScoreMushroomPicked},
    {kEventDrummerBurns, kScoreDrummerBurns},
    {kEventWitchFlewAway, kScoreWitchFlewAway},
    {kEventTrollFed, kScoreTrollFed},
    {kEventKeyFound, kScoreCaveSearched},
    {kEventSearchedEmpty, kScoreCaveSearched},
    {kEventFirePutOut, kScoreFireComplete},
    {kEventAirBrotherCast, kScoreBrotherCast},
    {kEventWaterBrotherCast, kScoreBrotherCast},
    {kEventStoneBrotherCast, kScoreBrotherCast},
    {kEventDragonDefeated, kScoreDefeatDragon},
    {kEventBonusRespawnUsed, kScoreBonusRespawnUse},
    {kEventSoulFreed, kScoreSoulFree},
};

// A name and the scored action it chooses.
struct NamedScore {
  NameId name;
  int action;
};

// Event 27 by subType (type "building" and "totem" are taken first).
constexpr NamedScore kRepairScores[] = {
    {NameIdOf("roadcrack"), kScoreRoadcrackRepaired},
    {NameIdOf("bridge"), kScoreBridgeRepaired},
    {NameIdOf("lakebridge"), kScoreLakebridgeRepaired},
    {NameIdOf("frozenPath"), kScoreFrozenpathRepaired},
    {NameIdOf("stoneL"), kScoreStoneLRemoved},
    {NameIdOf("stoneXL"), kScoreStoneXLRemoved},
    {NameIdOf("stoneXXL"), kScoreStoneXXLRemoved},
    {NameIdOf("evilstone"), kScoreEvilStoneRemoved},
    {NameIdOf("dryTree"), kScoreDryTreeFallen},
    {NameIdOf("statue1"), kScoreStatueRepaired},
    {NameIdOf("statue2"), kScoreStatueRepaired},
    {NameIdOf("statue3"), kScoreStatueRepaired},
    {NameIdOf("statue4"), kScoreStatueRepaired},
    {NameIdOf("statue5"), kScoreStatueRepaired},
    {NameIdOf("arm"), kScoreArmRepaired},
    {NameIdOf("stoneman"), kScoreStonemanRepaired},
    {NameIdOf("iceman"), kScoreStonemanRepaired},
    {NameIdOf("well"), kScoreWellRepaired},
};

// Event 104 by subType.
constexpr NamedScore kDrivenAwayScores[] = {
    {NameIdOf("wolf"), kScoreWolfDrivenAway},
    {NameIdOf("evilflower"), kScoreEvilFlowerDrivenAway},
    {NameIdOf("skeleton"), kScoreSkeletonDrivenAway},
    {NameIdOf("ghost"), kScoreGhostDrivenAway},
    {NameIdOf("spider"), kScoreSpiderDrivenAway},
    {NameIdOf("necro"), kScoreNecroDrivenAway},
    {NameIdOf("yeti"), kScoreYetiDrivenAway},
    {NameIdOf("WhiteWolf"), kScoreWhiteWolfFed},
    {NameIdOf("windelem"), kScoreWindelemDrivenAway},
    {NameIdOf("fireelem"), kScoreFireelemDrivenAway},
    {NameIdOf("stoneelemental"), kScoreStoneelemDrivenAway},
    {NameIdOf("waterelem"), kScoreWaterelemDrivenAway},
    {NameIdOf("dragonmini"), kScoreSmallDragonDrivenAway},
    {NameIdOf("grif"), kScoreGrifDrivenAway},
    {NameIdOf("scorpion"), kScoreScorpionDrivenAway},
    {NameIdOf("bigspider"), kScoreBigSpiderAway},
};

// Gives the action of the first row with that name, or -1 when there is none. AddScore ignores a
// negative action, so a name missing from a table scores nothing and needs no special case.
template <size_t N>
int FindAction(const NamedScore (&table)[N], NameId name) {
  for (const NamedScore& row : table)
    if (row.name == name) return row.action;
  return -1;
}

// Events that count one achievement (or three tiers of it) by 1.
struct EventAchievement {
  int event;
  // With `tiers` set this is the first of three neighbouring numbers, so the two after it must be
  // left free: the row with 31 also counts 32 and 33, and the next tiered row starts at 34.
  int number;
  bool tiers;
};
// CountAchievements goes through these rows first and then through its own switch. An event may be
// in both: a fire put out counts 37 to 39 here and is looked at again there by its type and
// subType.
constexpr EventAchievement kEventAchievements[] = {
    {kEventLevelRunning, 0, false},
    {kEventResourcesExchanged, 43, true},
    {kEventMapClicked, 52, false},
    {kEventClickHandled, 63, false},
    {kEventAllResourcesFull, 58, false},
    {kEventScore3000, 53, false},
    {kEventScore5000, 54, false},
    {kEventScore10000, 55, false},
    {kEventAchievementPadClicked, 59, false},
    {kEventCreatureClickedFirst, 61, false},
    {kEventCreatureClickedSecond, 60, false},
    {kEventWarriorAttacked, 31, true},
    {kEventExorcistCast, 34, true},
    {kEventBonusActivated, 40, true},
    {kEventBonusIdle180s, 62, false},
    {kEventEagleFlightStarts, 57, false},
    {kEventFirePutOut, 37, true},
};

constexpr NameId kTotem = NameIdOf("totem");
constexpr NameId kFireForWell = NameIdOf("fireforwell");
constexpr NameId kDryTree = NameIdOf("dryTree");
// These are compared with the event's subType, while kClearedTypes is compared with its type; a
// match in either list is enough for the "cleared" message.
constexpr NameId kRemovedStones[] = {NameIdOf("evilstone"), NameIdOf("stoneL"), NameIdOf("stoneXL"),
                                     NameIdOf("stoneXXL"), NameIdOf("fallingstalactite")};
// Works that take an obstacle away rather than mend it, by type: a fire put
// out (a torch's, a rose bush's), ice broken, a cave's block cleared. Their
// word is the stones' "cleared", not "repaired".
constexpr NameId kClearedTypes[] = {
    kFireForWell,         NameIdOf("firetorch"), NameIdOf("fireroses"), NameIdOf("bigice"),
    NameIdOf("icestone"), NameIdOf("iceman"),    NameIdOf("caveblock"), NameIdOf("evilstone")};
// Compared with the subType of a finished action or a creature driven away; one shared group of
// tiers counts all four.
constexpr NameId kElementals[] = {NameIdOf("fireelem"), NameIdOf("stoneelemental"),
                                  NameIdOf("waterelem"), NameIdOf("windelem")};

template <size_t N>
bool IsOneOf(const NameId (&names)[N], NameId name) {
  return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

void AddProgress(int number, int amount) {
  // Without a table the progress is dropped without a word.
  if (AchievementTable* table = GetAchievementTable()) table->AddProgress(number, amount);
}

// Achievements n, n + 1 and n + 2, each by the same amount.
void AddTiers(int first, int amount) {
  // Each tier receives the full amount, not a third of it: 5 food add 5 to each of 19, 20 and 21.
  // The tiers differ in nothing here but their number.
  for (int n = first; n < first + 3; ++n) AddProgress(n, amount);
}

IntPair PointOf(const GameEvent& event) {
  return {event.x, event.y};
}

}  // namespace

// The four passes are independent, and each picks the events it knows. The direct reaction comes
// first, so for event 6 the orders are taken back and the state has changed before the other
// passes look at the event. No pass tests the level state.
void cGameModel::OnEvent(const GameEvent& event) {
  ReactDirectly(event);
  ShowMessageFor(event);
  ScoreEvent(event);
  CountAchievements(event);
}

void cGameModel::ReactDirectly(const GameEvent& event) {
  switch (event.id) {
    case kEventAllTasksDone:
      // The take-back must come before ClearSelection, which empties the queue without cancelling
      // anything: orders cleared first could no longer be refunded.
      TakeBackOrdersNotInEffect(false);
      ClearSelection();
      OnLevelDone();
      break;
    case kEventPause:
      // Only the minute and level timers are multiplied by this scale. Step still hands the map
      // and the controllers the unscaled dt.
      pauseScale = 0.0f;
      break;
    case kEventResume:
      pauseScale = 1.0f;
      break;
    case kEventIconClicked:
      // The icon is the event's object and its parent the other one; the parent is what gets
      // queued. A value2 other than 0 marks a click by the player.
      IconOrder(event.objectId, event.otherId, event.value2 != 0);
      break;
    case kEventResourcesAdded:
      // The kind is used as an index, so one outside the array is ignored. This is a mark, not a
      // count, and it is set whatever value1 says, unlike the collected score.
      if (event.kind >= 0 && event.kind < kResourceKindCount) result.kindSeen[event.kind] = 1;
      break;
    case kEventMinuteTimeChanged:
      // Only the period changes; the timer is not started again here. Without a balance the minute
      // stays as it is.
      if (const LevelBalance* balance = GetLevelBalance())
        minuteTimer.SetPeriod(balance->MinutePeriod(event.value1));
      break;
    case kEventNoPath:
      HighlightBlockingObstacle(event.objectId);
      break;
    case kEventNoResourcesForWork:
      HighlightOperationCost(event.objectId);
      break;
    case kEventNoResourcesForUpgrade:
      HighlightUpgradeCost(event.objectId);
      break;
    case kEventWorkerTypeMissing:
      // The event gives the missing worker's type, not an object, so the hint has to find the hut
      // by that type.
      HighlightWorkerHut(event.type);
      break;
    case kEventActivateTimeStopBonus:
      // Only the level time stands still: minuteScale is not touched, so minute ticks go on during
      // the bonus.
      levelTimeScale = 0.0f;
      break;
    case kEventTimeStopBonusEnded:
      // Event 141, sent by the bonus controller when the TimeStop timer ends, brings the level
      // time back to its normal pace.
      levelTimeScale = 1.0f;
      break;
    default:
      break;
  }
}

void cGameModel::ShowMessageFor(const GameEvent& event) {
  const IntPair point = PointOf(event);
  switch (event.id) {
    case kEventActionCompleted:
      // The order of the tests matters. A totem is recognised by type before the lists are
      // searched, and what is in neither list counts as repaired, except a dry tree, which gets no
      // message at all.
      if (event.type == kTotem) {
        ShowFlyingMessage("#FLYING_MESSAGE_TOTEM_DESTROYED", point, kResourceNone, 0);
      } else if (IsOneOf(kRemovedStones, event.subType) || IsOneOf(kClearedTypes, event.type)) {
        ShowFlyingMessage("#FLYING_MESSAGE_TOTEM_REMOVED", point, kResourceNone, 0);
      } else if (event.subType != kDryTree) {
        ShowFlyingMessage("#FLYING_MESSAGE_OBJECT_REPAIRED", point, kResourceNone, 0);
      }
      break;
    case kEventBuildingUpgraded:
      // A value1 other than 0 silences the whole upgrade: ScoreEvent and CountAchievements make
      // the same test, so there is no message, no score and no progress.
      if (!event.value1)
        ShowFlyingMessage("#FLYING_MESSAGE_OBJECT_UPGRADED", point, kResourceNone, 0);
      break;
    case kEventBuildingBuilt:
      if (!event.value1) ShowFlyingMessage("#FLYING_MESSAGE_OBJECT_BUILD", point, kResourceNone, 0);
      break;
    case kEventProducerProduced:
      // No key is needed, as the message is made from the amount and the kind.
      ShowFlyingMessage(nullptr, point, event.kind, event.amount);
      break;
    case kEventCargoStored:
    case kEventGiftDelivered:
      // An amount of 0 would ask for the text of a key, and none is passed here; a delivery
      // without a kind or an amount therefore shows nothing.
      if (event.kind != kResourceNone && event.amount >= 1)
        ShowFlyingMessage(nullptr, point, event.kind, event.amount);
      break;
    case kEventKeyFound:
      ShowFlyingMessage("#FLYING_MESSAGE_KEY_FOUND", point, event.kind, event.amount);
      break;
    case kEventSearchedEmpty:
      ShowFlyingMessage("#FLYING_MESSAGE_CAVE_EMPTY", point, event.kind, event.amount);
      break;
    default:
      break;
  }
}

void cGameModel::AddScore(int action) {
  // A negative action is FindAction's "not in the table" and adds nothing.
  if (action >= 0) score.Add(scoreValues.Get(action));
}

void cGameModel::ScoreEvent(const GameEvent& event) {
  // There is no break, so each row is compared with the event.
  for (const EventScore& row : kEventScores)
    if (row.event == event.id) AddScore(row.action);
  switch (event.id) {
    case kEventActionCompleted:
      // Buildings and totems are scored by type whatever their subType; only the rest is looked up
      // in kRepairScores. Something unlisted gives -1 and no points.
      if (event.type == kBuilding)
        AddScore(kScoreBuildingRepaired);
      else if (event.type == kTotem)
        AddScore(kScoreTotemRepaired);
      else
        AddScore(FindAction(kRepairScores, event.subType));
      break;
    case kEventBuildingUpgraded:
      if (!event.value1) AddScore(kScoreBuildingUpgraded);
      break;
    case kEventBuildingBuilt:
      if (!event.value1) AddScore(kScoreMineBuilt);
      break;
    case kEventResourcesAdded:
      // Here value1 must not be 0 for the goods to count as collected, the reverse of its use in
      // the two building cases above.
      if (event.value1) score.AddCollected(event.kind, event.amount);
      break;
    case kEventSourceHarvested:
      // A source that is an obstacle scores as a removal, any other as a collection. The points
      // are the same for any amount harvested.
      AddScore(event.subType == NameIdOf("obstacle") ? kScoreRemovedResourceObstacles
                                                     : kScoreCollectedResource);
      break;
    case kEventCreatureDrivenAway:
      // A creature missing from the table is driven away without points.
      AddScore(FindAction(kDrivenAwayScores, event.subType));
      break;
    default:
      break;
  }
}

void cGameModel::CountAchievements(const GameEvent& event) {
  for (const EventAchievement& row : kEventAchievements) {
    if (row.event != event.id) continue;
    if (row.tiers)
      AddTiers(row.number, 1);
    else
      AddProgress(row.number, 1);
  }
  switch (event.id) {
    case kEventBuildingUpgraded:
      // One upgrade counts 1 in three tiers: 1 to 3 for the barn, 7 to 9 for any other building.
      if (!event.value1) AddTiers(event.subType == NameIdOf("barn") ? 1 : 7, 1);
      break;
    case kEventPersonWalked:
      // The event carries how much to add in value1, so the progress grows by that and not by 1
      // per event.
      AddProgress(56, event.value1);
      break;
    case kEventResourcesAdded:
      // The same test as for the collected score, so goods that do not count there bring no
      // progress either.
      if (!event.value1) break;
      // The amount is added, not 1 per delivery: 10 food add 10 to 19, 20 and 21. A kind other
      // than these three adds nothing.
      if (event.kind == kResourceFood) AddTiers(19, event.amount);
      if (event.kind == kResourceOre) AddTiers(16, event.amount);
      if (event.kind == kResourceGold) AddTiers(22, event.amount);
      break;
    case kEventSourceHarvested:
      // The source is told apart by its type here, while its score goes by subType.
      if (event.type == NameIdOf("FoodBush")) AddProgress(48, event.amount);
      if (event.type == NameIdOf("FishingPlace")) AddProgress(46, event.amount);
      break;
    case kEventBonusPlaceGave:
      // An amount of exactly 4 is left out altogether; an amount of 3 adds 3 to each of 28, 29 and
      // 30.
      if (event.amount != 4) AddTiers(28, event.amount);
      break;
    case kEventMineProduced:
      // The same exception as for the bonus places, with the tiers 25 to 27.
      if (event.amount != 4) AddTiers(25, event.amount);
      break;
    case kEventActionCompleted:
    case kEventBuildingBuilt:
    case kEventCreatureDrivenAway:
    case kEventFirePutOut:
      // The tests are separate, not alternatives, so one event can count in several groups:
      // something of type "building" with the subType "bridge" would add 1 to 4, 5 and 6 and also
      // to 10, 11 and 12.
      if (event.type == kBuilding) AddTiers(4, 1);
      if (event.subType == NameIdOf("roadcrack")) AddTiers(13, 1);
      if (event.subType == NameIdOf("bridge")) AddTiers(10, 1);
      // An arm and a well share one achievement without tiers, so either of them adds 1 to the
      // same number.
      if (event.subType == NameIdOf("arm") || event.subType == NameIdOf("well")) AddProgress(47, 1);
      if (IsOneOf(kElementals, event.subType)) AddTiers(49, 1);
      break;
    default:
      break;
  }
}

}  // namespace Game
