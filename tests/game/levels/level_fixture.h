#pragma once
// The level build's tests: the map-loading fixture with the sound library on
// the recording device, and stand-ins for the level controllers that later
// parts of the game provide. Every stand-in writes what the build asks of it
// to one journal, so that the order of making, starting and destroying can
// be compared whole.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/sound/sound.h"
#include "engine/core/sound/sound_calls.h"
#include "engine/ui/ui_wnd.h"
#include "game/levels/level_build.h"
#include "game/levels/level_controllers.h"
#include "game/map/load/load_fixture.h"
#include "game/rules/level_balance.h"
#include "platform/sound/recording_sound_device.h"
#include "platform/sound/sound_device.h"

namespace level_test {

// Null outside a test, when Call drops its line instead of writing to a vector that is gone.
inline std::vector<std::string>* gCalls = nullptr;
inline void Call(const std::string& line) {
  if (gCalls) gCalls->push_back(line);
}

// Whether SendHome finds a path (the stand-in workers controller's answer).
inline bool gHomePathExists = true;
// Counts workers from the barn and persons placed on the map alike; SetUp sets it to 0.
inline int gWorkersSpawned = 0;

class FakeModel : public Game::ILevelModel {
 public:
  FakeModel() { Call("model made"); }
  ~FakeModel() override { Call("model destroyed"); }
  // Subscribes itself when the build asks, so its place among an event's observers shows when that
  // was.
  void SubscribeEvents(GameEventManager& events) override {
    for (int id : {15, 2, 6}) events.Subscribe(id, this);
  }
  void StartLevel(int level, int mode) override {
    Call("model starts " + std::to_string(level) + " mode " + std::to_string(mode));
  }
  LevelStatistics& Statistics() override { return statistics; }
  cPeriodTimer& MinuteTimer() override { return minute; }
  LevelStatistics statistics;
  cPeriodTimer minute;
};

class FakeView : public UIWnd, public Game::ILevelView {
 public:
  FakeView() { Call("view made"); }
  // The count is taken while the window part still exists, so it tells whether the children were
  // removed beforehand.
  ~FakeView() override {
    Call("view destroyed with " + std::to_string(GetChildCount()) + " children");
  }
  UIWnd* Window() override { return this; }
  void SetModel(Game::ILevelModel* model) override {
    Call(std::string("view remembers ") + (model ? "the model" : "no model"));
  }
  void SetInterface(UIWnd* hud) override {
    Call(std::string("view remembers ") + (hud ? "the HUD" : "no HUD"));
  }
  void ChooseTips(int level) override { Call("view tips " + std::to_string(level)); }
};

class FakeWorkers : public Game::IWorkersController {
 public:
  FakeWorkers() { Call("workers made"); }
  ~FakeWorkers() override { Call("workers destroyed"); }
  void SetWorkerSkin(int skin) override { Call("workers skin " + std::to_string(skin)); }
  void SetLevel(int level) override { Call("workers level " + std::to_string(level)); }
  // Gives back no object and adds none to the map; only the counter and the journal show the call.
  Map::cObject* SpawnWorkerAtBarn(bool showExit) override {
    ++gWorkersSpawned;
    Call(std::string("worker at the barn") + (showExit ? " walks out" : ""));
    return nullptr;
  }
  Map::cObject* SpawnPerson(IntPair point, const char* kind, int32_t homeId, bool) override {
    ++gWorkersSpawned;
    Call(std::string(kind) + " at " + std::to_string(point.x) + "," + std::to_string(point.y) +
         " home " + std::to_string(homeId));
    // The fixed id 500 is what the journal later shows in "send home 500". The map takes
    // ownership, so the raw pointer is fetched before the move, and a map must exist.
    Map::ObjectPtr person = map_test::MakeTest(500);
    Map::cObject* raw = person.get();
    GetMap()->AddObject(std::move(person));
    return raw;
  }
  bool SendHome(int32_t personId, int animation, bool reassignable) override {
    // The suffix appears only when the flag is true, so a line without it also proves that false
    // was passed.
    Call("send home " + std::to_string(personId) + " walk " + std::to_string(animation) +
         (reassignable ? " reassignable" : ""));
    return gHomePathExists;
  }
};

// The operations queue and the bonus controller: observers with a name.
class FakeController : public Game::cObserver {
 public:
  explicit FakeController(std::string name) : name_(std::move(name)) { Call(name_ + " made"); }
  ~FakeController() override { Call(name_ + " destroyed"); }

 private:
  std::string name_;
};

class FakeAllTasks : public Game::IAllTasksController {
 public:
  FakeAllTasks() { Call("all-tasks made"); }
  ~FakeAllTasks() override { Call("all-tasks destroyed"); }
  void SubscribeEvents(GameEventManager& events) override {
    for (int id : {2, 6, 13}) events.Subscribe(id, this);
  }
  void SetLevel(int level) override { Call("all-tasks level " + std::to_string(level)); }
};

class FakeTasks : public Game::ILevelTaskContainer {
 public:
  explicit FakeTasks(const char* taskIni) { Call(std::string("tasks made from ") + taskIni); }
  ~FakeTasks() override { Call("tasks destroyed"); }
  void SubscribeTasks(GameEventManager& events) override {
    Call("tasks join the bus");
    // The container's own events. An event outside these five that it is found to hear was
    // subscribed by someone else.
    for (int id : {75, 80, 104, 2, 27}) events.Subscribe(id, this);
  }
};

class FakeHud : public UIWnd, public Game::ILevelInterface {
 public:
  // The same object is both the window and the level's interface, so a test can compare the HUD's
  // listener directly.
  UIWnd* Window() override { return this; }
  void StartLevel() override { Call("HUD starts the level"); }
};

inline LevelControllerMakers FakeMakers() {
  LevelControllerMakers makers;
  makers.model = []() -> std::unique_ptr<Game::ILevelModel> {
    return std::make_unique<FakeModel>();
  };
  // The one maker that returns a bare pointer: the receiver has to destroy the view, which the
  // journal's "view destroyed" line confirms.
  makers.view = []() -> Game::ILevelView* { return new FakeView(); };
  makers.workers = []() -> std::unique_ptr<Game::IWorkersController> {
    return std::make_unique<FakeWorkers>();
  };
  makers.operationsQueue = []() -> std::unique_ptr<Game::cObserver> {
    return std::make_unique<FakeController>("queue");
  };
  makers.bonusController = []() -> std::unique_ptr<Game::cObserver> {
    return std::make_unique<FakeController>("bonus");
  };
  makers.allTasks = []() -> std::unique_ptr<Game::IAllTasksController> {
    return std::make_unique<FakeAllTasks>();
  };
  makers.levelTasks = [](const char* ini) -> std::unique_ptr<Game::ILevelTaskContainer> {
    return std::make_unique<FakeTasks>(ini);
  };
  makers.playLevelMusic = [] { Call("level music"); };
  return makers;
}

class LevelTest : public map_load_test::LoadTest {
 protected:
  void SetUp() override {
    LoadTest::SetUp();
    // The build makes the level's bus and map itself.
    DestroyMapContainer();
    DestroyGameEventManager();
    gCalls = &calls_;
    gHomePathExists = true;
    gWorkersSpawned = 0;
    // Must come before sndInit, which gets its device through this factory. The sound library owns
    // the device; gDevice only borrows it for the tests.
    previousDevices_ =
        platform::SetSoundDeviceFactory([](std::string*) -> std::unique_ptr<platform::SoundDevice> {
          auto device = std::make_unique<platform::RecordingSoundDevice>();
          gDevice = device.get();
          return device;
        });
    sndSetStreamingThreadEnabled(false);
    sndInit(nullptr);
    for (int group = 0; group < 2; ++group) sndSetGroupVolume(1.0f, group);
    previousMakers_ = SetLevelControllerMakers(FakeMakers());
  }
  void TearDown() override {
    if (GetMap()) DestroyMap();
    DestroyLevel();
    FreeGameData();
    SetLevelInterface(nullptr);
    SetLevelControllerMakers(previousMakers_);
    sndDone();
    gDevice = nullptr;
    platform::SetSoundDeviceFactory(previousDevices_);
    gCalls = nullptr;
    LoadTest::TearDown();
  }

  // The game-wide start-up the screens run once.
  static void StartGame() {
    CreateMapFactoryAndFog(0);
    CreateMapFactoryAndFog(1);
    for (int step = 0; step < kGameDataSteps; ++step) LoadGameData(step);
  }

  // The level-loading screen's steps: the tasks, the map services, the six
  // stages; then every step of the map; then the level start.
  static void BuildLevel(int level) {
    // Comes first because it also reads the level's balance, from which the later stages take such
    // values as the store's amounts and the worker skin.
    CreateLevelTasks(level);
    CreateMap();
    for (int stage = 0; stage < kLevelBuildStages; ++stage) LoadLevelStage(level, stage);
  }
  static void LoadLevelMap(int level) {
    const std::string mapIni = GetLevelMapPath(level, false);
    // The number of steps is known only once the load has begun, and each step is given the same
    // path.
    const int32_t steps = BeginMapLoad(false, mapIni.c_str());
    for (int32_t step = 0; step < steps; ++step) LoadMapStep(step, false, mapIni.c_str());
  }
  static void PlayLevel(int level, int mode = 0) {
    BuildLevel(level);
    LoadLevelMap(level);
    ::StartLevel(level, mode);
  }

  // Closes the map before the controllers. The game data stays loaded, so another PlayLevel may
  // follow directly.
  static void CloseLevel() {
    DestroyMap();
    DestroyLevel();
  }

  // Static so that the device factory, which captures nothing, can set it. Valid from sndInit
  // until sndDone.
  inline static platform::RecordingSoundDevice* gDevice = nullptr;
  std::vector<std::string> calls_;

 private:
  // What was installed before this test, put back by TearDown so that other tests in the program
  // are not affected.
  platform::SoundDeviceFactory previousDevices_;
  LevelControllerMakers previousMakers_;
};

}  // namespace level_test
