// What a worked-on object shows: the removal fade after its obstacle is
// cleared (by event 26, or 14 for objects that go with the game play), the
// signs over the centre of its bounding box, and the hint and focus-marker
// children while it is selected and worked on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/map/map_fixture.h"
#include "game/objects/subject_object.h"
#include "game/rules/game_event_ids.h"
#include "game/rules/resource_store.h"

namespace {

using Map::cObject;
using Map::cSubjectObject;

// The map fixture's strips, and the signs: yes 4 frames over 200 ms, no 2
// frames over 100 ms, both stopping on their last frame.
const char kCatalogue[] =
    "<Animations>\n"
    "  <Animation id=\"walk\" path=\"data/walk.png\" period=\"400\" frames=\"4\" isLoop=\"1\"/>\n"
    "  <Animation id=\"Object_Sign_Yes\" path=\"data/yes.png\" period=\"200\" frames=\"4\" "
    "StickOnEnd=\"1\"/>\n"
    "  <Animation id=\"Object_Sign_No\" path=\"data/no.png\" period=\"100\" frames=\"2\" "
    "StickOnEnd=\"1\"/>\n"
    "</Animations>\n";

struct Workers : Game::IPersonOperationWorkers {
  Game::IOperationWorker* FindPerson(int32_t) override { return nullptr; }
  bool SendWorker(int32_t, int32_t, int, int, int) override { return true; }
  int32_t ChooseWorker(int32_t, int, int, bool, int) override { return 9; }
  void SendHome(int32_t, int, int) override {}
  int CountPersons(uint32_t, bool) override { return 1; }
  bool IsReachable(int32_t, bool, uint32_t, bool) override { return true; }
};

// A hint icon that fades.
struct InfoHint : cObject, Map::IObjectInfoHint {
  int32_t fadeDelay = -1;
  void FadeOut(int32_t delayMs) override { fadeDelay = delayMs; }
  void* FindInterface(NameId id) override {
    if (id == IObjectInfoHint::kInterface) return static_cast<IObjectInfoHint*>(this);
    return cObject::FindInterface(id);
  }
};

struct ViewSubject : cSubjectObject {
  bool IsWorkerOperation() override { return true; }
};

// The map fixture's ground with a catalogue that has the signs.
class SubjectObjectViewTest : public anim_test::AnimFixture {
 protected:
  void SetUp() override {
    AnimFixture::SetUp();
    ResetRules();
    WriteCatalogue(kCatalogue);
    anim_test::WriteStrip("data/walk.png", 16, 8, 4);
    anim_test::WriteStrip("data/yes.png", 8, 8, 4);
    anim_test::WriteStrip("data/no.png", 8, 8, 2);
    Catalogue().Load();
    events_ = CreateGameEventManager();
    map_ = CreateMapContainer();
    CreateResourceStore();
    Game::SetPersonOperationWorkers(&workers_);
  }
  void TearDown() override {
    Game::SetPersonOperationWorkers(nullptr);
    DestroyResourceStore();
    DestroyMapContainer();
    ResetRules();
    AnimFixture::TearDown();
  }

  // A subject in the map, subscribed to its events.
  template <class T = ViewSubject>
  T* AddSubject(int32_t id, const char* tag) {
    Map::ObjectPtr object = Map::MakeMapObject<T>(nullptr);
    auto* subject = static_cast<T*>(object.get());
    subject->SetId(id);
    subject->SetTag(tag);
    subject->SetPosition(100, 200);
    subject->RegisterInModel(*events_);
    map_->AddObject(std::move(object));
    return subject;
  }
  template <class T = cObject>
  T* AddChild(int32_t id, int32_t parent, const char* subType) {
    Map::ObjectPtr object = Map::MakeMapObject<T>(nullptr);
    auto* child = static_cast<T*>(object.get());
    child->SetId(id);
    child->SetParentId(parent);
    child->SetSubType(subType);
    child->SetHidden(true);
    map_->AddObject(std::move(object));
    return child;
  }
  // The alpha of the one quad the object draws (0 when it draws none).
  uint32_t DrawnAlpha(cSubjectObject& subject) {
    return DrawnRectOf([&] { subject.Draw({&subject}); }).colour >> 24;
  }

  static void ResetRules() {
    ClearDeveloperFlags();
    DestroyGameEventManager();
    ClearIniCache();
  }

  Workers workers_;
  GameEventManager* events_ = nullptr;
  cMap* map_ = nullptr;
};

TEST_F(SubjectObjectViewTest, ClearedObstacleLeavesTheGridAtOnceThenFadesOutAndGoes) {
  map_test::RecordingPathFinder paths;
  map_->SetPathFinder(&paths);
  ViewSubject* rock = AddSubject(5, "Rock");
  ViewSubject* gone = AddSubject(6, "Gone");
  ViewSubject* stays = AddSubject(7, "Stays");
  for (ViewSubject* s : {rock, gone, stays}) {
    s->SetAnimation(Catalogue().Get("walk"), 0);
    s->SetFlag(Map::kFlagObstacle, true);
  }
  gone->deleteOnGamePlayFinished = true;

  GameEvent clear(kEventClearObstacle);
  clear.tag = NameIdOf("Other");
  SendGameEvent(clear);
  EXPECT_TRUE(rock->IsObstacle());
  clear.tag = rock->GetTag();
  SendGameEvent(clear);
  EXPECT_FALSE(rock->IsObstacle());
  // Its rectangle is cleared; the two obstacles standing on the same cells
  // are marked again.
  ASSERT_EQ(paths.calls.size(), 3u);
  EXPECT_NE(paths.calls[0].find("mark 5"), std::string::npos);
  EXPECT_NE(paths.calls[0].find("clear"), std::string::npos);
  EXPECT_NE(paths.calls[1].find("mark 6"), std::string::npos);
  EXPECT_NE(paths.calls[2].find("mark 7"), std::string::npos);
  EXPECT_NE(paths.calls[2].find(" set"), std::string::npos);

  stays->RestartSign(true);
  SendGameEvent(GameEvent(kEventSelectionCleared));  // the game play is over
  EXPECT_FALSE(gone->IsObstacle());
  EXPECT_TRUE(stays->IsObstacle());
  EXPECT_EQ(stays->GetSignToDraw(), cSubjectObject::Sign::kNone);

  EXPECT_EQ(DrawnAlpha(*rock), 255u);
  rock->Animate(250);
  EXPECT_EQ(DrawnAlpha(*rock), 128u);
  EXPECT_EQ(DrawnAlpha(*stays), 255u);
  rock->Animate(225);
  EXPECT_FALSE(rock->IsDeleted());
  rock->Animate(25);
  EXPECT_TRUE(rock->IsDeleted());
  map_->SetPathFinder(nullptr);
}

TEST_F(SubjectObjectViewTest, SignsDrawOverTheBoundingBoxCentre) {
  ViewSubject subject;
  subject.SetPosition(100.4f, 200.6f);
  subject.SetBoundOffset({10, -20});
  MapDrawContext context{&subject};
  context.dx = 3;
  context.dy = 4;
  // Which frame of which sign a frame drew: its top-left corner and the
  // frame from the texture's v.
  const auto drawn = [&] {
    const std::vector<sVertexXYZDST2> v = DrawnVertices([&] { subject.Draw(context); });
    struct Seen {
      float x = -1, y = -1, v = -1;
    } seen;
    if (v.size() == 4) seen = {v[0].x, v[0].y, v[0].v0};
    return std::vector<float>{seen.x, seen.y, seen.v};
  };
  // The centre is (100 + 3 + 10, 201 + 4 - 20); the signs are centred on it.
  EXPECT_EQ(drawn(), (std::vector<float>{-1, -1, -1}));
  subject.RestartSign(true);
  EXPECT_EQ(drawn(), (std::vector<float>{109, 181, 0.0f}));
  for (int i = 0; i < 10; ++i) subject.Update(25);
  EXPECT_EQ(drawn(), (std::vector<float>{109, 181, 0.75f}));  // held on the last frame
  subject.OnOrderRefused();
  EXPECT_EQ(drawn(), (std::vector<float>{109, 181, 0.0f}));
  for (int i = 0; i < 4; ++i) subject.Update(25);
  EXPECT_EQ(drawn(), (std::vector<float>{109, 181, 0.5f}));  // the 400 ms hold
  subject.SetForbiddenSign(true);
  EXPECT_EQ(drawn(), (std::vector<float>{109, 181, 0.5f}));
  EXPECT_TRUE(DrawnVertices([&] { subject.Draw({}); }).empty());  // no target
}

TEST_F(SubjectObjectViewTest, SelectionShowsTheHintAndMarkerWorkHidesAndShowsThemAgain) {
  ViewSubject* subject = AddSubject(1, "Well");
  cObject* hint = AddChild(2, 1, "hint");
  cObject* marker = AddChild(3, 1, "focusMarker");
  subject->hintShown = true;
  subject->Select(0);
  EXPECT_TRUE(subject->IsSelected());
  EXPECT_FALSE(hint->IsHidden());
  EXPECT_FALSE(marker->IsHidden());
  EXPECT_FALSE(subject->hintShown);

  subject->operationTimes.times[kOperationRepair] = 100;
  ASSERT_TRUE(subject->StartOperation(kOperationRepair));
  subject->CallWorkers();
  ASSERT_TRUE(subject->AssignWorker(9));
  EXPECT_TRUE(hint->IsHidden());
  for (int i = 0; i < 10 && hint->IsHidden(); ++i) subject->Update(25);
  EXPECT_FALSE(hint->IsHidden());  // shown again when the work is done

  subject->Deselect(0);
  EXPECT_TRUE(hint->IsHidden());
  EXPECT_TRUE(marker->IsHidden());

  // Not taken while the work is planned or its workers walk, nor once
  // finished.
  ViewSubject* other = AddSubject(4, "Other");
  cObject* otherHint = AddChild(5, 4, "hint");
  ASSERT_TRUE(other->StartOperation(kOperationRepair));
  EXPECT_FALSE(other->OnSelect(0));
  other->CallWorkers();
  EXPECT_FALSE(other->OnSelect(0));
  other->CancelOperation();
  other->SetFinished(true);
  EXPECT_FALSE(other->OnSelect(0));
  EXPECT_TRUE(otherHint->IsHidden());
}

// Finished, an object takes no more orders and is no longer highlighted,
// though the pointer that selected it has not moved (a fed creature running
// off, a fire handed to the well).
TEST_F(SubjectObjectViewTest, ASelectedObjectLetsItsSelectionGoWhenFinished) {
  ViewSubject* subject = AddSubject(1, "Wolf");
  cObject* marker = AddChild(2, 1, "focusMarker");
  subject->Select(0);
  ASSERT_TRUE(subject->IsHighlighted());
  subject->SetFinished(true);
  EXPECT_FALSE(subject->IsSelected());
  EXPECT_FALSE(subject->IsHighlighted());
  EXPECT_TRUE(marker->IsHidden());
  subject->Select(0);
  EXPECT_FALSE(subject->IsSelected());
}

TEST_F(SubjectObjectViewTest, AfterRefusalsAnObjectInfoHintFadesOut) {
  ViewSubject* subject = AddSubject(1, "Well");
  auto* hint = AddChild<InfoHint>(2, 1, "hint");
  subject->Select(0);
  subject->OnOrderRefused();
  subject->Deselect(0);
  EXPECT_EQ(hint->fadeDelay, 100);
  EXPECT_FALSE(hint->IsHidden());
  EXPECT_EQ(subject->refusalCount, 0);
  subject->Select(0);
  hint->fadeDelay = -1;
  subject->Deselect(0);  // no refusal: hidden at once
  EXPECT_EQ(hint->fadeDelay, -1);
  EXPECT_TRUE(hint->IsHidden());
}

}  // namespace
