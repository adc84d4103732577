// The background's states with their caustics, the frost over the gold
// time and the flying witch's turns.
#include <gtest/gtest.h>

#include "animation_description.h"
#include "decor_fixture.h"
#include "engine/anim/keyframe/animation_writer.h"
#include "game/objects/decor/backdrop.h"
#include "game/rules/level_balance.h"

namespace decor_test {
namespace {

using Map::cBack;
using Map::cColdEffect;
using Map::cFlyingWitch;

// A background with looks in slots 0 to 3 starts in slot 3; the caustics
// of every state are hidden in turn, and each change of state hides the
// old state's caustic and shows the new one's. Slots are held to 0..20.
TEST_F(DecorTest, TheBackgroundShowsOnlyItsStatesCaustic) {
  std::string ini;
  std::vector<std::string> sections;
  for (int i = 1; i <= 5; ++i) {
    const std::string tag = "BackCaustic" + std::to_string(i);
    ini += Section(tag, "fx", "caustic", "anim0=walk\n");
    sections.push_back(tag);
  }
  ini += Section("Back", "simple", "back", "anim0=walk\nanim1=walk\nanim2=walk\nanim3=walk\n");
  sections.push_back("Back");
  const std::vector<Map::cObject*> objects = LoadSections(ini, sections);
  auto* back = dynamic_cast<cBack*>(objects.back());
  ASSERT_NE(back, nullptr);
  const auto shown = [&] {
    std::vector<int> out;
    for (int i = 0; i < 5; ++i)
      if (!objects[static_cast<size_t>(i)]->IsHidden()) out.push_back(i + 1);
    return out;
  };
  EXPECT_EQ(back->GetCurrentAnimation(), 3);
  EXPECT_EQ(shown(), std::vector<int>{4});
  EXPECT_EQ(back->transitionTimer.period, cBack::kTransitionMs);
  EXPECT_TRUE(back->transitionTimer.IsFinished());

  back->SetCurrentAnimation(1, false);
  EXPECT_EQ(shown(), std::vector<int>{2});
  back->SetCurrentAnimation(1, false);
  EXPECT_EQ(shown(), std::vector<int>{2});
  back->SetCurrentAnimation(99, false);
  EXPECT_EQ(back->GetCurrentAnimation(), 20);
  EXPECT_TRUE(shown().empty());
  back->SetCurrentAnimation(-4, false);
  EXPECT_EQ(back->GetCurrentAnimation(), 0);
  EXPECT_EQ(shown(), std::vector<int>{1});
  EXPECT_FALSE(back->Update(25));
}

// The frost's alpha is the share of the gold time gone, truncated, and 255
// once it has passed (at once for a gold time of 0).
TEST_F(DecorTest, TheFrostGrowsOverTheGoldTime) {
  struct Case {
    int32_t goldTime;
    int32_t afterMs;
    int32_t alpha;
  };
  for (const Case& c : {Case{60000, 0, 0}, Case{60000, 30000, 127}, Case{60000, 59975, 254},
                        Case{60000, 60000, 255}, Case{60000, 90000, 255}, Case{0, 25, 255}}) {
    SCOPED_TRACE(std::to_string(c.goldTime) + " " + std::to_string(c.afterMs));
    map_->Teardown();
    CreateLevelBalance()->tGoldTime = c.goldTime;
    auto* frost = dynamic_cast<cColdEffect*>(
        LoadSections(Section("Frost", "coldeffect", "", "anim0=walk\n"), {"Frost"})[0]);
    ASSERT_NE(frost, nullptr);
    Step(c.afterMs / 25);
    EXPECT_EQ(frost->FrostAlpha(), c.alpha);
    const auto vertices = DrawnVertices([&] { map_->Draw(); });
    ASSERT_EQ(vertices.size(), 4u);
    EXPECT_EQ(vertices[0].diffuse >> 24, static_cast<uint32_t>(c.alpha));
  }
  DestroyLevelBalance();
}

class WitchTest : public DecorTest {
 protected:
  void SetUp() override {
    DecorTest::SetUp();
    // One second long, its "normal" track from 0.2 to 0.8 s.
    N_Animation root;
    std::string error;
    ASSERT_TRUE(ReadAnimationDescription(
        "<animation name=\"witch\"><track name=\"normal\" start=\"0.2\" end=\"0.8\"/>"
        "<channel name=\"Alpha\"><key time=\"0\" value=\"1\"/><key time=\"1\" value=\"1\"/>"
        "</channel><channel name=\"ScaleX\"><key time=\"0\" value=\"1\"/></channel>"
        "<channel name=\"ScaleY\"><key time=\"0\" value=\"1\"/></channel></animation>",
        &root, &error))
        << error;
    ASSERT_TRUE(testing_support::WriteFile("data/flyingwitch/witch.anm2", ""));
    ASSERT_TRUE(SaveAnimation("data/flyingwitch/witch.anm2", root));
    platform::InvalidatePathCache();
  }
};

// The first flight runs over the whole animation; then the witch turns at
// the ends of her "normal" track, back and forth, without an id.
TEST_F(WitchTest, TheWitchFliesHerTrackBackAndForth) {
  WriteIni(
      Map::kFlyingWitchFile,
      "[FlyingWitch]\nanim=data/flyingwitch/witch.anm2\nanimationDirectory=data/flyingwitch\n");
  Map::AddFlyingWitch();
  ASSERT_EQ(map_->Count(), 1);
  auto* witch = dynamic_cast<cFlyingWitch*>(map_->ObjectAt(0));
  ASSERT_NE(witch, nullptr);
  ASSERT_NE(witch->Animation(), nullptr);
  EXPECT_EQ(witch->GetId(), -1);
  EXPECT_FALSE(witch->HasFlag(Map::kFlagClickable));
  EXPECT_FLOAT_EQ(witch->turnTime, 1.0f);

  // One second of 25 ms steps (give or take the float sum).
  const int out = StepUntil([&] { return witch->direction < 0.0f; }, 42);
  EXPECT_GE(out, 39);
  EXPECT_FLOAT_EQ(witch->playTime, 0.8f);
  EXPECT_FLOAT_EQ(witch->turnTime, 0.2f);
  const int back = StepUntil([&] { return witch->direction > 0.0f; }, 26);
  EXPECT_GE(back, 23);
  EXPECT_FLOAT_EQ(witch->playTime, 0.2f);
  EXPECT_FLOAT_EQ(witch->turnTime, 0.8f);
  for (int i = 0; i < 200; ++i) {
    Step(1);
    EXPECT_GE(witch->playTime, 0.19f);
    EXPECT_LE(witch->playTime, 0.81f);
  }
}

TEST_F(WitchTest, AWitchWithoutAnAnimationStandsStill) {
  WriteIni(Map::kFlyingWitchFile, "[FlyingWitch]\nanim=\n");
  Map::AddFlyingWitch();
  auto* witch = dynamic_cast<cFlyingWitch*>(map_->ObjectAt(0));
  ASSERT_NE(witch, nullptr);
  EXPECT_EQ(witch->Animation(), nullptr);
  Step(100);
  EXPECT_FLOAT_EQ(witch->playTime, 0.0f);
  EXPECT_TRUE(DrawnVertices([&] { map_->Draw(); }).empty());

  // Without a map nothing is added.
  DestroyMapContainer();
  map_ = nullptr;
  Map::AddFlyingWitch();
  EXPECT_EQ(GetMap(), nullptr);
  CreateMap();
  map_ = GetMap();
}

}  // namespace
}  // namespace decor_test
