#pragma once
// Nine-slice frames: scalable frames drawn from a few small sprites, so that
// one set of images frames panels of any size. Each piece is the sprite named
// by a key of the window's section (empty or missing: none). Right-hand
// corners and sides are the left-hand images mirrored, so only one image per
// piece is needed.
//
//   UIFrame    ("frame")    corners, edges, sides and middle stretched; two
//                           sets of pieces, the second ("left2", ...) drawn in
//                           every state but 0
//   UIFrameExt ("frameExt") left-right symmetric: edges and middle in two
//                           mirrored halves, the sides tiled
//   UIFrameV   ("frameV")   a vertical strip: top, tiled middle, bottom (or
//                           the top flipped upside down)
//
// Pieces keep their own colours and fade with the window's alpha. A frame
// whose needed pieces are not all there draws only its children; pieces
// whose extent comes out empty or negative (a window smaller than its
// corners) are left out.
//
// Main thread only.
#include <array>
#include <vector>

#include "engine/ui/ui_wnd.h"

namespace Core {

// One piece as drawn: the source rectangle of the sprite stretched into the
// destination rectangle; a negative width (height) mirrors left to right
// (top to bottom) inside [x, x + |w|) ([y, y + |h|)).
struct FramePieceDraw {
  CSprite* sprite = nullptr;
  int x = 0, y = 0, w = 0, h = 0;
  int sx = 0, sy = 0, sw = 0, sh = 0;
  bool operator==(const FramePieceDraw&) const = default;
};
using FrameDrawList = std::vector<FramePieceDraw>;

// What the three frames share: the pieces' lifetime and the draw.
class UIFrameBase : public UIWnd {
 public:
  static constexpr int kMaxPieces = 12;

  // Releases the pieces.
  ~UIFrameBase() override;
  // The base keys, the piece keys in their order, then state 0 (the layout's
  // "stage" sets it afterwards).
  void Load(const char* iniFile, const char* section) override;
  // Hidden: nothing. Otherwise the frame under the window's effect, then
  // the children as UIWnd draws them.
  int Draw() override;

  // The pieces in draw order for the window's position, size and state;
  // empty when a needed piece is missing.
  virtual void BuildDrawList(FrameDrawList* list) const = 0;

  // The piece loaded from the index-th key of the class (null: none).
  CSprite* PieceAt(int index) const;

 protected:
  // The piece keys in load order; a key's index is its piece's slot.
  virtual int PieceCount() const = 0;
  virtual const char* PieceKey(int index) const = 0;

  std::array<CSprite*, kMaxPieces> pieces_{};  // owned references

 private:
  FrameDrawList drawList_;  // kept between draws, so a draw does not allocate
};

class UIFrame : public UIFrameBase {
 public:
  // The pieces of one set in key order: slots 0 to 5 hold set 0 ("left",
  // "top", "bottom", "center", "cornertop", "cornerbottom"), slots 6 to 11
  // set 1 ("left2", ... "cornerbottom2").
  enum PieceIndex { kLeft, kTop, kBottom, kCenter, kCornerTop, kCornerBottom, kPiecesPerSet };

  void BuildDrawList(FrameDrawList* list) const override;

 protected:
  int PieceCount() const override { return 2 * kPiecesPerSet; }
  const char* PieceKey(int index) const override;
};

// Pieces in the slots of UIFrame's set 0.
class UIFrameExt : public UIFrameBase {
 public:
  void BuildDrawList(FrameDrawList* list) const override;

 protected:
  int PieceCount() const override { return UIFrame::kPiecesPerSet; }
  const char* PieceKey(int index) const override;
};

class UIFrameV : public UIFrameBase {
 public:
  // Slots, in key order ("top", "bottom", "center").
  enum PieceIndex { kTop, kBottom, kCenter, kPieceCount };

  // Top and middle are needed; the bottom is optional.
  void BuildDrawList(FrameDrawList* list) const override;

 protected:
  int PieceCount() const override { return kPieceCount; }
  const char* PieceKey(int index) const override;
};

}  // namespace Core
