// What the HUD keeps clear on the sample's first level, each with the
// level's files changed so that only the rule at stake keeps it: the start
// board off the panels when its own place lies on one, and off an object
// nothing but a task names; and the boxes the HUD says it covers (which a
// text the map places keeps clear of) hold what a panel with a picture of
// its own and parts draws on the finished frame.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "frame_sight.h"
#include "game/map/map.h"
#include "game/map/map_draw_context.h"
#include "hud_fixture.h"
#include "hud_sight.h"
#include "support/test_support.h"

namespace {

using hud_test::HudLevel;

struct Box {
  int left, top, right, bottom;
  bool Overlaps(const Box& o) const {
    return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
  }
  std::string Text() const {
    return std::to_string(left) + "," + std::to_string(top) + " to " + std::to_string(right) + "," +
           std::to_string(bottom);
  }
};

Box BoxOf(const UIWnd& window) {
  return {window.x, window.y, window.x + std::abs(window.xs), window.y + std::abs(window.ys)};
}

// The start prompt's board as the sample has it, at another place of its
// own.
std::string BoardAt(int x, int y) {
  return "[Main]\nx=" + std::to_string(x) + "\ny=" + std::to_string(y) +
         "\nxs=400\nys=44\n"
         "[Start]\ntype=text\nx=0\ny=0\nxs=400\nys=44\nstage=0\nselect=1\nxalign=0\nyalign=0\n"
         "name=#INTERFACE_START\nignore=data/interface/result/prompt.png\n";
}

class HudCover : public HudLevel {
 protected:
  // The level's first worker is out: the board shows.
  const UIWnd* ShownBoard() {
    EnterLevel();
    UntilReady();
    const UIWnd* board = Hud()->FindChild("Message");
    EXPECT_TRUE(board && !board->IsHidden()) << "no start board";
    return board && !board->IsHidden() ? board : nullptr;
  }
  std::string Read(const std::string& relative) {
    return testing_support::ReadFile(Path(relative));
  }
};

// Its own place on the time bar: the board stands on the screen, off every
// panel where it rests.
TEST_F(HudCover, TheStartBoardWhoseOwnPlaceIsOnAPanelStandsOffIt) {
  Flags();
  Put("data/interface/message.ini", BoardAt(0, 0));
  const UIWnd* board = ShownBoard();
  ASSERT_NE(board, nullptr);
  const Box at = BoxOf(*board);
  EXPECT_TRUE(at.left >= 0 && at.top >= 0 && at.right <= 1024 && at.bottom <= 768) << at.Text();
  for (const char* name :
       {"TimeInterface", "BonusInterface", "ResourceInterface", "TaskInterface", "Menu", "Level"}) {
    const UIWnd* panel = Hud()->FindChild(name);
    ASSERT_NE(panel, nullptr) << name;
    const Box rests{panel->loadedX, panel->loadedY, panel->loadedX + std::abs(panel->xs),
                    panel->loadedY + std::abs(panel->ys)};
    EXPECT_FALSE(at.Overlaps(rests))
        << "the board at " << at.Text() << " lies on the " << name << " panel at " << rests.Text();
  }
}

// A stone that takes no orders, which a task of the level names, under the
// board's own place: the board leaves it clear, as it does what the player
// is to click.
TEST_F(HudCover, TheStartBoardLeavesAnObjectOnlyATaskNamesClear) {
  Flags();
  Put("data/maps/1/map.ini", Read("data/maps/1/map.ini") +
                                 "\n[Stone1]\ntype=simple\nsubType=tree\nx=512\ny=662\n"
                                 "boundXS=40\nboundYS=20\n");
  Put("data/maps/1/task.ini", Read("data/maps/1/task.ini") +
                                  "[MoveStone]\ntype=repair\norder=3\nobjectTag=Stone1\n"
                                  "objectsMax=1\nobjectsName=#OBJ_MINE\n");
  const UIWnd* board = ShownBoard();
  ASSERT_NE(board, nullptr);
  const Map::cObject* stone = GetMap()->FindByTag("Stone1");
  ASSERT_NE(stone, nullptr);
  ASSERT_FALSE(stone->HasFlag(Map::kFlagClickable));
  const IntPair at = stone->GetIntPosition(), offset = stone->GetBoundOffset(),
                half = stone->GetBoundSize();
  const Box box{at.x + offset.x - half.x, at.y + offset.y - half.y, at.x + offset.x + half.x,
                at.y + offset.y + half.y};
  EXPECT_FALSE(BoxOf(*board).Overlaps(box))
      << "the board at " << BoxOf(*board).Text() << " lies over the stone at " << box.Text();
}

// The level's caption, a panel with a picture of its own (its board),
// given a part: every pixel the panel draws on the finished frame, itself
// or by its part, lies in a box the HUD says it covers, and so does the
// part's rectangle.
TEST_F(HudCover, APanelWithAPictureOfItsOwnAndPartsCoversBoth) {
  KeepPicturesForReadBack();
  Flags();
  EnterLevel();
  UntilReady();
  // The panels have slid in.
  Steps(120);
  UIWnd* caption = Hud()->FindChild("Level");
  ASSERT_NE(caption, nullptr);
  ASSERT_EQ(caption->GetChildCount(), 0);
  auto* part = new UIWnd;
  part->MoveTo(caption->x + 20, caption->y + caption->ys - 10);
  part->xs = 60;
  part->ys = 30;
  caption->AddChild(part);
  std::vector<ScreenBox> boxes;
  Hud()->CoveredBoxes(&boxes);
  const auto held = [&](int left, int top, int right, int bottom) {
    for (const ScreenBox& b : boxes)
      if (b.left <= left && b.top <= top && right <= b.right && bottom <= b.bottom) return true;
    return false;
  };
  EXPECT_TRUE(held(part->x, part->y, part->x + part->xs, part->y + part->ys)) << "the part";
  {
    const catalogue_test::FrameSight frame;
    EXPECT_TRUE(frame.OfWindow(*caption).picture.Shown()) << "the caption draws nothing";
    for (const std::string& fault : catalogue_test::UncoveredHudFaults(frame))
      ADD_FAILURE() << fault;
  }
  // The caption lets go of its part and destroys it.
  caption->RemoveChild(part);
}

}  // namespace
