/*
 * Builds scalable frames out of sprite pieces. UIFrameBase loads and owns the pieces, asking the
 * derived class for their number and keys; at each draw it has that class turn position, size and
 * state into a list of stretched pieces, then draws the list from first to last. Later entries lie
 * over earlier ones, so the order in each BuildDrawList matters. The slot numbers must agree with
 * the order of the key tables.
 */
#include "engine/ui/core/frames.h"

#include <string>
#include <utility>

#include "engine/render/draw/draw_calls.h"
#include "engine/render/draw/sprite.h"
#include "engine/render/sprites/sprite_registry.h"
#include "engine/ui/core/stage_ops.h"
#include "engine/ui/ui_ini.h"

namespace Core {

namespace {

int W(const CSprite* piece) {
  return piece->GetWidth();
}

int H(const CSprite* piece) {
  return piece->GetHeight();
}

// The piece (its top `rows` rows when given) stretched into (x, y, w, h),
// mirrored as asked. A window smaller than its corners gives empty or
// negative extents: such a piece is left out.
void Stretch(FrameDrawList* list, CSprite* piece, int x, int y, int w, int h, bool mirrorX = false,
             bool mirrorY = false, int rows = -1) {
  // Callers rely on this test and pass differences such as xs - 2 * wct unchecked.
  if (w <= 0 || h <= 0) return;
  // Mirroring changes the sign of the extent alone: x and y remain the left and top edge of the
  // area covered.
  list->push_back({piece, x, y, mirrorX ? -w : w, mirrorY ? -h : h, 0, 0, W(piece),
                   rows < 0 ? H(piece) : rows});
}

// The four corners of UIFrame and UIFrameExt: the top-left and bottom-left
// pieces at their own size, and their mirrors at the right.
void Corners(FrameDrawList* list, CSprite* cornerTop, CSprite* cornerBottom, int x, int y, int xs,
             int ys) {
  // The two corner sprites may differ in size, so each one is placed by its own width and height.
  const int wct = W(cornerTop), hct = H(cornerTop);
  const int wcb = W(cornerBottom), hcb = H(cornerBottom);
  Stretch(list, cornerTop, x, y, wct, hct);
  Stretch(list, cornerTop, x + xs - wct, y, wct, hct, true);
  Stretch(list, cornerBottom, x, y + ys - hcb, wcb, hcb);
  Stretch(list, cornerBottom, x + xs - wcb, y + ys - hcb, wcb, hcb, true);
}

// UIFrameExt uses this table too, but reads the first six keys alone. The order has to follow
// PieceIndex, once for each set.
constexpr const char* kFrameKeys[UIFrame::kPiecesPerSet * 2] = {
    "left",  "top",  "bottom",  "center",  "cornertop",  "cornerbottom",
    "left2", "top2", "bottom2", "center2", "cornertop2", "cornerbottom2"};
constexpr const char* kFrameVKeys[UIFrameV::kPieceCount] = {"top", "bottom", "center"};

}  // namespace

UIFrameBase::~UIFrameBase() {
  // The slot is emptied as its reference is given up, so no released pointer stays behind.
  for (CSprite*& piece : pieces_) ReleaseSprite(std::exchange(piece, nullptr));
}

void UIFrameBase::Load(const char* file, const char* sectionName) {
  UIWnd::Load(file, sectionName);
  for (int i = 0; i < PieceCount(); ++i) {
    const std::string name = ReadIniText(iniFile.c_str(), section.c_str(), PieceKey(i));
    // The new sprite is fetched before the old one is released, so a second Load with the same
    // name holds a reference throughout. An empty name clears the slot.
    CSprite* piece = name.empty() ? nullptr : GetSprite(name.c_str());
    ReleaseSprite(std::exchange(pieces_[static_cast<size_t>(i)], piece));
  }
  // Has to follow UIWnd::Load, so that state 0 stands whatever the base keys set.
  state = kWndStateIgnore;
}

int UIFrameBase::Draw() {
  if (IsHidden()) return 0;
  BuildDrawList(&drawList_);
  if (!drawList_.empty()) {
    // At full window alpha the texture's own alpha is used as it is; below that it is multiplied
    // by the alpha in the colour.
    const uint8_t alphaOp = (colour >> 24) == 0xFF ? kOpTexture : kOpModulate;
    const DrawState drawState = DrawState::Init(kOpTexture, alphaOp, kOpDisable, kBlendAlpha);
    const bool pushed = PushEffect();
    for (const FramePieceDraw& d : drawList_) {
      grDrawSpriteRect(drawState, d.x, d.y, d.w, d.h, d.sprite, d.sx, d.sy, d.sw, d.sh, colour, 0);
    }
    PopEffect(pushed);
  }
  return UIWnd::Draw();
}

CSprite* UIFrameBase::PieceAt(int index) const {
  return index >= 0 && index < kMaxPieces ? pieces_[static_cast<size_t>(index)] : nullptr;
}

const char* UIFrame::PieceKey(int index) const {
  // The index is not checked: Load passes values below PieceCount, which is 12 here and matches
  // the table.
  return kFrameKeys[index];
}

void UIFrame::BuildDrawList(FrameDrawList* list) const {
  list->clear();
  // State 0 reads slots 0 to 5, other states slots 6 to 11. A missing piece in the chosen set
  // empties the frame; the sets do not stand in for each other.
  const int first = state == kWndStateIgnore ? 0 : kPiecesPerSet;
  CSprite* set[kPiecesPerSet];
  for (int i = 0; i < kPiecesPerSet; ++i) {
    set[i] = pieces_[static_cast<size_t>(first + i)];
    if (!set[i]) return;
  }
  CSprite *left = set[kLeft], *top = set[kTop], *bottom = set[kBottom], *center = set[kCenter];
  CSprite *cornerTop = set[kCornerTop], *cornerBottom = set[kCornerBottom];
  const int wct = W(cornerTop), hct = H(cornerTop), wcb = W(cornerBottom), hcb = H(cornerBottom);
  // The height left between the corners: with ys 100, a top corner of 20 and a bottom corner of
  // 30, the sides are 50 high.
  const int wl = W(left), side = ys - hcb - hct;
  Stretch(list, top, x + wct, y, xs - 2 * wct, H(top));
  Stretch(list, bottom, x + wcb, y + ys - H(bottom), xs - 2 * wcb, H(bottom));
  Stretch(list, left, x, y + hct, wl, side);
  Stretch(list, left, x + xs - wl, y + hct, wl, side, true);
  Stretch(list, center, x + wl, y + hct, xs - 2 * wl, side);
  // The middle also fills under the top edge and over the bottom edge where
  // the corners are taller than the edges.
  Stretch(list, center, x + wct, y + H(top), xs - 2 * wct, hct - H(top));
  // With a bottom corner 30 high and a bottom edge 10 high, this fills the 20 rows above the edge.
  Stretch(list, center, x + wcb, y + ys - hcb, xs - 2 * wcb, hcb - H(bottom));
  // Corners go in last and so lie over the edges, sides and middle.
  Corners(list, cornerTop, cornerBottom, x, y, xs, ys);
}

const char* UIFrameExt::PieceKey(int index) const {
  return kFrameKeys[index];
}

void UIFrameExt::BuildDrawList(FrameDrawList* list) const {
  list->clear();
  for (int i = 0; i < UIFrame::kPiecesPerSet; ++i) {
    if (!pieces_[static_cast<size_t>(i)]) return;
  }
  CSprite *left = pieces_[UIFrame::kLeft], *top = pieces_[UIFrame::kTop];
  CSprite *bottom = pieces_[UIFrame::kBottom], *center = pieces_[UIFrame::kCenter];
  CSprite* cornerTop = pieces_[UIFrame::kCornerTop];
  CSprite* cornerBottom = pieces_[UIFrame::kCornerBottom];
  const int wct = W(cornerTop), hct = H(cornerTop), wcb = W(cornerBottom), hcb = H(cornerBottom);
  // The halves meet at x + xs / 2; with an odd width the right half ends one
  // pixel short of the right corner.
  const int half = xs / 2, bandEnd = ys - hcb;
  // With xs 100 and a corner 10 wide, half is 50: this piece covers x + 10 to x + 50 and its
  // mirror x + 50 to x + 90.
  Stretch(list, top, x + wct, y, half - wct, H(top));
  Stretch(list, top, x + half, y, half - wct, H(top), true);
  Stretch(list, bottom, x + wcb, y + ys - H(bottom), half - wcb, H(bottom));
  Stretch(list, bottom, x + half, y + ys - H(bottom), half - wcb, H(bottom), true);
  const int wl = W(left), hl = H(left);
  int t = hct;
  // Whole tiles at their own height. With hct 20, bandEnd 80 and hl 25, tiles start at 20 and 45,
  // and t stops at 70. The test for hl > 0 keeps a sprite without height from looping forever.
  while (hl > 0 && t + hl <= bandEnd) {
    Stretch(list, left, x, y + t, wl, hl);
    Stretch(list, left, x + xs - wl, y + t, wl, hl, true);
    t += hl;
  }
  // The rest, 10 rows in that example, takes as many rows from the top of the sprite, so it is cut
  // and not squeezed. When the tiles fit exactly the height is 0 and Stretch drops the piece.
  Stretch(list, left, x, y + t, wl, bandEnd - t, false, false, bandEnd - t);
  Stretch(list, left, x + xs - wl, y + t, wl, bandEnd - t, true, false, bandEnd - t);
  Stretch(list, center, x + wct, y + hct, half - wct, bandEnd - hct);
  Stretch(list, center, x + half, y + hct, half - wct, bandEnd - hct, true);
  Corners(list, cornerTop, cornerBottom, x, y, xs, ys);
}

const char* UIFrameV::PieceKey(int index) const {
  return kFrameVKeys[index];
}

void UIFrameV::BuildDrawList(FrameDrawList* list) const {
  list->clear();
  CSprite *top = pieces_[kTop], *bottom = pieces_[kBottom], *center = pieces_[kCenter];
  if (!top || !center) return;
  Stretch(list, top, x, y, xs, H(top));
  // The offset from y at which the tiled middle has to end, which is the top of the lower piece.
  int limit = 0;
  if (bottom) {
    Stretch(list, bottom, x, y + ys - H(bottom), xs, H(bottom));
    limit = ys - H(bottom);
  } else {
    Stretch(list, top, x, y + ys - H(top), xs, H(top), false, true);
    limit = ys - H(top);
  }
  const int hc = H(center);
  int t = H(top);
  // With a top of 10, a middle of 30 and a limit of 90, tiles start at 10 and 40, leaving 20 rows
  // for the cut piece below.
  while (hc > 0 && t + hc <= limit) {
    Stretch(list, center, x, y + t, xs, hc);
    t += hc;
  }
  Stretch(list, center, x, y + t, xs, limit - t, false, false, limit - t);
}

}  // namespace Core
