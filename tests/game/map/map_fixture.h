#pragma once
// The map tests' common ground: the animation fixture (a working folder, the
// recording graphics device, the catalogue) with a small catalogue of two
// strips, the rules' run-wide state reset, the level's event bus and map,
// a test object class that records what the map asks of it, and a path
// finder that records what it is told.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/anim_fixture.h"
#include "engine/core/files/ini_cache.h"
#include "game/map/map.h"
#include "game/map/map_object.h"
#include "game/map/map_path_finder.h"
#include "game/rules/developer_flags.h"
#include "game/rules/game_event.h"
#include "game/rules/game_log.h"
#include "game/rules/random.h"

namespace map_test {

// Records what the objects did, in order.
inline std::vector<std::string>* gJournal = nullptr;

inline void Note(const std::string& line) {
  if (gJournal) gJournal->push_back(line);
}

// A map object that writes its passes to the journal and can be told to
// delete itself in its next update or to record the event ids it receives.
class TestObject : public Map::cObject {
 public:
  explicit TestObject(int32_t id = -1, float x = 0, float y = 0, int32_t layer = 0) {
    SetId(id);
    SetPosition(x, y);
    SetLayer(layer);
  }
  bool Update(int32_t dt) override {
    Note("update " + std::to_string(GetId()));
    if (deleteInUpdate) Delete();
    return cObject::Update(dt);
  }
  bool Animate(int32_t dt) override {
    Note("animate " + std::to_string(GetId()));
    return cObject::Animate(dt);
  }
  void Draw(const MapDrawContext& context) override {
    Note("draw " + std::to_string(GetId()));
    cObject::Draw(context);
  }
  void OnEvent(const GameEvent& event) override {
    events.push_back(event.id);
    cObject::OnEvent(event);
  }
  ~TestObject() override { Note("destroyed " + std::to_string(GetId())); }

  bool deleteInUpdate = false;
  std::vector<int> events;
};

inline Map::ObjectPtr MakeTest(int32_t id, float x = 0, float y = 0, int32_t layer = 0) {
  return Map::MakeMapObject<TestObject>(nullptr, id, x, y, layer);
}

// What the map told the path finder.
class RecordingPathFinder : public IMapPathFinder {
 public:
  void MarkRect(int32_t id, int32_t level, IntPair from, IntPair to, bool set) override {
    calls.push_back("mark " + std::to_string(id) + " level " + std::to_string(level) + " " +
                    Text(from) + "-" + Text(to) + (set ? " set" : " clear"));
  }
  void SetBarn(int32_t id) override { calls.push_back("barn " + std::to_string(id)); }
  void AddBuilding(int32_t id) override { calls.push_back("building " + std::to_string(id)); }
  void WarmPath(IntPair from, IntPair to, uint8_t mask) override {
    calls.push_back("path " + Text(from) + "-" + Text(to) + " mask " + std::to_string(mask));
  }
  void CheckWaitingObjects() override { calls.push_back("check waiting"); }

  static std::string Text(IntPair p) {
    return "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
  }
  std::vector<std::string> calls;
};

// Two animations: "walk" (4 frames over 400 ms, looping) and "glow" (2
// frames over 200 ms, additive, once).
inline const char kCatalogueXml[] =
    "<Animations>\n"
    "  <Animation id=\"walk\" path=\"data/walk.png\" period=\"400\" frames=\"4\" isLoop=\"1\"/>\n"
    "  <Animation id=\"glow\" path=\"data/glow.png\" period=\"200\" frames=\"2\" isLoop=\"0\" "
    "isAdd=\"1\"/>\n"
    "</Animations>\n";

class MapTest : public anim_test::AnimFixture {
 protected:
  void SetUp() override {
    AnimFixture::SetUp();
    ResetRules();
    gJournal = &journal_;
    WriteAnimations();
    Catalogue().Load();
    events_ = CreateGameEventManager();
    map_ = CreateMapContainer();
  }
  void TearDown() override {
    DestroyMapContainer();
    ResetRules();
    gJournal = nullptr;
    AnimFixture::TearDown();
  }

  // The catalogue and its strips, written before the catalogue loads: a
  // fixture whose objects need looks of their own writes more.
  virtual void WriteAnimations() {
    WriteCatalogue(kCatalogueXml);
    anim_test::WriteStrip("data/walk.png", 16, 8, 4);
    anim_test::WriteStrip("data/glow.png", 8, 8, 2);
  }

  static void ResetRules() {
    GameLogClose();
    ClearDeveloperFlags();
    Random::Init(Random::kUnseededState);
    DestroyGameEventManager();
    ClearIniCache();
  }

  // Adds a test object; returns it.
  TestObject* Add(int32_t id, float x = 0, float y = 0, int32_t layer = 0) {
    Map::ObjectPtr object = MakeTest(id, x, y, layer);
    auto* raw = static_cast<TestObject*>(object.get());
    map_->AddObject(std::move(object));
    return raw;
  }

  // The ids of the object list, or of the draw list, in order.
  std::vector<int32_t> ListIds() const {
    std::vector<int32_t> ids;
    for (int32_t i = 0; i < map_->Count(); ++i) ids.push_back(map_->ObjectAt(i)->GetId());
    return ids;
  }
  std::vector<int32_t> DrawnIds() const {
    std::vector<int32_t> ids;
    for (int32_t i = 0; map_->DrawnAt(i); ++i) ids.push_back(map_->DrawnAt(i)->GetId());
    return ids;
  }

  std::vector<std::string> journal_;
  GameEventManager* events_ = nullptr;
  cMap* map_ = nullptr;
};

}  // namespace map_test
