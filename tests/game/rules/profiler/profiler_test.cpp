// The profiler's tree of scopes on a counter the test moves, and the heap
// statistics lines of the game log.
#include <gtest/gtest.h>

#include <string>

#include "game/rules/profiler/profiler.h"
#include "game/rules/rules_fixture.h"

namespace {

// Checks the profiler's scope tree in hand-moved time, and the text of the heap statistics lines.
// The fixture's profiler reads this shared counter through TestCounter, so a scope lasts exactly
// the ticks that Measure adds between Enter and Leave. SetUp rewinds it before each test. The heap
// test needs no clock: it starts the game log, dumps fixed figures and compares the buffered text.
uint64_t gNow = 0;
uint64_t TestCounter() {
  return gNow;
}

// A 1 kHz counter: one tick is one millisecond.
class ProfilerTest : public ::testing::Test {
 protected:
  void SetUp() override { gNow = 0; }
  void Measure(const char* name, uint64_t ms) {
    profiler.Enter(name);
    gNow += ms;
    profiler.Leave();
  }
  Profiler profiler{&TestCounter, 1000};
};

TEST_F(ProfilerTest, AScopeKeepsItsCountAverageAndMaximum) {
  static const char kQuant[] = "QUANT";
  Measure(kQuant, 2);
  Measure(kQuant, 4);
  ASSERT_EQ(profiler.Root()->GetChildCount(), 1);
  const ProfilerNode& node = *profiler.Root()->ChildAt(0);
  EXPECT_EQ(node.count, 2);
  EXPECT_DOUBLE_EQ(node.average, 3.0);
  EXPECT_DOUBLE_EQ(node.maximum, 4.0);
  EXPECT_EQ(profiler.Current(), profiler.Root());
  EXPECT_STREQ(profiler.Root()->name, "Main");
}

TEST_F(ProfilerTest, NodesAreFoundByTheNamesAddressAndNest) {
  // Two static arrays keep separate addresses even with equal text; two equal string literals
  // could be merged into one, and the test would then see a single node.
  static const char kA[] = "FOG";
  static const char kB[] = "FOG";
  Measure(kA, 1);
  Measure(kB, 1);
  EXPECT_EQ(profiler.Root()->GetChildCount(), 2);
  profiler.Enter(kA);
  Measure(kB, 5);
  profiler.Leave();
  const ProfilerNode* a = profiler.Root()->ChildAt(0);
  ASSERT_EQ(a->GetChildCount(), 1);
  EXPECT_EQ(a->ChildAt(0)->parent, a);
  EXPECT_DOUBLE_EQ(a->ChildAt(0)->maximum, 5.0);
  // The first run took 1 ms; the second took no time of its own but contains the nested 5 ms.
  EXPECT_DOUBLE_EQ(a->maximum, 5.0);
}

TEST_F(ProfilerTest, SixChildrenMoveToTheHeapInOrder) {
  static const char kNames[6][2] = {"a", "b", "c", "d", "e", "f"};
  for (const auto& name : kNames) Measure(name, 1);
  const ProfilerNode& root = *profiler.Root();
  ASSERT_EQ(root.GetChildCount(), 6);
  EXPECT_TRUE(root.children.OnHeap());
  // This compares pointers, not text: each node holds the very address passed to Enter.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(root.ChildAt(i)->name, kNames[i]);
}

TEST_F(ProfilerTest, LeavingTheRootStopsAllMeasuring) {
  profiler.Leave();
  EXPECT_EQ(profiler.Current(), nullptr);
  Measure("QUANT", 3);
  EXPECT_EQ(profiler.Root()->GetChildCount(), 0);
}

class HeapStatisticsTest : public rules_fixture::RulesTest {};

TEST_F(HeapStatisticsTest, TotalsAndDifferencesGoToTheGameLog) {
  StartLog();
  DumpHeapStatistics("OnAppInit:Start", false, {10, 25000, 3999});
  DumpHeapStatistics("[OnAppInit:Stage1", true, {10, 25000, 3999});
  // The true flag prints changes from the earlier figures: 14 - 10 is 4 blocks, 2500 more bytes
  // print as 2, and 2999 fewer as -2.
  DumpHeapStatistics("[OnAppInit:Stage2", true, {14, 27500, 1000});
  DumpHeapStatistics(std::string(300, 'x').c_str(), false, {1, 2, 3});
  DumpHeapStatistics(nullptr, false, ReadHeapStatistics());
  const std::string log = GameLogBuffered();
  EXPECT_EQ(log.substr(0, log.find("[Heap][ xx")),
            "[Heap][ OnAppInit:Start ][Total] blocks: 10, size:25, overhead:3\n"
            "[Heap][ [OnAppInit:Stage1 ][Total] blocks: 0, size:0, overhead:0\n"
            "[Heap][ [OnAppInit:Stage2 ][Total] blocks: 4, size:2, overhead:-2\n");
  // A long label is cut (the log's own line limit cuts it further).
  EXPECT_NE(log.find("[Heap][ " + std::string(240, 'x')), std::string::npos);
  // With the check above, this leaves between 240 and 255 of the 300 characters.
  EXPECT_EQ(log.find(std::string(256, 'x')), std::string::npos);
  EXPECT_NE(log.find("[Heap][  ][Total]"), std::string::npos);
}

}  // namespace
