// The drum fire: a map effect that the rain puts out and that then leaves
// the map; without an effect name it has nothing to burn and stays.
#include <gtest/gtest.h>

#include "game/objects/effects/effects_fixture.h"
#include "game/objects/level/drums.h"
#include "game/objects/level/register_level_objects.h"

namespace {

using Map::cDrumFire;

class DrumFireTest : public effects_test::EffectsTest {
 protected:
  void SetUp() override {
    EffectsTest::SetUp();
    Map::RegisterLevelObjectClasses();
  }
  cDrumFire* Fire(const char* name) {
    cDrumFire* fire = LoadSection<cDrumFire>(
        std::string("[Fire]\ntype=fx\nsubType=drumfire\nx=200\ny=200\neffectname=") + name + "\n",
        "Fire");
    if (fire) fire->RegisterInModel(*GetGameEventManager());
    return fire;
  }
};

TEST_F(DrumFireTest, TheRainPutsItOutAndItLeaves) {
  cDrumFire* fire = Fire("Stream");
  ASSERT_NE(fire, nullptr);
  Step(40);
  ASSERT_TRUE(fire->IsEmitting()) << "it burns until the rain";
  SendGameEvent(GameEvent(kEventDrumsSounded));
  EXPECT_FALSE(fire->IsEmitting());
  EXPECT_GE(StepUntil([&] { return !InMap(fire); }, 200), 0);
}

TEST_F(DrumFireTest, WithoutAnEffectNameNothingBurnsAndItStays) {
  cDrumFire* fire = Fire("");
  ASSERT_NE(fire, nullptr);
  EXPECT_EQ(fire->Effect(), nullptr);
  SendGameEvent(GameEvent(kEventDrumsSounded));
  Step(200);
  EXPECT_TRUE(InMap(fire));
}

}  // namespace
