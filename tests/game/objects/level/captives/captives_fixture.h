#pragma once
// The captives' tests' common ground: the gathered objects' map fixture
// (store, stand-in workers, queue and map effects), a journal of the
// captives' events, the slot a look is drawn from told by where it is drawn
// (each slot's delta puts it in a column of its own), and the switches of
// an object's current slot over time.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "game/objects/gathering/gathering_fixture.h"
#include "game/rules/game_event_ids.h"
#include "game/rules/random.h"

namespace captives_test {

class CaptivesTest : public gathering_test::GatheringTest {
 protected:
  void SetUp() override {
    GatheringTest::SetUp();
    journal.reset();
    journal.emplace(std::initializer_list<int>{
        kEventCageOpened, kEventChainsBroken, kEventAutumnRockMoved, kEventWinterIceBroke,
        kEventWinterIceReacts, kEventFogRevealed, kEventClearObstacle, kEventMushroomPicked});
  }

  // Every slot of the object drawn 100 px right of the last: the column of
  // a drawn quad names its slot.
  static void SpreadSlots(Map::cObject& object) {
    for (int slot = 0; slot < Map::kAnimationSlots; ++slot)
      object.SetAnimationDelta(slot, {slot * 100, 0});
  }
  // The slots one draw of the object drew, in order, with the alpha of
  // each (the quads' diffuse alpha).
  std::vector<std::pair<int, int>> DrawnSlots(Map::cObject& object) {
    const auto vertices = DrawnVertices([&] {
      MapDrawContext context;
      context.target = &object;
      object.Draw(context);
    });
    std::vector<std::pair<int, int>> slots;
    for (size_t i = 0; i + 3 < vertices.size(); i += 4) {
      const float left = vertices[i].x - object.GetX();
      slots.push_back(
          {static_cast<int>((left + 50.0f) / 100.0f), static_cast<int>(vertices[i].diffuse >> 24)});
    }
    return slots;
  }

  // The times (ms from now) at which the current slot changed, with the new
  // slot, over `ms` of steps.
  std::vector<std::pair<int32_t, int32_t>> SlotSwitches(Map::cObject& object, int32_t ms) {
    std::vector<std::pair<int32_t, int32_t>> switches;
    int32_t slot = object.GetCurrentAnimation();
    for (int32_t t = 25; t <= ms; t += 25) {
      Step(25);
      if (object.GetCurrentAnimation() != slot) {
        slot = object.GetCurrentAnimation();
        switches.push_back({t, slot});
      }
    }
    return switches;
  }
};

}  // namespace captives_test
