#pragma once
// cObjectFactory makes every map object of a level from its type and subType
// names (the type table, object_types.h), numbers it with the level's next id,
// loads it from its map.ini section or its map.bin record, places it on whole
// map units, subscribes it to the game events it handles, and clones the
// child objects its child-script list names right after it. It also makes
// the objects other code asks for by name while a level runs.
//
// Classes that are not heap-only take their memory from the level's arena
// while one is set. One factory lives for the whole run (map_load.h makes
// it). Main thread only.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/base/allocator.h"
#include "engine/core/base/int_pair.h"
#include "game/map/load/child_scripts.h"
#include "game/map/map_object.h"

class BinReader;
class GameEventManager;
struct ObjectTypeRow;

// The one window that shows an object's hint, shared by the hint icons; it
// belongs to the screens above the map, which install its maker.
class IObjectHintWindow {
 public:
  virtual ~IObjectHintWindow() = default;
};
using ObjectHintWindowMaker = std::unique_ptr<IObjectHintWindow> (*)(const char* iniFile,
                                                                     const char* section);
// The maker the next factory calls (null: no hint window); the old one is
// returned.
ObjectHintWindowMaker SetObjectHintWindowMaker(ObjectHintWindowMaker maker);

// The objects one load made: a parent, then its children in template order.
using MapObjectList = std::vector<Map::ObjectPtr>;

class cObjectFactory {
 public:
  static constexpr const char* kHintFile = "data/hint/hint.ini";
  static constexpr const char* kHintSection = "Main";

  // Ids from 1, no arena, an empty child-script list, and the hint window
  // from data/hint/hint.ini [Main] when its maker is installed.
  cObjectFactory();
  ~cObjectFactory();
  cObjectFactory(const cObjectFactory&) = delete;
  cObjectFactory& operator=(const cObjectFactory&) = delete;

  // A new object of the pair's class (a plain Map::cObject for a pair in no
  // row, a class not registered, or memory that could not be had) with the
  // next id, the type and, when not empty, the subType set. Nothing else:
  // no load, position, events or children. With Game_Log_On_Playback the
  // game log gets "ObjectCreated. id:%d type:%s subtype:%s". Never null.
  Map::ObjectPtr Create(const char* type, const char* subType);

  // One object from a section ("type", "subType", the class's keys), placed
  // at its truncated position plus `offset` and appended to `out`, then its
  // children from its "childScript" list under its "childsKey" (else its
  // subType). A childScript that names none of the child-script files (the
  // map's own file, a misspelt name) gives no children, with a log line:
  // only the lists read at start-up are ever used, so no file is read here.
  void CreateFromIni(const char* file, const char* section, MapObjectList& out, IntPair offset);
  // The same from the next record of the stream: type and subType strings,
  // the class's fields, the child-script string. False when the record ran
  // past the end of the stream or out of step with it; the object is then
  // dropped and nothing is appended.
  bool CreateFromStream(BinReader& reader, MapObjectList& out, IntPair offset);
  // Clones the templates of the list (file name as loaded, section key)
  // under the parent and appends them to `out`. Nothing for a null parent,
  // an empty file name or a null key.
  void CreateChildren(const char* file, const char* key, MapObjectList& out,
                      const Map::cObject* parent);
  // A copy of the template with the next id, the parent's id, subscribed,
  // placed at the template's offset from the parent point (x negated when
  // the parent is mirrored).
  Map::ObjectPtr CloneChild(const Map::cObject& child, int32_t parentId, IntPair parentPoint,
                            bool mirrored);
  // The subscriptions every loaded or cloned object gets (none without the
  // level's event bus): a bonus place to event 80, the operation and bar
  // icons to 50, the upgrade-level icon to 29, then the class's own
  // (RegisterInModel).
  static void RegisterEvents(Map::cObject* object);

  ChildScriptList& ChildScripts() { return childScripts_; }
  IObjectHintWindow* HintWindow() const { return hintWindow_.get(); }
  cArenaAllocator* Arena() const { return arena_; }
  void SetArena(cArenaAllocator* arena) { arena_ = arena; }
  int32_t NextId() const { return nextId_; }
  void SetNextId(int32_t id) { nextId_ = id; }
  // The next id, counted (the eagle portal numbers its eagle this way). The
  // fog's fixed id is never given out: an object with it would be found in
  // the fog's place.
  int32_t TakeId();

 private:
  // Whether the name is empty or one of the child-script files.
  bool KnowsChildScript(const char* file) const;
  // Positions the loaded object, appends it and its children.
  void Place(Map::ObjectPtr object, IntPair offset, const char* childScript, const char* subType,
             MapObjectList& out);

  cArenaAllocator* arena_ = nullptr;
  std::unique_ptr<IObjectHintWindow> hintWindow_;
  ChildScriptList childScripts_;
  int32_t nextId_ = 1;
  // Rows whose missing class was reported.
  std::vector<const ObjectTypeRow*> reported_;
};
