/*
 * Spawns a particle effect as a map object, using a maker function that a higher layer installs in
 * gMaker. SpawnMapEffect gives the object to the map first, then places, starts and subscribes it
 * through a raw pointer.
 */
#include "game/map/map_effects.h"

#include "game/map/map.h"
#include "game/map/map_interfaces.h"
#include "game/rules/game_event.h"

namespace {

MapEffectMaker gMaker = nullptr;

}  // namespace

MapEffectMaker SetMapEffectMaker(MapEffectMaker maker) {
  const MapEffectMaker old = gMaker;
  gMaker = maker;
  return old;
}

Map::cObject* SpawnMapEffect(const char* effectName, int32_t layer, int32_t durationMs,
                             IntPair point) {
  cMap* map = GetMap();
  if (!effectName || !*effectName || !map || !gMaker) return nullptr;
  Map::ObjectPtr made = gMaker(effectName);
  if (!made) return nullptr;
  // Taken before the move below, since `made` no longer holds the object once the map has it.
  Map::cObject* effect = made.get();
  map->AddObject(std::move(made));
  effect->SetLayer(layer);
  effect->SetPositionFromPoint(point);
  if (auto* particles = effect->As<IMapEffect>()) {
    particles->SetDuration(durationMs);
    particles->StartEffect();
  }
  effect->SetFlag(Map::kFlagSaveable, false);
  if (GameEventManager* events = GetGameEventManager()) {
    events->Subscribe(kEventFeatherPicked, effect);
    events->Subscribe(kEventBerriesPicked, effect);
  }
  return effect;
}
