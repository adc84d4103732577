/*
 * Sends single game events to a started level and checks what the model makes of them: score,
 * achievement progress, flying messages, and hints that make objects blink. The first three are
 * tables of an event and its expected effect, run one after another on the same level, so each row
 * resets or measures the state it depends on. The hint tests place objects on the map and read the
 * blinking flags, and the notes in which the fake hint marker records the object it points to.
 * Tests that ask for a path must load the path grid first.
 */
#include <gtest/gtest.h>

#include <map>

#include "game/levels/model/model_fixture.h"
#include "game/map/load/object_types.h"
#include "game/map/path_finder.h"
#include "game/rules/progress/achievements.h"

namespace model_test {
namespace {

// Names are turned into ids here, so the tables can use plain text. In events 29, 30 and 76 value1
// decides whether the event counts, which is why it can be given.
GameEvent Event(int id, const char* type = "", const char* subType = "", int value1 = 0) {
  GameEvent event(id);
  event.type = GetNameId(type);
  event.subType = GetNameId(subType);
  event.value1 = value1;
  return event;
}

// For event 76 a value1 of 1 means gathered goods, while 0 is a refund or a start amount.
GameEvent Resource(int id, int kind, int amount, int value1 = 0) {
  GameEvent event(id);
  event.kind = kind;
  event.amount = amount;
  event.value1 = value1;
  return event;
}

// Gives every achievement a goal out of reach and takes snapshots of their progress, so that an
// event's effect is the difference of two snapshots.
class ModelEventsTest : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    // Every achievement far from reached, so that progress only counts.
    std::string text;
    for (int n = 0; n < kAchievementCount; ++n)
      text += "[ach" + std::to_string(n) + "]\nvalueToAchieve=1000000\n";
    // Written during SetUp, so the file is there before a test builds its level.
    WriteIni("data/interface/achievements.ini", text);
  }

  // Copies the progress of each achievement by its number; the copy stays as it is while later
  // events change the table.
  static std::map<int, int> Progress() {
    std::map<int, int> progress;
    const AchievementTable* table = GetAchievementTable();
    for (int n = 0; n < kAchievementCount; ++n) progress[n] = table->At(n).entry.progress;
    return progress;
  }
};

TEST_F(ModelEventsTest, EventsScoreTheirActions) {
  BuildAndStart();
  struct Row {
    GameEvent event;
    int points;  // 100 + the scored action, 0 for none
  };
  // Event 27 is scored by its type for buildings and totems and by its subtype for the others, and
  // a subtype without a score gives 0. Events 29 and 30 score only with a value1 of 0. The points
  // come from the balance file, where an action's value is 100 plus its number, so 139 stands for
  // action 39.
  const Row rows[] = {
      {Event(27, "building"), 102},
      {Event(27, "totem"), 139},
      {Event(27, "", "roadcrack"), 105},
      {Event(27, "", "frozenPath"), 128},
      {Event(27, "", "statue3"), 138},
      {Event(27, "", "iceman"), 149},
      {Event(27, "", "unknown"), 0},
      {Event(29), 104},
      {Event(29, "", "", 1), 0},
      {Event(30), 103},
      {Event(30, "", "", 1), 0},
      {Event(38), 110},
      {Event(46), 130},
      {Event(79), 129},
      {Event(80, "", "obstacle"), 101},
      {Event(80, "FoodBush"), 100},
      {Event(83), 112},
      {Event(85), 113},
      {Event(87), 136},
      {Event(92), 133},
      {Event(96), 131},
      {Event(97), 135},
      {Event(101), 132},
      {Event(104, "", "wolf"), 115},
      {Event(104, "", "WhiteWolf"), 121},
      {Event(104, "", "dragonmini"), 144},
      {Event(104, "", "bigspider"), 154},
      {Event(129), 134},
      {Event(130), 134},
      {Event(203), 147},
      {Event(205), 153},
      {Event(206), 153},
      {Event(207), 153},
      {Event(210), 152},
      {Event(214), 151},
      {Event(215), 155},
      {Resource(76, kResourceFood, 4, 1), 0},
  };
  for (const Row& row : rows) {
    // Starts each row from 0, so the score read afterwards is this event's points alone.
    model()->score.score = 0;
    Send(row.event);
    EXPECT_EQ(model()->score.score, row.points)
        << "event " << row.event.id << " type " << row.event.type;
  }
}

TEST_F(ModelEventsTest, GatheredResourcesCountAsCollectedAndSeen) {
  BuildAndStart();
  // Cleared by hand, so the 1 found below must come from the event and not from the level's start.
  model()->result.kindSeen[kResourceWorker] = 0;
  Send(Resource(76, kResourceOre, 4, 1));
  Send(Resource(76, kResourceOre, 6, 0));  // a refund or start amount
  Send(Resource(76, kResourceWorker, 1, 0));
  // 4 and not 10: the 6 with a value1 of 0 are not counted as collected.
  EXPECT_EQ(model()->score.collected[kResourceOre], 4);
  EXPECT_EQ(model()->score.collected[kResourceWorker], 0);
  // A kind counts as seen even when its amount is not counted as collected.
  EXPECT_EQ(model()->result.kindSeen[kResourceWorker], 1);
}

TEST_F(ModelEventsTest, EventsCountTheirAchievements) {
  BuildAndStart();
  // A harvest adds its amount, not 1, so these two events need amounts that the Event helper does
  // not set.
  GameEvent harvestBush = Event(80, "FoodBush");
  harvestBush.amount = 3;
  GameEvent harvestFish = Event(80, "FishingPlace");
  harvestFish.amount = 2;
  struct Row {
    GameEvent event;
    std::map<int, int> added;
  };
  const std::map<int, int> none;
  // Each row maps achievement numbers to the progress they gain. Many events advance three
  // achievements at once by the same amount. Event 203 on a building advances two such groups, its
  // own 37 to 39 and also 4 to 6, which event 30 on a building advances. Event 72 adds its value1,
  // here 250.
  const Row rows[] = {
      {Event(29, "building", "barn"), {{1, 1}, {2, 1}, {3, 1}}},
      {Event(29, "building", "mine"), {{7, 1}, {8, 1}, {9, 1}}},
      {Event(29, "building", "barn", 1), none},
      {Event(72, "", "", 250), {{56, 250}}},
      {Event(73), {{0, 1}}},
      {Resource(76, kResourceFood, 5, 1), {{19, 5}, {20, 5}, {21, 5}}},
      {Resource(76, kResourceOre, 2, 1), {{16, 2}, {17, 2}, {18, 2}}},
      {Resource(76, kResourceGold, 1, 1), {{22, 1}, {23, 1}, {24, 1}}},
      {Resource(76, kResourceFood, 5, 0), none},
      {Event(79), {{43, 1}, {44, 1}, {45, 1}}},
      {harvestBush, {{48, 3}}},
      {harvestFish, {{46, 2}}},
      {Resource(81, kResourceFood, 2), {{28, 2}, {29, 2}, {30, 2}}},
      {Resource(81, kResourceFood, 4), none},
      {Resource(82, kResourceOre, 3), {{25, 3}, {26, 3}, {27, 3}}},
      {Event(113), {{52, 1}}},
      {Event(114), {{63, 1}}},
      {Event(115), {{58, 1}}},
      {Event(117), {{53, 1}}},
      {Event(118), {{54, 1}}},
      {Event(119), {{55, 1}}},
      {Event(120), {{59, 1}}},
      {Event(121), {{61, 1}}},
      {Event(122), {{60, 1}}},
      {Event(123), {{31, 1}, {32, 1}, {33, 1}}},
      {Event(124), {{34, 1}, {35, 1}, {36, 1}}},
      {Event(132), {{40, 1}, {41, 1}, {42, 1}}},
      {Event(133), {{62, 1}}},
      {Event(213), {{57, 1}}},
      {Event(27, "", "roadcrack"), {{13, 1}, {14, 1}, {15, 1}}},
      {Event(27, "", "bridge"), {{10, 1}, {11, 1}, {12, 1}}},
      {Event(27, "", "arm"), {{47, 1}}},
      {Event(30, "building"), {{4, 1}, {5, 1}, {6, 1}}},
      {Event(104, "", "windelem"), {{49, 1}, {50, 1}, {51, 1}}},
      {Event(104, "", "well"), {{47, 1}}},
      {Event(203, "building"), {{37, 1}, {38, 1}, {39, 1}, {4, 1}, {5, 1}, {6, 1}}},
  };
  for (const Row& row : rows) {
    model()->score.score = 0;  // no score threshold events in between
    // The progress adds up over the rows, so the starting point is taken again for each.
    const std::map<int, int> before = Progress();
    Send(row.event);
    std::map<int, int> added;
    // Collects every number that changed, so progress in an achievement the row does not name
    // fails the test as well.
    for (const auto& [number, progress] : Progress())
      if (progress != before.at(number)) added[number] = progress - before.at(number);
    EXPECT_EQ(added, row.added) << "event " << row.event.id;
  }
}

TEST_F(ModelEventsTest, EventsRaiseFlyingMessages) {
  // The model makes its message objects by class name; with the fake registered under that name,
  // the test can read the text and icon it was given.
  RegisterObjectClass("Fx::cFlyingMessage", &MakeObjectOfClass<FakeFlyingMessage>);
  // Each message has a different text, so a mix-up between two keys shows. The file is written
  // before the level is built.
  WriteIni("data/translation.ini",
           "#FLYING_MESSAGE_TOTEM_DESTROYED=Totem down\n#FLYING_MESSAGE_TOTEM_REMOVED=Removed\n"
           "#FLYING_MESSAGE_OBJECT_REPAIRED=Repaired\n#FLYING_MESSAGE_OBJECT_UPGRADED=Upgraded\n"
           "#FLYING_MESSAGE_OBJECT_BUILD=Built\n#FLYING_MESSAGE_CAVE_EMPTY=Empty\n[Other]\n");
  BuildAndStart();
  struct Row {
    GameEvent event;
    const char16_t* text;  // null: no message
    const char* icon;
  };
  // Removing a totem, clearing a blockade and repairing something all come from event 27 and
  // differ by type or subtype. Goods show a plus sign, the amount and the icon of their kind. No
  // kind or an amount of 0 shows nothing, except for event 130, where it means an empty cave.
  const Row rows[] = {
      {Event(27, "totem"), u"Totem down", ""},
      {Event(27, "", "stoneXL"), u"Removed", ""},
      {Event(27, "fireforwell"), u"Removed", ""},
      {Event(27, "firetorch", "torch"), u"Removed", ""},
      {Event(27, "fireroses", "roses"), u"Removed", ""},
      {Event(27, "bigice", "bigice"), u"Removed", ""},
      {Event(27, "icestone", "icestone"), u"Removed", ""},
      {Event(27, "iceman", "iceman"), u"Removed", ""},
      {Event(27, "caveblock", "rock"), u"Removed", ""},
      {Event(27, "evilstone", "stone"), u"Removed", ""},
      {Event(27, "well", "well"), u"Repaired", ""},
      {Event(27, "firehouse", "house"), u"Repaired", ""},
      {Event(27, "", "dryTree"), nullptr, ""},
      {Event(27, "building"), u"Repaired", ""},
      {Event(29), u"Upgraded", ""},
      {Event(29, "", "", 1), nullptr, ""},
      {Event(30), u"Built", ""},
      {Resource(41, kResourceFood, 2), u"+2", "Food_Flying"},
      {Resource(63, kResourceGold, 5), u"+5", "Gold_Flying"},
      {Resource(63, kResourceNone, 5), nullptr, ""},
      {Resource(63, kResourceOre, 0), nullptr, ""},
      {Resource(106, kResourceOre, 7), u"+7", "Ore_Flying"},
      {Resource(129, kResourceGold, 1), u"+1", "Gold_Flying"},
      {Resource(130, kResourceNone, 0), u"Empty", ""},
  };
  for (const Row& row : rows) {
    GameEvent event = row.event;
    event.x = 300;
    event.y = 200;
    // A new object goes to the end of the map's list, so the count before the event is also the
    // index of the message it may add.
    const int32_t before = GetMap()->Count();
    Send(event);
    if (!row.text) {
      EXPECT_EQ(GetMap()->Count(), before) << "event " << event.id;
      continue;
    }
    // Has to hold before the next line, which reads the object at that index.
    ASSERT_EQ(GetMap()->Count(), before + 1) << "event " << event.id;
    auto* message = dynamic_cast<FakeFlyingMessage*>(GetMap()->ObjectAt(before));
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->text, row.text) << "event " << event.id;
    EXPECT_EQ(message->icon, row.icon);
    EXPECT_TRUE(message->started);
    // The message appears where the event took place.
    EXPECT_EQ(message->GetIntPosition(), (IntPair{300, 200}));
  }
}

TEST_F(ModelEventsTest, AMissingWorkerTypeShowsItsHut) {
  BuildAndStart();
  Map::cObject* hut = AddObject("building", "WarriorHut");
  // The marker is itself an object on the map; it points to the hut but must not blink.
  Map::cObject* marker = AddObject<FakeHintMarker>("icon", "objectHintMarker");
  GameEvent missing(kEventWorkerTypeMissing);
  // The hut is found through the name of the missing type: Warrior leads to WarriorHut.
  missing.type = NameIdOf("Warrior");
  Send(missing);
  EXPECT_TRUE(hut->HasFlag(Map::kFlagBlinking));
  EXPECT_FALSE(marker->HasFlag(Map::kFlagBlinking));
  EXPECT_EQ(notes_, std::vector<std::string>{"hint at " + std::to_string(hut->GetId())});
  // The map has no hut for this type, so no second hint is given.
  missing.type = NameIdOf("Worker");
  Send(missing);
  EXPECT_EQ(notes_.size(), 1u);
}

TEST_F(ModelEventsTest, TaskObjectsBlinkByTagOrByName) {
  BuildAndStart();
  Map::cObject* tagged = AddObject("bonus", "gold", "Chest");
  Map::cObject* typed = AddObject("stone", "stoneL");
  Map::cObject* other = AddObject("stone", "stoneXL");
  // The tag wins: although stoneL names an object on the map, only the one tagged Chest blinks.
  Game::HighlightTaskObjects(NameIdOf("stoneL"), NameIdOf("Chest"));
  EXPECT_TRUE(tagged->HasFlag(Map::kFlagBlinking));
  EXPECT_FALSE(typed->HasFlag(Map::kFlagBlinking));
  // With 0 for the tag the name decides. It is matched against the type here, so both stones blink
  // although their subtypes differ.
  Game::HighlightTaskObjects(NameIdOf("stone"), 0);
  EXPECT_TRUE(typed->HasFlag(Map::kFlagBlinking));
  EXPECT_TRUE(other->HasFlag(Map::kFlagBlinking));
}

TEST_F(ModelEventsTest, MissingResourcesPointToTheNearestReachableProducerFirst) {
  BuildAndStart();
  // Reachability is asked of the path finder, which needs its grid before an area can be marked as
  // blocked.
  GetPathFinder()->LoadPathGrid({1024, 768}, nullptr);
  Map::cObject* barn = AddObject<FakeBuilding>("building", "barn");
  barn->SetPosition(100, 100);
  auto* near = AddObject<FakeBuilding>("building", "farm");
  // Seen from the barn at (100, 100), this farm is 200 away, the other farm 1000 and the berries
  // about 71.
  near->SetPosition(300, 100);
  near->producedKind = kResourceFood;
  auto* far = AddObject<FakeBuilding>("building", "farm");
  far->SetPosition(900, 700);
  far->producedKind = kResourceFood;
  auto* mine = AddObject<FakeBuilding>("building", "mine");
  // Produces another good than the missing one, so it must stay dark.
  mine->producedKind = kResourceOre;
  auto* berries = AddObject<FakeBonus>("bonus", "food");
  berries->SetPosition(150, 150);
  berries->kind = kResourceFood;
  AddObject<FakeHintMarker>("icon", "objectHintMarker");
  Journal journal({78});

  ResourceAmounts cost;
  // One missing kind gives one event 78, which names that kind.
  cost[kResourceFood] = 5;
  Game::HighlightResourceSources(cost);
  ASSERT_EQ(journal.events.size(), 1u);
  EXPECT_EQ(journal.events[0].kind, kResourceFood);
  // Every source of the good blinks, the far ones too; the choice of the nearest concerns the hint
  // alone.
  for (Map::cObject* source : std::initializer_list<Map::cObject*>{near, far, berries})
    EXPECT_TRUE(source->HasFlag(Map::kFlagBlinking));
  EXPECT_FALSE(mine->HasFlag(Map::kFlagBlinking));
  // The buildings come first, however near the bonus is.
  EXPECT_EQ(notes_, std::vector<std::string>{"hint at " + std::to_string(near->GetId())});

  // Walled in, the near farm cannot be reached; with both farms walled in
  // the bonus is shown.
  notes_.clear();
  // The rectangle covers the farm's own position at (300, 100) with 50 to each side. It stays
  // marked, so the second call below finds both farms blocked and falls back to the berries.
  GetPathFinder()->MarkRect(near->GetId(), 0, {250, 50}, {350, 150}, true);
  Game::HighlightResourceSources(cost);
  GetPathFinder()->MarkRect(far->GetId(), 0, {850, 650}, {950, 750}, true);
  Game::HighlightResourceSources(cost);
  EXPECT_EQ(notes_, (std::vector<std::string>{"hint at " + std::to_string(far->GetId()),
                                              "hint at " + std::to_string(berries->GetId())}));
}

TEST_F(ModelEventsTest, NoPathShowsTheObstacleInTheWay) {
  BuildAndStart();
  GetPathFinder()->LoadPathGrid({1024, 768}, nullptr);
  Map::cObject* barn = AddObject("building", "barn");
  // The barn stands left of the wall and the target right of it, all three at the same height, so
  // the direct way between them meets the wall.
  barn->SetPosition(100, 384);
  Map::cObject* target = AddObject("bonus", "gold");
  target->SetPosition(800, 384);
  // A wall across the map with a place to stand on either side.
  Map::cObject* wall = AddObject("obstacle", "wall");
  wall->SetPosition(400, 384);
  // The two places are at x = 370, from the offset of -30, and at x = 430, from the editor key.
  // They lie on either side of the blocked strip from 390 to 410.
  wall->SetSupportOffset(0, {-30, 0});
  wall->OnEditorKey({430, 384}, 'p');
  GetPathFinder()->MarkRect(wall->GetId(), 0, {390, 10}, {410, 760}, true);
  AddObject<FakeHintMarker>("icon", "objectHintMarker");

  GameEvent noPath(kEventNoPath);
  // The event names only the object that could not be reached; the obstacle has to be found from
  // the map.
  noPath.objectId = target->GetId();
  Send(noPath);
  EXPECT_TRUE(wall->HasFlag(Map::kFlagBlinking));
  EXPECT_EQ(notes_, std::vector<std::string>{"hint at " + std::to_string(wall->GetId())});

  // The object that stands there as an obstacle is shown instead.
  notes_.clear();
  Map::cObject* stone = AddObject("obstacle", "stoneXL");
  stone->SetPosition(400, 384);
  // The flag marks the stone as an obstacle; it stands at the wall's own position.
  stone->SetFlag(Map::kFlagObstacle, true);
  Send(noPath);
  EXPECT_TRUE(stone->HasFlag(Map::kFlagBlinking));
  // Exactly one hint: the stone takes the wall's place and is not shown in addition to it.
  EXPECT_EQ(notes_, std::vector<std::string>{"hint at " + std::to_string(stone->GetId())});
}

}  // namespace
}  // namespace model_test
