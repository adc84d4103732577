// The witches' scenes of levels 1, 33, 8 and 37: when their spells land and
// on whom, what they leave behind, and when they go.
#include <gtest/gtest.h>

#include "game/map/map_interfaces.h"
#include "game/objects/level/witches/witch_scenes.h"
#include "witches_fixture.h"

namespace {

using Map::cThrowingWitch;
using Map::cWitch_1lvl;
using Map::cWitch_33lvl;
using Map::cWitch_37lvl;
using Map::cWitch_8lvl;
using witches_test::WitchesTest;

class WitchScenes : public WitchesTest {};

// With idle 400, laugh 300 and cast 1200 ms: 400 ms of the appear effect,
// two idle loops (to 1200), the laugh (to 1500), the cast; the spell leaves
// 975 ms into it (2475) and lands 2000 ms later (4475); the cast ends at
// 2700, six idle loops later the smoke is set off (5100), and 2000 ms after
// that she goes (7100).
TEST_F(WitchScenes, TheLevel1And33WitchesThrowOnTheirTimelineAndGo) {
  const struct {
    const char* type;
    bool targetOnMap;
    const char* targetTag;
    float launchDx;
    bool postsLeave;
  } cases[] = {
      {"Witch_1lvl", true, "Totem11", -60.0f, false},
      {"Witch_33lvl", true, "IceHeart1", 60.0f, true},
      {"Witch_1lvl", false, "Totem11", -60.0f, false},
      {"Witch_33lvl", false, "IceHeart1", 60.0f, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.type) + (c.targetOnMap ? " with" : " without") + " its target");
    map_->Teardown();
    listener.seen.clear();
    now = 0;
    std::string ini = Section("Witch", c.type, 300, 200);
    if (c.targetOnMap) ini += Section(c.targetTag, "decor", 700, 500);
    Write("map.ini", ini);
    if (c.targetOnMap) Load<Map::cObject>("", c.targetTag);
    cThrowingWitch* witch = std::string(c.type) == "Witch_1lvl"
                                ? static_cast<cThrowingWitch*>(Load<cWitch_1lvl>("", "Witch"))
                                : Load<cWitch_33lvl>("", "Witch");
    const int32_t id = witch->GetId();
    EXPECT_FALSE(witch->HasFlag(Map::kFlagClickable));
    witch->GetAnimation(cThrowingWitch::kAnimIdle).SetPeriod(400);
    witch->GetAnimation(cThrowingWitch::kAnimLaugh).SetPeriod(300);
    witch->GetAnimation(cThrowingWitch::kAnimCast).SetPeriod(1200);

    // The flight is set before the throw: from beside her hand to the
    // target, over the midpoint lifted 100 pixels.
    const float tx = c.targetOnMap ? 700.0f : 0.0f, ty = c.targetOnMap ? 500.0f : 0.0f;
    const auto& path = witch->projectile->Path();
    ASSERT_EQ(path.size(), 2u);
    EXPECT_FLOAT_EQ(path[0].x, 300.0f + c.launchDx);
    EXPECT_FLOAT_EQ(path[0].y, 200.0f);
    EXPECT_FLOAT_EQ(path[1].x, tx);
    EXPECT_FLOAT_EQ(path[1].y, ty);
    EXPECT_FLOAT_EQ(path[1].controlX, tx + (300.0f - tx) * 0.5f);
    EXPECT_FLOAT_EQ(path[1].controlY, ty + (200.0f - ty) * 0.5f - 100.0f);

    Run(375);
    EXPECT_EQ(witch->state, cThrowingWitch::kAppear);
    Run(25);
    EXPECT_EQ(witch->state, cThrowingWitch::kIdle);
    Run(800);
    EXPECT_EQ(witch->state, cThrowingWitch::kLaugh);
    Run(300);
    EXPECT_EQ(witch->state, cThrowingWitch::kCast);
    Run(950);
    EXPECT_FALSE(witch->projectile->IsFlying());
    Run(25);
    EXPECT_TRUE(witch->projectile->IsFlying());

    ASSERT_GE(RunUntil([&] { return !InMap(id); }, 10000), 0);
    const auto hits = Heard(kEventEvilSmokeCast);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].event.tag, GetNameId(c.targetTag));
    EXPECT_EQ(hits[0].at, 1500 + 2975);
    EXPECT_EQ(hits[1].event.tag, GetNameId("EvilSmoke1"));
    EXPECT_EQ(hits[1].at, 2700 + 6 * 400);
    const auto gone = Heard(kEventObjectDeleted);
    ASSERT_EQ(gone.size(), 1u);
    EXPECT_EQ(gone[0].at, hits[1].at + 2000);
    const auto left = Heard(kEventWitch33Acts);
    ASSERT_EQ(left.size(), c.postsLeave ? 1u : 0u);
    if (c.postsLeave) {
      EXPECT_EQ(left[0].at, gone[0].at);
    }
  }
}

class Level8Witch : public WitchesTest {};

// The first fireball lights 3, 4, 5, 8, the second 1, 2, 6, 7. Each fire
// group shows the area spell at the current target: with casts under 2000 ms
// the second throw has moved it before the first group burns.
TEST_F(Level8Witch, TwoFireballsLightTheTwoFireGroupsInOrder) {
  const struct {
    int32_t castMs;
    float firstSpellX, firstSpellY;
  } cases[] = {
      {2400, cWitch_8lvl::kFirstTargetX, cWitch_8lvl::kFirstTargetY},
      {1500, cWitch_8lvl::kSecondTargetX, cWitch_8lvl::kSecondTargetY},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.castMs);
    map_->Teardown();
    listener.seen.clear();
    now = 0;
    auto* witch = Load<cWitch_8lvl>(Section("Witch", "Witch_8lvl", 100, 100), "Witch");
    const int32_t id = witch->GetId();
    witch->GetAnimation(cWitch_8lvl::kAnimCast).SetPeriod(c.castMs);
    witch->GetAnimation(cWitch_8lvl::kAnimCastAgain).SetPeriod(c.castMs);

    // She glides in down and to the right, slowing.
    Run(25);
    const float firstStep = witch->GetX() - 100.0f;
    Run(1000);
    EXPECT_GT(witch->GetX(), 100.0f + firstStep);
    EXPECT_FLOAT_EQ(witch->GetX() - 100.0f, witch->GetY() - 100.0f);
    EXPECT_NEAR(firstStep, 9.7f, 1e-4f);

    ASSERT_GE(RunUntil([&] { return Hits().size() >= 4; }, 20000), 0);
    const FPoint spell = witch->areaSpell->GetPosition();
    EXPECT_FLOAT_EQ(spell.x, c.firstSpellX);
    EXPECT_FLOAT_EQ(spell.y, c.firstSpellY);
    ASSERT_GE(RunUntil([&] { return !InMap(id); }, 20000), 0);
    std::vector<NameId> expected;
    for (int n : {3, 4, 5, 8, 1, 2, 6, 7})
      expected.push_back(GetNameId(("Fire" + std::to_string(n)).c_str()));
    EXPECT_EQ(Hits(), expected);
  }
}

// A path patch fades in through its reveal; anything else is only shown.
class RevealProbe : public Map::cObject, public IPathReveal {
 public:
  void Reveal(int32_t periodMs) override {
    revealedWith = periodMs;
    SetHidden(false);
  }
  void* FindInterface(NameId id) override {
    return id == IPathReveal::kInterface ? static_cast<IPathReveal*>(this)
                                         : Map::cObject::FindInterface(id);
  }
  int32_t revealedWith = -1;
};

class Level37Witch : public WitchesTest {
 protected:
  void DriveAway(const char* tag) {
    GameEvent away(kEventCreatureDrivenAway);
    away.tag = GetNameId(tag);
    SendGameEvent(away);
  }
  template <class T>
  T* AddHidden(const char* tag) {
    Map::ObjectPtr object = Map::MakeMapObject<T>(nullptr);
    T* raw = static_cast<T*>(object.get());
    raw->SetTag(tag);
    raw->SetId(900 + map_->Count());
    raw->SetHidden(true);
    map_->AddObject(std::move(object));
    map_->InvalidateTagIndex();
    return raw;
  }
};

TEST_F(Level37Witch, TheWolfLeavingStartsTheSnowslipAndUncoversThePatches) {
  auto* patch = AddHidden<RevealProbe>("StoneXXLSnow21");
  auto* stone = AddHidden<Map::cObject>("StoneXXLSnow31");
  auto* witch = Load<cWitch_37lvl>(Section("Witch", "Witch_37lvl", 420, 310), "Witch");
  const int32_t id = witch->GetId();

  // Another creature leaving changes nothing.
  DriveAway("Wolf_SE2");
  Run(5000);
  EXPECT_EQ(witch->state, cWitch_37lvl::kWaiting);
  EXPECT_TRUE(effects.empty());

  DriveAway("Wolf_SE1");
  const int32_t called = now;
  ASSERT_GE(RunUntil([&] { return !effects.empty(); }), 0);
  EXPECT_EQ(now - called, 3000);
  EXPECT_EQ(effects[0].name, "Snowslip");
  EXPECT_EQ(effects[0].layer, 6);
  EXPECT_EQ(effects[0].durationMs, 0);
  EXPECT_EQ(effects[0].point, (IntPair{420, 310}));
  Run(2200);
  EXPECT_EQ(witch->state, cWitch_37lvl::kFading);
  EXPECT_TRUE(patch->IsHidden());
  Run(1500);
  EXPECT_EQ(witch->state, cWitch_37lvl::kGone);
  EXPECT_EQ(patch->revealedWith, 700);
  EXPECT_FALSE(patch->IsHidden());
  EXPECT_FALSE(stone->IsHidden());
  EXPECT_TRUE(Heard(kEventSnowSlides).empty());
  Run(3000);
  ASSERT_EQ(Heard(kEventSnowSlides).size(), 1u);
  EXPECT_EQ(Heard(kEventSnowSlides)[0].at, called + 3000 + 2200 + 1500 + 3000);
  EXPECT_GE(RunUntil([&] { return !InMap(id); }, 100), 0);
}

}  // namespace
