#pragma once
// Map::cPathHelper (type "pathhelper"), the path guide: once the object
// tagged by "target" reports its work done (events 27, 80 or 104 with its
// tag), a "TaskFlare" runs along the path from that object to the object
// tagged by "arrow" and back, again and again, until work is ordered on the
// "arrow" object (event 107 with its tag). The path is found on the terrain
// alone (mask 1), so the guide shows the way where obstacles still stand. A
// teleporter on the way holds the flare 300 ms and puts it out at its exit,
// as it does persons.
//
// States: unlinked (a name missing or naming no object: it never runs) ->
// waiting -> running -> stopped (by event 107) -> running again on the next
// start event. A start with no way between the points stops it at once: it
// can never run. A leg that finds no way during a run (from a teleporter's
// exit) holds the flare 1000 ms, then the run starts again from the target;
// only event 107, or a start that no longer finds a way, stops it. The guide
// takes no clicks. Objects are held by id. Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/period_timer.h"
#include "engine/core/base/int_pair.h"
#include "game/map/map_object.h"
#include "game/map/path_mover.h"

namespace FxManager {
class cSimplePyro;
}

namespace Map {

class cPathHelper : public cObject {
 public:
  static constexpr const char* kFlareEffect = "TaskFlare";
  // Map units per millisecond.
  static constexpr float kSpeed = 0.1f;
  static constexpr uint8_t kPathMask = 1;
  static constexpr int32_t kTeleportMs = 300;
  // The pause after a leg that found no way, before the run starts again.
  static constexpr int32_t kRetryMs = 1000;
  static constexpr const char* kChildScript = "data/bonus/icons.ini";

  // Not clickable.
  cPathHelper();
  ~cPathHelper() override;

  // Events 27, 80, 104 naming the target start the run from the target;
  // 107 naming the arrow object stops it (the particles die out).
  void OnEvent(const GameEvent& event) override;
  // The base record, then the target and arrow names.
  bool LoadBinary(BinReader& reader) override;
  // The base keys, then "target" and "arrow".
  bool LoadFromIni(const char* file, const char* section) override;
  // See the .cpp.
  bool Update(int32_t dt) override;
  void Draw(const MapDrawContext& context) override;
  // The base's linking, then the first support points of both objects; the
  // flare is made.
  void AfterLoad() override;
  // Events 107, 104, 80 and 27 (no removal names).
  void RegisterInModel(GameEventManager& events) override;
  void SaveBinary(BinWriter& writer) override;
  // The base keys, then "target", "arrow" and "childScript".
  void SaveToIni(const char* file) override;

  const std::string& GetTargetName() const { return targetName_; }
  void SetTargetName(const char* name) { targetName_ = name ? name : ""; }
  const std::string& GetArrowName() const { return arrowName_; }
  void SetArrowName(const char* name) { arrowName_ = name ? name : ""; }

  bool IsActive() const { return active_; }
  // Running, but held after a leg that found no way.
  bool IsWaiting() const { return waiting_; }
  bool IsLinked() const { return linked_; }
  bool IsReversed() const { return reversed_; }
  bool InTeleporter() const { return inTeleporter_; }
  IntPair StartPoint() const { return startPoint_; }
  IntPair EndPoint() const { return endPoint_; }
  const PathMover& Mover() const { return mover_; }
  FxManager::cSimplePyro* Flare() const { return flare_.get(); }

 private:
  // The mover on the path between the points at the guide's speed, the
  // flare at `from`; false (nothing changed) when there is no path.
  bool RunPath(IntPair from, IntPair to);
  // The run from the target to the arrow object, from its start; with no
  // way there the guide can never run and stops.
  void StartRun();
  // A leg found no way: the flare holds until the run starts again.
  void Wait(IntPair from, IntPair to);
  void Stop();
  // The flare's position, to the nearest.
  IntPair FlarePoint() const;
  void CheckTeleporter();
  // The first teleporter (in list order) whose box holds the point, or null.
  cObject* FindTeleporterAt(IntPair point);

  std::string targetName_;
  std::string arrowName_;
  IntPair startPoint_;
  IntPair endPoint_;
  std::unique_ptr<FxManager::cSimplePyro> flare_;
  bool linked_ = false;
  bool active_ = false;
  bool reversed_ = false;
  PathMover mover_;
  cPeriodTimer teleportTimer_;
  int32_t teleporterId_ = -1;
  bool inTeleporter_ = false;
  bool waiting_ = false;
  bool waitReported_ = false;
  cPeriodTimer retryTimer_;
  NameId targetTag_ = 0;
  NameId arrowTag_ = 0;
  // The ids of the map's teleporters, found again when the list changed.
  std::vector<int32_t> teleporters_;
  uint64_t teleportersRevision_ = UINT64_MAX;
};

}  // namespace Map
