// The nine-slice frames: the pieces each class draws and where, from the
// two sets of the plain frame to the tiled sides of the symmetric frame and
// the strip's flipped top.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/draw/sprite.h"
#include "engine/render/graphics/graphics.h"
#include "engine/ui/core/frames.h"
#include "engine/ui/widgets/widget_fixture.h"

namespace {

using Core::FrameDrawList;
using Core::FramePieceDraw;
using Core::UIFrame;
using Core::UIFrameExt;
using Core::UIFrameV;
using ui_test::AddLogChild;

// The draws of a list as (piece key, x, y, w, h, source rows), keys by the
// class's piece slots.
struct Draw {
  std::string piece;
  int x, y, w, h, rows;
  bool operator==(const Draw&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Draw& d) {
  return out << d.piece << " (" << d.x << ", " << d.y << ", " << d.w << ", " << d.h << ") rows "
             << d.rows;
}

class FrameTest : public widget_test::WidgetTest {
 protected:
  // The frame's list with each piece named by its key.
  static std::vector<Draw> DrawsOf(const Core::UIFrameBase& frame,
                                   const std::vector<std::string>& keys) {
    FrameDrawList list;
    frame.BuildDrawList(&list);
    std::vector<Draw> draws;
    for (const FramePieceDraw& d : list) {
      std::string key = "?";
      for (size_t i = 0; i < keys.size(); ++i) {
        if (frame.PieceAt(static_cast<int>(i)) == d.sprite) key = keys[i];
      }
      // Whole columns always; the rows tell a partial piece.
      EXPECT_EQ(d.sx, 0);
      EXPECT_EQ(d.sy, 0);
      EXPECT_EQ(d.sw, d.sprite->GetWidth());
      draws.push_back({key, d.x, d.y, d.w, d.h, d.sh});
    }
    return draws;
  }
  // A piece image of w x h named data/<name>.png and its key line.
  std::string Piece(const std::string& key, const std::string& name, int w, int h) {
    PutImage("data/" + name + ".png", w, h);
    return key + "=data/" + name + ".png\n";
  }
};

const std::vector<std::string> kFrameKeys = {
    "left",  "top",  "bottom",  "center",  "cornertop",  "cornerbottom",
    "left2", "top2", "bottom2", "center2", "cornertop2", "cornerbottom2"};

TEST_F(FrameTest, FrameStretchesEdgesSidesAndMiddleBetweenMirroredCorners) {
  const std::string set = Piece("cornertop", "ct", 12, 10) + Piece("cornerbottom", "cb", 14, 16) +
                          Piece("left", "l", 8, 4) + Piece("top", "t", 4, 6) +
                          Piece("bottom", "b", 4, 5) + Piece("center", "c", 4, 4);
  const std::string set2 = Piece("cornertop2", "ct2", 2, 2) + Piece("cornerbottom2", "cb2", 2, 2) +
                           Piece("left2", "l2", 2, 2) + Piece("top2", "t2", 2, 2) +
                           Piece("bottom2", "b2", 2, 2);
  auto* frame = Load<UIFrame>("[w]\nx=100\ny=50\nxs=200\nys=120\nstage=1\n" + set + set2);
  EXPECT_EQ(frame->state, kWndStateIgnore);  // whatever the file says: the loader sets it
  const std::vector<Draw> expected = {
      {"top", 112, 50, 176, 6, 6},
      {"bottom", 114, 165, 172, 5, 5},
      {"left", 100, 60, 8, 94, 4},
      {"left", 292, 60, -8, 94, 4},
      {"center", 108, 60, 184, 94, 4},
      {"center", 112, 56, 176, 4, 4},    // under the top edge
      {"center", 114, 154, 172, 11, 4},  // over the bottom edge
      {"cornertop", 100, 50, 12, 10, 10},
      {"cornertop", 288, 50, -12, 10, 10},
      {"cornerbottom", 100, 154, 14, 16, 16},
      {"cornerbottom", 286, 154, -14, 16, 16},
  };
  EXPECT_EQ(DrawsOf(*frame, kFrameKeys), expected);
  // Any other state draws the second set, which lacks its middle: nothing.
  frame->state = kWndStateNormal;
  EXPECT_TRUE(DrawsOf(*frame, kFrameKeys).empty());
  Put("layout.ini",
      "[w]\nx=100\ny=50\nxs=200\nys=120\n" + set + set2 + Piece("center2", "c2", 2, 2));
  frame->Load("layout.ini", "w");
  frame->state = kWndStatePress;
  const std::vector<Draw> second = DrawsOf(*frame, kFrameKeys);
  ASSERT_FALSE(second.empty());
  EXPECT_EQ(second[0].piece, "top2");
}

TEST_F(FrameTest, FrameExtDrawsMirroredHalvesAndTilesItsSides) {
  const std::string pieces = Piece("cornertop", "ct", 10, 10) +
                             Piece("cornerbottom", "cb", 10, 10) + Piece("left", "l", 6, 20) +
                             Piece("top", "t", 4, 6) + Piece("bottom", "b", 4, 6) +
                             Piece("center", "c", 4, 4);
  // An odd width: the halves meet at x + 50 and the right half ends at 90,
  // one pixel short of the right corner at 91.
  auto* frame = Load<UIFrameExt>("[w]\nxs=101\nys=70\n" + pieces);
  const std::vector<Draw> expected = {
      {"top", 10, 0, 40, 6, 6},
      {"top", 50, 0, -40, 6, 6},
      {"bottom", 10, 64, 40, 6, 6},
      {"bottom", 50, 64, -40, 6, 6},
      {"left", 0, 10, 6, 20, 20},
      {"left", 95, 10, -6, 20, 20},
      {"left", 0, 30, 6, 20, 20},
      {"left", 95, 30, -6, 20, 20},
      {"left", 0, 50, 6, 10, 10},  // the top rows of the side
      {"left", 95, 50, -6, 10, 10},
      {"center", 10, 10, 40, 50, 4},
      {"center", 50, 10, -40, 50, 4},
      {"cornertop", 0, 0, 10, 10, 10},
      {"cornertop", 91, 0, -10, 10, 10},
      {"cornerbottom", 0, 60, 10, 10, 10},
      {"cornerbottom", 91, 60, -10, 10, 10},
  };
  EXPECT_EQ(DrawsOf(*frame, kFrameKeys), expected);
  // A side band of two whole tiles: no partial rows.
  frame->ys = 60;
  int sides = 0;
  for (const Draw& d : DrawsOf(*frame, kFrameKeys)) {
    if (d.piece != "left") continue;
    ++sides;
    EXPECT_EQ(d.rows, 20);
  }
  EXPECT_EQ(sides, 4);
}

TEST_F(FrameTest, FrameVEndsInTheFlippedTopWithoutABottom) {
  const std::vector<std::string> keys = {"top", "bottom", "center"};
  const std::string pieces = Piece("top", "t", 8, 10) + Piece("center", "c", 8, 7);
  auto* frame = Load<UIFrameV>("[w]\nxs=30\nys=50\n" + pieces);
  const std::vector<Draw> expected = {
      {"top", 0, 0, 30, 10, 10},   {"top", 0, 40, 30, -10, 10}, {"center", 0, 10, 30, 7, 7},
      {"center", 0, 17, 30, 7, 7}, {"center", 0, 24, 30, 7, 7}, {"center", 0, 31, 30, 7, 7},
      {"center", 0, 38, 30, 2, 2},  // reaches the flipped top
  };
  EXPECT_EQ(DrawsOf(*frame, keys), expected);
  // Loading again replaces every piece, here with a bottom among them.
  Put("layout.ini", "[w]\nxs=30\nys=50\n" + pieces + Piece("bottom", "b", 8, 6));
  frame->Load("layout.ini", "w");
  const std::vector<Draw> withBottom = DrawsOf(*frame, keys);
  ASSERT_EQ(withBottom.size(), 7u);
  EXPECT_EQ(withBottom[1], (Draw{"bottom", 0, 44, 30, 6, 6}));
  EXPECT_EQ(withBottom.back(), (Draw{"center", 0, 38, 30, 6, 6}));
}

TEST_F(FrameTest, MissingPiecesHiddenFramesAndTinyWindows) {
  // A missing piece: no frame, but the children are drawn.
  auto* frame = Load<UIFrameV>("[w]\nxs=30\nys=50\n" + Piece("center", "c", 8, 7));
  auto* child = AddLogChild(frame, "child", 0, 0, 5, 5);
  EXPECT_TRUE(DrawsOf(*frame, {"top", "bottom", "center"}).empty());
  ASSERT_TRUE(grBeginFrame());
  frame->Draw();
  EXPECT_EQ(ui_test::gLog, std::vector<std::string>{"draw child"});
  // Hidden: neither the frame nor its children.
  frame->SetHidden(true);
  EXPECT_EQ(frame->Draw(), 0);
  grEndFrame(nullptr, nullptr);
  EXPECT_EQ(ui_test::gLog.size(), 1u);
  (void)child;

  // A window smaller than its corners keeps the corners and leaves out every
  // piece whose extent is empty or negative.
  auto* tiny = Load<UIFrameExt>("[w]\nxs=16\nys=12\n" + Piece("cornertop", "ct", 10, 10) +
                                Piece("cornerbottom", "cb", 10, 10) + Piece("left", "l", 6, 20) +
                                Piece("top", "t", 4, 6) + Piece("bottom", "b", 4, 6) +
                                Piece("center", "c", 4, 4));
  const std::vector<Draw> draws = DrawsOf(*tiny, kFrameKeys);
  ASSERT_EQ(draws.size(), 4u);
  for (const Draw& d : draws) EXPECT_NE(d.piece.find("corner"), std::string::npos) << d;
}

}  // namespace
