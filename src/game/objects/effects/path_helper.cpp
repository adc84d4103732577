/*
 * Runs a flare back and forth between two map objects as a guide. AfterLoad turns the two names
 * into tags and end points, and until both objects are found OnEvent ignores everything. A start
 * event goes through StartRun to RunPath, which asks the path finder for a way and sets the mover
 * on it. Update then moves the mover, copies its position to the flare, and handles teleporters,
 * turning back and waiting. The flags active_, waiting_ and inTeleporter_ are shared by these
 * methods and decide what a frame does.
 */
#include "game/objects/effects/path_helper.h"

#include "engine/anim/fx/simple_pyro.h"
#include "engine/core/files/ini_cache.h"
#include "engine/core/files/log.h"
#include "game/map/map.h"
#include "game/map/map_math.h"
#include "game/map/path_finder.h"
#include "game/rules/bin_stream.h"
#include "game/rules/game_event_ids.h"

namespace Map {

namespace {

constexpr NameId kBrokenPath = NameIdOf("brokenPath");
constexpr NameId kTeleporter = NameIdOf("teleporter");

IntPair ToIntPair(const PathPoint& p) {
  return {p.x, p.y};
}

}  // namespace

cPathHelper::cPathHelper() {
  SetFlag(kFlagClickable, false);
}

// Defined here because the header only declares cSimplePyro, and the unique_ptr needs the full
// type to delete it.
cPathHelper::~cPathHelper() = default;

// ---------------------------------------------------------------------------
// Events

void cPathHelper::OnEvent(const GameEvent& event) {
  cObject::OnEvent(event);
  // An unlinked guide has no valid end points, so no event may start it.
  if (!linked_) return;
  if (event.id == kEventActionCompleted || event.id == kEventSourceHarvested ||
      event.id == kEventCreatureDrivenAway) {
    if (event.tag != targetTag_) return;
    StartRun();
  } else if (event.id == kEventWorkOrdered && event.tag == arrowTag_) {
    Stop();
  }
}

void cPathHelper::RegisterInModel(GameEventManager& events) {
  for (int id :
       {kEventWorkOrdered, kEventCreatureDrivenAway, kEventSourceHarvested, kEventActionCompleted})
    events.Subscribe(id, this);
}

// Both end points are read once here. An object that moves after loading does not shift the route,
// since every leg uses the stored points or the old path's end.
void cPathHelper::AfterLoad() {
  cObject::AfterLoad();
  linked_ = false;
  targetTag_ = GetNameId(targetName_.c_str());
  arrowTag_ = GetNameId(arrowName_.c_str());
  const cMap* map = GetMap();
  // A tag of 0 counts as no name, so an empty lookup is skipped.
  const cObject* target = map && targetTag_ ? map->FindByTagId(targetTag_) : nullptr;
  const cObject* arrow = map && arrowTag_ ? map->FindByTagId(arrowTag_) : nullptr;
  if (target && arrow) {
    startPoint_ = target->GetSupportPoint(0);
    endPoint_ = arrow->GetSupportPoint(0);
    linked_ = true;
  } else {
    // A guide between objects that are not there would show a way to
    // nowhere: it stays idle.
    LogPrintf("Path guide %s: no object tagged \"%s\"; the guide stays idle", GetTagName(),
              target ? arrowName_.c_str() : targetName_.c_str());
  }
  flare_ = std::make_unique<FxManager::cSimplePyro>(kFlareEffect);
}

// ---------------------------------------------------------------------------
// The run

bool cPathHelper::RunPath(IntPair from, IntPair to) {
  PathPoints path;
  if (cPathFinder* finder = GetPathFinder()) finder->FindPath(path, from, to, kPathMask);
  // Covers a missing path finder as well, since the path then stays empty. It returns before the
  // mover and the flare are touched, so a failed leg leaves both where they were.
  if (path.Count() < 2) return false;
  mover_.Start(path, kSpeed);
  if (flare_) flare_->SetPosition(static_cast<float>(from.x), static_cast<float>(from.y));
  return true;
}

void cPathHelper::StartRun() {
  // Every start runs from the target again.
  active_ = true;
  waiting_ = false;
  retryTimer_.Stop();
  // The teleporter state is cleared with the direction: a start event may arrive while the flare
  // is held, and an old timer would later throw the new run's flare to that exit.
  reversed_ = false;
  inTeleporter_ = false;
  teleporterId_ = -1;
  teleportTimer_.Stop();
  if (!RunPath(startPoint_, endPoint_)) {
    // The terrain does not change: this guide can never run.
    LogPrintf("Path guide %s: no way from (%d, %d) to (%d, %d); the guide stops", GetTagName(),
              startPoint_.x, startPoint_.y, endPoint_.x, endPoint_.y);
    Stop();
    return;
  }
  // Started after RunPath has put the flare at the start point, so that particles are not born at
  // its old place.
  if (flare_) flare_->Start();
}

void cPathHelper::Wait(IntPair from, IntPair to) {
  // Once: the run meets the same leg again each time round.
  if (!waitReported_)
    LogPrintf("Path guide %s: no way from (%d, %d) to (%d, %d); the run starts again in %d ms",
              GetTagName(), from.x, from.y, to.x, to.y, kRetryMs);
  waitReported_ = true;
  // active_ stays true, so Update keeps counting the pause and a stop event can still end the run.
  waiting_ = true;
  retryTimer_.StartPeriod(kRetryMs);
}

// linked_ and the end points are kept, so the next start event can run the guide again.
void cPathHelper::Stop() {
  active_ = false;
  waiting_ = false;
  retryTimer_.Stop();
  if (flare_) flare_->Stop(false);
}

IntPair cPathHelper::FlarePoint() const {
  if (!flare_) return {};
  const FPoint p = flare_->GetPosition();
  return {RoundToInt(p.x), RoundToInt(p.y)};
}

cObject* cPathHelper::FindTeleporterAt(IntPair point) {
  cMap* map = GetMap();
  if (!map) return nullptr;
  // The map is scanned again when its revision differs from the stored one. The stored value
  // begins at UINT64_MAX, which makes the first call scan.
  if (map->Revision() != teleportersRevision_) {
    teleportersRevision_ = map->Revision();
    teleporters_.clear();
    for (int32_t i = 0; i < map->Count(); ++i) {
      const cObject* object = map->ObjectAt(i);
      if (object->GetType() == kBrokenPath && object->GetSubType() == kTeleporter)
        teleporters_.push_back(object->GetId());
    }
  }
  for (int32_t id : teleporters_) {
    // Ids are looked up afresh, so an object that has left the map gives null here instead of a
    // dangling pointer.
    cObject* object = map->FindById(id);
    if (object && !object->IsDeleted() && object->ContainsPoint(point)) return object;
  }
  return nullptr;
}

// Acts on the change between outside and inside, not on being inside. Entering stops the mover and
// starts the hold; leaving, once Update has put the flare at the exit, plans the rest of the leg
// from there.
void cPathHelper::CheckTeleporter() {
  const cObject* teleporter = FindTeleporterAt(FlarePoint());
  if (teleporter && !inTeleporter_) {
    teleportTimer_.StartPeriod(kTeleportMs);
    teleporterId_ = teleporter->GetId();
    inTeleporter_ = true;
    mover_.SetSpeed(0.0f);
  } else if (!teleporter && inTeleporter_) {
    inTeleporter_ = false;
    teleporterId_ = -1;
    const PathPoints& old = mover_.Points();
    // The old end is taken before RunPath gives the mover a new path. It keeps the goal of the
    // interrupted leg, so reversed_ stays right.
    const IntPair from = FlarePoint(), to = ToIntPair(old.At(old.Count() - 1));
    if (!RunPath(from, to)) Wait(from, to);
  }
}

// Inputs: dt, the map's teleporters, the path finder. State: the mover
// carries the flare along its path; at its end the run turns back; a
// teleporter holds the flare, then puts it out at its first support point,
// from where a new path leads to the old end; a leg without a way holds the
// flare until the run starts again from the target. The flare's particles
// step always, so that a stopped flare fades out.
bool cPathHelper::Update(int32_t dt) {
  if (active_ && waiting_) {
    if (retryTimer_.Update(dt)) StartRun();
  } else if (active_ && flare_) {
    CheckTeleporter();
    // Asked again because CheckTeleporter may just have called Wait; the mover must then not go on
    // along the old path.
    if (!waiting_) {
      if (!inTeleporter_) mover_.SetSpeed(kSpeed);
      // At 0.1 units per millisecond a frame of 20 ms moves the flare 2 units; inside a teleporter
      // the speed is 0 and it stays put.
      mover_.Advance(static_cast<float>(dt));
      const PathMoverPosition at = mover_.GetPosition();
      flare_->SetPosition(at.x, at.y);
      if (mover_.IsFinished()) {
        // Flipped before the ends are chosen: after the first arrival reversed_ is true, and the
        // next leg leads from endPoint_ to startPoint_.
        reversed_ = !reversed_;
        const IntPair from = reversed_ ? endPoint_ : startPoint_;
        const IntPair to = reversed_ ? startPoint_ : endPoint_;
        if (!RunPath(from, to)) Wait(from, to);
      }
    }
    // Comes after the mover has placed the flare, or the exit position would be overwritten in the
    // same frame. The next frame's CheckTeleporter then finds the flare outside.
    if (teleportTimer_.Update(dt)) {
      const cMap* map = GetMap();
      if (const cObject* teleporter = map ? map->FindById(teleporterId_) : nullptr) {
        const IntPair exit = teleporter->GetSupportPoint(0);
        flare_->SetPosition(static_cast<float>(exit.x), static_cast<float>(exit.y));
      }
    }
  }
  if (flare_) flare_->Update(static_cast<float>(dt));
  return cObject::Update(dt);
}

void cPathHelper::Draw(const MapDrawContext& context) {
  if (!context.target || !flare_) return;
  flare_->Draw();
}

// ---------------------------------------------------------------------------
// Files

bool cPathHelper::LoadFromIni(const char* file, const char* section) {
  if (!cObject::LoadFromIni(file, section)) return false;
  targetName_ = GetIniString(file, section, "target", "");
  arrowName_ = GetIniString(file, section, "arrow", "");
  return true;
}

bool cPathHelper::LoadBinary(BinReader& reader) {
  if (!cObject::LoadBinary(reader)) return false;
  targetName_ = reader.ReadString();
  arrowName_ = reader.ReadString();
  return reader.Ok();
}

void cPathHelper::SaveToIni(const char* file) {
  // The tag name serves as the ini section, so a guide without one is not written.
  if (!file || !*file || !*GetTagName()) return;
  cObject::SaveToIni(file);
  const char* section = GetTagName();
  SetIniString(file, section, "target", targetName_.c_str(), false);
  SetIniString(file, section, "arrow", arrowName_.c_str(), false);
  SetIniString(file, section, "childScript", kChildScript, false);
}

// The two names must be written in the order LoadBinary reads them, target first, after the base
// record.
void cPathHelper::SaveBinary(BinWriter& writer) {
  cObject::SaveBinary(writer);
  writer.WriteString(targetName_.c_str());
  writer.WriteString(arrowName_.c_str());
}

}  // namespace Map
