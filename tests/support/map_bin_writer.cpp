/*
 * Collects a map in memory and lays it out as one file. Added objects are serialized at once into
 * a single run of bytes, in the order of the calls, while path cells and fog wait in flat arrays
 * that the constructor sizes and zeroes. Bytes joins count, records and grids, and Save writes the
 * result.
 */
#include "support/map_bin_writer.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "game/map/load/map_file.h"
#include "game/rules/bin_stream.h"

namespace testing_support {

MapBinWriter::MapBinWriter()
    : cells_(static_cast<size_t>(kPathGridRows * kPathGridColumns * kPathGridLevels), 0),
      fog_(static_cast<size_t>(Map::cFog::kRows * Map::cFog::kColumns * 2), 0.0f) {}

void MapBinWriter::AddObject(Map::cObject& object, const char* childScript) {
  BinWriter writer;
  object.SaveBinary(writer);
  writer.WriteString(childScript);
  AddRawRecord(writer.Bytes());
}

void MapBinWriter::AddRawRecord(const std::vector<uint8_t>& bytes) {
  records_.insert(records_.end(), bytes.begin(), bytes.end());
  ++recordCount_;
}

void MapBinWriter::SetCell(int32_t x, int32_t y, int32_t level, int32_t bits) {
  if (x < 0 || x >= kPathGridColumns || y < 0 || y >= kPathGridRows || level < 0 ||
      level >= kPathGridLevels)
    return;
  // Levels lie side by side within a column, columns within a row: with 103 columns and 3 levels,
  // x 2, y 1, level 1 lands at (1 * 103 + 2) * 3 + 1 = 316.
  cells_[static_cast<size_t>((y * kPathGridColumns + x) * kPathGridLevels + level)] = bits;
}

void MapBinWriter::SetFog(int32_t row, int32_t column, int32_t lower, float density) {
  if (row < 0 || row >= Map::cFog::kRows || column < 0 || column >= Map::cFog::kColumns ||
      lower < 0 || lower > 1)
    return;
  fog_[static_cast<size_t>((row * Map::cFog::kColumns + column) * 2 + lower)] = density;
}

void MapBinWriter::FillFog(float density) {
  std::fill(fog_.begin(), fog_.end(), density);
}

std::vector<uint8_t> MapBinWriter::TailBytes() const {
  BinWriter writer;
  for (const int32_t bits : cells_) writer.WriteInt(bits);
  for (const float density : fog_) writer.WriteFloat(density);
  return writer.Bytes();
}

std::vector<uint8_t> MapBinWriter::Bytes() const {
  BinWriter writer;
  // A count from SetCount wins over the tally, so a file can claim more or fewer objects than it
  // holds.
  writer.WriteInt(count_.value_or(recordCount_));
  std::vector<uint8_t> bytes = writer.Bytes();
  bytes.insert(bytes.end(), records_.begin(), records_.end());
  const std::vector<uint8_t> tail = TailBytes();
  bytes.insert(bytes.end(), tail.begin(), tail.end());
  return bytes;
}

bool MapBinWriter::Save(const std::string& path) const {
  const std::vector<uint8_t> bytes = Bytes();
  // A folder that cannot be made shows as a failed stream below, and a bare file name has no
  // folder to make.
  std::error_code ignored;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

}  // namespace testing_support
