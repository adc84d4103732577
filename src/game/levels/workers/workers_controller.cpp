/*
 * Turns orders, events and logic steps into walks of the level's persons. Persons are held as ids
 * in persons_ and looked up on the map again at each use, so a deleted one simply drops out of the
 * loops. An order runs through ChooseWorker, which filters and measures the candidates, into
 * SendWorkerAtSpeed, which finds the path, tells the gates on it and starts the walk. ReturnHome
 * is the shared way back for finished work, lost targets and idle persons. Once SendAllWorkersOut
 * has set allWorkersOut, no person counts as free and workers idle on the spot instead of walking
 * home.
 */
#include "game/levels/workers/workers_controller.h"

#include <vector>

#include "engine/core/files/ini_cache.h"
#include "game/levels/workers/workers_common.h"
#include "game/map/load/map_load.h"
#include "game/map/load/object_factory.h"
#include "game/map/map.h"
#include "game/map/map_interfaces.h"
#include "game/map/map_names.h"
#include "game/map/path_finder.h"
#include "game/objects/persons/person.h"
#include "game/rules/game_event_ids.h"
#include "game/rules/random.h"
#include "game/rules/resource_store.h"
#include "game/rules/text_buffers.h"

namespace Game {

using workers::FindObject;
using workers::kWalk;

namespace {

// Set by the constructor and cleared by the destructor of the same instance; the controller is not
// owned through this pointer.
cWorkersController* gLevelWorkers = nullptr;

constexpr NameId kNamePerson = NameIdOf("person");
// How many random points SendWorkerOut tries in front of the barn before it falls back to the door
// itself.
constexpr int kExitTries = 10;
// Paths may have changed: walking persons check that their target is still
// reachable. No object of the catalogue sends it yet.
constexpr int kEventTargetsChanged = 55;

// Kind 0 stands for the worker kind, so callers and persons without a kind of their own need no
// special case.
NameId KindOrWorker(NameId kind) {
  return kind != 0 ? kind : Map::kPersonWorker;
}

// Both sides are normalised: a person of kind 0 matches a request for workers, and a request for 0
// matches a person marked as a worker.
bool IsKind(const Map::cPerson& person, NameId kind) {
  return KindOrWorker(person.kind) == KindOrWorker(kind);
}

// Looked up anew at each call and not cached, so the result is null as soon as the barn or the map
// is gone.
Map::cObject* FindBarn() {
  const cMap* map = GetMap();
  return map ? map->FindByTypeId(Map::kNameBuilding, Map::kNameBarn) : nullptr;
}

// The first gate of the type on the path (objects in map order, path
// points in order) gets the person, outgoing or returning.
void RegisterWithGate(NameId type, NameId subType, const PathPoints& path, int32_t personId,
                      bool outgoing) {
  const cMap* map = GetMap();
  if (!map) return;
  // Only the points of the path are tested, not the stretches between them.
  for (int32_t id : Map::PassageIds()) {
    Map::cObject* object = map->FindById(id);
    if (!object || object->GetType() != type || object->GetSubType() != subType) continue;
    for (const PathPoint& point : path) {
      if (!object->ObstacleContainsPoint({point.x, point.y})) continue;
      if (auto* gate = object->As<IPersonGate>()) {
        if (outgoing)
          gate->AddOutgoingPerson(personId);
        else
          gate->AddReturningPerson(personId);
      }
      // The search ends at the first matching object that holds a path point, even if it offers no
      // IPersonGate. One call therefore registers the person at one gate at most.
      return;
    }
  }
}

// Each type is searched separately, so a path through an arm door and an appearing obstacle
// registers the person with one of each.
void RegisterWithGates(const PathPoints& path, int32_t personId, bool outgoing) {
  RegisterWithGate(Map::kNameBrokenPath, Map::kNameArmDoor, path, personId, outgoing);
  RegisterWithGate(Map::kNameAppearObstacle, Map::kNameSimple, path, personId, outgoing);
}

}  // namespace

cWorkersController* GetLevelWorkers() {
  return gLevelWorkers;
}

cWorkersController::cWorkersController() {
  // The current speed outlives a controller, so a new level must reset it or it would start with
  // the speed left by the last one.
  SetWorkerSpeed(GetBaseWorkerSpeed());
  SetPersonOperationWorkers(this);
  gLevelWorkers = this;
}

// Each registration is cleared only if it still names this instance. If a new controller was made
// before the old one is destroyed, the new one stays registered.
cWorkersController::~cWorkersController() {
  if (GetPersonOperationWorkers() == this) SetPersonOperationWorkers(nullptr);
  if (gLevelWorkers == this) gLevelWorkers = nullptr;
}

// --- Lookups -------------------------------------------------------------------

Map::cPerson* cWorkersController::FindPersonObject(int32_t id) {
  // The cast gives null both for a missing object and for an object that is no person, so callers
  // need only one check.
  return dynamic_cast<Map::cPerson*>(FindObject(id));
}

IOperationWorker* cWorkersController::FindPerson(int32_t id) {
  return FindPersonObject(id);
}

int cWorkersController::CountPersons(NameId personKind) const {
  int count = 0;
  for (int32_t id : persons_)
    if (const Map::cPerson* person = FindPersonObject(id); person && IsKind(*person, personKind))
      ++count;
  return count;
}

Map::cPerson* cWorkersController::GetPerson(NameId personKind, int n) const {
  for (int32_t id : persons_) {
    Map::cPerson* person = FindPersonObject(id);
    // The n-- is evaluated only after the kind has matched, so n counts persons of that kind
    // alone. With the list worker, other, worker, asking for worker 1 skips the first worker (n
    // goes from 1 to 0), passes over the other and returns the third entry.
    if (person && IsKind(*person, personKind) && n-- == 0) return person;
  }
  return nullptr;
}

// The first person of the kind speaks for all of them. Without such a person, or when it has no
// home, there is no home and reachability asked from home is false.
Map::cObject* cWorkersController::GetHomeOfKind(NameId personKind) const {
  const Map::cPerson* first = GetPerson(personKind, 0);
  return first && first->homeId != -1 ? FindObject(first->homeId) : nullptr;
}

int cWorkersController::CountFreePersons(NameId personKind, bool inBarnOnly) const {
  // After the workers have been sent out this answers 0 for other kinds as well, so no order finds
  // a free person.
  if (allWorkersOut) return 0;
  // The restriction to the barn holds for workers only; for other kinds the flag is ignored and
  // IsFree decides.
  const bool inBarn = inBarnOnly && KindOrWorker(personKind) == Map::kPersonWorker;
  int count = 0;
  for (int32_t id : persons_) {
    const Map::cPerson* person = FindPersonObject(id);
    if (!person || !IsKind(*person, personKind)) continue;
    if (inBarn ? person->state == Map::kPersonFree && person->inHome : person->IsFree()) ++count;
  }
  return count;
}

int cWorkersController::CountPersons(uint32_t personKind, bool freeOnly) {
  return freeOnly ? CountFreePersons(personKind, false) : CountPersons(personKind);
}

bool cWorkersController::CanReachObject(const Map::cObject* mover, const Map::cObject* target) {
  cPathFinder* finder = GetPathFinder();
  // A missing mover, target or path finder counts as unreachable, so callers may pass lookup
  // results unchecked.
  if (!mover || !target || !finder) return false;
  PathPoints path;
  return !finder->FindPathToNearestPoint(path, mover, target, cPathFinder::kWalkMask, -1).Empty();
}

bool cWorkersController::CanReachFor(const Map::cPerson* person, const Map::cObject* target,
                                     NameId personKind, bool freeOnly) const {
  if (!person || !IsKind(*person, personKind)) return false;
  if (freeOnly && !person->IsFree()) return false;
  // The path is measured from the home of the kind, not from where the person stands; the person
  // only has to pass the kind and free tests.
  return CanReachObject(GetHomeOfKind(personKind), target);
}

bool cWorkersController::IsReachable(int32_t objectId, bool fromHome, uint32_t personKind,
                                     bool freeOnly) {
  const Map::cObject* object = FindObject(objectId);
  if (!object) return false;
  // From home no person has to qualify: freeOnly is ignored here, while the loop below answers
  // false when no person passes.
  if (fromHome) return CanReachObject(GetHomeOfKind(personKind), object);
  // Every person asks the same question of the same home: the first that
  // qualifies decides.
  for (int32_t id : persons_) {
    const Map::cPerson* person = FindPersonObject(id);
    if (person && IsKind(*person, personKind) && (!freeOnly || person->IsFree()))
      return CanReachFor(person, object, personKind, freeOnly);
  }
  return false;
}

int32_t cWorkersController::GetHomeId(uint32_t personKind) {
  const Map::cObject* home = GetHomeOfKind(personKind);
  return home ? home->GetId() : -1;
}

// --- Creating and removing ---------------------------------------------------------

Map::cObject* cWorkersController::SpawnPerson(IntPair point, const char* kindName, int32_t homeId,
                                              bool withSpawnTimer) {
  cMap* map = GetMap();
  cObjectFactory* factory = GetObjectFactory();
  if (!map || !factory || !kindName || !*kindName) return nullptr;
  // The section of the level's worker skin, else the first skin's.
  LabelBuffer section;
  section.AppendFormat("%s%d", kindName, skin_);
  // An empty type is taken as a missing section. With skin 2 and kind Worker, Worker2 is tried
  // first and Worker1 is used when Worker2 has no type.
  if (!*GetIniString(kPersonsFile, section.c_str(), "type", "")) {
    // The buffer must be emptied first, since AppendFormat adds to the end and would otherwise
    // yield Worker2Worker1.
    section.Clear();
    section.AppendFormat("%s1", kindName);
  }
  MapObjectList made;
  factory->CreateFromIni(kPersonsFile, section.c_str(), made, point);
  // Anything but a person first is not kept: the list destroys it all.
  auto* person = made.empty() ? nullptr : dynamic_cast<Map::cPerson*>(made.front().get());
  if (!person) return nullptr;
  for (size_t i = 0; i < made.size(); ++i) {
    // The raw pointer is taken before the entry is moved into the map, because made[i] no longer
    // owns the object afterwards. AfterLoad runs only once the object is on the map.
    Map::cObject* object = made[i].get();
    // Only the person itself is placed and hidden; further objects from the section keep the
    // position the factory gave them.
    if (i == 0) {
      object->SetPositionFromPoint(point);
      object->SetHidden(true);
    }
    map->AddObject(std::move(made[i]));
    object->AfterLoad();
  }
  // A homeId of -1 means a worker of the barn: he is added to the store and announced by an event.
  // A person with a given home is neither counted nor announced, and withSpawnTimer has no effect
  // on it.
  if (homeId == -1) {
    const Map::cObject* barn = FindBarn();
    person->homeId = barn ? barn->GetId() : -1;
    if (withSpawnTimer) person->StartSpawnTimer();
    if (ResourceStore* store = GetResourceStore()) store->Add(kResourceWorker, 1, true, 0, 0);
    // The event goes out before the id joins persons_ and before the kind is set, so an observer
    // that counts persons during it does not see the new one yet.
    SendGameEvent(GameEvent(kEventPersonSpawned));
  } else {
    person->homeId = homeId;
  }
  person->inHome = true;
  person->Appear(true);
  person->SetKind(GetNameId(kindName));
  persons_.PushBack(person->GetId());
  return person;
}

Map::cObject* cWorkersController::SpawnWorkerAtBarn(bool showExit) {
  const Map::cObject* barn = FindBarn();
  if (!barn) return nullptr;
  // The cast is sound because SpawnPerson returns either a cPerson or null. showExit also decides
  // whether the spawn timer runs.
  auto* person =
      static_cast<Map::cPerson*>(SpawnPerson(barn->GetSupportPoint(0), "Worker", -1, showExit));
  // Without showExit the worker is made and stays in the barn, yet null is returned; null
  // therefore does not prove that nothing was spawned.
  if (!person || !showExit) return nullptr;
  const auto* home = const_cast<Map::cObject*>(barn)->As<IPersonHome>();
  const IntPair offset = home ? home->GetWorkerOffset() : IntPair{0, 0};
  if (offset.x != 0 || offset.y != 0) {
    const IntPair at = barn->GetIntPosition();
    person->SetPositionFromPoint({at.x + offset.x, at.y + offset.y});
  }
  // When the exit has ended, kEventPersonLeftBarn reaches OnEvent, which sends the worker home.
  person->StartBarnExit();
  return person;
}

void cWorkersController::RemoveWorker() {
  const cMap* map = GetMap();
  if (!map) return;
  for (int32_t i = 0; i < map->Count(); ++i) {
    Map::cObject* object = map->ObjectAt(i);
    // The object is only flagged as deleted further down and may still be in the map's list, so a
    // second call must pass over it to take another worker.
    if (object->GetType() != kNamePerson || object->IsDeleted()) continue;
    auto* person = dynamic_cast<Map::cPerson*>(object);
    if (!person || !IsKind(*person, Map::kPersonWorker) || person->state != Map::kPersonFree ||
        !person->inHome)
      continue;
    person->SetFlag(Map::kFlagDeleted, true);
    // The store counts only a worker that really left.
    if (ResourceStore* store = GetResourceStore()) store->Subtract(kResourceWorker, 1);
    // The id leaves at once, so the worker can no longer be chosen or counted even while the
    // flagged object is still on the map. The loop must end here: one call removes one worker.
    persons_.RemoveAt(persons_.Find(person->GetId()));
    return;
  }
}

// --- Sending --------------------------------------------------------------------------

int32_t cWorkersController::ChooseWorker(int32_t subjectId, int personKind, int walkAnimation,
                                         bool inBarnOnly, int supportIndex) {
  const Map::cObject* subject = FindObject(subjectId);
  if (!subject) return -1;
  const auto kind = static_cast<NameId>(personKind);
  // Workers waiting in the barn stand on one point: the answers of the path
  // finder for a point are asked for once per choice.
  struct Answer {
    IntPair position, support;
    int32_t value;
  };
  // Two lists, because the values differ in meaning: 0 or 1 for reachable, a path length for
  // distances.
  std::vector<Answer> reachable, distances;
  // An answer is reused only when both position and support point match. Five workers waiting on
  // one spot cost one path search instead of five.
  const auto memo = [](std::vector<Answer>& answers, const Map::cPerson& person, auto ask) {
    const IntPair position = person.GetIntPosition(), support = person.GetSupportPoint(0);
    for (const Answer& answer : answers)
      if (answer.position == position && answer.support == support) return answer.value;
    const int32_t value = ask();
    answers.push_back({position, support, value});
    return value;
  };
  SmallArray5<Map::cPerson*> candidates;
  for (int32_t id : persons_) {
    Map::cPerson* person = FindPersonObject(id);
    if (!person || !IsKind(*person, kind)) continue;
    const int state = person->state;
    // A waiting person can be taken too, and one on the way home only if that return was started
    // as reassignable.
    const bool free = state == Map::kPersonFree || state == Map::kPersonWaiting ||
                      (state == Map::kPersonReturning && person->reassignable);
    if (!free || person->IsOnRopeOutsideNormalMode()) continue;
    if (inBarnOnly && !person->inHome) continue;
    if (memo(reachable, *person, [&] { return CanReachObject(person, subject) ? 1 : 0; }))
      candidates.PushBack(person);
  }
  if (candidates.Empty()) return -1;
  // The first candidate is the fallback: it stays chosen when it is alone, which saves measuring,
  // or when no distance can be found.
  Map::cPerson* chosen = candidates.At(0);
  if (candidates.Count() > 1) {
    cPathFinder* finder = GetPathFinder();
    int32_t best = -1;
    for (Map::cPerson* candidate : candidates) {
      const int32_t distance = memo(distances, *candidate, [&] {
        const int32_t support =
            finder ? finder->GetNearestSupportIndex(candidate, subject, cPathFinder::kWalkMask)
                   : -1;
        return support == -1 ? 0
                             : finder->GetPathLength(candidate->GetIntPosition(),
                                                     subject->GetSupportPoint(support),
                                                     cPathFinder::kWalkMask);
      });
      // A length of -1 means no result and is passed over. The strict comparison keeps the earlier
      // person on a tie: with -1, 40, 25, 25 the first is skipped, 40 becomes the best, 25
      // replaces it, and the last 25 is not smaller, so the third candidate goes.
      if (distance != -1 && (best == -1 || distance < best)) {
        best = distance;
        chosen = candidate;
      }
    }
  }
  const int32_t chosenId = chosen->GetId();
  // Sending searches the path again, now with the requested supportIndex, so it can fail although
  // the candidate passed the reachability test. The phrase is played only once he is really on his
  // way.
  if (!SendWorkerAtSpeed(chosenId, subjectId, walkAnimation, supportIndex, 0.0f)) return -1;
  chosen->PlayOrderPhrase();
  return chosenId;
}

bool cWorkersController::SendWorker(int32_t personId, int32_t subjectId, int walkAnimation,
                                    int supportIndex, int) {
  return SendWorkerAtSpeed(personId, subjectId, walkAnimation, supportIndex, 0.0f);
}

bool cWorkersController::SendWorkerAtSpeed(int32_t personId, int32_t subjectId, int walkAnimation,
                                           int supportIndex, float walkSpeed) {
  Map::cPerson* person = FindPersonObject(personId);
  const Map::cObject* subject = FindObject(subjectId);
  cPathFinder* finder = GetPathFinder();
  if (!person || !subject || !finder) return false;
  PathPoints path;
  finder->FindPathToNearestPoint(path, person, subject, cPathFinder::kWalkMask, supportIndex);
  // Nothing about the person has been changed up to here, so a failed order leaves him in his
  // place and state.
  if (path.Empty()) return false;
  RegisterWithGates(path, personId, true);
  // Both values must be read before inHome is cleared below; the event at the end still needs to
  // know that he came from inside.
  const bool wasInside = person->inHome;
  const bool appeared = wasInside && person->appearTimer.IsFinished();
  person->inHome = false;
  person->SetHidden(false);
  // Clears the permission left over from an earlier return, which ChooseWorker would otherwise
  // still read.
  person->reassignable = false;
  person->SetAnimationKind(walkAnimation);
  person->StartWalk(path, subjectId, false, walkSpeed);
  if (const Map::cObject* barn = FindBarn(); wasInside && barn) {
    GameEvent walks(kEventWorkerWalks);
    const IntPair at = barn->GetIntPosition();
    walks.x = at.x;
    walks.y = at.y;
    walks.value1 = appeared ? 1 : 0;
    SendGameEvent(walks);
  }
  return true;
}

bool cWorkersController::SendHome(int32_t personId, int animation, bool reassignable) {
  Map::cPerson* person = FindPersonObject(personId);
  return person && ReturnHome(*person, animation, reassignable);
}

void cWorkersController::SendHome(int32_t personId, int returnAnimation, int reassignable) {
  // The comparison yields a bool and so selects the other overload; passing the int on unchanged
  // would make this method call itself without end.
  SendHome(personId, returnAnimation, reassignable != 0);
}

// True only when a walk home was started. False also covers a person put at the door at once, so a
// caller can't conclude from it that he is still outside.
bool cWorkersController::ReturnHome(Map::cPerson& person, int animation, bool reassignable) {
  cPathFinder* finder = GetPathFinder();
  if (!GetMap() || !finder) return false;
  // At the end of the level workers stay where they are and idle; other kinds still go home.
  if (allWorkersOut && IsKind(person, Map::kPersonWorker)) {
    person.StartIdle(0, 0);
    return false;
  }
  const Map::cObject* home = GetHomeOfKind(person.kind);
  if (!home) return false;
  const IntPair door = home->GetSupportPoint(0);
  PathPoints path;
  finder->FindPath(path, person.GetIntPosition(), door, cPathFinder::kWalkMask);
  if (path.Empty()) {
    // No way home: the person is put there at once, and its trip ends at
    // home, not at the object it last walked to.
    person.SetPositionFromPoint(door);
    person.targetId = home->GetId();
    person.FinishTrip();
    person.inHome = true;
    person.Appear(false);
    return false;
  }
  // The same gates are told as on the way out, but the person is entered as returning.
  RegisterWithGates(path, person.GetId(), false);
  person.SetAnimationKind(animation);
  person.reassignable = reassignable;
  person.StartWalk(path, home->GetId(), true, 0.0f);
  // Sent after the walk has started, with the place he leaves from and the cargo he carries.
  GameEvent sent(kEventPersonSentHome);
  sent.objectId = person.GetId();
  const IntPair at = person.GetIntPosition();
  sent.x = at.x;
  sent.y = at.y;
  sent.kind = person.cargoKind;
  sent.amount = person.cargoAmount;
  SendGameEvent(sent);
  return true;
}

void cWorkersController::OnEvent(const GameEvent& event) {
  switch (event.id) {
    case kEventPersonTripFinished:
      // Only persons sent out by SendWorkerOut are in walkersOut_; the end of any other trip is
      // ignored here. The id is removed even if its person is gone.
      if (const int i = walkersOut_.Find(event.objectId); i >= 0) {
        walkersOut_.RemoveAt(i);
        if (Map::cPerson* person = FindPersonObject(event.objectId)) person->StartIdle(0, 0);
      }
      break;
    case kEventPersonLeftBarn:
      SendHome(event.objectId, kWalk, false);
      break;
    case kEventTargetsChanged:
      OnTargetsChanged();
      break;
    default:
      break;
  }
}

void cWorkersController::OnTargetsChanged() {
  cPathFinder* finder = GetPathFinder();
  if (!finder) return;
  // Sending home changes no list: the ids are read as they stand.
  for (int i = 0; i < persons_.Count(); ++i) {
    Map::cPerson* person = FindPersonObject(persons_.At(i));
    // Persons already returning are in another state and are not checked; this concerns only walks
    // to a target.
    if (!person || person->state != Map::kPersonWalking) continue;
    const Map::cObject* target = FindObject(person->targetId);
    if (!target) {
      // Nothing is left to walk to: home, without naming a target.
      ReturnHome(*person, kWalk, true);
      continue;
    }
    PathPoints path;
    finder->FindPathToNearestPoint(path, person, target, cPathFinder::kWalkMask, -1);
    if (!path.Empty()) continue;
    // The id is kept before ReturnHome, which makes the home the person's target; the release must
    // name the object he was walking to.
    const int32_t targetId = target->GetId();
    ReturnHome(*person, kWalk, true);
    // Sent whether or not ReturnHome could start a walk, because the order has lost its worker
    // either way.
    GameEvent released(kEventWorkerReleased);
    released.objectId = person->GetId();
    released.otherId = targetId;
    SendGameEvent(released);
  }
}

void cWorkersController::Update(int32_t) {
  // The timer gives a person time to stand after a trip before he is called home. After the
  // level's end ReturnHome turns this into idling for workers.
  if (returnIdleWorkers) {
    for (int i = 0; i < persons_.Count(); ++i) {
      Map::cPerson* person = FindPersonObject(persons_.At(i));
      if (person && person->state == Map::kPersonFree && !person->inHome &&
          person->afterTripTimer.IsFinished())
        ReturnHome(*person, kWalk, true);
    }
  }
  // A worker whose animKind is kAnimNone is left alone, so his idle is not started again in each
  // step.
  if (allWorkersOut) {
    for (int i = 0; i < persons_.Count(); ++i) {
      Map::cPerson* person = FindPersonObject(persons_.At(i));
      if (person && IsKind(*person, Map::kPersonWorker) && person->animKind != Map::kAnimNone &&
          (person->state == Map::kPersonFree || person->state == Map::kPersonWaiting))
        person->StartIdle(0, 0);
    }
  }
}

// --- End of the level ---------------------------------------------------------------

void cWorkersController::SendWorkerOut(int32_t personId) {
  Map::cPerson* person = FindPersonObject(personId);
  const Map::cObject* barn = FindBarn();
  cPathFinder* finder = GetPathFinder();
  // Only a worker waiting inside can walk out; the checks come before he is made visible.
  if (!person || !barn || !finder || person->state != Map::kPersonFree || !person->inHome) return;
  person->SetHidden(false);
  const IntPair door = barn->GetSupportPoint(0);
  const IntPair at = barn->GetIntPosition();
  PathPoints path;
  // Starting with the door keeps the point usable when all tries fail.
  IntPair exit = door;
  for (int i = 0; i < kExitTries; ++i) {
    // Picks a point below the barn and up to about 100 to either side. For a barn at (400, 300),
    // draws of 10 and 120 give y = 300 + 80 + 10 = 390 and x = 400 - 100 + 120 = 420.
    const int32_t y = at.y + 80 + Random::get(30);
    const int32_t x = at.x - 100 + Random::getPeriod(0, 200);
    if (!finder->FindPath(path, door, {x, y}, cPathFinder::kWalkMask).Empty()) {
      exit = {x, y};
      break;
    }
  }
  // The point (0, 0) counts as no exit. The path is searched again because a failed last try may
  // have left it empty.
  if ((exit.x != 0 || exit.y != 0) &&
      !finder->FindPath(path, door, exit, cPathFinder::kWalkMask).Empty()) {
    person->StopIdleVariant();
    person->ShowRunningTrail(person->speed > GetBaseWorkerSpeed());
    if (!person->onLadder) person->animKind = kWalk;
    // The walk has no target object (-1), so the entry in walkersOut_ is what lets OnEvent
    // recognise the end of this trip and start the idle.
    person->StartWalk(path, -1, false, 0.0f);
    walkersOut_.PushBack(personId);
  } else {
    person->StartIdle(0, 0);
  }
}

void cWorkersController::LetGoOfOrders(bool workUnderWay) {
  // A take-back adds and removes no person: the list is read as it stands.
  for (int i = 0; i < persons_.Count(); ++i) {
    const Map::cPerson* person = FindPersonObject(persons_.At(i));
    if (!person) continue;
    // A worker still leaving the barn already belongs to an order, so he counts as on the way.
    const bool onTheWay =
        person->state == Map::kPersonWalking || person->state == Map::kPersonLeavingBarn;
    if (!onTheWay && !(workUnderWay && person->state == Map::kPersonWorking)) continue;
    GameEvent released(kEventWorkerReleased);
    released.objectId = person->GetId();
    // Read at the moment of sending, so the event names the object this person is heading for or
    // working at.
    released.otherId = person->targetId;
    SendGameEvent(released);
  }
}

void cWorkersController::SendAllWorkersOut() {
  // Walking out adds and removes no map object, so the walk over the map's
  // list stays valid.
  if (const cMap* map = GetMap()) {
    for (int32_t i = 0; i < map->Count(); ++i) {
      Map::cObject* object = map->ObjectAt(i);
      if (object->GetType() != kNamePerson) continue;
      auto* person = dynamic_cast<Map::cPerson*>(object);
      if (!person || !IsKind(*person, Map::kPersonWorker)) continue;
      // Workers inside walk out and those outside idle at once. One at work is left to finish;
      // ReturnHome stops him from going home afterwards.
      if (person->state == Map::kPersonFree && person->inHome)
        SendWorkerOut(person->GetId());
      else if (person->state != Map::kPersonWorking)
        person->StartIdle(0, 0);
    }
  }
  // Set for good even without a map; nothing in this class clears it again.
  allWorkersOut = true;
}

void cWorkersController::SendAllWorkersTo(int32_t objectId) {
  // Forgets the earlier walks out, even if the object turns out to be missing, so the end of the
  // new trips does not trigger the idle in OnEvent.
  walkersOut_.Clear();
  const Map::cObject* object = FindObject(objectId);
  cPathFinder* finder = GetPathFinder();
  if (!object || !finder) return;
  // Takes persons of all kinds and states; one without a path to the object keeps doing what he
  // did.
  for (int i = 0; i < persons_.Count(); ++i) {
    Map::cPerson* person = FindPersonObject(persons_.At(i));
    if (!person) continue;
    PathPoints path;
    finder->FindPathToNearestPoint(path, person, object, cPathFinder::kWalkMask, -1);
    if (path.Empty()) continue;
    GameEvent sent(kEventWorkerSent);
    sent.objectId = person->GetId();
    SendGameEvent(sent);
    // Shifts the first path point by a small random amount in x and y, so that persons starting
    // from one spot do not walk exactly on top of each other.
    if (PathPoint* first = path.Ptr(0)) {
      first->x += Random::get(20);
      first->y += Random::get(20);
    }
    person->SetAnimationKind(kWalk);
    person->StartWalk(path, objectId, false, 0.0f);
    person->SetHidden(false);
  }
}

}  // namespace Game
