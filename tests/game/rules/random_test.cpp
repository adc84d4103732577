// The two random streams: exact values from fixed seeds, the logged lines of
// logic draws, and how the seed is chosen.
#include "game/rules/random.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/core/app/app_timer.h"
#include "game/rules/game_log.h"
#include "rules_fixture.h"

namespace {

// Seeds whose first step gives the draw value v (the new state is v << 16).
constexpr int32_t kSeedV0 = -1586432447;
// Draw values run from 0 to 32767. These two lie on either side of the middle, where a range of
// two values changes its result: 2 * 16383 / 32768 gives 0, 2 * 16384 / 32768 gives 1.
constexpr int32_t kSeedV16383 = -1340344767;
constexpr int32_t kSeedV16384 = -512690623;
constexpr int32_t kSeedV32767 = -266602943;

class RandomTest : public rules_fixture::RulesTest {};

TEST_F(RandomTest, FirstDrawsFromFixedSeeds) {
  // The classic C library generator's first values for seed 1.
  Random::Init(1);
  // A limit of 32768 cancels the division by 32768, so get returns the draw value itself.
  for (int expected : {41, 18467, 6334, 26500, 19169}) EXPECT_EQ(Random::get(32768), expected);

  Random::Init(Random::kUnseededState);
  // 100 * 16401 / 32768 = 50.05, cut to 50.
  EXPECT_EQ(Random::get(100), 50);  // v = 16401
  EXPECT_EQ(Random::LogicState(), 1074879734);
}

TEST_F(RandomTest, DrawFormulasAtChosenValues) {
  struct Case {
    const char* what;
    int32_t seed;
    int (*draw)();
    int expected;
  };
  // The integer draws scale v by the number of possible results. getPeriod(-7, 9) has 17 of them,
  // so v = 32767 gives 17 * 32767 / 32768 = 16 and -7 + 16 = 9: the upper end is included. In
  // get(10) the limit is not, and the top is 9. For get(200000), 200000 * 16384 wraps to
  // -1018167296, and divided by 32768 that is -31072.
  const Case cases[] = {
      {"getPeriod(0, 1) below the middle", kSeedV16383, [] { return Random::getPeriod(0, 1); }, 0},
      {"getPeriod(0, 1) from the middle", kSeedV16384, [] { return Random::getPeriod(0, 1); }, 1},
      {"getPeriod lowest", kSeedV0, [] { return Random::getPeriod(-7, 9); }, -7},
      {"getPeriod highest", kSeedV32767, [] { return Random::getPeriod(-7, 9); }, 9},
      {"getPeriod empty range", kSeedV16384, [] { return Random::getPeriod(5, 5); }, 5},
      {"get(1)", kSeedV32767, [] { return Random::get(1); }, 0},
      {"get(0)", kSeedV32767, [] { return Random::get(0); }, 0},
      {"get highest", kSeedV32767, [] { return Random::get(10); }, 9},
      // The 32-bit product wraps as the game always computed it.
      {"get wrapping product", kSeedV16384, [] { return Random::get(200000); }, -31072},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Seeding again for each case keeps the cases independent of their order.
    Random::Init(c.seed);
    EXPECT_EQ(c.draw(), c.expected);
    EXPECT_NE(Random::LogicState(), c.seed);  // every draw advances the stream
  }
  Random::Init(kSeedV16384);
  // v = 16384 is exactly half: 0.5 * 2 = 1 here, and 1 + 0.5 * (3 - 1) = 2 for the period below.
  EXPECT_EQ(Random::getf(2.0f), 1.0f);
  Random::Init(kSeedV16384);
  EXPECT_EQ(Random::getPeriodf(1.0f, 3.0f), 2.0f);
  Random::Init(kSeedV32767);
  // Even the highest draw value stays below the limit, as 32767 / 32768 is less than 1.
  EXPECT_LT(Random::getf(1.0f), 1.0f);
}

TEST_F(RandomTest, LogicDrawsLogTheStepTimeAndVisualDrawsNothing) {
  // The log has to be open before Init, or the first expected line would be missing.
  StartLog();
  Random::Init(125423);
  Random::AddStepTime(75);
  Random::get(100);
  Random::getPeriod(1, 5);
  // Step times add up, so the next two draws are logged at 75 + 25 = 100.
  Random::AddStepTime(25);
  Random::getf(1.0f);
  Random::getPeriodf(0.0f, 1.0f);
  const int32_t logic = Random::LogicState();
  for (int i = 0; i < 3; ++i) {
    Random::get(100, true);
    Random::getPeriod(1, 5, true);
    Random::getf(1.0f, true);
    Random::getPeriodf(0.0f, 1.0f, true);
  }
  EXPECT_EQ(Random::LogicState(), logic);
  EXPECT_NE(Random::VisualState(), 125423);
  EXPECT_STREQ(GameLogBuffered(),
               "[Random]:Init 125423\n"
               "[Random - get ]:75\n"
               "[Random - getPeriod ]:75\n"
               "[Random - getf ]:100\n"
               "[Random - getPeriodf ]:100\n");
  // A new seed also sets the step time back to 0.
  Random::Init(3);
  EXPECT_EQ(Random::GetStepTime(), 0);
}

// The clock hook is a plain function, so the time it reports is kept in a global that the test
// moves by hand.
uint64_t gClockMs = 0;
uint64_t FakeClock() {
  return gClockMs;
}

TEST_F(RandomTest, SeedComesFromTheHookThenTestIniThenTheClock) {
  gClockMs = 1000;
  SetEngineClock(&FakeClock);
  // The timer takes 1000 as its start, so the fake clock must be in place by now. The seed is the
  // time since then: 4321 - 1000 = 3321.
  InitTimer();
  gClockMs = 4321;
  EXPECT_EQ(SeedRandomStreams(), 3321);
  EXPECT_EQ(Random::LogicState(), 3321);

  Put("data/test.ini", "[main]\nGame_Random_Seed=-77\n");
  EXPECT_EQ(SeedRandomStreams(), -77);
  EXPECT_EQ(Random::VisualState(), -77);

  // The fixed seed wins although test.ini is still on disk with its own.
  SetFixedRandomSeed(99);
  StartLog();
  EXPECT_EQ(SeedRandomStreams(), 99);
  EXPECT_STREQ(GameLogBuffered(), "[Random]:Init 99\n");
  // The fixture's Reset clears the fixed seed but not the clock hook, so the test puts the hook
  // back itself.
  SetEngineClock(nullptr);
}

}  // namespace
