// The map object base: the base keys in map.ini and map.bin (round trips,
// defaults, truncated records), geometry at its edges, identity and
// relations through the map, the removal fade, the blink, animation slots,
// drawing, clones and interfaces.
#include "game/map/map_object.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/base/allocator.h"
#include "game/map/map_interfaces.h"
#include "game/rules/bin_stream.h"
#include "map_fixture.h"

namespace {

using Map::cObject;
using map_test::MapTest;
using map_test::TestObject;
using ::testing::ElementsAre;

// The values are picked for their edge cases. objectScale=0 and supportsAmount=0 must turn into 1,
// and isObstacle=3 loads as true and is saved back as 1. fogAreaRadius=70000 overflows 16 bits and
// leaves 70000 - 65536 = 4464, which fogAreaRadius2=0 then takes over. animDelta7x has no y key
// and no anim7 beside it.
const char kRockIni[] =
    "[Rock]\n"
    "type=obstacle\n"
    "subType=stoneL\n"
    "x=120\n"
    "y=340\n"
    "layer=2\n"
    "objectScale=0\n"
    "isFlipX=1\n"
    "isDecore=1\n"
    "boundX=1\n"
    "boundY=-2\n"
    "boundXS=30\n"
    "boundYS=20\n"
    "supportsAmount=0\n"
    "supportX=5\n"
    "supportY=6\n"
    "support1X=-7\n"
    "support1Y=8\n"
    "support2X=9\n"
    "support2Y=-10\n"
    "isObstacle=3\n"
    "obstacleX=1\n"
    "obstacleY=2\n"
    "obstacleXS=11\n"
    "obstacleYS=12\n"
    "obstacleLayer=1\n"
    "isFogArea=1\n"
    "fogAreaDeltaX=4\n"
    "fogAreaDeltaY=-4\n"
    "fogAreaRadius=70000\n"
    "fogAreaRadius2=0\n"
    "parentTagStr=Barn\n"
    "childsKey=stone\n"
    "removeBlockName=gate\n"
    "anim0=walk\n"
    "anim1=NULL\n"
    "anim2=unknown\n"
    "anim3=glow\n"
    "animDelta0x=3\n"
    "animDelta0y=-5\n"
    "animDelta7x=2\n"
    "currentAnimation=3\n";

// Loads an object of the section the way the factory does: type and subType
// first, then the class's keys.
void LoadLikeTheFactory(cObject& object, const char* file, const char* section) {
  object.SetType(GetIniString(file, section, "type", ""));
  object.SetSubType(GetIniString(file, section, "subType", ""));
  EXPECT_TRUE(object.LoadFromIni(file, section));
}

// Both caches are dropped after the write, since a test that writes a file under a name already
// looked up could otherwise be given the earlier contents. The helper returns void because
// ASSERT_TRUE needs that.
void WriteIni(const char* name, const char* text) {
  ASSERT_TRUE(testing_support::WriteFile(name, text));
  platform::InvalidatePathCache();
  ClearIniCache();
}

// A record read back the way the factory does: type and subType strings,
// then the object's own fields.
bool ReadRecord(cObject& object, const std::vector<uint8_t>& bytes, size_t size) {
  // The reader sees only the first size bytes, so a caller can hand over a whole record and have
  // it end early.
  BinReader reader;
  reader.Assign(bytes.data(), size);
  std::string type = reader.ReadString();
  object.SetType(type.c_str());
  object.SetSubType(reader.ReadString());
  // The two string reads above are not checked, so a record that ends inside type or subType must
  // also show up as false here.
  const bool ok = object.LoadBinary(reader);
  // A successful load must use up the record exactly. Leftover bytes would mean that the reader
  // and the writer disagree on the layout. After a failed load the position does not matter.
  EXPECT_TRUE(!ok || reader.Remaining() == 0);
  return ok;
}

TEST_F(MapTest, IniKeysLoadWithTheirDefaults) {
  WriteIni("map.ini", kRockIni);
  TestObject rock;
  // An empty section and a null file are both refused, and neither refusal keeps the same object
  // from loading properly afterwards.
  EXPECT_FALSE(rock.LoadFromIni("map.ini", ""));
  EXPECT_FALSE(rock.LoadFromIni(nullptr, "Rock"));
  LoadLikeTheFactory(rock, "map.ini", "Rock");
  EXPECT_EQ(rock.GetIntPosition(), (IntPair{120, 340}));
  EXPECT_EQ(rock.GetLayer(), 2);
  EXPECT_EQ(rock.GetScale(), 1.0f);  // 0 means the default
  EXPECT_TRUE(rock.IsFlipX());
  EXPECT_TRUE(rock.IsDecore());
  EXPECT_EQ(rock.GetSupportsAmount(), 1);
  EXPECT_EQ(rock.GetSupportOffset(2), (IntPair{9, -10}));
  EXPECT_TRUE(rock.IsObstacle());
  EXPECT_TRUE(rock.HasFlag(Map::kFlagFogArea));
  // Only the low 16 bits of the radius are kept: 70000 becomes 4464.
  EXPECT_EQ(rock.GetFogAreaRadius(), 70000 - 65536);
  EXPECT_EQ(rock.GetFogAreaRadius2(), rock.GetFogAreaRadius());  // 0: a circle
  // No key holds the tag: it comes from the section name. The parent's tag does have a key,
  // parentTagStr, and is compared as a name ID too.
  EXPECT_EQ(rock.GetTag(), NameIdOf("Rock"));
  EXPECT_EQ(rock.GetParentTag(), NameIdOf("Barn"));
  EXPECT_STREQ(rock.GetChildsKey(), "stone");
  EXPECT_STREQ(rock.GetRemoveBlockName(0), "gate");
  EXPECT_STREQ(rock.GetRemoveBlockName(1), "");
  EXPECT_EQ(rock.GetAnimation(0).GetNameId(), NameIdOf("walk"));
  EXPECT_EQ(rock.GetAnimation(1).GetNameId(), 0u);  // "null" in any case
  EXPECT_EQ(rock.GetAnimation(2).GetNameId(), 0u);  // not in the catalogue
  EXPECT_EQ(rock.GetAnimation(3).GetNameId(), NameIdOf("glow"));
  EXPECT_EQ(rock.GetAnimationDelta(0), (IntPair{3, -5}));
  // Slot 7 has only an x key and no animation. The missing y reads as 0, and the delta is kept
  // although the slot is empty.
  EXPECT_EQ(rock.GetAnimationDelta(7), (IntPair{2, 0}));
  EXPECT_EQ(rock.GetCurrentAnimation(), 3);
  EXPECT_EQ(rock.GetType(), NameIdOf("obstacle"));
}

// Saves, reloads and saves again, then compares the two files as text. A key that loads
// differently from how it was written shows up as a difference, even if no check names it.
TEST_F(MapTest, IniRoundTripGivesTheSameFile) {
  WriteIni("map.ini", kRockIni);
  TestObject rock;
  LoadLikeTheFactory(rock, "map.ini", "Rock");
  rock.SaveToIni("first.ini");
  // SaveToIni only fills the cached ini; this call puts it on disk. It has to come before
  // ClearIniCache, which drops the cached copy.
  ASSERT_GT(SaveIniIfLoaded("first.ini"), 0u);
  ClearIniCache();  // read back from the file on disk
  TestObject again;
  LoadLikeTheFactory(again, "first.ini", "Rock");
  EXPECT_EQ(again.GetCurrentAnimation(), 0);  // not saved: reloads with slot 0
  EXPECT_EQ(again.GetAnimationDelta(7), (IntPair{2, 0}));
  again.SaveToIni("second.ini");
  ASSERT_GT(SaveIniIfLoaded("second.ini"), 0u);
  const std::string first = testing_support::ReadFile("first.ini");
  EXPECT_EQ(first, testing_support::ReadFile("second.ini"));
  // These lines show the form in which values are saved: the loaded value and not the text of the
  // source. The parent is written under parentTag, the second radius as the 4464 it took from the
  // first, and isObstacle=3 as 1.
  for (const char* line : {"type=obstacle", "parentTag=", "anim0=walk", "anim3=glow",
                           "animDelta7x=2", "fogAreaRadius2=4464", "isObstacle=1"})
    EXPECT_NE(first.find(line), std::string::npos) << line;
  // No tag or no file: nothing is written.
  TestObject untagged;
  // The tag serves as the section name, which is why first.ini could be reloaded under "Rock". An
  // object without one has no section to write to, and the 0 below shows that no file came of it.
  untagged.SaveToIni("third.ini");
  EXPECT_EQ(SaveIniIfLoaded("third.ini"), 0u);
}

TEST_F(MapTest, BinaryRoundTripGivesTheSameRecord) {
  WriteIni("map.ini", kRockIni);
  TestObject rock;
  LoadLikeTheFactory(rock, "map.ini", "Rock");
  BinWriter first;
  rock.SaveBinary(first);
  TestObject again;
  ASSERT_TRUE(ReadRecord(again, first.Bytes(), first.Bytes().size()));
  // The rock stood at slot 3 when it was saved, so the choice of slot does not survive a binary
  // save either, although the record ends with a byte for it, as the next test shows.
  EXPECT_EQ(again.GetCurrentAnimation(), 0);
  EXPECT_EQ(again.GetParentTag(), NameIdOf("Barn"));
  BinWriter second;
  again.SaveBinary(second);
  EXPECT_EQ(first.Bytes(), second.Bytes());
}

// Builds a record by hand to feed in values that a saved object would not hold. The order and
// width of the writes must follow LoadBinary exactly, as ReadRecord also fails the test on
// leftover bytes. A field added to the record has to be added here at the same place.
TEST_F(MapTest, BinaryRecordDefaultsAndOutOfRangeValues) {
  BinWriter w;
  w.WriteString("bonus");
  w.WriteString("gold");
  w.WriteString("Coin");
  w.WriteIntPair({10, 20});
  w.WriteFloat(0.0f);  // scale 0: the default
  w.WriteInt(0);
  w.WriteInt(1);
  w.WriteIntPair({0, 0});
  w.WriteIntPair({5, 5});
  w.WriteByte(0);  // supports 0: one
  for (int i = 0; i < 3; ++i) w.WriteIntPair({i, i});
  // 0xFE is nonzero but has bit 0 clear, so the object must not become an obstacle. A plain test
  // for nonzero would get this wrong.
  w.WriteByte(0xFE);  // only bit 0 counts
  w.WriteIntPair({0, 0});
  w.WriteIntPair({0, 0});
  w.WriteInt(0);
  w.WriteByte(1);
  w.WriteIntPair({0, 0});
  w.WriteInt(0x12345);  // the low 16 bits count
  w.WriteInt(0);
  w.WriteInt(0);
  w.WriteString("");
  w.WriteString("");
  w.WriteString("");
  // One ID the catalogue knows, the ID of the word "null", and a number that belongs to no entry.
  // The last two must both load as an empty slot.
  const NameId ids[3] = {NameIdOf("walk"), NameIdOf("null"), 12345};
  for (int i = 0; i < Map::kAnimationSlots; ++i) {
    w.WriteInt(i < 3 ? static_cast<int32_t>(ids[i]) : 0);
    // Each slot has its delta in the record, empty or not. The values differ by slot, so reading
    // (20, -20) from slot 20 proves that the reader kept in step through the whole table.
    w.WriteIntPair({i, -i});
  }
  w.WriteByte(25);
  TestObject coin;
  ASSERT_TRUE(ReadRecord(coin, w.Bytes(), w.Bytes().size()));
  EXPECT_EQ(coin.GetScale(), 1.0f);
  EXPECT_EQ(coin.GetSupportsAmount(), 1);
  EXPECT_FALSE(coin.IsObstacle());
  EXPECT_EQ(coin.GetFogAreaRadius(), 0x2345);
  // The second radius was written as 0, so it copies the first one after that was cut to 16 bits,
  // not the 0x12345 in the record.
  EXPECT_EQ(coin.GetFogAreaRadius2(), 0x2345);
  EXPECT_EQ(coin.GetAnimation(0).GetNameId(), NameIdOf("walk"));
  EXPECT_EQ(coin.GetAnimation(1).GetNameId(), 0u);
  EXPECT_EQ(coin.GetAnimation(2).GetNameId(), 0u);
  EXPECT_EQ(coin.GetAnimationDelta(20), (IntPair{20, -20}));
  // Slot 25 is kept as the current one and draws nothing.
  EXPECT_EQ(coin.GetCurrentAnimation(), 25);
  EXPECT_FALSE(coin.Animate(25));
  coin.GetAnimation(25).SetPeriod(5);
  EXPECT_EQ(coin.GetAnimation(25).GetPeriod(), 1000);  // writes out of range are dropped
  // Selecting the object asks for the highlight overlay as well, so the empty result covers both
  // the frame and the overlay. The context passed below has a target, so it is the slot that
  // prevents drawing.
  coin.SetFlag(Map::kFlagSelected, true);
  EXPECT_TRUE(DrawnVertices([&] { coin.Draw({&coin}); }).empty());
}

TEST_F(MapTest, TruncatedAndCorruptedRecordsFailCleanly) {
  WriteIni("map.ini", kRockIni);
  TestObject rock;
  LoadLikeTheFactory(rock, "map.ini", "Rock");
  BinWriter w;
  rock.SaveBinary(w);
  std::vector<uint8_t> bytes = w.Bytes();
  // Tries each proper prefix, from no bytes at all to one byte short of the full record. The full
  // size is left out because it must succeed.
  for (size_t size = 0; size < bytes.size(); ++size) {
    TestObject cut;
    EXPECT_FALSE(ReadRecord(cut, bytes, size)) << size;
  }
  // Damaged bytes anywhere: whatever the fields read as, the object loads
  // without harm and can be stepped and drawn.
  for (size_t at = 0; at < bytes.size(); at += 3) {
    // Starts from a fresh copy in each round, so that just one byte is damaged at a time. The XOR
    // flips bits 0, 2, 5 and 7 and therefore changes the byte whatever it held; 0x00 becomes 0xA5.
    std::vector<uint8_t> broken = bytes;
    broken[at] = static_cast<uint8_t>(broken[at] ^ 0xA5);
    BinReader reader;
    reader.Assign(broken.data(), broken.size());
    Map::ObjectPtr object = map_test::MakeTest(-1);
    // The result is ignored on purpose: the object has to stay usable whether the load succeeded
    // or stopped half way.
    object->LoadBinary(reader);
    object->ContainsPoint({0, 0});
    object->SetCurrentAnimation(object->GetCurrentAnimation(), true);
    map_->AddObject(std::move(object));
  }
  // The damaged objects are now all on the map and go through one pass of each kind together. No
  // values are compared; getting to the end is the check.
  map_->Animate(25);
  map_->Update(25);
  DrawnVertices([&] { map_->Draw(); });
}

TEST_F(MapTest, ContainsPointExcludesTheEdges) {
  TestObject box(1, 100, 100);
  // The bound size reaches from the centre to each side, so 10 around 100 covers 91 to 109, with
  // 90 and 110 outside.
  box.SetBoundSize({10, 10});
  const struct {
    IntPair p;
    bool inside;
  } cases[] = {
      {{110, 100}, false}, {{109, 100}, true}, {{90, 100}, false}, {{91, 100}, true},
      {{100, 110}, false}, {{100, 109}, true}, {{100, 90}, false}, {{100, 91}, true},
  };
  for (const auto& c : cases) EXPECT_EQ(box.ContainsPoint(c.p), c.inside) << c.p.x << "," << c.p.y;
  // The centre is rounded: 99.5 counts as 100.
  box.SetPosition(99.5f, 100.0f);
  // These two points tell rounding from truncation. With a centre of 99, the point at 109 would be
  // 10 away and outside, while 90 would be 9 away and inside.
  EXPECT_TRUE(box.ContainsPoint({109, 100}));
  EXPECT_FALSE(box.ContainsPoint({90, 100}));
  box.SetObstacleRect({0, 0}, {10, 10}, 0);
  box.SetHidden(true);
  EXPECT_FALSE(box.ContainsPoint({100, 100}));
  EXPECT_TRUE(box.ObstacleContainsPoint({100, 100}));  // hidden or not
}

TEST_F(MapTest, SupportPointsOutOfRangeAndEditorKeys) {
  TestObject object(1, 50.9f, 60.2f);
  object.SetSupportOffset(1, {3, 4});
  object.SetSupportOffset(3, {9, 9});
  object.SetSupportOffset(-1, {9, 9});
  // Support points cut the position down instead of rounding it as ContainsPoint does: 50.9 and
  // 60.2 become 50 and 60, and adding (3, 4) gives (53, 64).
  EXPECT_EQ(object.GetSupportPoint(1), (IntPair{53, 64}));
  // Index 3 is past the last support point, so the write to it above was dropped. Reading it gives
  // a zero offset, and its point is the object's own position.
  EXPECT_EQ(object.GetSupportPoint(3), (IntPair{50, 60}));
  EXPECT_EQ(object.GetSupportOffset(3), (IntPair{}));
  // The key 'p' stores the cursor as support 1 relative to the truncated position, (70 - 50, 80 -
  // 60) = (20, 20), replacing the (3, 4) set above, and raises the amount to 2. The key 'q' does
  // the same for support 2 and raises it to 3. Other keys change nothing.
  object.OnEditorKey({70, 80}, 'p');
  EXPECT_EQ(object.GetSupportOffset(1), (IntPair{20, 20}));
  EXPECT_EQ(object.GetSupportsAmount(), 2);
  object.OnEditorKey({40, 40}, 'q');
  EXPECT_EQ(object.GetSupportOffset(2), (IntPair{-10, -20}));
  EXPECT_EQ(object.GetSupportsAmount(), 3);
  object.OnEditorKey({0, 0}, 'x');
  EXPECT_EQ(object.GetSupportsAmount(), 3);
}

TEST_F(MapTest, RemovalByNameFadesOnceThenDeletes) {
  TestObject watcher;
  events_->Subscribe(kEventObjectDeleted, &watcher);
  TestObject* door = Add(5, 100, 100);
  door->SetAnimation(Catalogue().Get("walk"), 0);
  door->SetRemoveBlockName(0, "gate");
  // Add puts the object on the map without loading it, so AfterLoad is called by hand. The
  // subscriptions checked next are what lets the events sent below reach the door.
  door->AfterLoad();
  for (int id : {kEventCreatureDrivenAway, kEventActionCompleted, kEventSourceHarvested})
    EXPECT_TRUE(events_->IsSubscribed(id, door)) << id;
  Add(6, 100, 200)->SetAnimation(Catalogue().Get("walk"), 0);

  // The door's second removal name is empty and has the ID 0, the same as this event's tag.
  // Comparing the two without a check for empty names would remove the door on any untagged event.
  GameEvent event(kEventSourceHarvested);
  SendGameEvent(event);  // tag 0: an empty removal name matches nothing
  event.id = kEventSelectionCleared;
  event.tag = NameIdOf("gate");
  SendGameEvent(event);  // not a removal event
  EXPECT_FALSE(door->IsFading());
  event.id = kEventSourceHarvested;
  SendGameEvent(event);
  EXPECT_TRUE(door->IsFading());
  // 20 steps of 25 ms make 500 ms, half of the 1000 ms fade, so the alpha is 255 / 2, cut down to
  // 127.
  for (int step = 0; step < 20; ++step) map_->Update(25);
  event.id = kEventActionCompleted;
  SendGameEvent(event);  // a second match does not restart the fade
  // Two objects give two quads of four vertices: the door starts at vertex 0 and the other object
  // at vertex 4.
  const std::vector<sVertexXYZDST2> v = DrawnVertices([&] { map_->Draw(); });
  ASSERT_EQ(v.size(), 8u);
  EXPECT_EQ(v[0].diffuse >> 24, 127u);  // half way
  EXPECT_EQ(v[4].diffuse >> 24, 255u);  // the object drawn after it keeps its alpha
  int steps = 0;
  // The door is looked up by ID because the map destroys it when the fade ends, which leaves the
  // pointer dangling. The limit of 100 keeps a fade that does not finish from hanging the test.
  while (map_->FindById(5) && steps < 100) {
    map_->Update(25);
    ++steps;
  }
  // 20 more steps complete the 1000 ms. Had the second event restarted the fade, it would have
  // taken 40.
  EXPECT_EQ(steps, 20);
  EXPECT_THAT(watcher.events, ElementsAre(kEventObjectDeleted));
  // The watcher is a local, while the event manager lives until TearDown, so it must leave the bus
  // before the test body ends.
  events_->RemoveObserver(&watcher);
}

TEST_F(MapTest, HighlightOverlayOnlyAtFullAlphaAndNotAdditive) {
  TestObject* object = Add(1, 100, 100);
  object->SetAnimation(Catalogue().Get("walk"), 0);
  object->SetAnimation(Catalogue().Get("glow"), 1);
  const auto quads = [&] { return DrawnVertices([&] { map_->Draw(); }).size() / 4; };
  EXPECT_EQ(quads(), 1u);
  object->Select(0);
  EXPECT_TRUE(object->IsSelected());
  const std::vector<sVertexXYZDST2> v = DrawnVertices([&] { map_->Draw(); });
  // The overlay is a second quad drawn after the frame, so its colour is found from vertex 4 on.
  ASSERT_EQ(v.size(), 8u);
  EXPECT_EQ(v[4].diffuse, Map::kDefaultOverlayColour);
  object->SetCurrentAnimation(1, false);  // additive: no overlay
  EXPECT_EQ(quads(), 1u);
  object->SetCurrentAnimation(0, false);
  object->SetRemoveBlockName(1, "gate");
  GameEvent event(kEventCreatureDrivenAway);
  event.tag = NameIdOf("gate");
  // The event is handed straight to the object, so no subscription is needed. The name is in the
  // second removal slot this time, which must match just as the first does.
  object->OnEvent(event);
  map_->Update(25);  // fading: no overlay
  EXPECT_EQ(quads(), 1u);
}

TEST_F(MapTest, DrawPlacesScalesAndMirrors) {
  TestObject* object = Add(1, 100.6f, 50.4f);
  object->SetAnimation(Catalogue().Get("walk"), 0);
  // The delta is scaled along with the frame. The centre is 101 + 10 * 2 = 121 and 50 - 4 * 2 =
  // 42; taking off half of 32 by 16 gives the corner (105, 34).
  object->SetAnimationDelta(0, {10, -4});
  object->SetScale(2.0f);
  // (101 + 20, 50 - 8), a 16 x 8 frame doubled, centred.
  EXPECT_EQ(DrawnRectOf([&] { map_->Draw(); }),
            (anim_test::DrawnRect{105, 34, 32, 16, 0xFFFFFFFF}));
  object->SetFlipX(true);
  const anim_test::DrawnRect mirrored = DrawnRectOf([&] { map_->Draw(); });
  // A mirrored quad runs from right to left, so its width comes out negative.
  EXPECT_EQ(mirrored.w, -32);
  // The animation's own mirror is back after the draw.
  EXPECT_FALSE(object->GetAnimation(0).HasFlag(Core::cAnimation::isFlipX));
  map_->StartShake(true, true);
  // The shake takes effect with a map update. After one step of 25 ms it moves the picture down by
  // 5.
  map_->Update(25);
  object->SetFlipX(false);
  EXPECT_EQ(DrawnRectOf([&] { map_->Draw(); }).y, 34 + 5);
  // Nothing without a target.
  EXPECT_TRUE(DrawnVertices([&] { object->Draw({}); }).empty());
}

TEST_F(MapTest, FrameSizeComesFromTheFirstOrSecondSlot) {
  TestObject object;
  EXPECT_EQ(object.GetFrameSize().frames, 0);
  // Slot 1 is filled first, while slot 0 is still empty, to show that it stands in. Once slot 0
  // has an animation, that one wins.
  object.SetAnimation(Catalogue().Get("glow"), 1);
  const Map::FrameSize glow = object.GetFrameSize();
  EXPECT_EQ(glow.width, 8);
  EXPECT_EQ(glow.frames, 2);
  object.SetAnimation(Catalogue().Get("walk"), 0);
  const Map::FrameSize walk = object.GetFrameSize();
  EXPECT_EQ(walk.width, 16);
  EXPECT_EQ(walk.height, 8);
  EXPECT_EQ(walk.frames, 4);
}

TEST_F(MapTest, BlinkRunsThreePulsesThenStops) {
  TestObject object;
  object.SetBlinking(true);
  // 21 steps are 525 ms, near the middle of a pulse of about a second.
  for (int step = 0; step < 21; ++step) object.Animate(25);
  EXPECT_EQ(object.GetOverlayColour(), 0x32646432u);  // the peak of a pulse
  EXPECT_TRUE(object.IsHighlighted());
  int steps = 21;
  while (object.HasFlag(Map::kFlagBlinking) && steps < 200) {
    object.Animate(25);
    ++steps;
  }
  // Three pulses take about 3000 ms, or 120 steps of 25 ms. The margin of four steps allows for
  // each pulse ending on a whole step.
  EXPECT_GE(steps, 120);
  EXPECT_LE(steps, 124);
  EXPECT_EQ(object.GetOverlayColour(), Map::kDefaultOverlayColour);
  EXPECT_FALSE(object.IsHighlighted());
}

TEST_F(MapTest, RandomStartDrawsFromTheVisualStream) {
  TestObject object;
  object.SetAnimation(Catalogue().Get("walk"), 0);
  const int32_t logic = Random::LogicState();
  // Repeats the generator's next step to predict the offset, so the state has to be read before
  // SetCurrentAnimation draws from it. The 15 bits taken from the state are scaled to the 400 ms
  // period: 16384 would give 200, and the largest, 32767, gives 399, so the offset stays inside
  // the period.
  const uint32_t next = static_cast<uint32_t>(Random::VisualState()) * 214013u + 2531011u;
  const int32_t offset = static_cast<int32_t>(((next >> 16) & 0x7FFF) * 400u / 32768u);
  object.SetCurrentAnimation(0, true);
  EXPECT_EQ(object.GetAnimation(0).Timer().current, offset);
  EXPECT_FALSE(object.GetAnimation(0).IsFinished());
  // The logic stream must not move, or a purely visual choice would change the random numbers that
  // the rules draw afterwards.
  EXPECT_EQ(Random::LogicState(), logic);
  object.SetCurrentAnimation(0, false);
  EXPECT_EQ(object.GetAnimation(0).Timer().current, 0);
}

TEST_F(MapTest, DeleteRevealsTheFogAreaOnceAndAnnouncesItself) {
  TestObject watcher;
  events_->Subscribe(kEventFogRevealed, &watcher);
  events_->Subscribe(kEventObjectDeleted, &watcher);
  GameEvent revealed;
  // TestObject keeps only the event IDs, so this observer copies the whole reveal event for the
  // field checks below.
  struct Keeper : Game::cObserver {
    GameEvent* out;
    void OnEvent(const GameEvent& e) override {
      if (e.id == kEventFogRevealed) *out = e;
    }
  } keeper;
  keeper.out = &revealed;
  events_->Subscribe(kEventFogRevealed, &keeper);
  TestObject object(9, 100.7f, 200.2f);
  object.SetTag("Tower");
  object.SetFogArea(true);
  object.SetFogAreaOffset({5, -5});
  object.SetFogAreaRadius(80);
  object.SetFogAreaRadius2(40);
  object.Delete();
  object.Delete();
  // The reveal comes before the deletion notice. The first Delete clears the fog flag, so the
  // second one announces the deletion again but reveals nothing.
  EXPECT_THAT(watcher.events,
              ElementsAre(kEventFogRevealed, kEventObjectDeleted, kEventObjectDeleted));
  EXPECT_EQ(revealed.objectId, 9);
  // The position is cut down before the offset is added: 100.7 becomes 100, plus 5 is 105.
  // Rounding would give 106.
  EXPECT_EQ(revealed.x, 105);
  EXPECT_EQ(revealed.y, 195);
  EXPECT_EQ(revealed.value1, 80);
  EXPECT_EQ(revealed.value2, 40);
  EXPECT_EQ(revealed.value5, 1);
  EXPECT_TRUE(object.IsDeleted());
  EXPECT_FALSE(object.HasFlag(Map::kFlagFogArea));
  events_->RemoveObserver(&watcher);
  events_->RemoveObserver(&keeper);
}

TEST_F(MapTest, ChildrenThroughTheMap) {
  TestObject* parent = Add(1, 0, 0);
  // Each row has its part: 2 is an ordinary match, 3 has another subtype, 4 is already hidden, and
  // 5 has no parent, which is stored as -1.
  const struct {
    int32_t id, parent;
    const char* subType;
    bool hidden;
  } children[] = {{2, 1, "hint", false},
                  {3, 1, "upgradeLevel", false},
                  {4, 1, "hint", true},
                  {5, -1, "hint", false}};
  for (const auto& c : children) {
    TestObject* child = Add(c.id, 0, float(c.id));
    child->SetParentId(c.parent);
    child->SetSubType(c.subType);
    child->SetHidden(c.hidden);
  }
  EXPECT_EQ(parent->FindChildBySubType("hint"), map_->FindById(2));
  EXPECT_EQ(parent->FindChildBySubType(""), nullptr);
  EXPECT_EQ(map_->FindById(2)->GetParent(), parent);
  EXPECT_EQ(parent->GetParent(), nullptr);
  TestObject unnumbered;  // id -1 has no children
  // Child 5 has the parent ID -1, the same as this object's own ID. Matching the numbers alone
  // would hide it.
  unnumbered.HideChildren();
  EXPECT_FALSE(map_->FindById(5)->IsHidden());
  parent->HideChildren();
  EXPECT_TRUE(map_->FindById(2)->IsHidden());
  // HideChildren passes over the upgradeLevel child, so hiding is not the same for all children.
  EXPECT_FALSE(map_->FindById(3)->IsHidden());
  EXPECT_FALSE(map_->FindById(5)->IsHidden());
}

TEST_F(MapTest, ClonesCopyTheLookButNotTheIdentity) {
  WriteIni("map.ini", kRockIni);
  // The arena is declared before the rock so that it is destroyed after it; the rock's memory
  // belongs to it.
  cArenaAllocator arena;
  Map::ObjectPtr rock = Map::MakeMapObject<cObject>(&arena);
  LoadLikeTheFactory(*rock, "map.ini", "Rock");
  rock->SetId(4);
  rock->SetParentId(2);
  rock->SetHidden(true);
  rock->SetFlag(Map::kFlagSelected | Map::kFlagDeleted, true);
  rock->SetBlinking(true);
  Map::ObjectPtr copy = rock->Clone();
  EXPECT_EQ(copy->GetId(), -1);
  EXPECT_EQ(copy->GetParentId(), -1);
  EXPECT_EQ(copy->GetTag(), 0u);
  EXPECT_STREQ(copy->GetTagName(), "");
  EXPECT_STREQ(copy->GetTypeName(), "");
  EXPECT_EQ(copy->GetType(), NameIdOf("obstacle"));  // the ID stays
  EXPECT_STREQ(copy->GetSubTypeName(), "stoneL");
  EXPECT_EQ(copy->GetParentTag(), 0u);
  // Being hidden counts as part of the look and is copied, while the selected, deleted and
  // blinking states set above are not.
  EXPECT_TRUE(copy->IsHidden());
  EXPECT_TRUE(copy->IsObstacle());
  EXPECT_FALSE(copy->HasFlag(Map::kFlagSelected | Map::kFlagDeleted | Map::kFlagBlinking));
  EXPECT_EQ(copy->GetAnimation(3).GetNameId(), NameIdOf("glow"));
  EXPECT_EQ(copy->GetAnimationDelta(0), (IntPair{3, -5}));
  EXPECT_STREQ(copy->GetRemoveBlockName(0), "gate");
  EXPECT_EQ(copy->GetBoundSize(), (IntPair{30, 20}));
  // The copy lives on the heap, whatever memory its source came from.
  EXPECT_TRUE(copy->HasFlag(Map::kFlagHeapOwned));
  // The rock and its copy each hold one use of the strip. A clone that copied the animation
  // without counting it would release the rock's use when it is destroyed below.
  EXPECT_EQ(Catalogue().FindEntry("walk")->refCount, 2);
  copy.reset();
  EXPECT_EQ(Catalogue().FindEntry("walk")->refCount, 1);
}

TEST_F(MapTest, InterfacesAreNullForOtherObjects) {
  TestObject object;
  EXPECT_EQ(object.As<IMapFogMesh>(), nullptr);
  EXPECT_EQ(object.As<IMapEffect>(), nullptr);
}

TEST_F(MapTest, LongNamesAreCutAtAWholeCharacter) {
  TestObject object;
  std::string name(50, 'a');
  name += "\xC3\xA9\xC3\xA9";  // two two-byte characters: 54 bytes
  object.SetTag(name.c_str());
  // Bytes 51 and 52 are the first two-byte character. It does not fit whole, so it is dropped
  // entirely instead of leaving half of it at the end.
  EXPECT_EQ(std::string(object.GetTagName()), std::string(50, 'a'));
  // The ID is made from the shortened name, so it agrees with the text that GetTagName returns and
  // not with the longer one passed in.
  EXPECT_EQ(object.GetTag(), GetNameId(std::string(50, 'a').c_str()));
}

}  // namespace
