#pragma once
// The tasks of a level, one per section of its task.ini. Each task is a game
// event observer: it counts its progress from the events map objects, the
// resource store and the story objects send, and reports progress (event 4),
// completion (event 2), a collect task falling back (event 3) and its own
// appearance (event 5) on the same bus. The HUD's task rows read the public
// fields. Main thread only.
#include <cstdint>

#include "engine/core/base/name_id.h"
#include "game/rules/game_event.h"
#include "game/rules/text_buffers.h"

namespace Task {

class cLevelTask : public Game::cObserver {
 public:
  ~cLevelTask() override = default;

  // The appear rule; subclasses run it first, then count.
  void OnEvent(const GameEvent& event) override;
  // The base keys of the section; nothing unless the file exists and the
  // section name is not empty. Subclasses read their own keys after these.
  virtual void Load(const char* file, const char* section);
  // Empty in every kind: the tasks change only on events.
  virtual void Update(int dt);
  // Joins the bus lists beyond the common ones (only event tasks do).
  virtual void Subscribe(GameEventManager& events);
  // Writes the keys Load reads back into the file's cache (unsaved).
  virtual void Save(const char* file) const;
  virtual bool IsValid() const;

  // The text key of the objects' name for the number still to do: the plain
  // key for one, its "4" form for two to four and its "5" form for five or
  // more, each falling back to the plain key when its text is empty.
  const char* GetObjectsNameKey() const;

  // Name IDs: nameId is -1 until loaded; an empty text gives 0.
  NameId nameId = static_cast<NameId>(-1);
  NameId typeId = 0;
  int32_t order = 0;
  NameId objectTagId = 0;
  NameId objectTypeId = 0;
  NameId appearTagId = 0;
  LineBuffer name, type, objectTag, objectType, appearTag, appearTask;
  int32_t objectsMax = 0;
  int32_t objectsCount = 0;
  int32_t parts = 0;
  // Progress and completion events sent; the row shows it against parts.
  int32_t progressCount = 0;
  LineBuffer objectsName, objectsName4, objectsName5;
  uint8_t isFinished = 0;
  uint8_t isHidden = 0;

 protected:
  // Counts the object an event names (repair, build and remove kinds).
  void CountObject(const GameEvent& event);
  // Event 2 and finished, once; a finished task stays as it is.
  void Complete(int x, int y);
  // Event 4 for the point.
  void SendProgress(int x, int y);
  // The keys every kind writes.
  void SaveBase(const char* file) const;
  // Whether Load may read the file and section.
  static bool CanLoad(const char* file, const char* section);
  NameId appearTaskId_ = 0;
};

// "collectResource": done while the store holds the amount of the kind.
class cCollectResource : public cLevelTask {
 public:
  void OnEvent(const GameEvent& event) override;
  void Load(const char* file, const char* section) override;
  void Save(const char* file) const override;
  bool IsValid() const override;
  // What the store still lacks of the amount; 0 without a store.
  int GetMissing() const;

  int32_t resourceKind = 4;
  int32_t resourceAmount = 0;
};

// "build": buildings built (event 30).
class cBuildBuilding : public cLevelTask {
 public:
  void OnEvent(const GameEvent& event) override;
  void Load(const char* file, const char* section) override;
  void Save(const char* file) const override;

  // Kept and written back; nothing reads it.
  LineBuffer building;
};

// "repair" and its kin: actions completed on objects (event 27).
class cRepairObject : public cLevelTask {
 public:
  void OnEvent(const GameEvent& event) override;
};

// "pick", "SaveWolf", "FeedWolf": sources harvested and creatures driven
// away (events 80 and 104).
class cRemoveObstacle : public cLevelTask {
 public:
  void OnEvent(const GameEvent& event) override;
  void Load(const char* file, const char* section) override;
  void Save(const char* file) const override;

  uint8_t isPick = 0;  // "isRemove" was 0
  uint8_t isAny = 0;   // never counts
};

// The story tasks: done on one event of their own (PickBerries counts it).
class cEventTask : public cLevelTask {
 public:
  cEventTask(int eventId, bool counting) : eventId(eventId), isCounting(counting ? 1 : 0) {}
  void OnEvent(const GameEvent& event) override;
  void Subscribe(GameEventManager& events) override;

  int32_t eventId = 0;
  uint8_t isCounting = 0;
};

}  // namespace Task
