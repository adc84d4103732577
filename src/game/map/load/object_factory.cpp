/*
 * Turns type names, ini sections and stream records into placed map objects. Both loaders follow
 * one path: Create picks the class and takes an id, RegisterEvents subscribes the object, the
 * object loads its own fields, and Place moves it, appends it and clones its children behind it.
 * Subscribing needs the names Create sets, and cloning needs the parent's final position and id,
 * so the order of these steps matters.
 */
#include "game/map/load/object_factory.h"

#include <algorithm>

#include "engine/core/files/ini_cache.h"
#include "engine/core/files/log.h"
#include "game/map/load/fog.h"
#include "game/map/load/object_types.h"
#include "game/map/map_math.h"
#include "game/map/map_names.h"
#include "game/map/map_text.h"
#include "game/rules/bin_stream.h"
#include "game/rules/developer_flags.h"
#include "game/rules/game_event.h"
#include "game/rules/game_log.h"

namespace {

// Read only in the factory's constructor, so a maker installed later does not reach a factory that
// already exists.
ObjectHintWindowMaker gHintWindowMaker = nullptr;

constexpr NameId kNameBonusPlace = NameIdOf("bonusPlace");
constexpr NameId kNameIcon = NameIdOf("icon");
constexpr NameId kNameOperation = NameIdOf("operation");
constexpr NameId kNameBar = NameIdOf("bar");

// Names are read into buffers of this size, as the map files expect.
using NameText = FixedText<100>;

IntPair Truncated(const Map::cObject& object) {
  return {Map::TruncToInt(object.GetX()), Map::TruncToInt(object.GetY())};
}

}  // namespace

ObjectHintWindowMaker SetObjectHintWindowMaker(ObjectHintWindowMaker maker) {
  const ObjectHintWindowMaker old = gHintWindowMaker;
  gHintWindowMaker = maker;
  return old;
}

cObjectFactory::cObjectFactory() {
  if (gHintWindowMaker) hintWindow_ = gHintWindowMaker(kHintFile, kHintSection);
  childScripts_.SetFactory(this);
}

// The body sets the order of teardown. Left to the members, which go in reverse of their
// declaration, the child scripts would be destroyed before the hint window.
cObjectFactory::~cObjectFactory() {
  arena_ = nullptr;
  hintWindow_.reset();
  childScripts_.Clear();
}

Map::ObjectPtr cObjectFactory::Create(const char* type, const char* subType) {
  Map::ObjectPtr object;
  if (const ObjectTypeRow* row = FindObjectTypeRow(GetNameId(type), GetNameId(subType))) {
    if (const ObjectMaker maker = FindObjectMaker(*row)) {
      // A heap row gets a null arena even while a level's arena is set. A null result falls
      // through to the plain object below.
      object = maker(row->heap ? nullptr : arena_, *this);
    } else if (std::find(reported_.begin(), reported_.end(), row) == reported_.end()) {
      // Rows are elements of one static table, so comparing addresses is enough to log each row
      // once per factory.
      reported_.push_back(row);
      LogPrintf("[cObjectFactory] %s is not available: %s/%s makes a plain map object",
                row->className, row->type, *row->subType ? row->subType : "*");
    }
  }
  if (!object) object = Map::MakeMapObject<Map::cObject>(nullptr);
  object->SetId(TakeId());
  object->SetType(type);
  object->SetSubType(subType);
  if (IsDeveloperFlagSet(Game_Log_On_Playback)) {
    GameLog("ObjectCreated. id:%d type:%s subtype:%s", object->GetId(), type ? type : "",
            subType ? subType : "");
  }
  return object;
}

// Works from the object's type and subType, so those must be set first. Without an event manager
// the class's own RegisterInModel is skipped too.
void cObjectFactory::RegisterEvents(Map::cObject* object) {
  GameEventManager* events = GetGameEventManager();
  if (!object || !events) return;
  const NameId type = object->GetType(), subType = object->GetSubType();
  if (type == kNameBonusPlace) events->Subscribe(kEventSourceHarvested, object);
  if (type == kNameIcon) {
    if (subType == kNameOperation || subType == kNameBar)
      events->Subscribe(kEventProgressWorkStarted, object);
    if (subType == Map::kNameUpgradeLevel) events->Subscribe(kEventBuildingUpgraded, object);
  }
  object->RegisterInModel(*events);
}

void cObjectFactory::Place(Map::ObjectPtr object, IntPair offset, const char* childScript,
                           const char* subType, MapObjectList& out) {
  const IntPair at = Truncated(*object);
  object->SetPositionFromPoint({Map::ClampedSum(at.x, offset.x), Map::ClampedSum(at.y, offset.y)});
  // The raw pointer outlives the move: only ownership passes to the list, and the object itself
  // stays where it is when the list grows.
  Map::cObject* parent = object.get();
  out.push_back(std::move(object));
  const char* key = *parent->GetChildsKey() ? parent->GetChildsKey() : subType;
  CreateChildren(childScript, key, out, parent);
}

void cObjectFactory::CreateFromIni(const char* file, const char* section, MapObjectList& out,
                                   IntPair offset) {
  NameText type, subType, childScript;
  type.Set(GetIniString(file, section, "type", ""));
  subType.Set(GetIniString(file, section, "subType", ""));
  Map::ObjectPtr object = Create(type.c_str(), subType.c_str());
  RegisterEvents(object.get());
  object->SetParentId(-1);
  object->LoadFromIni(file, section);
  childScript.Set(GetIniString(file, section, "childScript", ""));
  if (!KnowsChildScript(childScript.c_str()))
    LogPrintf(
        "[cObjectFactory] %s [%s]: childScript \"%s\" is none of the child-script files; "
        "the object gets no children",
        file, section, childScript.c_str());
  Place(std::move(object), offset, childScript.c_str(), subType.c_str(), out);
}

bool cObjectFactory::CreateFromStream(BinReader& reader, MapObjectList& out, IntPair offset) {
  NameText type, subType, childScript;
  type.Set(reader.ReadString());
  subType.Set(reader.ReadString());
  // Tested before Create, so a record whose names cannot be read uses up no id.
  if (!reader.Ok()) return false;
  Map::ObjectPtr object = Create(type.c_str(), subType.c_str());
  RegisterEvents(object.get());
  object->SetParentId(-1);
  const bool loaded = object->LoadBinary(reader);
  // This string closes the record; reading it leaves the cursor at the next one.
  childScript.Set(reader.ReadString());
  if (!loaded || !reader.Ok()) {
    LogPrintf("[cObjectFactory] the record of %s/%s (id %d) is cut short or out of step",
              type.c_str(), subType.c_str(), object->GetId());
    // The object is destroyed here, but its id stays used, which leaves a gap in the numbering.
    return false;
  }
  if (!KnowsChildScript(childScript.c_str()))
    LogPrintf(
        "[cObjectFactory] %s: the record of %s/%s (id %d) names childScript \"%s\", none of "
        "the child-script files; the object gets no children",
        reader.Name(), type.c_str(), subType.c_str(), object->GetId(), childScript.c_str());
  Place(std::move(object), offset, childScript.c_str(), subType.c_str(), out);
  return true;
}

bool cObjectFactory::KnowsChildScript(const char* file) const {
  // An empty name counts as known because having no children is normal and deserves no log line.
  return !file || !*file || childScripts_.IsChildScriptFile(GetNameId(file));
}

void cObjectFactory::CreateChildren(const char* file, const char* key, MapObjectList& out,
                                    const Map::cObject* parent) {
  if (!parent || !file || !*file || !key) return;
  const NameId fileId = GetNameId(file), keyId = GetNameId(key);
  const int32_t count = childScripts_.Count(fileId, keyId);
  const IntPair at = Truncated(*parent);
  // Only one level deep: CloneChild does not call back here, so a child's own child script is not
  // followed.
  for (int32_t i = 0; i < count; ++i) {
    if (const Map::cObject* child = childScripts_.Get(fileId, keyId, i))
      out.push_back(CloneChild(*child, parent->GetId(), at, parent->IsFlipX()));
  }
}

int32_t cObjectFactory::TakeId() {
  if (nextId_ == Map::cFog::kId) ++nextId_;
  return nextId_++;
}

Map::ObjectPtr cObjectFactory::CloneChild(const Map::cObject& child, int32_t parentId,
                                          IntPair parentPoint, bool mirrored) {
  Map::ObjectPtr copy = child.Clone();
  RegisterEvents(copy.get());
  copy->SetId(TakeId());
  copy->SetParentId(parentId);
  const IntPair offset = Truncated(child);
  // Widened before negating, since the lowest int32 has no positive counterpart. With a template
  // at (30, -12) and a parent at (400, 300), the child stands at (430, 288), or at (370, 288) when
  // mirrored.
  const int64_t dx = mirrored ? -int64_t{offset.x} : int64_t{offset.x};
  copy->SetPositionFromPoint(
      {Map::ClampedSum(dx, parentPoint.x), Map::ClampedSum(offset.y, parentPoint.y)});
  return copy;
}
