#pragma once
// Writes map.bin files for tests and sample levels: the object count, the
// object records (each object's own binary form and its child-script name),
// the path grid (every cell free unless set) and the fog grid (clear unless
// set), in the layout of game/map/load/map_file.h.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/map/map_object.h"

namespace testing_support {

class MapBinWriter {
 public:
  MapBinWriter();

  // The object's record: its type, subType and fields as it saves them, then
  // the child-script name.
  void AddObject(Map::cObject& object, const char* childScript = "");
  // A record of any bytes, counted as one object.
  void AddRawRecord(const std::vector<uint8_t>& bytes);
  // The passability bits of a path-grid cell (x 0..102, y 0..76, level 0..2).
  void SetCell(int32_t x, int32_t y, int32_t level, int32_t bits);
  // A fog density, 0 clear to 1 full (row 0..77, column 0..103, lower 0 or 1).
  void SetFog(int32_t row, int32_t column, int32_t lower, float density);
  void FillFog(float density);
  // The object count written; by default the number of records.
  void SetCount(int32_t count) { count_ = count; }

  // The whole file; the two grids alone.
  std::vector<uint8_t> Bytes() const;
  std::vector<uint8_t> TailBytes() const;
  // Writes the whole file (a native path; folders are made).
  bool Save(const std::string& path) const;

 private:
  std::vector<uint8_t> records_;
  int32_t recordCount_ = 0;
  std::optional<int32_t> count_;
  std::vector<int32_t> cells_;
  std::vector<float> fog_;
};

}  // namespace testing_support
