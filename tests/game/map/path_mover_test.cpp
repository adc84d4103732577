// The path mover's arithmetic, and the map iterators.
#include "game/map/path_mover.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/map/map_iterators.h"
#include "map_fixture.h"

namespace {

using map_test::MapTest;
using map_test::TestObject;

// Builds a path from literal points in the order given. An empty list gives an empty path, which
// the "no point" case relies on.
PathPoints MakePath(std::initializer_list<PathPoint> points) {
  PathPoints path;
  for (const PathPoint& p : points) path.PushBack(p);
  return path;
}

// The segment is 50 long (30, 40), so a speed of 0.1 per ms gives a step of 0.1 / 50 = 0.002 of
// the segment per ms. After 250 ms the progress is 0.5, which puts the point at (15, 20), and 500
// ms completes it. Advance returns true when a segment ends and keeps returning true once the
// mover has finished.
TEST(PathMover, CrossesASegmentAtItsSpeed) {
  PathMover mover;
  mover.Start(MakePath({{0, 0, 0}, {30, 40, 0}}), 0.1f);
  EXPECT_FLOAT_EQ(mover.Step(), 0.002f);
  EXPECT_FALSE(mover.Advance(250));
  EXPECT_FLOAT_EQ(mover.GetPosition().x, 15.0f);
  EXPECT_FLOAT_EQ(mover.GetPosition().y, 20.0f);
  EXPECT_EQ(mover.GetSegmentDelta(), (IntPair{30, 40}));
  EXPECT_TRUE(mover.Advance(250));
  EXPECT_TRUE(mover.IsFinished());
  EXPECT_TRUE(mover.Advance(25));
}

TEST(PathMover, SetSpeedScalesStopsAndRestartsTheStep) {
  PathMover mover;
  mover.Start(MakePath({{0, 0, 0}, {100, 0, 0}}), 0.1f);
  // Doubling the speed doubles the step: 0.2 over a length of 100 is 0.002.
  mover.SetSpeed(0.2f);
  EXPECT_FLOAT_EQ(mover.Step(), 0.002f);
  mover.SetSpeed(0.0f);  // held in place, the speed kept
  EXPECT_EQ(mover.Step(), 0.0f);
  EXPECT_FLOAT_EQ(mover.Speed(), 0.2f);
  EXPECT_FALSE(mover.Advance(1000));
  // A stopped point moves again: its step comes from the segment.
  mover.SetSpeed(0.05f);
  // 0.05 / 100. Scaling the old step of 0 by a speed ratio could never give this, so the length
  // has to be used again.
  EXPECT_FLOAT_EQ(mover.Step(), 0.0005f);
  EXPECT_FALSE(mover.Advance(1000));
  EXPECT_FLOAT_EQ(mover.GetPosition().x, 50.0f);
}

TEST(PathMover, SegmentLengthsAndEnds) {
  struct Case {
    const char* name;
    PathPoints path;
    bool finishedAtStart;
    float step;
  };
  // Each step is the speed 0.5 divided by the whole-number length. A first segment of zero length
  // finishes the mover at Start, even with a further point behind it, so no step is checked for
  // those cases.
  const Case cases[] = {
      {"repeated point", MakePath({{5, 5, 0}, {5, 5, 0}, {50, 5, 0}}), true, 0.0f},
      {"one point", MakePath({{5, 5, 0}}), true, 0.0f},
      {"no point", MakePath({}), true, 0.0f},
      // A change of level alone is a length like any other.
      {"level change", MakePath({{5, 5, 0}, {5, 5, 3}}), false, 1.0f / 3.0f * 0.5f},
      // The length is truncated: sqrt(2) counts as 1.
      {"truncated", MakePath({{0, 0, 0}, {1, 1, 0}}), false, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PathMover mover;
    mover.Start(c.path, 0.5f);
    EXPECT_EQ(mover.IsFinished(), c.finishedAtStart);
    if (!c.finishedAtStart) {
      EXPECT_FLOAT_EQ(mover.Step(), c.step);
    }
  }
}

TEST(PathMover, DropsTheRestOfASegmentAndGoesOn) {
  PathMover mover;
  mover.Start(MakePath({{0, 0, 0}, {100, 0, 0}, {100, 50, 10}, {100, 50, 10}}), 1.0f);
  // At speed 1 the first segment takes 100 ms. The other 30 ms are dropped, not carried over, so
  // segment 1 starts at progress 0.
  EXPECT_TRUE(mover.Advance(130));
  EXPECT_EQ(mover.Segment(), 1);
  EXPECT_FLOAT_EQ(mover.Progress(), 0.0f);
  // The delta holds x and y only; the change of level by 10 is left out, though it still counts in
  // the length: sqrt(2600) truncates to 50.
  EXPECT_EQ(mover.GetSegmentDelta(), (IntPair{0, 50}));
  EXPECT_FALSE(mover.Advance(25));
  EXPECT_FLOAT_EQ(mover.GetPosition().y, 25.0f * 50.0f / 50.0f);
  // The next segment repeats its point: the movement ends there.
  EXPECT_TRUE(mover.Advance(25));
  EXPECT_TRUE(mover.IsFinished());
  EXPECT_EQ(mover.Segment(), 2);
}

TEST_F(MapTest, IteratorsWalkByTypeAndByParent) {
  TestObject* a = Add(1);
  a->SetType("bonus");
  a->SetSubType("gold");
  TestObject* b = Add(2);
  b->SetType("bonus");
  b->SetSubType("food");
  TestObject* c = Add(3);
  c->SetType("building");
  c->SetParentId(1);
  TestObject* d = Add(4);
  d->SetParentId(1);

  // Takes the iterator by value and drains it, then asks once more: an iterator at its end must go
  // on returning null.
  const auto walk = [](MapObjectIterator it) {
    std::vector<int32_t> ids;
    while (Map::cObject* o = it.Next()) ids.push_back(o->GetId());
    EXPECT_EQ(it.Next(), nullptr);
    return ids;
  };
  EXPECT_EQ(walk(MapObjectIterator("bonus", "")), (std::vector<int32_t>{1, 2}));
  // An empty and a null subtype both mean any subtype.
  EXPECT_EQ(walk(MapObjectIterator("bonus", nullptr)), (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(walk(MapObjectIterator("bonus", "food")), (std::vector<int32_t>{2}));
  EXPECT_EQ(walk(MapObjectIterator("barn", "")), (std::vector<int32_t>{}));

  std::vector<int32_t> children;
  ChildIterator it(1);
  while (Map::cObject* o = it.Next()) children.push_back(o->GetId());
  EXPECT_EQ(children, (std::vector<int32_t>{3, 4}));
  // A parent id of -1 yields no object at all.
  EXPECT_EQ(ChildIterator(-1).Next(), nullptr);

  // Both iterators must end at once when there is no map container. A new one is then stored in
  // map_, so the fixture is not left with the destroyed one.
  DestroyMapContainer();
  EXPECT_EQ(MapObjectIterator("bonus", "").Next(), nullptr);
  EXPECT_EQ(ChildIterator(1).Next(), nullptr);
  map_ = CreateMapContainer();
}

TEST_F(MapTest, MoveWithChildrenMovesDirectChildrenByTheSameOffset) {
  TestObject* parent = Add(1, 100, 100);
  TestObject* icon = Add(2, 110, 90);
  TestObject* bar = Add(3, 95, 120);
  TestObject* grandchild = Add(4, 50, 50);
  icon->SetParentId(1);
  bar->SetParentId(1);
  grandchild->SetParentId(2);
  // The offset is (30.5, -20), so the icon goes from (110, 90) to (140.5, 70) and the bar from
  // (95, 120) to (125.5, 100). The grandchild hangs on the icon, not on the parent, and stays at x
  // 50.
  EXPECT_TRUE(MoveWithChildren(parent, 130.5f, 80));
  EXPECT_FLOAT_EQ(parent->GetX(), 130.5f);
  EXPECT_FLOAT_EQ(icon->GetX(), 140.5f);
  EXPECT_FLOAT_EQ(icon->GetY(), 70);
  EXPECT_FLOAT_EQ(bar->GetX(), 125.5f);
  EXPECT_FLOAT_EQ(bar->GetY(), 100);
  EXPECT_FLOAT_EQ(grandchild->GetX(), 50);
  EXPECT_FALSE(MoveWithChildren(nullptr, 0, 0));
}

}  // namespace
