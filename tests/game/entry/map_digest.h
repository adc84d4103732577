#pragma once
// A per-step digest of the whole map, for end-to-end runs: after every logic
// step, one 64-bit hash of every map object's exact state: id, type, subType,
// tag, the position's float bits, flags, layer, the current animation and its
// timer, and what the object families keep of their own (a worked-on
// object's operation, a building's state and level, a person's state, target,
// speed, facing, cargo and its walk). A game log that carries few times can
// stay the same while a worker drifts by a fraction of a pixel; the digest
// does not.
//
// Use (see tests/game/screens/level/sample_level_test.cpp):
//   entry_test::MapDigest digest;
//   ... GameLogicStep(); digest.Record(); ...          after every step
//   EXPECT_EQ(MapDigest::FirstDifference(a, b), -1);  two runs, drawn or not
//   digest.ExpectStored(std::string(QV_DIGEST_DIR) + "/name.txt");  the same in every build
// ExpectStored compares with a file kept in the repository, so that release,
// debug and sanitizer builds (and every machine) are held to one run;
// QV_UPDATE_SAMPLE=1 in the environment writes the file instead.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "game/map/map.h"
#include "game/map/map_object.h"
#include "game/objects/buildings/building.h"
#include "game/objects/persons/person.h"
#include "game/objects/subject_object.h"
#include "support/test_support.h"

namespace entry_test {

class MapDigest {
 public:
  // The hash of the map as it is now (0 without a map), added as the next
  // step's.
  void Record() { steps_.push_back(Now()); }
  void Clear() { steps_.clear(); }
  const std::vector<uint64_t>& Steps() const { return steps_; }

  // The first step whose digests differ (a missing step differs too), or -1.
  static int FirstDifference(const MapDigest& a, const MapDigest& b) {
    const size_t n = std::max(a.steps_.size(), b.steps_.size());
    for (size_t i = 0; i < n; ++i) {
      if (i >= a.steps_.size() || i >= b.steps_.size() || a.steps_[i] != b.steps_[i])
        return static_cast<int>(i);
    }
    return -1;
  }

  // One line per step: the step's number and its digest in hex.
  std::string Text() const {
    std::string text;
    char line[40];
    for (size_t i = 0; i < steps_.size(); ++i) {
      std::snprintf(line, sizeof line, "%zu %016llx\n", i,
                    static_cast<unsigned long long>(steps_[i]));
      text += line;
    }
    return text;
  }

  // The digests equal the stored ones (see the file comment).
  void ExpectStored(const std::string& path) const {
    if (std::getenv("QV_UPDATE_SAMPLE")) {
      ASSERT_TRUE(testing_support::WriteFile(path, Text()));
      return;
    }
    const std::string stored = testing_support::ReadFile(path);
    if (stored == Text()) return;
    // The first line that differs.
    size_t at = 0;
    const std::string text = Text();
    while (at < stored.size() && at < text.size() && stored[at] == text[at]) ++at;
    const size_t line = static_cast<size_t>(std::count(text.begin(), text.begin() + at, '\n'));
    ADD_FAILURE() << "the map's digest differs from " << path << " from step " << line
                  << " on (QV_UPDATE_SAMPLE=1 writes it anew when the change is meant)";
  }

  // The state the digest covers, as text: for looking at what differs.
  static std::string Describe() {
    std::string text;
    ForEachObject([&](const Map::cObject& object, const std::vector<int64_t>& fields) {
      text += std::string(object.GetTypeName()) + "/" + object.GetSubTypeName() + " " +
              object.GetTagName() + ":";
      for (const int64_t v : fields) text += " " + std::to_string(v);
      text += "\n";
    });
    return text;
  }

  static uint64_t Now() {
    uint64_t hash = 0xcbf29ce484222325ull;
    const auto mix = [&](int64_t v) {
      for (int i = 0; i < 8; ++i) {
        hash ^= static_cast<uint8_t>(v >> (8 * i));
        hash *= 0x100000001b3ull;
      }
    };
    ForEachObject([&](const Map::cObject& object, const std::vector<int64_t>& fields) {
      for (const char* c = object.GetTagName(); *c; ++c) mix(*c);
      for (const int64_t v : fields) mix(v);
    });
    return hash;
  }

 private:
  template <class Visit>
  static void ForEachObject(Visit&& visit) {
    const cMap* map = GetMap();
    if (!map) return;
    std::vector<int64_t> fields;
    for (int32_t i = 0; i < map->Count(); ++i) {
      auto& object = const_cast<Map::cObject&>(*map->ObjectAt(i));
      fields.clear();
      Fields(object, fields);
      visit(object, fields);
    }
  }

  static int64_t Bits(float f) { return std::bit_cast<uint32_t>(f); }

  static void Fields(Map::cObject& object, std::vector<int64_t>& out) {
    out.insert(out.end(),
               {object.GetId(), static_cast<int64_t>(object.GetType()),
                static_cast<int64_t>(object.GetSubType()), Bits(object.GetX()), Bits(object.GetY()),
                object.GetFlags(), object.GetLayer(), object.GetCurrentAnimation()});
    const int32_t slot = object.GetCurrentAnimation();
    if (slot >= 0 && slot < Map::kAnimationSlots) {
      const cPeriodTimer& timer = object.GetAnimation(slot).Timer();
      out.insert(out.end(), {timer.current, timer.period});
    }
    if (const auto* subject = dynamic_cast<const Map::cSubjectObject*>(&object)) {
      out.insert(out.end(), {subject->operation.state, subject->operation.kind});
    }
    if (const auto* building = dynamic_cast<const Map::cBuilding*>(&object)) {
      out.insert(out.end(), {building->GetState(), building->upgradeLevel});
    }
    if (auto* person = dynamic_cast<Map::cPerson*>(&object)) {
      out.insert(out.end(), {person->state, person->targetId, person->animKind, person->facing,
                             Bits(person->speed), Bits(person->speedFactor), person->cargoKind,
                             person->cargoAmount, person->homeId, person->inHome ? 1 : 0,
                             person->mover.Points().Count()});
      if (const Core::cAnimation* animation = person->CurrentAnimation())
        out.push_back(animation->Timer().current);
    }
  }

  std::vector<uint64_t> steps_;
};

}  // namespace entry_test
