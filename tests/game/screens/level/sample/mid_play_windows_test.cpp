// Windows that open over a running level: a click in the moment one opened,
// before a person can have seen it, was aimed at the object under it and
// reaches it; a later click is the window's. Level 47's clock tip (closed
// by the early click) and level 36's dialog of the freed fire brother
// (which plays on). A person aims the click where they saw the object just
// before the window came over it.
#include <gtest/gtest.h>

#include "catalogue_brothers_files.h"
#include "catalogue_fixture.h"
#include "catalogue_witches_files.h"
#include "game/levels/view/game_view.h"
#include "game/levels/view/view_common.h"
#include "game/rules/game_event_ids.h"

namespace {

using catalogue_test::ClickOn;
using catalogue_test::ClickPointOf;
using catalogue_test::LeftClick;

constexpr int kUnseenSteps = Game::view::kUnseenWindowMs / 25;

class MidPlayWindows : public catalogue_test::CatalogueLevelTest {
 protected:
  static Game::cGameView* View() { return dynamic_cast<Game::cGameView*>(GetGameView()); }
  // Where a person clicks the object (by tag) as it shows now.
  IntPair SeenAt(const char* tag) {
    IntPair at{};
    Map::cObject* object = Tagged(tag);
    EXPECT_NE(object, nullptr) << tag;
    if (object) {
      EXPECT_EQ(ClickPointOf(*object, &at), "") << tag;
    }
    return at;
  }
  // The orders the object (by tag) took so far.
  int OrdersOf(const char* tag) const {
    int n = 0;
    for (const auto& s : journal.seen)
      n += s.event.id == kEventWorkOrdered && s.event.tag == GetNameId(tag) ? 1 : 0;
    return n;
  }
};

TEST_F(MidPlayWindows, TheClockTipLetsAClickInItsFirstMomentThroughToTheObject) {
  Flags(catalogue_witches::kLevel);
  EnterLevel({kEventWorkOrdered});
  PassUntilReady();
  ASSERT_TRUE(ClickOn("Sack1"));
  const IntPair first = SeenAt("Necro_SE1"), second = SeenAt("Necro_SE2");
  Game::cTips& tips = View()->Tips();
  // The gold time passes: the clock tip opens mid-play.
  ASSERT_TRUE(StepUntil([&] { return tips.IsShown(); }, 2600));
  ASSERT_EQ(tips.state, Game::kClockTip);
  Steps(kUnseenSteps / 2);
  LeftClick(first.x, first.y);
  EXPECT_FALSE(tips.IsShown());
  EXPECT_EQ(OrdersOf("Necro_SE1"), 1);
  // Seen, the tip takes the click (its panel's, or the one that closes it).
  tips.ShowTip(Game::kClockTip, 0, 0, 0);
  Steps(kUnseenSteps + 1);
  LeftClick(second.x, second.y);
  EXPECT_EQ(OrdersOf("Necro_SE2"), 0);
}

TEST_F(MidPlayWindows, AStoryDialogLetsAClickInItsFirstMomentThroughAndPlaysOn) {
  Flags(catalogue_brothers::kLevel);
  EnterLevel({kEventWorkOrdered, kEventOpenDialog});
  PassUntilReady();
  const int opened = journal.Count(kEventOpenDialog);
  const IntPair stone = SeenAt("StoneBrother"), air = SeenAt("AirBrother");
  // Freed, the fire brother opens his dialog when his worker reaches him.
  ASSERT_TRUE(ClickOn("FireBrother"));
  ASSERT_TRUE(StepUntil([&] { return journal.Count(kEventOpenDialog) > opened; }, 800));
  ASSERT_TRUE(StoryShown());
  Steps(kUnseenSteps / 2);
  LeftClick(stone.x, stone.y);
  EXPECT_TRUE(StoryShown());
  EXPECT_EQ(OrdersOf("StoneBrother"), 1);
  // Seen, the dialog takes the clicks while it plays.
  Steps(kUnseenSteps / 2 + 1);
  ASSERT_TRUE(StoryShown());
  LeftClick(air.x, air.y);
  EXPECT_EQ(OrdersOf("AirBrother"), 0);
  EXPECT_TRUE(StoryShown());
}

}  // namespace
