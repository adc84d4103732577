#pragma once
// The model's tests: a level built by the level build with the real game
// model, bonus controller and all-tasks controller, and stand-ins for the
// workers controller, the operations queue and the level tasks that note
// what the model asks of them. Map objects are added by hand; the level's
// data files (balance, scores, achievements, texts) are small and written
// here.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "game/levels/level_fixture.h"
#include "game/levels/model/all_tasks_controller.h"
#include "game/levels/model/bonus_controller.h"
#include "game/levels/model/game_model.h"
#include "game/levels/model/install_level_model.h"
#include "game/levels/model/model_links.h"
#include "game/map/map.h"
#include "game/rules/game_event.h"
#include "game/rules/progress/scores.h"

namespace model_test {

// What the stand-ins were asked, in order.
inline std::vector<std::string>* gNotes = nullptr;
inline void Note(const std::string& line) {
  if (gNotes) gNotes->push_back(line);
}

class FakeWorkers : public Game::IWorkersController, public Game::IModelWorkers {
 public:
  void SetWorkerSkin(int) override {}
  void SetLevel(int) override {}
  Map::cObject* SpawnWorkerAtBarn(bool showExit) override {
    Note(std::string("spawn at barn") + (showExit ? " walking out" : ""));
    return nullptr;
  }
  Map::cObject* SpawnPerson(IntPair, const char*, int32_t, bool) override { return nullptr; }
  bool SendHome(int32_t, int, bool) override { return true; }

  int CountFreePersons(NameId, bool inBarnOnly) override {
    return inBarnOnly ? freeInBarn : freePersons;
  }
  void RemoveWorker() override { Note("remove worker"); }
  void SendAllWorkersOut() override { Note("all workers out"); }
  void SendAllWorkersTo(int32_t objectId) override {
    Note("all walk to " + std::to_string(objectId));
  }
  void LetGoOfOrders(bool workUnderWay) override {
    Note(workUnderWay ? "workers let go of orders and work" : "workers let go of orders");
  }
  void SetReturnIdleWorkers(bool on) override {
    Note(std::string("return idle workers ") + (on ? "on" : "off"));
  }
  std::vector<int32_t> FinishBarnExits() override {
    std::vector<int32_t> ids;
    ids.swap(leavingBarn);
    return ids;
  }
  void Update(int32_t) override { ++updates; }

  int freePersons = 0;
  int freeInBarn = 0;
  std::vector<int32_t> leavingBarn;
  int updates = 0;
};

class FakeQueue : public Game::cObserver, public Game::IModelOperationsQueue {
 public:
  bool Contains(int32_t id) override {
    return std::find(entries.begin(), entries.end(), id) != entries.end();
  }
  void Enqueue(int32_t id, bool toFront, bool allowDuplicate) override {
    if (id == -1 || (Contains(id) && !allowDuplicate)) return;
    entries.insert(toFront ? entries.begin() : entries.end(), id);
  }
  void Remove(int32_t id) override {
    Note("queue removes " + std::to_string(id));
    entries.erase(std::remove(entries.begin(), entries.end(), id), entries.end());
  }
  void Clear() override {
    Note("queue cleared");
    entries.clear();
  }
  void TakeBackAll() override {
    Note("queue takes back " + std::to_string(entries.size()));
    entries.clear();
  }
  void Update(int32_t) override {}

  std::vector<int32_t> entries;
};

class FakeTasks : public Game::ILevelTaskContainer, public Game::IModelLevelTasks {
 public:
  void SubscribeTasks(GameEventManager&) override {}
  void Update(int32_t) override { ++updates; }
  int updates = 0;
};

// A map object that accepts or refuses the player's orders.
class OrderObject : public Map::cObject {
 public:
  bool RequestOperation(bool byPlayer) override {
    Note("order " + std::to_string(GetId()) + (byPlayer ? " by the player" : ""));
    return accepts;
  }
  bool RequestIconOperation(int32_t iconId, NameId, bool) override {
    Note("icon " + std::to_string(iconId) + " of " + std::to_string(GetId()));
    return accepts;
  }
  void OnDeselect(int32_t) override { Note("deselect " + std::to_string(GetId())); }
  bool accepts = true;
};

// A building that produces a kind and stops its work animation on request.
class FakeBuilding : public Map::cObject, public IModelBuilding {
 public:
  int32_t GetUpgradeLevel() override { return 0; }
  int GetProducedKind() override { return producedKind; }
  void StopWorkerOperation() override { Note("stop work animation " + std::to_string(GetId())); }
  void* FindInterface(NameId id) override {
    if (id == IModelBuilding::kInterface) return static_cast<IModelBuilding*>(this);
    return cObject::FindInterface(id);
  }
  int producedKind = kResourceNone;
};

// A bonus of a resource kind.
class FakeBonus : public Map::cObject, public IModelBonus {
 public:
  int GetBonusKind() override { return kind; }
  void* FindInterface(NameId id) override {
    if (id == IModelBonus::kInterface) return static_cast<IModelBonus*>(this);
    return cObject::FindInterface(id);
  }
  int kind = kResourceNone;
};

// The flying message class the factory makes for "fx"/"flyingMessage".
class FakeFlyingMessage : public Map::cObject, public IFlyingMessage {
 public:
  void SetMessage(const char16_t* message, const char* iconAnimation) override {
    text = message ? message : u"";
    icon = iconAnimation ? iconAnimation : "";
  }
  void StartMessage() override { started = true; }
  void* FindInterface(NameId id) override {
    if (id == IFlyingMessage::kInterface) return static_cast<IFlyingMessage*>(this);
    return cObject::FindInterface(id);
  }
  std::u16string text;
  std::string icon;
  bool started = false;
};

// The hint arrow: notes its targets.
class FakeHintMarker : public Map::cObject, public IObjectHintMarker {
 public:
  bool AddTarget(int32_t objectId, bool) override {
    Note("hint at " + std::to_string(objectId));
    return true;
  }
  void* FindInterface(NameId id) override {
    if (id == IObjectHintMarker::kInterface) return static_cast<IObjectHintMarker*>(this);
    return cObject::FindInterface(id);
  }
};

// Every event of the given numbers, in order.
class Journal : public Game::cObserver {
 public:
  explicit Journal(std::initializer_list<int> ids) {
    for (int id : ids) GetGameEventManager()->Subscribe(id, this);
  }
  ~Journal() override {
    if (GameEventManager* bus = GetGameEventManager()) bus->RemoveObserver(this);
  }
  void OnEvent(const GameEvent& event) override { events.push_back(event); }
  int Count(int id) const {
    return static_cast<int>(std::count_if(events.begin(), events.end(),
                                          [id](const GameEvent& e) { return e.id == id; }));
  }
  std::vector<GameEvent> events;
};

// 300 s of level time, 120 s gold, 180 s silver; a 60 s bonus charge from
// 20 s; Speed costs 30 s and lasts 10 s, TimeStop 10 s as well.
inline const char kBalanceIni[] =
    "[Main]\ntLevelTime=300000\ntGoldTime=120000\ntSilverTime=180000\nMinuteTime=12000\n"
    "[Bonuses]\nBonusMaxTime=60000\nBonusStartTime=20000\n"
    "WaitPeriod_Worker=10000\nActPeriod_Worker=5000\n"
    "WaitPeriod_Speed=30000\nActPeriod_Speed=10000\n"
    "WaitPeriod_TimeStop=20000\nActPeriod_TimeStop=10000\n"
    "WaitPeriod_Gift=5000\nActPeriod_Gift=1000\n"
    "[ResourcesMax]\nFood=100\nOre=100\nGold=100\n";

class ModelTest : public level_test::LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    gNotes = &notes_;
    LevelControllerMakers makers = level_test::FakeMakers();
    makers.workers = []() -> std::unique_ptr<Game::IWorkersController> {
      return std::make_unique<FakeWorkers>();
    };
    makers.operationsQueue = []() -> std::unique_ptr<Game::cObserver> {
      return std::make_unique<FakeQueue>();
    };
    makers.levelTasks = [](const char*) -> std::unique_ptr<Game::ILevelTaskContainer> {
      return std::make_unique<FakeTasks>();
    };
    SetLevelControllerMakers(makers);
    InstallLevelModel();
    WriteIni("data/maps/1/balance.ini", kBalanceIni);
    WriteScores();
  }
  void TearDown() override {
    gNotes = nullptr;
    LevelTest::TearDown();
  }

  // Score value i is 100 + i, so that a score tells the action apart.
  static void WriteScores() {
    std::string text = "[Main]\n";
    for (int i = 0; i < kScoreValueCount; ++i)
      text += std::string(ScoreValueKey(i)) + "=" + std::to_string(100 + i) + "\n";
    WriteIni("data/scores.ini", text);
  }

  // The game data, the level's build (without map objects) and its start.
  void Build(int mode = 0, int freeWorkers = 1) {
    if (!IsGameDataLoaded()) StartGame();
    BuildLevel(1);
    workers()->freePersons = freeWorkers;
    mode_ = mode;
  }
  void Start() { ::StartLevel(1, mode_); }
  void BuildAndStart(int mode = 0, int freeWorkers = 1) {
    Build(mode, freeWorkers);
    Start();
  }
  // The level running: the player's first action.
  void Run(int mode = 0) {
    BuildAndStart(mode);
    Apply(Game::kActionStart);
  }

  static Game::cGameModel* model() { return Game::GetLevelModel(); }
  static FakeWorkers* workers() { return dynamic_cast<FakeWorkers*>(GetWorkersController()); }
  static FakeQueue* queue() { return dynamic_cast<FakeQueue*>(GetOperationsQueue()); }
  static Game::cBonusController* bonus() { return Game::GetLevelBonusController(); }

  static void Apply(int kind, int32_t objectId = -1, int x = 0, int y = 0) {
    Game::UserAction action;
    action.kind = kind;
    action.objectId = objectId;
    action.x = x;
    action.y = y;
    model()->ApplyAction(action);
  }
  static void Send(const GameEvent& event) { SendGameEvent(event); }
  static void Send(int id) { SendGameEvent(GameEvent(id)); }

  // Steps of 25 ms for `ms`; the results that were not 0, in order.
  static std::vector<int> StepFor(int32_t ms) {
    std::vector<int> results;
    for (int32_t t = 0; t < ms; t += 25)
      if (const int result = model()->Step(25)) results.push_back(result);
    return results;
  }

  template <class T = OrderObject>
  static T* AddObject(const char* type = "", const char* subType = "", const char* tag = "") {
    Map::ObjectPtr object = Map::MakeMapObject<T>(nullptr);
    auto* raw = static_cast<T*>(object.get());
    raw->SetId(GetObjectFactory()->TakeId());
    if (*type) raw->SetType(type);
    if (*subType) raw->SetSubType(subType);
    if (*tag) raw->SetTag(tag);
    GetMap()->AddObject(std::move(object));
    return raw;
  }

  std::vector<std::string> notes_;
  int mode_ = 0;
};

}  // namespace model_test
