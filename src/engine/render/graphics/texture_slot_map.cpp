/*
 * Tracks which cells of a texture are taken, as a packed bitmap with a running count of free
 * cells. Finding a place only moves the rectangle; the cells stay free until it is marked used, so
 * the caller must mark it before the next search. Marking and freeing turn pixels into cells
 * through the same rounding, so the same rectangle frees exactly the cells it took.
 */
#include "engine/render/graphics/texture_slot_map.h"

#include <algorithm>

void gTextureSlotMap::Create(int32_t width, int32_t height) {
  // Only whole cells count: a width of 100 gives 12 columns, stored in 2 bytes a row, and the last
  // 4 pixels are never handed out.
  columns_ = std::max(0, width / kCell);
  rows_ = std::max(0, height / kCell);
  rowBytes_ = (columns_ + 7) / 8;
  bits_.assign(static_cast<size_t>(rowBytes_) * rows_, 0);
  freeCells_ = columns_ * rows_;
}

void gTextureSlotMap::Clear() {
  bits_.clear();
  columns_ = rows_ = rowBytes_ = 0;
  freeCells_ = 0;
}

bool gTextureSlotMap::IsUsed(int col, int row) const {
  // Cells outside the grid count as used, so nothing can be placed there.
  if (col < 0 || row < 0 || col >= columns_ || row >= rows_) return true;
  return (bits_[static_cast<size_t>(row) * rowBytes_ + (col >> 3)] >> (col & 7)) & 1;
}

bool gTextureSlotMap::FindFree(AtlasRect& rect) const {
  if (!HasBitmap()) return false;
  // Sizes round up to whole cells: 20 x 10 pixels need 3 x 2 cells. The free count then rejects a
  // hopeless request before the scan, though enough free cells may still be too scattered to fit.
  const int w = (rect.x1 - rect.x0 + kCell - 1) / kCell;
  const int h = (rect.y1 - rect.y0 + kCell - 1) / kCell;
  if (w > columns_ || h > rows_ || freeCells_ < w * h) return false;
  for (int y = 0; y <= rows_ - h; ++y) {
    for (int x = 0; x <= columns_ - w; ++x) {
      bool free = true;
      for (int cy = y; cy < y + h && free; ++cy) {
        for (int cx = x; cx < x + w; ++cx) {
          if (IsUsed(cx, cy)) {
            free = false;
            break;
          }
        }
      }
      if (!free) continue;
      rect.x0 = static_cast<uint16_t>(rect.x0 + kCell * x);
      rect.x1 = static_cast<uint16_t>(rect.x1 + kCell * x);
      rect.y0 = static_cast<uint16_t>(rect.y0 + kCell * y);
      rect.y1 = static_cast<uint16_t>(rect.y1 + kCell * y);
      return true;
    }
  }
  return false;
}

gTextureSlotMap::CellRange gTextureSlotMap::Cells(const AtlasRect& rect) const {
  // The ends are cut to the grid, so a rectangle reaching past the edge stays within the bitmap.
  // Without a bitmap the ranges are empty and marking does nothing.
  return {rect.x0 / kCell, rect.y0 / kCell, std::min(columns_, (rect.x1 + kCell - 1) / kCell),
          std::min(rows_, (rect.y1 + kCell - 1) / kCell)};
}

void gTextureSlotMap::Set(int col, int row, bool used) {
  uint8_t& byte = bits_[static_cast<size_t>(row) * rowBytes_ + (col >> 3)];
  const uint8_t bit = static_cast<uint8_t>(1u << (col & 7));
  // The count moves only when the bit changes, so marking a cell twice, as when rectangles share
  // it, counts it once.
  if (used && !(byte & bit)) {
    byte |= bit;
    --freeCells_;
  } else if (!used && (byte & bit)) {
    byte &= static_cast<uint8_t>(~bit);
    ++freeCells_;
  }
}

void gTextureSlotMap::Mark(const AtlasRect& rect, bool used) {
  const CellRange c = Cells(rect);
  for (int row = c.r0; row < c.r1; ++row) {
    for (int col = c.c0; col < c.c1; ++col) Set(col, row, used);
  }
}

void gTextureSlotMap::FreeUncovered(const std::vector<AtlasRect>& before,
                                    const std::vector<AtlasRect>& after) {
  if (!HasBitmap()) return;
  // One flag per cell, not packed like the bitmap. If [0, 32) across is cut down to [0, 12),
  // columns 0 and 1 are kept, since 12 reaches into the second, and columns 2 and 3 are freed.
  std::vector<bool> kept(static_cast<size_t>(columns_) * rows_, false);
  for (const AtlasRect& rect : after) {
    const CellRange c = Cells(rect);
    for (int row = c.r0; row < c.r1; ++row) {
      for (int col = c.c0; col < c.c1; ++col)
        kept[static_cast<size_t>(row) * columns_ + col] = true;
    }
  }
  for (const AtlasRect& rect : before) {
    const CellRange c = Cells(rect);
    for (int row = c.r0; row < c.r1; ++row) {
      for (int col = c.c0; col < c.c1; ++col) {
        if (!kept[static_cast<size_t>(row) * columns_ + col]) Set(col, row, false);
      }
    }
  }
}

void gTextureSlotMap::MarkUsed(const AtlasRect& rect) {
  Mark(rect, true);
}

void gTextureSlotMap::MarkFree(const AtlasRect& rect) {
  Mark(rect, false);
}
