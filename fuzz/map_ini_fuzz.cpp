// A level's map.ini and a child-script file, whatever their text: the
// factory's lists load, the staged load makes one object per section (none
// for a section without a type, children after their parent), the level
// steps and closes, and every object goes.
//
// Input: two bytes n (little-endian), then n bytes of the child-script file
// data/buildings/icons.ini, then map.ini.
#include "map_files_fuzz_common.h"

using namespace map_files_fuzz;

namespace {

constexpr char kMapIni[] = "data/maps/1/map.ini";

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Prepare("fuzz_map_ini");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  size_t split = data[0] | static_cast<size_t>(data[1]) << 8;
  if (split > size - 2) split = size - 2;
  WriteBytes("data/buildings/icons.ini", data + 2, split);
  WriteBytes(kMapIni, data + 2 + split, size - 2 - split);
  platform::InvalidatePathCache();
  ClearIniCache();

  CreateMapFactoryAndFog(0);
  CreateMapFactoryAndFog(1);
  LoadLevel(false, kMapIni);
  StepAndClose();
  DestroyMapFactoryAndFog();
  Check(GetObjectFactory() == nullptr && GetFog() == nullptr);
  return 0;
}
