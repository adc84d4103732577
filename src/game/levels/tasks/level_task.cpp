/*
 * Turns game events into progress and completion of a level's tasks. Load fills a task from an ini
 * section whose name becomes the task's own, and Save writes back under that name. The derived
 * OnEvent methods run the base one first, which can reveal a hidden task, and then test for their
 * own events. Matches lead to SendProgress or Complete, whose events announce the change; a
 * completion event can in turn reveal a task that waits for it.
 */
#include "game/levels/tasks/level_task.h"

#include "engine/core/files/file_manager.h"
#include "engine/core/files/ini_cache.h"
#include "engine/core/files/localisation.h"
#include "game/map/map_iterators.h"
#include "game/map/map_object.h"
#include "game/rules/data_values.h"
#include "game/rules/resource_store.h"
#include "game/rules/resource_values.h"

namespace Task {

namespace {

// Texts longer than the row's buffer are kept cut there, but their name IDs
// come from the whole text, so a long tag still matches its map object.
NameId ReadText(const char* file, const char* section, const char* key, LineBuffer& into) {
  const char* value = GetIniString(file, section, key, "");
  if (!value) value = "";
  into.Clear();
  into.AppendFormat("%s", value);
  return GetNameId(value);
}

void SetText(LineBuffer& into, const char* text) {
  into.Clear();
  // The text goes in as an argument, so a percent sign in it is not read as a format.
  into.AppendFormat("%s", text);
}

int32_t AsValue(NameId id) {
  return static_cast<int32_t>(id);
}

// The empty fallback makes a key without a translation count as having no text.
bool HasText(const char* key) {
  const char* text = Translate(key, "");
  return text && *text;
}

}  // namespace

// The derived Load methods ask this again after the base Load, which returns nothing to tell
// whether it read the section.
bool cLevelTask::CanLoad(const char* file, const char* section) {
  return file && *file && section && *section && FileExists(file);
}

// Reveals the task when an action, harvest or driven-away creature carries its appearTag, or when
// the task named by appearTask is completed.
void cLevelTask::OnEvent(const GameEvent& event) {
  bool appears = false;
  if (event.id == kEventActionCompleted || event.id == kEventSourceHarvested ||
      event.id == kEventCreatureDrivenAway) {
    appears = event.tag == appearTagId;
  } else if (event.id == kEventTaskCompleted && appearTask.c_str()[0]) {
    // Complete puts the finished task's name id in value2.
    appears = static_cast<NameId>(event.value2) == appearTaskId_;
  }
  if (!appears) return;
  isHidden = 0;
  SendGameEvent(GameEvent(kEventTaskListChanged));
}

void cLevelTask::Load(const char* file, const char* section) {
  if (!CanLoad(file, section)) return;
  order = ReadDataInt(file, section, "order", 0, -kDataCountMax, kDataCountMax);
  SetText(name, section);
  nameId = GetNameId(section);
  typeId = ReadText(file, section, "type", type);
  objectTagId = ReadText(file, section, "objectTag", objectTag);
  objectTypeId = ReadText(file, section, "objectType", objectType);
  appearTagId = ReadText(file, section, "appearTag", appearTag);
  const char* appear = GetIniString(file, section, "appearTask", "");
  // The id is set only together with the text, and OnEvent checks the text before it trusts the
  // id.
  if (appear && *appear) {
    SetText(appearTask, appear);
    appearTaskId_ = GetNameId(appear);
  }
  isHidden = GetIniInt(file, section, "isHidden", 0) != 0 ? 1 : 0;
  objectsMax = ReadDataCount(file, section, "objectsMax");
  ReadText(file, section, "objectsName", objectsName);
  // The keys for the other plural forms are the base key plus a digit: "Tree" gives "Tree4" and
  // "Tree5".
  SetText(objectsName4, objectsName.c_str());
  objectsName4.AppendFormat("4");
  SetText(objectsName5, objectsName.c_str());
  objectsName5.AppendFormat("5");
  parts = ReadDataCount(file, section, "parts");
}

void cLevelTask::Update(int) {}

// The base task asks for no events here; cEventTask overrides this for its own event id.
void cLevelTask::Subscribe(GameEventManager&) {}

// Writes the task's settings, not its counters or finished flag. isHidden is written as it stands
// now, so a task already revealed is saved as visible. The derived Save methods call this and then
// add their own keys.
void cLevelTask::SaveBase(const char* file) const {
  const char* section = name.c_str();
  SetIniString(file, section, "type", type.c_str(), false);
  SetIniInt(file, section, "order", order, false);
  SetIniString(file, section, "objectTag", objectTag.c_str(), false);
  SetIniString(file, section, "objectType", objectType.c_str(), false);
  SetIniString(file, section, "appearTag", appearTag.c_str(), false);
  SetIniString(file, section, "appearTask", appearTask.c_str(), false);
  SetIniInt(file, section, "isHidden", isHidden, false);
  SetIniInt(file, section, "objectsMax", objectsMax, false);
  SetIniString(file, section, "objectsName", objectsName.c_str(), false);
  SetIniInt(file, section, "parts", parts, false);
}

void cLevelTask::Save(const char* file) const {
  SaveBase(file);
}

bool cLevelTask::IsValid() const {
  return true;
}

// Chooses the word form by the number still to do, or by the full number once all are done. With 6
// wanted and 2 done, 4 are left and the "4" form is used; with 5 of 5 done the "5" form is. A form
// without a translation falls back to the plain key.
const char* cLevelTask::GetObjectsNameKey() const {
  const int left = objectsMax == objectsCount ? objectsMax : objectsMax - objectsCount;
  if (left >= 5 && HasText(objectsName5.c_str())) return objectsName5.c_str();
  if (left >= 2 && left <= 4 && HasText(objectsName4.c_str())) return objectsName4.c_str();
  return objectsName.c_str();
}

// With objectsMax above 1, objects are counted by type or subtype: for 3, the first two matches
// send progress and the third completes. Otherwise a single object with the task's tag completes
// it.
void cLevelTask::CountObject(const GameEvent& event) {
  if (objectsMax > 1) {
    const bool matches =
        objectTypeId == event.type || (event.subType != 0 && objectTypeId == event.subType);
    if (!matches) return;
    ++objectsCount;
    if (objectsCount == objectsMax) {
      Complete(event.x, event.y);
    } else {
      SendProgress(event.x, event.y);
    }
  } else if (objectTagId == event.tag) {
    Complete(event.x, event.y);
  }
}

// Announces completion once; a later call does nothing unless isFinished has been cleared, as
// cCollectResource does.
void cLevelTask::Complete(int x, int y) {
  if (isFinished) return;
  GameEvent done(kEventTaskCompleted);
  done.value1 = AsValue(nameId);
  done.value2 = AsValue(nameId);
  done.value3 = AsValue(typeId);
  done.x = x;
  done.y = y;
  SendGameEvent(done);
  // SendProgress raises this too, so a task of three objects ends with 3.
  ++progressCount;
  isFinished = 1;
}

void cLevelTask::SendProgress(int x, int y) {
  GameEvent progress(kEventTaskRowAdvanced);
  progress.value1 = AsValue(nameId);
  progress.x = x;
  progress.y = y;
  SendGameEvent(progress);
  ++progressCount;
}

// This task can be undone. With 50 wanted, a store of 60 completes it, a drop to 40 reopens it,
// and reaching 50 completes it again.
void cCollectResource::OnEvent(const GameEvent& event) {
  cLevelTask::OnEvent(event);
  if (event.id != kEventStoreChanged) return;
  const ResourceStore* store = GetResourceStore();
  // Without a store the amount counts as 0.
  const int have = store ? store->amounts[resourceKind] : 0;
  if (!isFinished) {
    if (have < resourceAmount) return;
    // The completion is placed at the first barn, or at 0, 0 when the map has none.
    int x = 0, y = 0;
    MapObjectIterator barns("building", "barn");
    if (const Map::cObject* barn = barns.Next()) {
      x = static_cast<int>(barn->GetX());
      y = static_cast<int>(barn->GetY());
    }
    Complete(x, y);
  } else if (have < resourceAmount) {
    GameEvent undone(kEventTaskProgress);
    undone.value1 = AsValue(nameId);
    undone.value2 = AsValue(nameId);
    undone.value3 = AsValue(typeId);
    undone.x = 0;
    undone.y = 0;
    SendGameEvent(undone);
    isFinished = 0;
  }
}

void cCollectResource::Load(const char* file, const char* section) {
  cLevelTask::Load(file, section);
  if (!CanLoad(file, section)) return;
  ResourceValue value;
  value.ReadIni(file, section);
  resourceKind = value.kind;
  resourceAmount = value.amount;
}

void cCollectResource::Save(const char* file) const {
  SaveBase(file);
  ResourceValue::WriteIni(file, name.c_str(), resourceKind, resourceAmount);
}

bool cCollectResource::IsValid() const {
  // The kind indexes the store's amounts in OnEvent and GetMissing, so it must lie in 0 to 3. An
  // amount of 0 would be met by an empty store.
  return resourceKind >= 0 && resourceKind <= 3 && resourceAmount > 0;
}

// With 50 wanted and 30 held this gives 20. A surplus gives 0, and so does a missing store, so 0
// alone does not prove the task is done.
int cCollectResource::GetMissing() const {
  const ResourceStore* store = GetResourceStore();
  if (!store) return 0;
  const int missing = resourceAmount - store->amounts[resourceKind];
  return missing > 0 ? missing : 0;
}

void cBuildBuilding::OnEvent(const GameEvent& event) {
  cLevelTask::OnEvent(event);
  if (event.id == kEventBuildingBuilt && !isFinished) CountObject(event);
}

void cBuildBuilding::Load(const char* file, const char* section) {
  cLevelTask::Load(file, section);
  // Matching in CountObject goes by objectType and objectTag, not by this text.
  if (CanLoad(file, section)) ReadText(file, section, "building", building);
}

void cBuildBuilding::Save(const char* file) const {
  SaveBase(file);
  SetIniString(file, name.c_str(), "building", building.c_str(), false);
}

void cRepairObject::OnEvent(const GameEvent& event) {
  cLevelTask::OnEvent(event);
  if (event.id == kEventActionCompleted && !isFinished) CountObject(event);
}

// With isAny set, nothing is counted here and only the base's revealing remains.
void cRemoveObstacle::OnEvent(const GameEvent& event) {
  cLevelTask::OnEvent(event);
  // The finished flag is not asked: each further matching object after
  // completion is counted (and reported) again.
  if ((event.id == kEventSourceHarvested || event.id == kEventCreatureDrivenAway) && !isAny)
    CountObject(event);
}

void cRemoveObstacle::Load(const char* file, const char* section) {
  cLevelTask::Load(file, section);
  if (!CanLoad(file, section)) return;
  // Stored inverted: a missing isRemove key reads as 0 and gives isPick 1. Save turns it back.
  isPick = GetIniInt(file, section, "isRemove", 0) == 0 ? 1 : 0;
  isAny = GetIniInt(file, section, "isAny", 0) != 0 ? 1 : 0;
}

void cRemoveObstacle::Save(const char* file) const {
  SaveBase(file);
  SetIniInt(file, name.c_str(), "isRemove", isPick ? 0 : 1, false);
  SetIniInt(file, name.c_str(), "isAny", isAny, false);
}

// A counting task with objectsMax 3 sends progress for the first two events and completes on the
// third; one that does not count completes on the first.
void cEventTask::OnEvent(const GameEvent& event) {
  cLevelTask::OnEvent(event);
  if (event.id != eventId) return;
  if (isCounting && objectsCount < objectsMax) {
    ++objectsCount;
    if (objectsCount < objectsMax) {
      SendProgress(event.x, event.y);
      return;
    }
  }
  // Completion sends nothing for a task already finished.
  Complete(event.x, event.y);
}

void cEventTask::Subscribe(GameEventManager& events) {
  // An id outside the event range is not subscribed.
  if (eventId >= 0 && eventId < kGameEventCount) events.Subscribe(eventId, this);
}

}  // namespace Task
