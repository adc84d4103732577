#pragma once
// The giant family's tests' common ground: the gathered objects' fixture
// (map, store, stand-in workers and effects, event journal) with a
// catalogue of the looks the giant, the bridge and the builders use.
#include <string>

#include "game/objects/gathering/gathering_fixture.h"

namespace giant_test {

class GiantTest : public gathering_test::GatheringTest {
 protected:
  // Gives slot `slot` of the object a look of that period and frame count
  // (the catalogue's two strips are too short for a giant).
  static void Shape(Map::cObject& object, int slot, int32_t period, int32_t frames) {
    Core::cAnimation& animation = object.GetAnimation(slot);
    animation.SetPeriod(period);
    animation.SetFrameCount(frames);
  }
};

}  // namespace giant_test
