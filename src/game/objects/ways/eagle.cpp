/*
 * Carries a worker over an obstacle: the portal works out a route, creates an eagle, adds it to
 * the map and starts its flight, and the eagle's Update then steps through fetching, carrying and
 * flying off. The route is computed once from ground points; StartFlight lifts its four points by
 * the flight height, so later movement is in lifted coordinates. The worker is held only by id and
 * is touched at just two moments, the pick-up and the setting down. Eagle and portal share one
 * drawing helper.
 */
#include "game/objects/ways/eagle.h"

#include <cmath>

#include "game/map/load/map_load.h"
#include "game/map/map.h"
#include "game/map/map_math.h"
#include "game/objects/subject_object.h"
#include "game/rules/game_event_ids.h"
#include "game/rules/person_operation.h"

namespace Map {

namespace {

// The frame the eagles come from and go to: 250 pixels around the map.
constexpr float kFrameLeft = -250.0f, kFrameRight = 1274.0f;
// Taking the 250-pixel margin off again leaves a map of 1024 by 768: 1274 - 250 and 1018 - 250.
constexpr float kFrameTop = -250.0f, kFrameBottom = 1018.0f;
constexpr char kPortalSoundKey[] = "eagle";

float Distance(FloatPoint a, FloatPoint b) {
  const float dx = a.x - b.x, dy = a.y - b.y;
  return std::sqrt(dx * dx + dy * dy);
}

// Both draw the current animation mirrored as the object and scaled by the
// object's scale twice (the base draw applies it once more).
void DrawScaledTwice(cObject& object, const MapDrawContext& context) {
  if (!context.target) return;
  Core::cAnimation& animation = object.GetAnimation(object.GetCurrentAnimation());
  // The mirror flag lives in the animation, not in this draw, so its old value is kept and put
  // back at the end; otherwise this object's mirroring would stay on the animation for its next
  // use.
  const bool ownFlip = animation.HasFlag(Core::cAnimation::isFlipX);
  animation.SetFlag(Core::cAnimation::isFlipX, object.IsFlipX());
  MapDrawContext own = context;
  own.scaleX = object.GetScale();
  own.scaleY = object.GetScale();
  // The call names the base class, because a virtual Draw would come straight back into this
  // helper. The base applies the scale once more: at 0.8 the sprite ends up at 0.8 * 0.8 = 0.64.
  object.cObject::Draw(own);
  animation.SetFlag(Core::cAnimation::isFlipX, ownFlip);
}

}  // namespace

// Extends the line to two opposite frame edges and solves it for the missing coordinate. Pick-up
// (200, 300) and landing (600, 400) give e = 400, f = -100, c = -100000: the line is flatter than
// the diagonal, so the eagle enters at (-250, 187.5) and leaves at (1274, 568.5).
EagleRoute EagleRouteFor(FloatPoint pickup, FloatPoint landing) {
  // The line through both points: f X + e Y + c = 0.
  float e = landing.x - pickup.x;
  float f = pickup.y - landing.y;
  // The divisions below use the larger of e and f, so a zero divisor could arise only when both
  // points coincide; the nudge keeps the results finite.
  if (e == 0.0f) e = 0.001f;
  if (f == 0.0f) f = 0.001f;
  const float c = pickup.x * landing.y - landing.x * pickup.y;
  EagleRoute route;
  if (std::fabs(f) > std::fabs(e)) {
    // Steeper than the diagonal: in over the top or the bottom edge.
    const FloatPoint top{-(e * kFrameTop + c) / f, kFrameTop};
    const FloatPoint bottom{-(e * kFrameBottom + c) / f, kFrameBottom};
    // Y grows downwards: a pick-up with the larger y means an upward flight, which comes in at the
    // bottom.
    const bool up = pickup.y > landing.y;
    route.entry = up ? bottom : top;
    route.exit = up ? top : bottom;
  } else {
    const FloatPoint left{kFrameLeft, -(f * kFrameLeft + c) / e};
    const FloatPoint right{kFrameRight, -(f * kFrameRight + c) / e};
    const bool leftwards = pickup.x > landing.x;
    route.entry = leftwards ? right : left;
    route.exit = leftwards ? left : right;
  }
  return route;
}

// ---------------------------------------------------------------------------
// The eagle

void cEagle::StartFlight(FloatPoint entry, FloatPoint exit, FloatPoint pickup, FloatPoint landing,
                         int32_t personId) {
  objectScale_ = kScale;
  // Mirroring is only switched on here; a flight to the left keeps the mirroring the eagle already
  // has.
  if (landing.x > pickup.x) SetFlipX(true);
  const auto lifted = [](FloatPoint p) { return FloatPoint{p.x, p.y - kFlightHeight}; };
  entryPoint = lifted(entry);
  exitPoint = lifted(exit);
  pickupPoint = lifted(pickup);
  dropPoint = lifted(landing);
  SetPosition(entryPoint.x, entryPoint.y);
  SetCurrentAnimation(0, false);
  flightState = kToPickup;
  carriedPersonId = personId;
  // Sent last, so the event carries the entry point, already lifted, as the eagle's position.
  if (GetGameEventManager()) {
    GameEvent started(kEventEagleFlightStarts);
    started.objectId = GetId();
    started.type = GetType();
    started.subType = GetSubType();
    const IntPair at = GetIntPosition();
    started.x = at.x;
    started.y = at.y;
    SendGameEvent(started);
  }
}

// The step is not cut short at the target, but the direction is worked out anew each time, so a
// passed target is turned back to. At 28 ms the step is 19.6 pixels, less than the 20-pixel width
// of the arrival circle.
FloatPoint cEagle::MoveTowards(int32_t dt, FloatPoint target) {
  float dx = target.x - x_, dy = target.y - y_;
  const float length = std::sqrt(dx * dx + dy * dy);
  if (length != 0.0f) {
    dx /= length;
    dy /= length;
  }
  const float step = static_cast<float>(dt) * kSpeed;
  const FloatPoint next{x_ + dx * step, y_ + dy * step};
  SetPosition(next.x, next.y);
  return next;
}

bool cEagle::Update(int32_t dt) {
  // The worker is looked up by id each time: one that is gone is skipped.
  const auto person = [this]() -> Game::IOperationWorker* {
    const cMap* map = GetMap();
    cObject* object = map && carriedPersonId != -1 ? map->FindById(carriedPersonId) : nullptr;
    return object && !object->IsDeleted() ? dynamic_cast<Game::IOperationWorker*>(object) : nullptr;
  };
  switch (flightState) {
    case kToPickup:
      if (Distance(MoveTowards(dt, pickupPoint), pickupPoint) < kArrivalRadius) {
        flightState = kCarrying;
        SetCurrentAnimation(3, false);
        if (Game::IOperationWorker* worker = person()) worker->SetAnimationKind(0);
      }
      return false;
    case kCarrying: {
      // The slowdown shortens the time, not the speed: 16 ms become 12, which is 8.4 pixels
      // instead of 11.2.
      const int32_t slowed = TruncToInt(static_cast<float>(dt) / kCarrySlowdown);
      if (Distance(MoveTowards(slowed, dropPoint), dropPoint) < kArrivalRadius) {
        flightState = kFlyingOff;
        // The drop point is lifted, so adding the flight height gives back the ground point. The
        // worker's position is not changed here during the carrying; it moves in this one jump.
        if (Game::IOperationWorker* worker = person())
          worker->SetPosition(dropPoint.x, dropPoint.y + kFlightHeight);
        SetCurrentAnimation(0, false);
      }
      return false;
    }
    case kFlyingOff:
      return Distance(MoveTowards(dt, exitPoint), exitPoint) < kArrivalRadius;
    default:
      return false;
  }
}

// Past its exit the eagle hovers around that point, since MoveTowards keeps turning it back.
void cEagle::IdleUpdate(int32_t dt) {
  Animate(dt);
  Update(dt);
  Animate(dt);
}

void cEagle::Draw(const MapDrawContext& context) {
  DrawScaledTwice(*this, context);
}

// ---------------------------------------------------------------------------
// The portal

bool cEaglePortal::LoadFromIni(const char* file, const char* section) {
  const bool loaded = cObject::LoadFromIni(file, section);
  if (loaded) soundSet.Load(kObstacleSoundsFile, kPortalSoundKey);
  return loaded;
}

bool cEaglePortal::LoadBinary(BinReader& reader) {
  const bool loaded = cObject::LoadBinary(reader);
  if (loaded) soundSet.Load(kObstacleSoundsFile, kPortalSoundKey);
  return loaded;
}

bool cEaglePortal::Update(int32_t dt) {
  soundSet.Update(dt);
  return cObject::Update(dt);
}

void cEaglePortal::Draw(const MapDrawContext& context) {
  DrawScaledTwice(*this, context);
}

void* cEaglePortal::FindInterface(NameId interfaceId) {
  // The cast matters: the interface is a second base class with its own address inside the object,
  // and a plain this would hand out the wrong one through void*.
  if (interfaceId == IEaglePortal::kInterface) return static_cast<IEaglePortal*>(this);
  return cObject::FindInterface(interfaceId);
}

void cEaglePortal::LaunchEagle(float fromX, float fromY, float toX, float toY, int32_t personId) {
  cMap* map = GetMap();
  if (!map) return;
  const FloatPoint pickup{fromX, fromY}, landing{toX, toY};
  const EagleRoute route = EagleRouteFor(pickup, landing);
  ObjectPtr made = MakeMapObject<cEagle>(nullptr);
  // The plain pointer is taken before the ownership moves to the map, because made is empty after
  // that.
  auto* eagle = static_cast<cEagle*>(made.get());
  eagle->SetType("eagle");
  eagle->LoadFromIni(kEagleFile, kEagleSection);
  // The id has to be set before StartFlight, which puts it into the start event.
  if (cObjectFactory* factory = GetObjectFactory()) eagle->SetId(factory->TakeId());
  // Made in play, not one of the map's own objects.
  eagle->SetFlag(kFlagSaveable, false);
  map->AddObject(std::move(made));
  eagle->StartFlight(route.entry, route.exit, pickup, landing, personId);
  soundSet.Play(0, TruncToInt(x_), 0, 1.0f);
}

}  // namespace Map
