/*
 * Compares the passages under a person's position with the ones it is already in and acts on the
 * difference. CheckPassages makes one lookup over the shared id list and hands each result to its
 * own check: a passage newly found is entered, one no longer found is left. The checks share
 * speedFactor, and all but the wind hole's share savedAnimKind. Ropes, portals and teleporters
 * need a new path on leaving, while ladders and wind holes keep the old one.
 */
#include "game/objects/persons/person.h"

// The passages a walking person meets on its path: ladders, ropes, eagle
// portals, teleporters and wind holes, found among the map's passage objects
// and entered and left as the person moves.
#include <vector>

#include "game/map/map.h"
#include "game/map/map_interfaces.h"
#include "game/map/map_math.h"
#include "game/map/map_names.h"
#include "game/map/path_finder.h"

namespace Map {

namespace {

constexpr NameId kNameVLadder = NameIdOf("VLadder");
constexpr NameId kNameVRope = NameIdOf("vRope");
constexpr NameId kNameTeleporter = NameIdOf("teleporter");
constexpr NameId kNamePortal = NameIdOf("portal");
constexpr NameId kNameEaglePortal = NameIdOf("eagleportal");
constexpr NameId kNameWindHole = NameIdOf("windhole");

// In both directions 0.25 applies to the climb itself and 0.35 to the top part where the person
// gets on or off: going up uses 0.25 then 0.35, going down 0.35 then 0.25.
constexpr float kLadderUpFactor = 0.25f;
constexpr float kLadderDownFactor = 0.35f;
constexpr float kWindHoleFactor = 0.3f;
// The climb switches between getting on or off and climbing this far below
// the top of the ladder's box.
constexpr int32_t kLadderSwitchFrom = 39, kLadderSwitchTo = 41;

// The first passage of the pair containing the point, or null.
struct FoundPassages {
  cObject* ladder = nullptr;
  cObject* rope = nullptr;
  cObject* portal = nullptr;
  cObject* teleporter = nullptr;
  bool windHole = false;
};

// The first match in list order fills each slot. Ids are resolved on each call, so an object that
// is gone or deleted is skipped.
FoundPassages FindPassages(IntPair p) {
  FoundPassages found;
  const cMap* map = GetMap();
  if (!map) return found;
  for (int32_t id : PassageIds()) {
    cObject* object = map->FindById(id);
    if (!object || object->IsDeleted()) continue;
    const NameId type = object->GetType(), subType = object->GetSubType();
    if (type == kNameAppearObstacle) continue;
    if (type == kNameWindHole) {
      if (found.windHole) continue;
      if (const auto* area = object->As<IPersonSlowArea>())
        found.windHole = area->ContainsPoint(p.x, p.y);
      else
        found.windHole = object->ContainsPoint(p);
      continue;
    }
    cObject** slot = type == kNamePortal          ? &found.portal
                     : subType == kNameVLadder    ? &found.ladder
                     : subType == kNameVRope      ? &found.rope
                     : subType == kNameTeleporter ? &found.teleporter
                                                  : nullptr;
    if (slot && !*slot && object->ContainsPoint(p)) *slot = object;
  }
  return found;
}

}  // namespace

// Returns one static list that is refilled in place, so a caller must not hold on to its contents
// across a change of the map.
const std::vector<int32_t>& PassageIds() {
  // Found anew whenever the map's list changed (in practice once per logic
  // step, when the map re-sorts its moved objects); positions are always
  // read from the objects.
  static uint64_t cachedRevision = 0;
  static std::vector<int32_t> ids;
  const cMap* map = GetMap();
  if (!map) {
    cachedRevision = 0;
    ids.clear();
    return ids;
  }
  if (map->Revision() == cachedRevision) return ids;
  cachedRevision = map->Revision();
  const int32_t count = map->Count();
  ids.clear();
  for (int32_t i = 0; i < count; ++i) {
    const cObject* object = map->ObjectAt(i);
    const NameId type = object->GetType(), subType = object->GetSubType();
    if (type == kNameBrokenPath || type == kNameAppearObstacle ||
        (type == kNamePortal && subType == kNameEaglePortal) ||
        (type == kNameWindHole && subType == kNameWindHole))
      ids.push_back(object->GetId());
  }
  return ids;
}

// The position is read once, so the checks judge the same point even if the rope check moves the
// person. The ladder check runs first: on a step from a ladder straight onto a rope it restores
// the walking animation, which the rope check then saves.
void cPerson::CheckPassages() {
  const FoundPassages found = FindPassages(GetIntPosition());
  CheckLadder(found.ladder);
  CheckRope(found.rope);
  CheckEaglePortal(found.portal);
  CheckTeleporter(found.teleporter);
  CheckWindHole(found.windHole);
}

void cPerson::CheckLadder(cObject* ladder) {
  // Needs savedAnimKind, facing and goingUp set first. The reverse flag is written both ways
  // because the animation object is reused and may still hold the last climb's direction.
  const auto climb = [this](bool start) {
    const bool bag = savedAnimKind == kAnimMoveWithBag;
    animKind = start ? (bag ? kAnimStartClimbWithBag : kAnimStartClimb)
                     : (bag ? kAnimClimbWithBag : kAnimClimb);
    Core::cAnimation& animation = AnimationOf(animKind, facing);
    animation.SetFlag(Core::cAnimation::isReverse, !goingUp);
  };
  if (ladder && !onLadder) {
    const bool mirrored = ladder->IsFlipX();
    ladderFacing = facing = mirrored ? 2 : 6;
    savedAnimKind = animKind;
    const IntPair at = ladder->GetIntPosition();
    ladderX = ClampedSum(at.x, mirrored ? -8 : 8);
    ladderY = at.y;
    ladderId = ladder->GetId();
    goingUp = GetY() > static_cast<float>(ladderY);
    speedFactor = goingUp ? kLadderUpFactor : kLadderDownFactor;
    climb(!goingUp);
    AnimationOf(animKind, facing).SetTime(0);
    onLadder = true;
  } else if (!ladder && onLadder) {
    animKind = savedAnimKind;
    onLadder = false;
    ladderId = -1;
    speedFactor = 1.0f;
    if (!mover.IsFinished()) {
      const IntPair delta = mover.GetSegmentDelta();
      facing = DirectionFromVector(delta.x, delta.y);
    }
  } else if (ladder && onLadder) {
    // With ladderY 200 and a box 80 high the top is at 120, so y 160.5 gives 40 and switches. The
    // person can be in this range for several steps, so the animation restarts only when its kind
    // changes.
    const int32_t below =
        TruncToInt(GetY() - static_cast<float>(ladderY - ladder->GetBoundSize().y));
    if (below >= kLadderSwitchFrom && below <= kLadderSwitchTo) {
      speedFactor = goingUp ? kLadderDownFactor : kLadderUpFactor;
      const int before = animKind;
      climb(goingUp);
      if (animKind != before) AnimationOf(animKind, facing).SetTime(0);
    }
  }
}

void cPerson::CheckRope(cObject* rope) {
  if (rope && !onRope) {
    savedAnimKind = animKind;
    animKind = animKind == kAnimMoveWithBag ? kAnimRopeClimbBag : kAnimRopeClimb;
    Core::cAnimation& animation = AnimationOf(animKind, facing);
    animation.SetTime(0);
    ropeTimer.StartPeriod(animation.GetPeriod());
    onRope = true;
    ropeId = rope->GetId();
    speedFactor = 0.0f;
    // Y grows downwards: a person below the rope's position goes to support 0, otherwise to
    // support 1.
    PlaceOnSupport(ropeId, GetY() > rope->GetY() ? 0 : 1);
  } else if (!rope && onRope) {
    animKind = savedAnimKind;
    onRope = false;
    ropeId = -1;
    // Must come before the new walk starts, which multiplies the speed by this factor; left at 0,
    // the person would get a speed of 0.
    speedFactor = 1.0f;
    ResumeWalkAfterPassage();
  }
}

void cPerson::CheckEaglePortal(cObject* portal) {
  if (portal && !inEaglePortal) {
    savedAnimKind = animKind;
    animKind = kAnimStay;
    inEaglePortal = true;
    eaglePortalId = portal->GetId();
    speedFactor = 0.0f;
    if (auto* eagles = portal->As<IEaglePortal>()) {
      const IntPair landing = portal->GetSupportPoint(0);
      eagles->LaunchEagle(GetX(), GetY(), static_cast<float>(landing.x),
                          static_cast<float>(landing.y), GetId());
    }
  } else if (!portal && inEaglePortal) {
    animKind = savedAnimKind;
    inEaglePortal = false;
    eaglePortalId = -1;
    speedFactor = 1.0f;
    ResumeWalkAfterPassage();
  }
}

void cPerson::CheckTeleporter(cObject* teleporter) {
  if (teleporter && !inTeleporter) {
    // Saved before the kind is replaced, or the walking animation could not be restored on
    // leaving.
    savedAnimKind = animKind;
    animKind = kAnimNone;
    teleportTimer.StartPeriod(kTeleportMs);
    inTeleporter = true;
    teleporterId = teleporter->GetId();
    speedFactor = 0.0f;
  } else if (!teleporter && inTeleporter) {
    animKind = savedAnimKind;
    inTeleporter = false;
    teleporterId = -1;
    speedFactor = 1.0f;
    ResumeWalkAfterPassage();
  }
}

// Acts only on entering and leaving, so the factor is not written again while the person stays
// inside.
void cPerson::CheckWindHole(bool inside) {
  if (inside && !inWindHole) {
    inWindHole = true;
    speedFactor = kWindHoleFactor;
  } else if (!inside && inWindHole) {
    inWindHole = false;
    speedFactor = 1.0f;
  }
}

// The old points lead from before the passage, so a path is sought from the present position to
// the same last point. That point is copied before mover.Start replaces the path. Without a path
// finder the path stays empty.
void cPerson::ResumeWalkAfterPassage() {
  const PathPoints& old = mover.Points();
  const PathPoint end = old.At(old.Count() - 1);
  PathPoints path;
  if (cPathFinder* finder = GetPathFinder())
    finder->FindPath(path, GetIntPosition(), {end.x, end.y}, cPathFinder::kWalkMask);
  mover.Start(path, speed * speedFactor);
  if (!mover.IsFinished()) {
    const IntPair delta = mover.GetSegmentDelta();
    facing = DirectionFromVector(delta.x, delta.y);
  }
  RestartAnimation();
}

}  // namespace Map
