/*
 * Walks the current map's objects in index order and flattens each one's state into a short list
 * of integers, which is either hashed or printed. Both outputs go through the same walk and the
 * same collector, so the text shows the very values the hash took in. The hash depends on order:
 * moving, adding or dropping a field, or visiting objects in another order, changes the digests
 * and with them any stored run.
 */
#include "game/entry/map_digest.h"

#include <bit>

#include "game/map/map.h"
#include "game/map/map_object.h"
#include "game/objects/buildings/building.h"
#include "game/objects/persons/person.h"
#include "game/objects/subject_object.h"

namespace entry_test {
namespace {

// The fields an object's digest covers, in order: at most 32 of them.
struct Fields {
  // An object that took every branch of Collect would fill 26 places; Add does not check the
  // bound, so new fields must keep the total within 32.
  int64_t values[32];
  int count = 0;
  void Add(std::initializer_list<int64_t> more) {
    for (const int64_t v : more) values[count++] = v;
  }
};

// Keeps the exact bit pattern, so the smallest drift shows: 1.0f gives 1065353216, and 0.0f and
// -0.0f differ.
int64_t Bits(float f) {
  return std::bit_cast<uint32_t>(f);
}

void Collect(Map::cObject& object, Fields& out) {
  // The caller reuses one Fields for the whole walk, so the previous object's values must go
  // first.
  out.count = 0;
  out.Add({object.GetId(), static_cast<int64_t>(object.GetType()),
           static_cast<int64_t>(object.GetSubType()), Bits(object.GetX()), Bits(object.GetY()),
           object.GetFlags(), object.GetLayer(), object.GetCurrentAnimation()});
  const int32_t slot = object.GetCurrentAnimation();
  if (slot >= 0 && slot < Map::kAnimationSlots) {
    const cPeriodTimer& timer = object.GetAnimation(slot).Timer();
    out.Add({timer.current, timer.period});
  }
  if (const auto* subject = dynamic_cast<const Map::cSubjectObject*>(&object)) {
    out.Add({subject->operation.state, subject->operation.kind});
  }
  if (const auto* building = dynamic_cast<const Map::cBuilding*>(&object)) {
    out.Add({building->GetState(), building->upgradeLevel});
  }
  if (auto* person = dynamic_cast<Map::cPerson*>(&object)) {
    out.Add({person->state, person->targetId, person->animKind, person->facing, Bits(person->speed),
             Bits(person->speedFactor), person->cargoKind, person->cargoAmount, person->homeId,
             person->inHome ? 1 : 0, person->mover.Points().Count()});
    if (const Core::cAnimation* animation = person->CurrentAnimation())
      out.Add({animation->Timer().current});
  }
}

template <class Visit>
void ForEachObject(Visit&& visit) {
  const cMap* map = GetMap();
  // Without a map nothing is visited: Describe returns an empty text and Now its bare starting
  // value.
  if (!map) return;
  Fields fields;
  for (int32_t i = 0; i < map->Count(); ++i) {
    auto& object = const_cast<Map::cObject&>(*map->ObjectAt(i));
    Collect(object, fields);
    visit(object, fields);
  }
}

// FNV-1a over each value's eight bytes, lowest first.
void Mix(uint64_t& hash, int64_t v) {
  for (int i = 0; i < 8; ++i) {
    // Shifting instead of reading memory gives the same bytes on any byte order; 0x0102 feeds 02,
    // 01, then six zeros.
    hash ^= static_cast<uint8_t>(v >> (8 * i));
    hash *= 0x100000001b3ull;
  }
}

}  // namespace

std::string MapDigest::Describe() {
  std::string text;
  ForEachObject([&](const Map::cObject& object, const Fields& fields) {
    text += std::string(object.GetTypeName()) + "/" + object.GetSubTypeName() + " " +
            object.GetTagName() + ":";
    for (int i = 0; i < fields.count; ++i) text += " " + std::to_string(fields.values[i]);
    text += "\n";
  });
  return text;
}

uint64_t MapDigest::Now() {
  uint64_t hash = 0xcbf29ce484222325ull;
  ForEachObject([&](const Map::cObject& object, const Fields& fields) {
    for (const char* c = object.GetTagName(); *c; ++c) Mix(hash, *c);
    for (int i = 0; i < fields.count; ++i) Mix(hash, fields.values[i]);
  });
  return hash;
}

}  // namespace entry_test
