#pragma once
// The merman level's, the trolls' and the Unfaced's tests' common ground:
// the worked-on objects' fixture of the gathering tests (map, store,
// stand-in workers, spawned effects), a journal of these classes' events,
// a free path grid, and the profile's current level.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/map/path_finder.h"
#include "game/rules/progress/player_list.h"
#include "gathering_fixture.h"

namespace rollo_test {

class RolloFamilyTest : public gathering_test::GatheringTest {
 protected:
  void SetUp() override {
    GatheringTest::SetUp();
    journal.reset();
    journal.emplace(std::initializer_list<int>{
        kEventOpenDialog, kEventTagAnnounced, kEventTrollFed, kEventTrollCloudGone,
        kEventSearchedEmpty, kEventMaskDelivered, kEventCinematicBarsBegin, kEventCinematicBarsEnd,
        kEventMermanActs, kEventRolloAtExit, kEventHydraDefeated, kEventUnfacedThanks,
        kEventUnfacedCasts, kEventSoulFreed, kEventFireTorchChanged, kEventObjectDeleted});
    CreatePathFinder()->LoadPathGrid({1024, 768}, nullptr);
    SetLevel(1);
  }
  void TearDown() override {
    SetLevel(0);
    DestroyPathFinder();
    GatheringTest::TearDown();
  }
  static void SetLevel(int level) { GetPlayerProfile().Current().level = level; }
  // Slot `slot` of the object gets a look of that period and frame count.
  static void Shape(Map::cObject& object, int slot, int32_t period, int32_t frames) {
    Core::cAnimation& animation = object.GetAnimation(slot);
    animation.SetPeriod(period);
    animation.SetFrameCount(frames);
  }
  // The journal's event numbers in order, without removals.
  std::vector<int> Ids() const {
    std::vector<int> ids;
    for (const GameEvent& event : journal->events)
      if (event.id != kEventObjectDeleted) ids.push_back(event.id);
    return ids;
  }
};

}  // namespace rollo_test
