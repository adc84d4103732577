#pragma once
// The brothers' tests: the obstacles-together fixture (persons' map
// services, stand-in workers numbered from 100 with one barn as their home,
// noted map effects, the ice figures registered) with the brothers' family
// registered too, an operations queue the test serves as the level's would
// (each queued object calls its workers), and helpers that time events and
// arrivals in 25 ms steps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/objects/level/brothers/register_brothers.h"
#include "game/rules/game_event_ids.h"
#include "game/rules/random.h"
#include "together_fixture.h"

namespace brothers_test {

struct ServedQueue : Map::IOperationsQueueFront {
  std::vector<int32_t> ids;
  void InsertFront(int32_t id) override { ids.insert(ids.begin(), id); }
  void InsertBack(int32_t id, bool) override { ids.push_back(id); }
};

// A map.ini section of the type, its subType the same word, with the
// catalogue's looks: slot 0 and 1 "walk" (400 ms), 2 "walk", 3 "glow"
// (200 ms), and the extra keys.
inline std::string Section(const char* tag, const char* type, const std::string& extra = "") {
  return std::string("[") + tag + "]\ntype=" + type + "\nsubType=" + type +
         "\nx=400\ny=300\nlayer=3\nboundXS=30\nboundYS=40\nanim0=walk\nanim1=walk\nanim2=walk\n"
         "anim3=glow\n" +
         extra;
}

class BrothersTest : public together_test::TogetherTest {
 protected:
  void SetUp() override {
    TogetherTest::SetUp();
    Map::RegisterBrothersClasses();
    Map::SetOperationsQueueFront(&served);
    Random::Init(1234);
  }

  // The objects of map.ini (written from `ini`) in the map and linked, as
  // the level loader makes them: the factory subscribes each to its events
  // once.
  void LoadMap(const std::string& ini) {
    WriteIni("map.ini", ini);
    char names[4096] = {};
    const size_t length = GetIniSectionNames("map.ini", names, sizeof(names));
    MapObjectList made;
    for (size_t at = 0; at < length && names[at];) {
      const std::string section(names + at);
      GetObjectFactory()->CreateFromIni("map.ini", section.c_str(), made, {0, 0});
      at += section.size() + 1;
    }
    for (Map::ObjectPtr& object : made) map_->AddObject(std::move(object));
    map_->LinkAll();
  }

  // Each queued object calls its workers, as the level's queue does once
  // workers are free.
  void ServeQueue() {
    const std::vector<int32_t> ids = served.ids;
    served.ids.clear();
    for (int32_t id : ids)
      if (auto* subject = dynamic_cast<Map::cSubjectObject*>(map_->FindById(id)))
        subject->CallWorkers();
  }
  // The player's order and its workers called; true when taken.
  static bool Order(Map::cSubjectObject& subject) {
    if (!subject.RequestOperation(true)) return false;
    subject.CallWorkers();
    return true;
  }
  // Steps until the condition holds (at most `limit` steps); the ms it
  // took, -1 when it never did.
  template <class Condition>
  int32_t MsUntil(Condition condition, int limit = 800) {
    for (int i = 0; i <= limit; ++i) {
      if (condition()) return i * 25;
      Step();
    }
    return -1;
  }

  ServedQueue served;
};

}  // namespace brothers_test
