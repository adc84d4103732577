#pragma once
// What the fuzz targets of map objects share for their map.ini inputs: a
// folder of the target's own for the text files, an object's section saved
// as text, a section loaded the way the factory loads it, and the round trip
// every section must survive.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/files/ini_cache.h"
#include "game/map/map.h"
#include "game/map/map_object.h"
#include "map_files_fuzz_common.h"
#include "map_record_fuzz.h"
#include "memory_folder.h"
#include "platform/system/paths.h"

namespace map_section_fuzz {

// The files of the text inputs go into a folder of the target's own, named
// by its whole path: the working folder stays, so that the corpus folders
// named on the command line can still be read.
inline std::string gFolder;

// Makes the folder (removed at exit); once, before the first input.
inline void MakeFolder(const char* target) {
  gFolder = fuzz_support::MakeMemoryFolder(target);
  std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(gFolder, ignored);
  });
}

inline std::string InFolder(const char* name) {
  return gFolder + "/" + name;
}

// The object's section as SaveToIni writes it into a file of its own.
inline std::string SavedText(Map::cObject& object) {
  const std::string file = InFolder("saved.ini");
  ClearIniCache();
  std::remove(file.c_str());
  platform::InvalidatePathCache();
  object.SaveToIni(file.c_str());
  SaveIniIfLoaded(file.c_str());
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Section "A" of the file, loaded into a T as the factory loads it.
template <class T>
Map::ObjectPtr LoadSection(const char* file) {
  Map::ObjectPtr object = Map::MakeMapObject<T>(nullptr);
  object->SetType(GetIniString(file, "A", "type", ""));
  object->SetSubType(GetIniString(file, "A", "subType", ""));
  object->SetTag("A");
  object->LoadFromIni(file, "A");
  return object;
}

// Saves the object, loads the saved text again and answers the reloaded
// object and what it saves.
template <class T>
Map::ObjectPtr Reloaded(Map::cObject& object, std::string* saved) {
  const std::string text = SavedText(object);
  map_files_fuzz::WriteBytes(InFolder("again.ini"), reinterpret_cast<const uint8_t*>(text.data()),
                             text.size());
  platform::InvalidatePathCache();
  ClearIniCache();
  Map::ObjectPtr again = LoadSection<T>(InFolder("again.ini").c_str());
  *saved = SavedText(*again);
  return again;
}

// Loaded from the section of map.ini, saved and loaded again, the text
// stays. The first trip may still change it: names are cut to their field,
// and a cut that ends in blanks loses them when read back.
template <class T>
Map::ObjectPtr LoadAndRoundTripIni() {
  Map::ObjectPtr object = LoadSection<T>(InFolder("map.ini").c_str());
  std::string once, twice;
  Map::ObjectPtr again = Reloaded<T>(*object, &once);
  Reloaded<T>(*again, &twice);
  map_record_fuzz::Check(once == twice);
  return object;
}

// A T from the text of map.ini (`text`) or from the record's bytes, each
// with its round trip.
template <class T>
Map::ObjectPtr Make(bool text, const std::vector<uint8_t>& bytes) {
  return text ? LoadAndRoundTripIni<T>() : map_record_fuzz::LoadAndRoundTrip<T>(bytes);
}

}  // namespace map_section_fuzz
