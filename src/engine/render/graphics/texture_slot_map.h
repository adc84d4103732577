#pragma once
// The cell allocator of an atlas texture: one bit per 8 x 8-pixel cell, row by
// row, set while the cell is used, and the number of free cells. Rectangles
// are placed first fit, top to bottom and left to right, so that the same
// requests always give the same layout.
#include <cstdint>
#include <vector>

// A rectangle in texture pixels, right and bottom exclusive.
struct AtlasRect {
  uint16_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

class gTextureSlotMap {
 public:
  static constexpr int kCell = 8;

  // No bitmap: the texture is not an atlas.
  gTextureSlotMap() = default;
  // A bitmap for a texture of width x height pixels, all cells free.
  void Create(int32_t width, int32_t height);
  void Clear();
  bool HasBitmap() const { return !bits_.empty(); }

  // Moves `rect` (its corner at 0, 0) to the first place where all its cells
  // are free. False when there is none.
  bool FindFree(AtlasRect& rect) const;
  // Sets (or clears) every cell the rectangle touches; the free count follows
  // the cells that change.
  void MarkUsed(const AtlasRect& rect);
  void MarkFree(const AtlasRect& rect);
  // Frees every cell that a rectangle of `before` touches and none of
  // `after` does: what an area cut into smaller ones no longer needs.
  void FreeUncovered(const std::vector<AtlasRect>& before, const std::vector<AtlasRect>& after);
  bool IsUsed(int col, int row) const;

  int32_t FreeCells() const { return freeCells_; }
  int Columns() const { return columns_; }
  int Rows() const { return rows_; }

 private:
  // The cells a rectangle touches: columns [c0, c1), rows [r0, r1).
  struct CellRange {
    int c0, r0, c1, r1;
  };
  CellRange Cells(const AtlasRect& rect) const;
  void Mark(const AtlasRect& rect, bool used);
  void Set(int col, int row, bool used);

  std::vector<uint8_t> bits_;
  int columns_ = 0, rows_ = 0;
  int rowBytes_ = 0;
  int32_t freeCells_ = 0;
};
