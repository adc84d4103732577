#pragma once
// What the map-file fuzz targets share: a working folder in memory with the
// files a level's map load reads, and a level loaded, stepped and torn down
// the way the loading screen and the game view do it.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/anim/animation_manager.h"
#include "engine/core/files/ini_cache.h"
#include "game/map/load/map_load.h"
#include "game/map/map.h"
#include "game/map/path_finder.h"
#include "game/rules/bin_stream.h"
#include "game/rules/game_event.h"
#include "memory_folder.h"
#include "platform/system/message_box.h"
#include "platform/system/paths.h"

namespace map_files_fuzz {

inline void Check(bool condition) {
  if (!condition) std::abort();
}

inline void WriteBytes(const std::string& path, const uint8_t* data, size_t size) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// A working folder in memory, the catalogue with one animation, no message
// boxes; removed at exit.
inline void Prepare(const char* name) {
  platform::SetMessageBoxHook(
      [](const platform::MessageBoxRequest&) { return platform::MessageBoxResult::Ok; });
  static std::string folder = fuzz_support::MakeMemoryFolder(name);
  std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  });
  if (chdir(folder.c_str()) != 0) std::abort();
  static const char kCatalogue[] =
      "<Animations><Animation id=\"walk\" path=\"data/walk.png\" period=\"400\" frames=\"4\" "
      "isLoop=\"1\"/></Animations>";
  Core::GetAnimationManager()->LoadFromText(kCatalogue, sizeof(kCatalogue) - 1);
  CreateGameEventManager();
}

// A level's map made and every step of its load run: the map holds at
// least the fog and the hint marker.
inline void LoadLevel(bool binary, const char* iniFile) {
  CreateMap();
  const int32_t steps = BeginMapLoad(binary, iniFile);
  Check(steps >= 3);
  for (int32_t s = 0; s < steps; ++s) LoadMapStep(s, binary, iniFile);
  Check(GetMap()->Count() >= 2);
  Check(GetMap()->FindById(Map::cFog::kId) == GetFog());
}

// The level's first steps, a frame and its end.
inline void StepAndClose() {
  cMap* map = GetMap();
  for (int step = 0; step < 3; ++step) {
    map->Animate(25);
    map->Update(25);
  }
  map->Draw();
  DestroyMap();
  Check(GetMap() == nullptr && GetObjectFactory()->Arena() == nullptr);
}

}  // namespace map_files_fuzz
