// The sample's HUD: its files are the makers' own, and on the sample level,
// played through the game's entry, the panels show what happens: they fill
// at the start, the food paid for the farm leaves the food value at once,
// the farm's harvest swells it, the task's dot turns green with a flare
// landing on it, and a second level builds the rows anew.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "engine/anim/fx/fx_manager.h"
#include "engine/render/graphics/graphics.h"
#include "game/levels/tasks/level_task_container.h"
#include "game/rules/progress/player_list.h"
#include "game/rules/progress/scores.h"
#include "game/rules/resource_store.h"
#include "game/screens/hud/task_rows.h"
#include "game/screens/level/sample/sample_level_files.h"
#include "hud_fixture.h"
#include "sample_hud_files.h"
#include "sample_result_files.h"
#include "support/picture_checks.h"
#include "support/png_image.h"
#include "support/sample_files.h"

namespace {

namespace fs = std::filesystem;
using hud_test::HudLevel;
using sample_hud::Picture;

// QV_UPDATE_SAMPLE=1 in the environment writes the files (and the HUD's
// blocks of the shared files) into the sample folder instead of comparing.
TEST(SampleHudFiles, AreTheMakersOwn) {
  const bool update = std::getenv("QV_UPDATE_SAMPLE") != nullptr;
  std::vector<sample_hud::SampleFile> files = sample_hud::MakeSampleHudFiles();
  for (sample_hud::SampleFile& file : sample_result::MakeSampleResultFiles()) files.push_back(file);
  std::vector<sample_hud::SampleBlock> blocks = sample_hud::MakeSampleHudBlocks();
  for (sample_hud::SampleBlock& block : sample_result::MakeSampleResultBlocks())
    blocks.push_back(block);
  for (const sample_hud::SampleFile& file : files) {
    SCOPED_TRACE(file.path);
    const fs::path path = fs::path(QV_SAMPLE_DIR) / file.path;
    const bool picture = file.bytes.empty();
    if (update) {
      fs::create_directories(path.parent_path());
      // A level's blocks in a HUD file (the titles of its story tasks) stay.
      const std::string old =
          picture || !fs::exists(path) ? "" : testing_support::ReadFile(path.string());
      ASSERT_TRUE(picture ? file.picture.Save(path.string())
                          : testing_support::WriteFile(
                                path.string(), sample_files::WithOthersBlocks(file.bytes, old)));
    }
    if (picture) {
      Picture committed(0, 0);
      ASSERT_TRUE(testing_support::ReadPng(path.string(), &committed.argb, &committed.width,
                                           &committed.height));
      EXPECT_EQ(committed.width, file.picture.width);
      EXPECT_TRUE(committed.argb == file.picture.argb);
    } else {
      const std::string committed = testing_support::ReadFile(path.string());
      EXPECT_TRUE(committed == file.bytes ||
                  sample_files::SplitBlocks(committed).rest == file.bytes);
    }
  }
  for (const sample_hud::SampleBlock& block : blocks) {
    SCOPED_TRACE(block.path);
    const std::string path = (fs::path(QV_SAMPLE_DIR) / block.path).string();
    const std::string committed = testing_support::ReadFile(path);
    const std::string made = sample_hud::WithBlock(committed, block);
    if (update && made != committed) {
      ASSERT_TRUE(testing_support::WriteFile(path, made));
    }
    EXPECT_TRUE(testing_support::ReadFile(path) == made);
  }
}

// Every action the level model scores gets points from the sample's
// scores.ini, in the file's own order of the action numbers.
TEST(SampleHudFiles, EveryScoredActionHasPoints) {
  ASSERT_EQ(std::size(sample_result::kScorePoints), static_cast<size_t>(kScoreValueCount));
  for (int i = 0; i < kScoreValueCount; ++i) {
    EXPECT_STREQ(sample_result::kScorePoints[i].first, ScoreValueKey(i));
    EXPECT_GT(sample_result::kScorePoints[i].second, 0) << ScoreValueKey(i);
  }
}

TEST(SampleHudFiles, BlocksReplaceTheirOwnPartOnly) {
  const sample_hud::SampleBlock top{"f", "hud", "#A=1\n", true};
  const std::string bom = "\xEF\xBB\xBF";
  const std::string first = sample_hud::WithBlock(bom + "[S]\nk=v\n", top);
  EXPECT_EQ(first, bom + sample_hud::BlockBegin("hud") + "#A=1\n" + sample_hud::BlockEnd("hud") +
                       "[S]\nk=v\n");
  const sample_hud::SampleBlock changed{"f", "hud", "#A=2\n", true};
  const std::string second = sample_hud::WithBlock(first + "[T]\n", changed);
  EXPECT_EQ(second, bom + sample_hud::BlockBegin("hud") + "#A=2\n" + sample_hud::BlockEnd("hud") +
                        "[S]\nk=v\n[T]\n");
  const sample_hud::SampleBlock tail{"f", "fx", "[X]\n", false};
  EXPECT_EQ(sample_hud::WithBlock("[main]", tail),
            "[main]\n" + sample_hud::BlockBegin("fx") + "[X]\n" + sample_hud::BlockEnd("fx"));
}

TEST_F(HudLevel, ThePanelsFollowTheSampleLevelFromStartToWin) {
  Flags();
  EnterLevel({2, 4, 30, 76});
  Interface::UIInterface* hud = Hud();
  ASSERT_NE(hud, nullptr);
  ASSERT_NE(Time(), nullptr);
  ASSERT_NE(Resources(), nullptr);
  ASSERT_NE(Tasks(), nullptr);
  // The start: the food value shows the store's amount, the workers' stays
  // hidden, the caption names the level, the rows wait for their tracks.
  Interface::UIResourceValue* food = Resources()->Value(kResourceFood);
  ASSERT_NE(food, nullptr);
  EXPECT_FALSE(food->IsHidden());
  EXPECT_EQ(food->value, sample_level::kStartFood);
  EXPECT_TRUE(Resources()->Value(kResourceWorker)->IsHidden());
  EXPECT_EQ(hud->FindChild("Level")->Text(), u"Level 1");
  ASSERT_EQ(Tasks()->RowCount(), 2);
  EXPECT_TRUE(Tasks()->Row(0)->IsHidden());
  UntilReady();
  EXPECT_FALSE(Tasks()->Row(0)->IsHidden());
  EXPECT_FALSE(Tasks()->Row(1)->IsHidden());
  EXPECT_EQ(Tasks()->Row(0)->FindChild("TaskText")->Text(), u"Build the farm");

  // The farm's cost leaves the food at once.
  Click(sample_level::kFarmX, sample_level::kFarmY);
  EXPECT_EQ(food->value, sample_level::kStartFood - sample_level::kFarmBuildFood);
  EXPECT_EQ(food->Text(), u"5");
  // Built: the task's dot turns green and a flare flies to it.
  ASSERT_TRUE(StepUntil([&] { return journal.Count(2) > 0; }, 2000));
  int32_t builtTask = 0;
  for (const GameEvent& e : journal.seen) {
    if (e.id == 2) builtTask = e.value1;
  }
  Steps(1);
  const Task::UILevelTask* row = Tasks()->Row(0);
  EXPECT_FALSE(row->FindChild("DotGreen")->IsHidden());
  EXPECT_TRUE(row->FindChild("DotRed")->IsHidden());
  IntPair dot{};
  ASSERT_TRUE(hud->GetTaskAnchor(builtTask, &dot));
  const FxManager::cBezierPyro* landing = nullptr;
  for (int i = 0; i < FxManager::cTaskEffect::kFlares; ++i) {
    const FxManager::cBezierPyro* flare = FxManager::cFxManager::TaskEffect()->Flare(i);
    if (flare && flare->GetState() != FxManager::cSimplePyro::kIdle) landing = flare;
  }
  ASSERT_NE(landing, nullptr);
  // The flight ends on the dot.
  Steps(100);
  EXPECT_NEAR(landing->GetPosition().x, dot.x, 1.0f);
  EXPECT_NEAR(landing->GetPosition().y, dot.y, 1.0f);
  // The farm's first harvest: food arrives and its number swells.
  journal.seen.clear();
  ASSERT_TRUE(StepUntil(
      [&] {
        for (const GameEvent& e : journal.seen) {
          if (e.id == 76 && e.kind == kResourceFood) return true;
        }
        return false;
      },
      2000));
  EXPECT_FALSE(food->numberBump.timer.IsFinished());
  EXPECT_EQ(food->value, GetResourceStore()->amounts[kResourceFood]);
  EXPECT_EQ(food->incomeText,
            u"(+" + std::u16string(1, u'0' + GetResourceStore()->income[1]) + u")");

  // The mine repaired, the level is won.
  Click(sample_level::kMineX, sample_level::kMineY);
  ASSERT_TRUE(StepUntil([&] { return Game::GetLevelModel()->state == Game::kLevelOver; }, 4000));
  EXPECT_FALSE(Tasks()->Row(1)->FindChild("DotGreen")->IsHidden());
  EXPECT_EQ(Tasks()->Row(1)->FindChild("TaskText")->colour, 0xFF96E696u);

  // The level again in the same run: the rows are made anew and revealed
  // again, the panels start over.
  GetPlayerProfile().SetLevel(1, false);
  StartLevelDirect();
  ASSERT_TRUE(IsLevelRunning());
  ASSERT_EQ(Tasks()->RowCount(), 2);
  EXPECT_TRUE(Tasks()->Row(0)->IsHidden());
  EXPECT_TRUE(Tasks()->Row(0)->FindChild("DotGreen")->IsHidden());
  EXPECT_EQ(Resources()->Value(kResourceFood)->value, sample_level::kStartFood);
  EXPECT_EQ(Time()->shownScore, 0.0f);
  UntilReady();
  EXPECT_FALSE(Tasks()->Row(1)->IsHidden());
}

// Pictures of the HUD for people to look at: early in the level's fill-up,
// half-way through it, and at the win.
TEST_F(HudLevel, PicturesOfTheHudAtTheStartMidFillUpAndAtTheWin) {
  Flags();
  KeepPicturesForReadBack();
  draw = true;
  EnterLevel({2});
  std::vector<uint32_t> pixels;
  auto save = [&](const char* name) {
    pixels = SaveFrame(QV_ARTIFACT_DIR, name);
    ASSERT_FALSE(pixels.empty()) << name;
  };
  auto at = [&](int x, int y) { return pixels[static_cast<size_t>(y) * 1024 + x] & 0xFFFFFF; };
  Steps(20);
  save("hud_level_start.png");
  const std::vector<uint32_t> start = pixels;
  // The menu button and the resource panel's food picture are up.
  EXPECT_EQ(at(sample_hud::kMenuX + 5, sample_hud::kMenuY + 5), 0x8C6239u);
  Steps(60);
  save("hud_fill_up.png");
  // The green bar has filled from the bottom, not yet to the top.
  EXPECT_EQ(at(sample_hud::kBarX + 20, sample_hud::kBarY + sample_hud::kBarH - 5),
            sample_hud::kGreenBar & 0xFFFFFF);
  EXPECT_NE(at(sample_hud::kBarX + 20, sample_hud::kBarY + 5), sample_hud::kGreenBar & 0xFFFFFF);
  UntilReady();
  Click(sample_level::kFarmX, sample_level::kFarmY);
  ASSERT_TRUE(StepUntil([&] { return journal.Count(2) > 0; }, 2000));
  Click(sample_level::kMineX, sample_level::kMineY);
  ASSERT_TRUE(StepUntil([&] { return Game::GetLevelModel()->state == Game::kLevelOver; }, 4000));
  save("hud_won.png");
  // The task panel shows its tasks done.
  const UIWnd* tasks = Tasks();
  const picture_checks::Box panel = picture_checks::BoxAt(tasks->x, tasks->y, tasks->xs, tasks->ys);
  EXPECT_TRUE(picture_checks::Changed(start, pixels, 1024, panel, 0.05));
}

}  // namespace
