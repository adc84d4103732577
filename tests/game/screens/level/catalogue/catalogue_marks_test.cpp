// Catalogue level 21, "marks", played through the game's entry: the
// floating icons over the buildings, the flare that guides from the repaired
// mine to the farm site until the farm is ordered, the signpost that points
// at the farm, the glow that waits for event 188, the evil smoke that clears
// once the tasks are done and sends the workers to the exit, and the flying
// messages; the same run writes the same game log, drawn or not; pictures.
// Level 1's flying messages too.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue_fixture.h"
#include "catalogue_marks_files.h"
#include "engine/anim/fx/simple_pyro.h"
#include "game/objects/buildings/building.h"
#include "game/objects/effects/flying_message.h"
#include "game/objects/effects/map_effect.h"
#include "game/objects/effects/path_helper.h"
#include "game/objects/icons/highlighter.h"
#include "game/objects/icons/icon.h"
#include "game/rules/game_event_ids.h"
#include "game/rules/text_helpers.h"
#include "sample_level_files.h"
#include "support/picture_checks.h"

namespace {

using catalogue_test::CatalogueLevelTest;
namespace marks = catalogue_marks;

TEST(SampleCatalogueMarks, FilesAreTheMakersOwn) {
  sample_files::CheckSample(QV_SAMPLE_DIR, marks::MakeFiles(), marks::MakeBlocks());
}

constexpr std::initializer_list<int> kMarksWatched = {
    kEventAllTasksDone,     kEventEvilSmokeVanished, kEventActionCompleted, kEventBuildingBuilt,
    kEventProducerProduced, kEventWorkOrdered,       kEventEvilSmokeCast};

class CatalogueMarks : public CatalogueLevelTest {
 protected:
  void SetUp() override {
    CatalogueLevelTest::SetUp();
    Flags(marks::kLevel);
  }
  static void CastOn(const char* tag) {
    GameEvent cast(kEventEvilSmokeCast);
    cast.tag = GetNameId(tag);
    SendGameEvent(cast);
  }
  // The level played through: the mine repaired, the flare followed for a
  // while, the farm built, the glow lit, the tasks done and the smoke gone.
  void PlayThrough() {
    EnterLevel(kMarksWatched);
    WaitUntilReady();
    Click(marks::kMineX, marks::kMineY);
    ASSERT_TRUE(StepUntil([&] { return journal.First(kEventActionCompleted); }, 2000));
    Steps(80);
    Click(marks::kFarmX, marks::kFarmY);
    ASSERT_TRUE(StepUntil([&] { return journal.First(kEventBuildingBuilt); }, 2000));
    CastOn("Glow1");
    ASSERT_TRUE(StepUntil([&] { return journal.First(kEventAllTasksDone); }, 2000));
    ASSERT_TRUE(StepUntil([&] { return journal.First(kEventEvilSmokeVanished); }, 400));
    Steps(100);
  }
};

TEST_F(CatalogueMarks, GuideSignpostGlowAndSmokeDoTheirWork) {
  EnterLevel(kMarksWatched);
  WaitUntilReady();
  auto* guide = dynamic_cast<Map::cPathHelper*>(Tagged("Guide1"));
  auto* sign = dynamic_cast<Map::cHighlighter*>(Tagged("Sign1"));
  auto* glow = dynamic_cast<Map::cEffect*>(Tagged("Glow1"));
  auto* smoke = dynamic_cast<Map::cEvilSmoke*>(Tagged("Exit1"));
  Map::cObject* mine = Tagged("Mine1");
  Map::cObject* farm = Tagged("Farm1");
  ASSERT_TRUE(guide && sign && glow && smoke && mine && farm);
  EXPECT_TRUE(guide->IsLinked());
  EXPECT_FALSE(guide->IsActive());
  EXPECT_TRUE(glow->StartsOnEffect());
  EXPECT_EQ(smoke->Effect()->GetState(), FxManager::cSimplePyro::kRunning);
  // The broken mine and the farm site show their floating icons.
  for (Map::cObject* building : {mine, farm}) {
    auto* icon = dynamic_cast<Map::cFloatingIcon*>(building->FindChildBySubType("brokenicon"));
    ASSERT_NE(icon, nullptr);
    EXPECT_FALSE(icon->IsHidden());
    EXPECT_EQ(icon->GetCurrentAnimation(), 0);  // the store can pay
    EXPECT_TRUE(building->FindChildBySubType("upgradeicon")->IsHidden());
  }

  // The signpost points at the farm.
  Click(marks::kSignX, marks::kSignY);
  EXPECT_TRUE(farm->HasFlag(Map::kFlagBlinking));

  Click(marks::kMineX, marks::kMineY);
  ASSERT_TRUE(StepUntil([&] { return journal.First(kEventActionCompleted); }, 2000));
  EXPECT_EQ(journal.First(kEventActionCompleted)->event.tag, GetNameId("Mine1"));
  EXPECT_TRUE(guide->IsActive());
  Steps(40);
  EXPECT_NE(guide->Flare()->GetPosition().x, static_cast<float>(guide->StartPoint().x));
  // Work ordered on the farm stops the flare.
  Click(marks::kFarmX, marks::kFarmY);
  ASSERT_NE(journal.First(kEventWorkOrdered, farm->GetId()), nullptr);
  EXPECT_FALSE(guide->IsActive());

  CastOn("Glow1");
  EXPECT_FALSE(glow->StartsOnEffect());
  EXPECT_EQ(glow->Effect()->GetState(), FxManager::cSimplePyro::kRunning);

  ASSERT_TRUE(StepUntil([&] { return journal.First(kEventAllTasksDone); }, 2000));
  ASSERT_TRUE(StepUntil([&] { return journal.First(kEventEvilSmokeVanished); }, 400));
  EXPECT_EQ(journal.First(kEventEvilSmokeVanished)->event.tag, GetNameId("Exit1"));
  // The smoke stays on the exit and says it once.
  Steps(200);
  EXPECT_EQ(journal.Count(kEventEvilSmokeVanished), 1);
  EXPECT_EQ(Tagged("Exit1"), smoke);
}

TEST_F(CatalogueMarks, APlayerWinsInEitherTaskOrder) {
  const campaign::LevelPlan plan = marks::Plan();
  for (const auto* moves : {&plan.taskOrder, &plan.reverseOrder}) {
    EnterLevel({});
    WaitUntilReady();
    EXPECT_TRUE(RunPlan(*moves));
    StopGame();
  }
}

TEST_F(CatalogueMarks, TheSameRunWritesTheSameGameLogDrawnOrNot) {
  const auto run = [&] { PlayThrough(); };
  const std::string first = ScriptedRunLog(false, run);
  const std::string second = ScriptedRunLog(false, run);
  KeepPicturesForReadBack();
  const std::string drawn = ScriptedRunLog(true, run);
  EXPECT_NE(first.find("[Event] 7"), std::string::npos);
  EXPECT_NE(first.find("ObjectCreated. id:"), std::string::npos);
  EXPECT_GT(first.size(), 2000u);
  EXPECT_TRUE(first == second);
  EXPECT_TRUE(first == drawn);
}

// A point of the meadow clear of the HUD and of the level's objects.
constexpr int kMeadowX = 1000, kMeadowY = 150;

TEST_F(CatalogueMarks, PicturesOfTheStartTheGuideAndTheMessages) {
  StartPictures();
  EnterLevel(kMarksWatched);
  WaitUntilReady();
  SavePicture("catalogue_marks_start.png");
  // The mine's broken icon stands red over it; the meadow shows beside the
  // HUD.
  const uint32_t icon = PixelAt(marks::kMineX - 9, marks::kMineY - 80);
  EXPECT_GT((icon >> 16) & 0xFF, 150u) << std::hex << icon;
  EXPECT_LT((icon >> 8) & 0xFF, 120u) << std::hex << icon;
  EXPECT_EQ(PixelAt(kMeadowX, kMeadowY) & 0xFFFFFF, marks::kGrass & 0xFFFFFF);
  const std::vector<uint32_t> start = last;

  Click(marks::kMineX, marks::kMineY);
  ASSERT_TRUE(StepUntil([&] { return journal.First(kEventActionCompleted); }, 2000));
  Steps(90);
  SavePicture("catalogue_marks_guide.png");
  // The mine repaired: its broken icon is gone.
  const picture_checks::Box brokenIcon =
      picture_checks::Around(marks::kMineX - 9, marks::kMineY - 80, 6);
  EXPECT_TRUE(picture_checks::Changed(start, last, 1024, brokenIcon, 0.5));
  const std::vector<uint32_t> guide = last;

  // The farm built, its first produce: "Built!" and "+3" beside the food
  // over the farm, "+2" beside the ore over the mine, the glow lit; taken
  // while the messages are still whole and before the level's end dims the
  // view.
  const int produced = journal.Count(kEventProducerProduced);
  Click(marks::kFarmX, marks::kFarmY);
  ASSERT_TRUE(StepUntil([&] { return journal.First(kEventBuildingBuilt); }, 2000));
  ASSERT_TRUE(StepUntil([&] { return journal.Count(kEventProducerProduced) > produced; }, 1000));
  CastOn("Glow1");
  Steps(24);
  bool ore = false, built = false;
  for (Fx::cFlyingMessage* message : All<Fx::cFlyingMessage>()) {
    ore |= message->Text() == u"+2" && message->HasIcon();
    built |= message->Text() == u"Built!";
  }
  EXPECT_TRUE(ore);
  EXPECT_TRUE(built);
  SavePicture("catalogue_marks_messages.png");
  EXPECT_EQ(PixelAt(kMeadowX, kMeadowY) & 0xFFFFFF, marks::kGrass & 0xFFFFFF);
  // The farm stands built where its site was.
  const picture_checks::Box farm = picture_checks::Around(marks::kFarmX, marks::kFarmY, 20);
  EXPECT_TRUE(picture_checks::Changed(guide, last, 1024, farm, 0.3));

  // Once the builders' joy is over, the farm offers an upgrade it cannot pay
  // for: grey.
  Map::cObject* upgrade = Tagged("Farm1")->FindChildBySubType("upgradeicon");
  ASSERT_NE(upgrade, nullptr);
  ASSERT_TRUE(StepUntil([&] { return !upgrade->IsHidden(); }, 200));
  EXPECT_EQ(upgrade->GetCurrentAnimation(), 1);
}

// Level 1: the farm built, "Built!" rises over it.
TEST_F(CatalogueLevelTest, LevelOneShowsItsFlyingMessages) {
  Flags(1);
  EnterLevel({kEventBuildingBuilt});
  WaitUntilReady();
  auto* site = dynamic_cast<Map::cFloatingIcon*>(Tagged("Farm1")->FindChildBySubType("brokenicon"));
  ASSERT_NE(site, nullptr);
  EXPECT_FALSE(site->IsHidden());
  Click(sample_level::kFarmX, sample_level::kFarmY);
  ASSERT_TRUE(StepUntil([&] { return journal.First(kEventBuildingBuilt); }, 2000));
  EXPECT_TRUE(site->IsHidden());
  const std::u16string built = GetTranslationText("#FLYING_MESSAGE_OBJECT_BUILD");
  EXPECT_EQ(built, u"Built!");
  Fx::cFlyingMessage* message = nullptr;
  for (Fx::cFlyingMessage* each : All<Fx::cFlyingMessage>())
    if (each->Text() == built) message = each;
  ASSERT_NE(message, nullptr);
  EXPECT_FALSE(message->HasIcon());
  const float y = message->GetY();
  Steps(20);
  EXPECT_FLOAT_EQ(message->GetY(), y - 30.0f);
  const auto risingBuilt = [&] {
    int n = 0;
    for (Fx::cFlyingMessage* each : All<Fx::cFlyingMessage>()) n += each->Text() == built;
    return n;
  };
  EXPECT_TRUE(StepUntil([&] { return risingBuilt() == 0; }, 200));
}

// The word that rises over an object as its work is done fits the work: a
// torch put out (level 40) and the big ice broken (level 27) are cleared
// away, a mine (level 1) repaired. The word is read where a person reads
// it: the flying message drawn over the object's place on the frame.
TEST_F(CatalogueLevelTest, TheWordOverADoneWorkFitsIt) {
  using campaign::ClickUntil;
  struct Case {
    int level;
    std::vector<campaign::Move> moves;
    const char* object;
    const char* word;
  };
  const Case cases[] = {
      {40,
       {ClickUntil("Well1", kEventActionCompleted, "Well1"),
        ClickUntil("Torch1", kEventActionCompleted, "Torch1")},
       "Torch1",
       "#FLYING_MESSAGE_TOTEM_REMOVED"},
      {27,
       {ClickUntil("Ice1", kEventActionCompleted, "Ice1")},
       "Ice1",
       "#FLYING_MESSAGE_TOTEM_REMOVED"},
      {1,
       {ClickUntil("Mine1", kEventActionCompleted, "Mine1")},
       "Mine1",
       "#FLYING_MESSAGE_OBJECT_REPAIRED"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level) + ", " + c.object);
    Flags(c.level);
    EnterLevel({});
    PassUntilReady();
    ASSERT_NE(Tagged(c.object), nullptr);
    const int32_t x = Tagged(c.object)->GetIntPosition().x;
    ASSERT_TRUE(RunPlan(c.moves));
    std::vector<std::string> words;
    for (Fx::cFlyingMessage* message : All<Fx::cFlyingMessage>()) {
      if (message->HasIcon() || message->GetIntPosition().x != x) continue;
      EXPECT_TRUE(catalogue_test::PictureOf(*message).Shown());
      const std::u16string& text = message->Text();
      words.emplace_back(text.begin(), text.end());
    }
    const std::u16string word = GetTranslationText(c.word);
    EXPECT_EQ(words, std::vector<std::string>{std::string(word.begin(), word.end())});
    StopGame();
  }
}

}  // namespace
