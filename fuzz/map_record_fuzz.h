#pragma once
// What the fuzz targets of map objects' map.bin records share: a record read
// the way the factory reads it (type and subType strings, then the class's
// own LoadBinary), an object's record written back, and the round trip every
// record must survive.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/anim/animation_manager.h"
#include "game/map/map.h"
#include "game/map/map_object.h"
#include "game/rules/bin_stream.h"
#include "game/rules/game_event.h"

namespace map_record_fuzz {

inline void Check(bool condition) {
  if (!condition) std::abort();
}

// What every target needs before its first input: a catalogue with one
// animation (no sprite: nothing is drawn), the event bus and the map.
inline bool StartMapWorld() {
  static const char kCatalogue[] =
      "<Animations><Animation id=\"walk\" path=\"data/walk.png\" period=\"400\" frames=\"4\" "
      "isLoop=\"1\"/></Animations>";
  Core::GetAnimationManager()->LoadFromText(kCatalogue, sizeof(kCatalogue) - 1);
  CreateGameEventManager();
  CreateMapContainer();
  return true;
}

template <class T>
Map::ObjectPtr Load(const std::vector<uint8_t>& bytes, bool* ok) {
  BinReader reader;
  reader.Assign(bytes.data(), bytes.size());
  Map::ObjectPtr object = Map::MakeMapObject<T>(nullptr);
  const std::string type = reader.ReadString();
  object->SetType(type.c_str());
  object->SetSubType(reader.ReadString());
  *ok = object->LoadBinary(reader);
  return object;
}

inline std::vector<uint8_t> Save(Map::cObject& object) {
  BinWriter writer;
  object.SaveBinary(writer);
  return writer.Bytes();
}

// Loads the bytes as a T, whatever they hold; what it then saves must
// reload and save again as the very same bytes.
template <class T>
Map::ObjectPtr LoadAndRoundTrip(const std::vector<uint8_t>& bytes) {
  bool ok = false;
  Map::ObjectPtr object = Load<T>(bytes, &ok);
  const std::vector<uint8_t> saved = Save(*object);
  bool reloadedOk = false;
  Map::ObjectPtr reloaded = Load<T>(saved, &reloadedOk);
  Check(reloadedOk);
  Check(Save(*reloaded) == saved);
  return object;
}

}  // namespace map_record_fuzz
