// Catalogue level 24, the workers' ways, played through the game's entry:
// the dry tree cut opens the south (the path finder's answers change); a
// worker walks into the eagle portal, is carried over the river and walks
// on; a worker on the way to the bridge walks at 0.3 of its speed through
// the wind hole until workers close it; a worker crosses the repaired
// bridge lifted by its arch; the repaired crack lets the stalactite over it
// fall. The same run writes the same game log every time, drawn or not; and
// pictures of the level broken, repaired and with an eagle in flight.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "catalogue_fixture.h"
#include "catalogue_ways_files.h"
#include "engine/render/graphics/graphics.h"
#include "engine/ui/ui_input.h"
#include "game/entry/entry_fixture.h"
#include "game/entry/game_entry.h"
#include "game/levels/level_build.h"
#include "game/levels/model/game_model.h"
#include "game/map/map.h"
#include "game/map/path_finder.h"
#include "game/objects/persons/person.h"
#include "game/objects/ways/big_bridge.h"
#include "game/objects/ways/dry_tree.h"
#include "game/objects/ways/eagle.h"
#include "game/objects/ways/falling_stalactite.h"
#include "game/objects/ways/wind_hole.h"
#include "game/rules/game_event_ids.h"
#include "game/screens/flow/level_flow.h"
#include "support/picture_checks.h"
#include "support/png_image.h"

namespace {

using catalogue_test::CatalogueLevelTest;

namespace fs = std::filesystem;
namespace ways = catalogue_ways;
using entry_test::EntryTest;

// QV_UPDATE_SAMPLE=1 in the environment writes the files (and the level's
// block of translation.ini) into the sample folder instead of comparing
// them.
TEST(CatalogueWaysFiles, AreTheMakersOwn) {
  sample_files::CheckSample(QV_SAMPLE_DIR, ways::MakeFiles(), ways::MakeBlocks());
}

// Every event of the numbers, with the logic step it came in.
class WaysJournal : public Game::cObserver {
 public:
  void OnEvent(const GameEvent& e) override { seen.push_back({e, *step}); }
  const GameEvent* First(int id, int objectId = -2) const {
    for (const Seen& s : seen)
      if (s.event.id == id && (objectId == -2 || s.event.objectId == objectId)) return &s.event;
    return nullptr;
  }
  struct Seen {
    GameEvent event;
    int step;
  };
  std::vector<Seen> seen;
  const int* step = nullptr;
};

// What the run saw of the persons on their ways.
struct Watch {
  bool slowedInHole = false;  // a walker at 0.3 in the open hole
  float slowedStep = 0.0f;    // the longest such step
  float walkerSpeed = 0.0f;   // the speed of that walker (pixels per ms)
  bool slowedAfterClosing = false;
  float bridgeLift = 0.0f;  // the highest lift over the repaired bridge
  bool carried = false;     // a worker in the portal while an eagle has it
  int eagles = 0;
};

class CatalogueWays : public EntryTest {
 protected:
  void SetUp() override {
    EntryTest::SetUp();
    UseSample();
    Put("data/test.ini",
        "[main]\nGame_No_Menu=1\nGame_Test_Level=24\nGame_Log_On_Playback=1\n"
        "Game_Random_Seed=11\n");
  }

  // Logic steps, each drawn when asked, watching the persons; false when
  // the condition did not hold within `limit` steps.
  template <class Condition>
  bool StepUntil(Condition condition, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (condition()) return true;
      Before();
      ++step;
      EXPECT_TRUE(GameLogicStep());
      if (draw) DrawStep(step);
      After();
    }
    return condition();
  }
  void Wait(int steps) {
    StepUntil([] { return false; }, steps);
  }

  static std::vector<Map::cPerson*> Persons() {
    std::vector<Map::cPerson*> persons;
    const cMap* map = GetMap();
    for (int32_t i = 0; map && i < map->Count(); ++i)
      if (auto* person = dynamic_cast<Map::cPerson*>(map->ObjectAt(i))) persons.push_back(person);
    return persons;
  }
  template <class T = Map::cObject>
  static T* Tagged(const char* tag) {
    return GetMap() ? dynamic_cast<T*>(GetMap()->FindByTag(tag)) : nullptr;
  }
  static bool Walking(const Map::cPerson& p) {
    return p.state == Map::kPersonWalking || p.state == Map::kPersonReturning;
  }

  // Where each walker stood before the step.
  void Before() {
    before.clear();
    for (Map::cPerson* p : Persons()) before.push_back({p->GetId(), p->GetX(), p->GetY()});
  }
  void After() {
    auto* hole = Tagged<Map::cWindHole>("Hole1");
    auto* bridge = Tagged<Map::cBigBridge>("Bridge1");
    for (Map::cPerson* p : Persons()) {
      const auto was = std::find_if(before.begin(), before.end(),
                                    [&](const Position& b) { return b.id == p->GetId(); });
      const float moved =
          was == before.end() ? 0.0f : std::hypot(p->GetX() - was->x, p->GetY() - was->y);
      const bool inHole = hole && hole->ContainsPoint(p->GetIntPosition().x, p->GetIntPosition().y);
      if (Walking(*p) && !p->inEaglePortal && hole) {
        if (p->speedFactor == 0.3f && hole->holeState == Map::cWindHole::kOpen && inHole) {
          watch.slowedInHole = true;
          watch.slowedStep = std::max(watch.slowedStep, moved);
          watch.walkerSpeed = p->speed;
        }
        if (p->speedFactor == 0.3f && closedSteps > 1) watch.slowedAfterClosing = true;
      }
      if (bridge && !bridge->isBroken)
        watch.bridgeLift = std::max(watch.bridgeLift, p->HeightOffset());
      if (p->inEaglePortal && p->CurrentAnimation() == nullptr) watch.carried = true;
    }
    if (hole && hole->holeState == Map::cWindHole::kClosed) ++closedSteps;
  }

  // Into the level, ready for the player.
  void EnterLevel() {
    StartGame();
    ASSERT_TRUE(StepUntil([] { return IsLevelViewShown(); }, 400));
    journal.step = &step;
    GameEventManager* bus = GetGameEventManager();
    ASSERT_NE(bus, nullptr);
    for (int id : {25, 27, 60, 61, 213}) bus->Subscribe(id, &journal);
    Game::cGameModel* model = Game::GetLevelModel();
    ASSERT_TRUE(StepUntil([&] { return model && model->state == Game::kLevelReady; }, 400));
  }
  int32_t IdOf(const char* tag) {
    const Map::cObject* object = Tagged(tag);
    return object ? object->GetId() : -1;
  }
  bool Done(const char* tag) { return journal.First(kEventActionCompleted, IdOf(tag)) != nullptr; }

  // The scripted run: every order of the level, with the checks; the game
  // log it wrote. `pictures` saves the three pictures on the way.
  std::string ScriptedRun(bool drawn, bool pictures = false) {
    draw = drawn;
    step = 0;
    closedSteps = 0;
    watch = {};
    journal.seen.clear();
    EnterLevel();
    if (pictures) Save("catalogue_ways_broken.png");
    cPathFinder* paths = GetPathFinder();
    const IntPair door{ways::kDoorX, ways::kDoorY}, south{ways::kTreeX, 600};

    // The dry tree: cut, fallen, the road through the fence open.
    EXPECT_EQ(paths->GetPathLength(door, south, cPathFinder::kWalkMask), -1);
    const int32_t treeId = IdOf("Tree1");
    EXPECT_TRUE(catalogue_test::ClickOn("Tree1"));
    EXPECT_TRUE(StepUntil([&] { return journal.First(kEventActionCompleted, treeId); }, 600));
    auto* tree = Tagged<Map::cDryTree>("Tree1");
    EXPECT_TRUE(tree && tree->GetCurrentAnimation() == Map::cDryTree::kLying);
    EXPECT_NE(Tagged("branches"), nullptr);
    EXPECT_GT(paths->GetPathLength(door, south, cPathFinder::kWalkMask), 0);

    // The far mine: the way leads through the portal; the eagle carries
    // the worker over and it walks on to the mine.
    EXPECT_TRUE(catalogue_test::ClickOn("Mine2"));
    EXPECT_TRUE(StepUntil([&] { return journal.First(kEventEagleFlightStarts); }, 600));
    if (pictures) {
      EXPECT_TRUE(StepUntil(
          [&] {
            const cMap* map = GetMap();
            for (int32_t i = 0; i < map->Count(); ++i)
              if (auto* e = dynamic_cast<Map::cEagle*>(map->ObjectAt(i))) {
                eagleAt = e->GetIntPosition();
                return e->flightState == Map::cEagle::kCarrying && e->GetX() > 600.0f;
              }
            return false;
          },
          200));
      Save("catalogue_ways_eagle.png");
    }
    const int32_t mine2 = IdOf("Mine2");
    EXPECT_TRUE(StepUntil(
        [&] {
          for (const WaysJournal::Seen& s : journal.seen)
            if (s.event.id == kEventPersonTripFinished && s.event.otherId == mine2) return true;
          return false;
        },
        600));
    EXPECT_TRUE(watch.carried);

    // The bridge: its worker walks through the open wind hole; the hole is
    // closed meanwhile.
    EXPECT_TRUE(catalogue_test::ClickOn("Bridge1"));
    EXPECT_TRUE(StepUntil([&] { return watch.slowedInHole; }, 400));
    EXPECT_TRUE(catalogue_test::ClickOn("Hole1"));
    // The closed hole reports itself done without an object id (it stays).
    EXPECT_TRUE(StepUntil(
        [&] {
          auto* hole = Tagged<Map::cWindHole>("Hole1");
          return hole && hole->holeState == Map::cWindHole::kClosed && Done("Bridge1");
        },
        1200));

    // The near mine, over the repaired bridge.
    EXPECT_TRUE(catalogue_test::ClickOn("Mine1"));
    EXPECT_TRUE(StepUntil([&] { return Done("Mine1"); }, 1200));
    // Its worker walks home over the bridge.
    EXPECT_TRUE(StepUntil([&] { return watch.bridgeLift > 15.0f; }, 600));
    EXPECT_TRUE(StepUntil([&] { return Done("Mine2"); }, 400));

    // The crack: repaired, it goes, and the stalactite over it falls.
    EXPECT_TRUE(catalogue_test::ClickOn("Crack1"));
    EXPECT_TRUE(StepUntil(
        [&] {
          auto* stone = Tagged<Map::cFallingStalactite>("Stone1");
          return stone && stone->fallState == Map::cFallingStalactite::kOnRoad;
        },
        800));
    EXPECT_EQ(Tagged("Crack1"), nullptr);
    EXPECT_TRUE(catalogue_test::ClickOn("Stone1"));
    EXPECT_TRUE(StepUntil([&] { return Done("Stone1"); }, 800));
    Wait(20);
    if (pictures) Save("catalogue_ways_repaired.png");

    if (GameEventManager* bus = GetGameEventManager()) bus->RemoveObserver(&journal);
    catalogue_test::ExpectFreshPathGrid();
    StopGame();
    return testing_support::ReadFile(Path("log.txt"));
  }

  // The frame now, as build/artifacts/<name> and in `pictures` by its name;
  // the window must be the map's 1024 x 768.
  void Save(const char* name) {
    int32_t width = 0, height = 0;
    grGetClientSize(&width, &height);
    ASSERT_TRUE(width == 1024 && height == 768) << "the window is " << width << " x " << height;
    GameRender();
    std::vector<uint32_t> pixels;
    ASSERT_TRUE(grDevice()->ReadBackBuffer(&pixels, &width, &height));
    ASSERT_TRUE(width == 1024 && height == 768);
    const fs::path artifacts = QV_ARTIFACT_DIR;
    std::error_code error;
    fs::create_directories(artifacts, error);
    ASSERT_TRUE(testing_support::WritePng((artifacts / name).string(), pixels, width, height));
    saved[name] = std::move(pixels);
  }
  std::map<std::string, std::vector<uint32_t>> saved;
  IntPair eagleAt{};

  struct Position {
    int32_t id;
    float x, y;
  };
  std::vector<Position> before;
  WaysJournal journal;
  Watch watch;
  int step = 0;
  int closedSteps = 0;
  bool draw = false;
};

TEST_F(CatalogueWays, WorkersCrossCutCarryAndCloseTheWaysAndTheRunRepeats) {
  const std::string first = ScriptedRun(false);
  EXPECT_TRUE(watch.slowedInHole);
  // 0.3 of its speed through the open hole; never once it is closed.
  EXPECT_GT(watch.walkerSpeed, 0.0f);
  EXPECT_NEAR(watch.slowedStep, 0.3f * watch.walkerSpeed * 25.0f, 0.01f);
  EXPECT_FALSE(watch.slowedAfterClosing);
  // Lifted by the arch of height 40: up to 20 at its middle.
  EXPECT_GT(watch.bridgeLift, 15.0f);
  EXPECT_LE(watch.bridgeLift, ways::kBridgeHeight / 2 + 0.5f);

  const std::string second = ScriptedRun(false);
  KeepPicturesForReadBack();
  const std::string drawn = ScriptedRun(true);
  EXPECT_NE(first.find("[Event] 213"), std::string::npos);
  EXPECT_TRUE(first == second);
  EXPECT_TRUE(first == drawn);
}

TEST_F(CatalogueWays, TheDrumsDropTheStalactiteBesideTheRoad) {
  EnterLevel();
  auto* lava = Tagged<Map::cFallingStalactite>("Lava1");
  ASSERT_NE(lava, nullptr);
  EXPECT_TRUE(lava->IsHidden());
  // The drums of a later level stand in: event 96 with its tag.
  GameEvent drums(kEventDrummerBurns);
  drums.tag = GetNameId("Lava1");
  SendGameEvent(drums);
  EXPECT_FALSE(lava->IsHidden());
  ASSERT_TRUE(StepUntil([&] { return lava->fallState != Map::cFallingStalactite::kFalling; }, 60));
  EXPECT_EQ(lava->fallState, Map::cFallingStalactite::kAside);
  EXPECT_FALSE(lava->IsObstacle());
}

// Pictures of the level for people to look at: broken at the start, an
// eagle carrying a worker, and everything repaired.
TEST_F(CatalogueWays, PicturesBrokenEagleRepaired) {
  KeepPicturesForReadBack();
  ScriptedRun(true, true);
  ASSERT_EQ(saved.size(), 3u);
  const auto& broken = saved["catalogue_ways_broken.png"];
  const auto& eagle = saved["catalogue_ways_eagle.png"];
  const auto& repaired = saved["catalogue_ways_repaired.png"];
  using picture_checks::Around;
  // The eagle shows where it flies; the bridge and the wind hole look
  // repaired.
  EXPECT_TRUE(picture_checks::Changed(broken, eagle, 1024, Around(eagleAt.x, eagleAt.y, 12)));
  for (const auto& [x, y] :
       {std::pair{ways::kBridgeX, ways::kBridgeY}, std::pair{ways::kHoleX, ways::kHoleY}})
    EXPECT_TRUE(picture_checks::Changed(broken, repaired, 1024, Around(x, y, 15))) << x << "," << y;
  // The crack's dark line is gone: every pixel of it shows something else
  // (its thin line is a quarter of the box around it, and where the
  // repair's dust drifts over the rest hangs on the particle seeds the
  // emitters made earlier in the process took).
  int line = 0, gone = 0;
  for (int y = ways::kCrackY - 15; y <= ways::kCrackY + 15; ++y)
    for (int x = ways::kCrackX - 35; x <= ways::kCrackX + 35; ++x) {
      const size_t at = static_cast<size_t>(y) * 1024 + static_cast<size_t>(x);
      if ((broken[at] & 0xFFFFFF) != 0x3A2A1A) continue;
      ++line;
      gone += (repaired[at] & 0xFFFFFF) != 0x3A2A1A;
    }
  EXPECT_GT(line, 100);
  EXPECT_EQ(gone, line) << "pixels of the crack's line stay";
}

// A player wins by clicks alone, doing the tasks in the panel's order and in
// reverse.
TEST_F(CatalogueLevelTest, Level24IsWonInEitherTaskOrder) {
  Flags(catalogue_ways::kLevel);
  ExpectWonInEitherOrder(catalogue_ways::Plan());
}

}  // namespace
