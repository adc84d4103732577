// Catalogue level 34, "captives", played through the game's entry and won
// by clicks: four mushrooms picked at once and carried on to the Redhood,
// who thanks the player after the fourth; the totems knocked down one by one
// drop the roots of their sides and the cage is hacked open; two blows and
// a heart free the winter daughter; the rocks smashed drop the deer's
// chains and the deer is fed. The same run writes the same game log and map
// at every frame pace; a picture of each captive closed, half freed and free.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "catalogue_captives_files.h"
#include "catalogue_fixture.h"
#include "game/objects/effects/flying_message.h"
#include "game/objects/level/captives/autumn_chains.h"
#include "game/objects/level/captives/mushrooms.h"
#include "game/objects/level/captives/summer_cage.h"
#include "game/objects/level/captives/winter_ice.h"
#include "game/objects/persons/person.h"
#include "game/rules/game_event_ids.h"

namespace {

using catalogue_test::CatalogueLevelTest;
using catalogue_test::Journal;

TEST(SampleCatalogueCaptives, FilesAreTheMakersOwn) {
  sample_files::CheckSample(QV_SAMPLE_DIR, catalogue_captives::MakeFiles(),
                            catalogue_captives::MakeBlocks());
}

constexpr std::initializer_list<int> kCaptivesWatched = {
    kEventEvilRootDestroyed, kEventCageOpened,      kEventAutumnRockMoved,
    kEventChainsBroken,      kEventWinterIceReacts, kEventWinterIceBroke,
    kEventMushroomPicked,    kEventClearObstacle,   kEventAllTasksDone};

// What the run saw (steps; -1: never).
struct CaptivesRunSeen {
  int busyRecords = 0;  // the Redhood's records busy at once at most
  std::vector<std::string> hints;
  int thanked = -1;
  bool cageClosedAfterOneSide = false;
  int cageOpened = -1;
  int iceBroke = -1;
  int chainsBroken = -1;
  bool deerChainedAfterOneRock = false;
  bool won = false;
};

class CatalogueCaptives : public CatalogueLevelTest {
 protected:
  void SetUp() override {
    CatalogueLevelTest::SetUp();
    Flags(catalogue_captives::kLevel);
  }
  template <class T>
  static T* Get(const char* tag) {
    return dynamic_cast<T*>(Tagged(tag));
  }
  // A free worker waits in the barn (the objects whose workers go together
  // take theirs from there).
  static bool WorkerInBarn() {
    for (Map::cPerson* person : All<Map::cPerson>())
      if (person->inHome && person->state == Map::kPersonFree) return true;
    return false;
  }
  // Steps until the condition, noting the Redhood's busy records and hint.
  template <class Condition>
  bool Until(Condition condition, int limit) {
    return StepUntil(
        [&] {
          if (redhood) {
            seen.busyRecords = std::max(seen.busyRecords, redhood->BusyRecords());
            if (seen.hints.empty() || seen.hints.back() != redhood->GetWaitingHint())
              seen.hints.push_back(redhood->GetWaitingHint());
            if (seen.thanked < 0 && redhood->delivered == 4) seen.thanked = step;
          }
          return condition();
        },
        limit);
  }

  // Until the object takes an order (and, for `fromBarn`, a worker waits in
  // the barn), then the player's click on it.
  void Order(Map::cSubjectObject* object, int x, int y, bool fromBarn = false) {
    ASSERT_NE(object, nullptr);
    ASSERT_TRUE(Until(
        [&] {
          return object->operation.state == Game::PersonOperation::kIdle &&
                 object->HasEnoughWorkers(false) && (!fromBarn || WorkerInBarn());
        },
        1200));
    Click(x, y);
    Until([] { return false; }, 1);
    ASSERT_NE(object->operation.state, Game::PersonOperation::kIdle) << "the order was taken";
  }

  // The level played through, `moment` called at "closed", "half" and
  // "free"; what it saw in `seen`.
  void PlayThrough(const std::function<void(const char*)>& moment) {
    seen = CaptivesRunSeen{};
    redhood = nullptr;
    EnterLevel(kCaptivesWatched);
    WaitUntilReady();
    auto* cage = Get<Map::cSummerCage>("SummerCage");
    auto* ice = Get<Map::cWinterIce>("WinterIce");
    auto* deer = Get<Map::cAutumnChains>("AutumnDeer");
    auto* totemLeft = Get<Map::cSubjectObject>("TotemLeft");
    auto* totemRight = Get<Map::cSubjectObject>("TotemRight");
    auto* rockLeft = Get<Map::cAutumnRock>("RockLeft");
    auto* rockRight = Get<Map::cAutumnRock>("RockRight");
    redhood = Get<Map::cRedhood>("Redhood");
    ASSERT_TRUE(cage && ice && deer && totemLeft && totemRight && rockLeft && rockRight && redhood);
    moment("closed");

    // Four mushrooms picked at once (their pickers go on to the Redhood),
    // and one side of each captive.
    int n = 0;
    for (const catalogue_captives::Point& m : catalogue_captives::kMushrooms)
      Order(Get<Map::cMushroom>(("Mushroom" + std::to_string(++n)).c_str()), m.x, m.y);
    Order(totemLeft, catalogue_captives::kTotemLX, catalogue_captives::kTotemY);
    Order(rockLeft, catalogue_captives::kRockLX, catalogue_captives::kRockY);
    Order(ice, catalogue_captives::kIceX, catalogue_captives::kIceY);
    ASSERT_TRUE(Until(
        [&] {
          return cage->leftDown && deer->leftState == Map::cAutumnChains::kGone &&
                 ice->iceState == Map::cWinterIce::kCracked;
        },
        1200));
    seen.cageClosedAfterOneSide =
        cage->state == Map::cSummerCage::kClosed && !cage->HasFlag(Map::kFlagClickable);
    seen.deerChainedAfterOneRock = deer->state == Map::cAutumnChains::kChained;
    moment("half");

    // The other sides, the second blow.
    Order(totemRight, catalogue_captives::kTotemRX, catalogue_captives::kTotemY);
    Order(rockRight, catalogue_captives::kRockRX, catalogue_captives::kRockY);
    Order(ice, catalogue_captives::kIceX, catalogue_captives::kIceY);
    // The cage hacked open.
    ASSERT_TRUE(Until([&] { return cage->state == Map::cSummerCage::kFreed; }, 1200));
    Order(cage, catalogue_captives::kCageX, catalogue_captives::kCageY);
    // The heart.
    ASSERT_TRUE(Until([&] { return ice->iceState == Map::cWinterIce::kBroken; }, 1200));
    Order(ice, catalogue_captives::kIceX, catalogue_captives::kIceY, true);
    // The deer fed, once the Redhood has her mushrooms.
    ASSERT_TRUE(Until([&] { return deer->state == Map::cAutumnChains::kUnchained; }, 1200));
    ASSERT_TRUE(Until([&] { return redhood->delivered == 4; }, 1200));
    Order(deer, catalogue_captives::kDeerX, catalogue_captives::kDeerY, true);
    // Each free, and the freed look of each.
    ASSERT_TRUE(Until(
        [&] {
          return ice->iceState == Map::cWinterIce::kFree &&
                 cage->state == Map::cSummerCage::kOpen &&
                 deer->GetCurrentAnimation() == Map::cAutumnChains::kAnimFree;
        },
        1200));
    if (const Journal::Seen* opened = journal.First(kEventCageOpened))
      seen.cageOpened = opened->step;
    if (const Journal::Seen* broke = journal.First(kEventWinterIceBroke))
      seen.iceBroke = broke->step;
    if (const Journal::Seen* broken = journal.First(kEventChainsBroken))
      seen.chainsBroken = broken->step;
    moment("free");
    Game::cGameModel* model = Game::GetLevelModel();
    ASSERT_TRUE(Until([&] { return model->state == Game::kLevelOver; }, 1200));
    seen.won = model->result.won == 1;
  }

  CaptivesRunSeen seen;
  Map::cRedhood* redhood = nullptr;
};

TEST_F(CatalogueCaptives, ClicksFreeTheThreeDaughtersAndFeedTheRedhood) {
  PlayThrough([](const char*) {});
  // The pickers were received at once, one record each, and thanked for.
  EXPECT_EQ(seen.busyRecords, 4);
  EXPECT_EQ(seen.hints,
            (std::vector<std::string>{
                "Bring me 4 more mushrooms, please!", "Bring me 3 more mushrooms, please!",
                "Bring me 2 more mushrooms, please!", "Bring me 1 more mushroom, please!",
                "Thank you for the mushrooms!"}));
  EXPECT_EQ(journal.Count(kEventMushroomPicked), 4);
  EXPECT_EQ(journal.Count(kEventClearObstacle), 12);
  // One side freed leaves each captive held.
  EXPECT_TRUE(seen.cageClosedAfterOneSide);
  EXPECT_TRUE(seen.deerChainedAfterOneRock);
  EXPECT_EQ(journal.Count(kEventEvilRootDestroyed), 2);
  EXPECT_EQ(journal.Count(kEventAutumnRockMoved), 2);
  // Each captive free once; the heart announced once.
  EXPECT_EQ(journal.Count(kEventCageOpened), 1);
  EXPECT_EQ(journal.Count(kEventWinterIceReacts), 1);
  EXPECT_EQ(journal.Count(kEventWinterIceBroke), 1);
  EXPECT_EQ(journal.Count(kEventChainsBroken), 1);
  EXPECT_EQ(journal.Count(kEventAllTasksDone), 1);
  EXPECT_TRUE(seen.won);
}

TEST_F(CatalogueCaptives, TheSameRunWritesTheSameGameLogAndMapAtEveryFramePace) {
  const std::string first = ExpectSameRunAtEveryFramePace([&] { PlayThrough([](const char*) {}); });
  for (const char* event : {"[Event] 42", "[Event] 43", "[Event] 45", "[Event] 92"})
    EXPECT_NE(first.find(event), std::string::npos) << event;
}

// One picture of three moments, each window shrunk to half: every captive
// held; each half freed (a totem, a rock and one blow); all free.
TEST_F(CatalogueCaptives, PictureOfTheCaptivesClosedHalfFreedAndFree) {
  StartPictures();
  constexpr int kTileW = 1024 / 2, kTileH = 768 / 2;
  std::vector<uint32_t> sheet(static_cast<size_t>(3 * kTileW) * kTileH, 0xFF000000);
  int tile = 0;
  std::vector<uint32_t> before;
  PlayThrough([&](const char* moment) {
    const std::vector<uint32_t> pixels = FrameNow();
    ASSERT_FALSE(pixels.empty()) << moment;
    last = pixels;
    // The meadow shows where nothing stands, and each moment looks other
    // than the one before: captives freed.
    EXPECT_EQ(PixelAt(60, 420) & 0xFFFFFF, catalogue_captives::kMeadow & 0xFFFFFF) << moment;
    if (!before.empty()) {
      EXPECT_TRUE(picture_checks::Changed(before, pixels, 1024, {0, 0, 1024, 768}, 0.02)) << moment;
    }
    before = pixels;
    for (int y = 0; y < kTileH; ++y)
      for (int x = 0; x < kTileW; ++x) {
        uint32_t sum[3] = {0, 0, 0};
        for (int dy = 0; dy < 2; ++dy)
          for (int dx = 0; dx < 2; ++dx) {
            const uint32_t p = pixels[static_cast<size_t>(y * 2 + dy) * 1024 + (x * 2 + dx)];
            sum[0] += (p >> 16) & 0xFF;
            sum[1] += (p >> 8) & 0xFF;
            sum[2] += p & 0xFF;
          }
        sheet[static_cast<size_t>(y) * (3 * kTileW) + tile * kTileW + x] =
            0xFF000000 | (sum[0] / 4) << 16 | (sum[1] / 4) << 8 | (sum[2] / 4);
      }
    ++tile;
  });
  if (HasFatalFailure()) return;
  EXPECT_EQ(tile, 3);
  const std::filesystem::path artifacts = QV_ARTIFACT_DIR;
  std::error_code error;
  std::filesystem::create_directories(artifacts, error);
  EXPECT_TRUE(testing_support::WritePng((artifacts / "level_captives.png").string(), sheet,
                                        3 * kTileW, kTileH));
}

// "Totem destroyed!" rises from the totem beside the time bar and stays
// whole on the screen, clear of the HUD, while a person reads it (a look
// every quarter of a second). build/artifacts/looks_34_totem_message.png
// shows it at the top of its rise.
TEST_F(CatalogueCaptives, TheTotemsMessageRisesClearOfTheTimeBar) {
  StartPictures();
  EnterLevel({});
  PassUntilReady();
  ASSERT_TRUE(RunPlan({campaign::ClickUntil("TotemLeft", kEventActionCompleted, "TotemLeft")}));
  const Fx::cFlyingMessage* message = nullptr;
  for (auto* shown : All<Fx::cFlyingMessage>())
    if (shown->Text() == u"Totem destroyed!") message = shown;
  ASSERT_NE(message, nullptr);
  const int32_t id = message->GetId();
  int looks = 0;
  for (; GetMap()->FindById(id) && message->Alpha() >= 128; Steps(10), ++looks) {
    SCOPED_TRACE("step " + std::to_string(step));
    for (const catalogue_test::MessageSeen& seen : catalogue_test::MessageFaults())
      ADD_FAILURE() << seen.fault;
    if (looks == 6) SavePicture("looks_34_totem_message.png");
  }
  EXPECT_GE(looks, 7) << "read for less than the message's hold and half its fade";
}

// The winter daughter, whom the task panel names, shows in her ice at the
// level's start as a person sees the finished frame: most of her figure's
// pixels stand out in colour from the ice around her (a pale figure under
// thick ice shows the ice alone). build/artifacts/looks_34_winter_daughter.png.
TEST_F(CatalogueCaptives, TheWinterDaughterShowsInHerIce) {
  StartPictures();
  EnterLevel({});
  PassUntilReady();
  SavePicture("looks_34_winter_daughter.png");
  Map::cObject* ice = Tagged("WinterIce");
  ASSERT_NE(ice, nullptr);
  const catalogue_test::FrameSight frame;
  // Where the look's picture is drawn: its quad's top left corner.
  const CSprite* look = ice->GetAnimation(ice->GetCurrentAnimation()).GetSprite();
  const DrawOwner owner{ice, DrawOwnerKind::kMapObject};
  float left = 1e9f, top = 1e9f;
  for (const CapturedDraw& draw : frame.Capture().Draws())
    if (draw.owner == owner && draw.sprite == look)
      for (const sVertexXYZDST2& v : draw.vertices)
        left = std::min(left, v.x), top = std::min(top, v.y);
  ASSERT_LT(left, 1e8f) << "the ice is not drawn";
  namespace captives = catalogue_captives;
  const int x0 = static_cast<int>(std::lround(left)), y0 = static_cast<int>(std::lround(top));
  const std::vector<uint32_t> shown = frame.Capture().Compose(
      [](size_t, const CapturedDraw&) { return true; }, x0, y0, captives::kIceW, captives::kIceH);
  // Her figure, as the generator draws her.
  sample_files::Picture girl(captives::kIceW, captives::kIceH);
  captives::FrozenGirl(girl, 0);
  const auto at = [&](int x, int y) { return static_cast<size_t>(y) * captives::kIceW + x; };
  const auto inBlock = [&](int x, int y) {
    return x >= captives::kIceBlockLeft && x < captives::kIceBlockLeft + captives::kIceBlockW &&
           y >= captives::kIceBlockTop && y < captives::kIceBlockTop + captives::kIceBlockH;
  };
  // The ice around her: its mean colour.
  double ice_[3] = {0, 0, 0};
  int icePixels = 0;
  for (int y = 0; y < captives::kIceH; ++y)
    for (int x = 0; x < captives::kIceW; ++x)
      if (inBlock(x, y) && (girl.argb[at(x, y)] >> 24) == 0) {
        for (int k = 0; k < 3; ++k) ice_[k] += shown[at(x, y)] >> (16 - 8 * k) & 0xFF;
        ++icePixels;
      }
  ASSERT_GT(icePixels, 0);
  int figure = 0, standOut = 0;
  for (int y = 0; y < captives::kIceH; ++y)
    for (int x = 0; x < captives::kIceW; ++x) {
      if (!inBlock(x, y) || (girl.argb[at(x, y)] >> 24) == 0) continue;
      double d = 0.0;
      for (int k = 0; k < 3; ++k) {
        const double c = shown[at(x, y)] >> (16 - 8 * k) & 0xFF;
        d += (c - ice_[k] / icePixels) * (c - ice_[k] / icePixels);
      }
      ++figure;
      standOut += std::sqrt(d) >= 48.0 ? 1 : 0;
    }
  ASSERT_GT(figure, 500);
  EXPECT_GE(standOut * 3, figure * 2)
      << standOut << " of the " << figure << " pixels of her figure stand out from the ice";
}

// A player wins by clicks alone, doing the tasks in the panel's order and in
// reverse.
TEST_F(CatalogueLevelTest, Level34IsWonInEitherTaskOrder) {
  Flags(catalogue_captives::kLevel);
  ExpectWonInEitherOrder(catalogue_captives::Plan());
}

}  // namespace
