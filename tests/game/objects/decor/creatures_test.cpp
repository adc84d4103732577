// Gophers taking turns and bats released by a cleared object.
#include <gtest/gtest.h>

#include "decor_fixture.h"
#include "game/objects/decor/creatures.h"
#include "game/rules/random.h"

namespace decor_test {
namespace {

using Map::cBats;
using Map::cGopher;

// Slots: 0 in the hole and 2 waiting ("walk", looping), 1 popping and 3
// hit ("glow", 200 ms once).
std::string GopherSection(int n, bool active) {
  return DecorTest::Section("Gopher" + std::to_string(n), "gopher", "",
                            "anim0=walk\nanim1=glow\nanim2=walk\nanim3=glow\nboundXS=10\n"
                            "boundYS=10\nisActive=" +
                                std::to_string(active ? 1 : 0) + "\n",
                            100 * n, 300);
}

class GopherTest : public DecorTest {
 protected:
  std::vector<cGopher*> LoadGophers(int count) {
    std::string ini;
    std::vector<std::string> names;
    for (int i = 1; i <= count; ++i) {
      ini += GopherSection(i, i == 1);
      names.push_back("Gopher" + std::to_string(i));
    }
    std::vector<cGopher*> out;
    for (Map::cObject* object : LoadSections(ini, names))
      out.push_back(dynamic_cast<cGopher*>(object));
    return out;
  }
  static int ActiveCount(const std::vector<cGopher*>& gophers) {
    int n = 0;
    for (const cGopher* g : gophers) n += g->isActive;
    return n;
  }
};

// One gopher is out at a time: hit, it goes back to its hole and another,
// drawn from the logged stream among the others listed from the map's last
// gopher, pops out; a lone gopher comes back with nobody else out.
TEST_F(GopherTest, AHitGopherHandsOverToAnotherDrawnFromTheLoggedStream) {
  for (int count : {1, 2, 3}) {
    SCOPED_TRACE(count);
    map_->Teardown();
    Random::Init(5);
    const int expectedIndex = count > 1 ? Random::get(count - 1) : -1;
    Random::Init(5);
    std::vector<cGopher*> gophers = LoadGophers(count);
    ASSERT_EQ(gophers.size(), static_cast<size_t>(count));
    cGopher* first = gophers[0];
    EXPECT_TRUE(first->isActive);
    EXPECT_EQ(first->GetCurrentAnimation(), cGopher::kPopping);
    Step(8);
    EXPECT_EQ(first->GetCurrentAnimation(), cGopher::kWaiting);

    // A gopher still in its hole ignores the click.
    if (count > 1) {
      EXPECT_FALSE(gophers[1]->RequestOperation(true));
      EXPECT_EQ(gophers[1]->GetCurrentAnimation(), cGopher::kInHole);
      EXPECT_EQ(ActiveCount(gophers), 1);
    }
    EXPECT_FALSE(first->RequestOperation(true));
    EXPECT_EQ(first->GetCurrentAnimation(), cGopher::kHit);
    EXPECT_FALSE(first->isActive);
    // A second click on the hit gopher changes nothing.
    EXPECT_FALSE(first->RequestOperation(true));
    EXPECT_EQ(first->popTimer.current, 0);

    const int32_t before = Random::LogicState();
    Step(8);
    EXPECT_EQ(first->GetCurrentAnimation(), cGopher::kInHole);
    if (count == 1) {
      EXPECT_EQ(ActiveCount(gophers), 0);
      EXPECT_EQ(Random::LogicState(), before);
      continue;
    }
    EXPECT_EQ(ActiveCount(gophers), 1);
    // The others were listed from the last gopher of the map back.
    cGopher* chosen = gophers[static_cast<size_t>(count - 1 - expectedIndex)];
    EXPECT_TRUE(chosen->isActive);
    EXPECT_EQ(chosen->GetCurrentAnimation(), cGopher::kPopping);
    EXPECT_NE(Random::LogicState(), before);
  }
}

TEST_F(GopherTest, KeysAndRecordRoundTrip) {
  cGopher* gopher = dynamic_cast<cGopher*>(LoadSections(
      Section("G", "gopher", "", "anim0=walk\nflipX=1\nscale=1.5\nisActive=1\n"), {"G"})[0]);
  ASSERT_NE(gopher, nullptr);
  EXPECT_TRUE(gopher->IsFlipX());
  EXPECT_FLOAT_EQ(gopher->scale, 1.5f);
  const std::vector<uint8_t> record = Record(*gopher);
  cGopher* copy = FromRecord<cGopher>(record, false);
  EXPECT_TRUE(copy->IsFlipX());
  EXPECT_FLOAT_EQ(copy->scale, 1.5f);
  EXPECT_TRUE(copy->isActive);
  EXPECT_EQ(Record(*copy), record);

  gopher->SaveToIni("out.ini");
  EXPECT_EQ(GetIniInt("out.ini", "G", "flipX", 0), 1);
  EXPECT_FLOAT_EQ(GetIniFloat("out.ini", "G", "scale", 0), 1.5f);
  EXPECT_EQ(GetIniInt("out.ini", "G", "isActive", 0), 1);

  // A scale of 0 means 1; a short record fails.
  cGopher* plain =
      dynamic_cast<cGopher*>(LoadSections(Section("H", "gopher", "", "scale=0\n"), {"H"})[0]);
  EXPECT_FLOAT_EQ(plain->scale, 1.0f);
  std::vector<uint8_t> cut = Record(*plain);
  cut.resize(cut.size() - 2);
  BinReader reader;
  reader.Assign(cut.data(), cut.size());
  reader.ReadString();
  reader.ReadString();
  cGopher broken;
  EXPECT_FALSE(broken.LoadBinary(reader));
}

// The bats wait for their target's clearing (any of the three events with
// its tag), fly out 100 ms later for the length of their look, drawn only
// then, and are removed.
TEST_F(DecorTest, BatsFlyOutOnceTheirTargetIsCleared) {
  for (int id : {kEventActionCompleted, kEventSourceHarvested, kEventCreatureDrivenAway}) {
    SCOPED_TRACE(id);
    map_->Teardown();
    auto* bats = dynamic_cast<cBats*>(
        LoadSections(Section("Bats1", "bats", "", "anim0=glow\ntarget=Mine\n"), {"Bats1"})[0]);
    ASSERT_NE(bats, nullptr);
    EXPECT_FALSE(bats->HasFlag(Map::kFlagClickable));
    GameEvent other(id);
    other.tag = GetNameId("Mill");
    SendGameEvent(other);
    Step(10);
    EXPECT_FALSE(bats->IsFlying());
    EXPECT_TRUE(DrawnVertices([&] { map_->Draw(); }).empty());

    GameEvent cleared(id);
    cleared.tag = GetNameId("Mine");
    SendGameEvent(cleared);
    Step(3);
    EXPECT_FALSE(bats->IsFlying());
    Step(1);
    EXPECT_TRUE(bats->IsFlying());
    EXPECT_FALSE(DrawnVertices([&] { map_->Draw(); }).empty());
    EXPECT_NE(StepUntil([&] { return !InMap(bats); }, 9), -1);
  }
}

TEST_F(DecorTest, BatsKeepTheirTargetInBothFiles) {
  auto* bats = dynamic_cast<cBats*>(
      LoadSections(Section("Bats1", "bats", "", "target=Mine\n"), {"Bats1"})[0]);
  const std::vector<uint8_t> record = Record(*bats);
  cBats* copy = FromRecord<cBats>(record);
  EXPECT_STREQ(copy->GetTarget(), "Mine");
  EXPECT_EQ(Record(*copy), record);
  bats->SaveToIni("saved.ini");
  EXPECT_STREQ(GetIniString("saved.ini", "Bats1", "target", ""), "Mine");
  EXPECT_STREQ(GetIniString("saved.ini", "Bats1", "childScript", ""), "data/bonus/icons.ini");
  // Saved at once.
  EXPECT_NE(testing_support::ReadFile("saved.ini").find("target"), std::string::npos);
}

}  // namespace
}  // namespace decor_test
