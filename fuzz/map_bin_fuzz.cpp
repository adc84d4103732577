// A level's map.bin, whatever its bytes: read in the binary mode (objects,
// then the path grid and the fog) and in the ini mode (the grids from its
// last 160,068 bytes), the load must never read past the end or fault; a
// file too short for its grids, an object count its bytes cannot hold or a
// record out of step fails the load with a free path grid and a clear fog;
// the level then steps and closes.
//
// Input: the map.bin file.
#include "map_files_fuzz_common.h"

using namespace map_files_fuzz;

namespace {

constexpr char kMapBin[] = "data/maps/1/map.bin";
constexpr char kMapIni[] = "data/maps/1/map.ini";

bool Neutral() {
  for (int32_t y = 0; y < GetPathFinder()->Height(); ++y)
    for (int32_t x = 0; x < GetPathFinder()->Width(); ++x)
      if (GetPathFinder()->CellFlags(x, y, 0) != 0) return false;
  return GetFog()->Density(40, 50, 0) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Prepare("fuzz_map_bin");
  WriteBytes(kMapIni, reinterpret_cast<const uint8_t*>("[a]\ntype=simple\n"), 16);
  WriteBytes("data/buildings/icons.ini",
             reinterpret_cast<const uint8_t*>("[barn]\nisList=1\n1=bar\n[bar]\ntype=icon\n"), 38);
  platform::InvalidatePathCache();
  CreateMapFactoryAndFog(0);
  CreateMapFactoryAndFog(1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  WriteBytes(kMapBin, data, size);
  for (const bool binary : {true, false}) {
    Check(LoadMapBinary(kMapBin));
    LoadLevel(binary, kMapIni);
    const bool failed = MapLoadFailed();
    if (!binary) Check(failed == (size < 160068));
    if (failed) Check(Neutral());
    StepAndClose();
    GetMapStream().Free();
  }
  return 0;
}
