#pragma once
// What the tests of the sample's catalogue levels share: the game's entry in
// a copy of the sample folder, started straight into a level by its flags
// (a fixed seed and the game log), logic steps of 25 ms drawn or not, clicks
// at map points, a journal of game events with the step each came in, and
// pictures of the window kept in build/artifacts.
//
// A catalogue level's test: its files checked (sample_files::CheckSample), a
// scripted run whose game log is the same twice and once drawn
// (ScriptedRunLog), what the level shows, and its pictures.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/graphics/graphics.h"
#include "engine/ui/ui_input.h"
#include "game/entry/entry_fixture.h"
#include "game/entry/game_entry.h"
#include "game/levels/level_controllers.h"
#include "game/levels/model/game_model.h"
#include "game/map/map.h"
#include "game/rules/game_event.h"
#include "game/screens/flow/level_flow.h"
#include "support/png_image.h"
#include "support/test_support.h"

namespace catalogue_test {

// Every event of the numbers, with the logic step it came in.
class Journal : public Game::cObserver {
 public:
  struct Seen {
    GameEvent event;
    int step;
  };
  void OnEvent(const GameEvent& e) override { seen.push_back({e, *step}); }
  // The first of the id (and object id, unless -2), or null.
  const Seen* First(int id, int objectId = -2) const {
    for (const Seen& s : seen)
      if (s.event.id == id && (objectId == -2 || s.event.objectId == objectId)) return &s;
    return nullptr;
  }
  int Count(int id) const {
    int n = 0;
    for (const Seen& s : seen) n += s.event.id == id;
    return n;
  }
  std::vector<Seen> seen;
  const int* step = nullptr;
};

class CatalogueLevelTest : public entry_test::EntryTest {
 protected:
  void SetUp() override {
    EntryTest::SetUp();
    UseSample();
  }
  void TearDown() override {
    if (GameEventManager* bus = GetGameEventManager()) bus->RemoveObserver(&journal);
    EntryTest::TearDown();
  }

  // Straight into the level, with a fixed seed and the game log.
  void Flags(int level, const std::string& more = "") {
    Put("data/test.ini", "[main]\nGame_No_Menu=1\nGame_Test_Level=" + std::to_string(level) +
                             "\nGame_Log_On_Playback=1\nGame_Random_Seed=7\n" + more);
  }
  // Frames of 25 ms (one logic step each), drawn when `draw` is set, until
  // the condition holds; false when it did not within `limit` steps.
  template <class Condition>
  bool StepUntil(Condition condition, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (condition()) return true;
      ++step;
      EXPECT_TRUE(GameLogicStep());
      if (draw) DrawStep(step);
    }
    return condition();
  }
  void Steps(int count) {
    StepUntil([] { return false; }, count);
  }
  // The level built and its view current; the journal listens to `ids`.
  void EnterLevel(std::initializer_list<int> ids) {
    StartGame();
    // The loading screen's fades end when they are drawn.
    const bool drawing = draw;
    draw = true;
    const bool shown = StepUntil([] { return IsLevelViewShown(); }, 400);
    draw = drawing;
    ASSERT_TRUE(shown);
    journal.step = &step;
    GameEventManager* bus = GetGameEventManager();
    ASSERT_NE(bus, nullptr);
    for (int id : ids) bus->Subscribe(id, &journal);
  }
  // Until the workers are out and the level waits for the player.
  void WaitUntilReady() {
    Game::cGameModel* model = Game::GetLevelModel();
    ASSERT_NE(model, nullptr);
    ASSERT_TRUE(StepUntil([&] { return model->state == Game::kLevelReady; }, 400));
  }
  // A left click at a map point.
  static void Click(int x, int y) {
    UIDispatchKeyDown(1, static_cast<int64_t>(static_cast<uint16_t>(x)) | static_cast<int64_t>(y)
                                                                              << 16);
  }
  static Map::cObject* Tagged(const char* tag) {
    cMap* map = GetMap();
    return map ? map->FindByTag(tag) : nullptr;
  }
  // Every object of the class in the map, in list order.
  template <class T>
  static std::vector<T*> All() {
    std::vector<T*> found;
    if (cMap* map = GetMap())
      for (int32_t i = 0; i < map->Count(); ++i)
        if (auto* object = dynamic_cast<T*>(map->ObjectAt(i))) found.push_back(object);
    return found;
  }

  // A fresh game through the scripted `run`, drawn or not; the game log it
  // wrote.
  std::string ScriptedRunLog(bool drawn, const std::function<void()>& run) {
    draw = drawn;
    step = 0;
    journal.seen.clear();
    run();
    if (GameEventManager* bus = GetGameEventManager()) bus->RemoveObserver(&journal);
    StopGame();
    return testing_support::ReadFile(Path("log.txt"));
  }

  // Graphics in the offscreen window, frames kept for reading back, drawn
  // each step (before StartGame).
  void StartPictures() {
    KeepPicturesForReadBack();
    draw = true;
  }
  // The frame now, as build/artifacts/<name>; the window must be 1024 x 768.
  void SavePicture(const char* name) {
    int32_t width = 0, height = 0;
    grGetClientSize(&width, &height);
    if (width != 1024 || height != 768) GTEST_SKIP() << "the display scales windows";
    const std::filesystem::path artifacts = QV_ARTIFACT_DIR;
    std::error_code error;
    std::filesystem::create_directories(artifacts, error);
    GameRender();
    std::vector<uint32_t> pixels;
    ASSERT_TRUE(grDevice()->ReadBackBuffer(&pixels, &width, &height));
    last = pixels;
    ASSERT_TRUE(testing_support::WritePng((artifacts / name).string(), pixels, width, height));
  }
  // A pixel of the last picture (0xAARRGGBB).
  uint32_t PixelAt(int x, int y) const {
    return last.empty() ? 0 : last[static_cast<size_t>(y) * 1024 + static_cast<size_t>(x)];
  }

  Journal journal;
  int step = 0;
  bool draw = false;
  std::vector<uint32_t> last;
};

}  // namespace catalogue_test
