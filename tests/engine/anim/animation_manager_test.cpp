// The animation catalogue: data/animations.xml read into entries, lookups
// that load sprites on demand, references counted by instances and groups,
// the developer dump, and files that are missing, cut short or malformed.
#include "engine/anim/animation_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "anim_fixture.h"
#include "engine/anim/tinyxml_guard.h"

namespace {

using Core::cAnimation;
using Core::cAnimationDesc;

// Fifty characters is one size too long for an id, as EntriesFromEveryAttribute checks: the entry
// is kept, but its name ID is 0 and no lookup by this name finds it.
const std::string kId50(50, 'x');
const std::string kPath100 = "data/" + std::string(91, 'p') + ".png";  // 100 characters

// Gives six entries: walk, idle, nested, the one with the long id, the one with no id, and odd.
// The element inside the XML comment is not counted, and elements are found at any depth and in
// lower case too. The value 2 of isNoCenter is enough to take the centred flag from walk, though
// it is neither 0 nor 1.
const std::string kManagerCatalogue =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<Animations>\n"
    "  <Animation id=\"walk\" group=\"worker\" path=\"data/walk.png\" alpha=\"data/walk_a.png\"\n"
    "             period=\"800\" frames=\"4\" isFlipX=\"1\" isFlipY=\"0\" StickOnEnd=\"1\"\n"
    "             isLoop=\"1\" isReverse=\"1\" isNoCenter=\"2\" isAdd=\"1\"/>\n"
    "  <animation id=\"idle\" group=\"worker\" path=\"data/idle.png\"/>\n"
    "  <!-- <Animation id=\"commented\"/> -->\n"
    "  <Set><Deeper><Animation id=\"nested\" period=\"0\" frames=\"130\" "
    "isFlipY=\"1\"/></Deeper></Set>\n"
    "  <Animation id=\"" +
    kId50 +
    "\" path=\"data/idle.png\"/>\n"
    "  <Animation path=\"data/idle.png\" period=\"soon\"/>\n"
    "  <Animation id=\"odd\" group=\"toolonggroup\" path=\"" +
    kPath100 +
    "\"/>\n"
    "</Animations>\n";

// Tests drive the one catalogue singleton over files in the fixture's working folder. A test that
// needs a second, fresh catalogue destroys the singletons itself, since a catalogue that has read
// its file does not read it again.
class AnimationCatalogue : public anim_test::AnimFixture {
 protected:
  // Load also returns true when there is no file, so its result does not show that entries were
  // read; tests that depend on the content check Count or look entries up. The walk image is 16 x
  // 32: four frames of 16 x 8 stacked.
  void LoadCatalogue(const std::string& xml = kManagerCatalogue) {
    WriteCatalogue(xml);
    anim_test::WriteStrip("data/walk.png", 16, 8, 4);
    anim_test::WriteStrip("data/idle.png", 8, 8, 1);
    EXPECT_TRUE(Catalogue().Load());
  }
  // A missing name fails the test but still gives an entry to read, so the checks that follow do
  // not go through a null pointer. The fallback is one static object shared by all calls, so it
  // must not be written to.
  cAnimationDesc& Entry(const char* name) {
    cAnimationDesc* entry = Catalogue().FindEntry(name);
    EXPECT_NE(entry, nullptr) << name;
    static cAnimationDesc none;
    return entry ? *entry : none;
  }
  // Whether the image is loaded in the sprite registry.
  static bool Loaded(const char* path) { return FindRegisteredSprite(path) != nullptr; }
};

TEST_F(AnimationCatalogue, EntriesFromEveryAttribute) {
  LoadCatalogue();
  ASSERT_EQ(Catalogue().Count(), 6);
  // Entries are ordered by name ID, not by their place in the file. Equal neighbours are allowed
  // because the two entries without a usable id both have ID 0.
  for (int32_t i = 1; i < Catalogue().Count(); ++i) {
    EXPECT_LE(Catalogue().EntryAt(i - 1).anim.GetNameId(), Catalogue().EntryAt(i).anim.GetNameId());
  }

  const cAnimationDesc& walk = Entry("walk");
  EXPECT_STREQ(walk.id, "walk");
  EXPECT_STREQ(walk.group, "worker");
  EXPECT_EQ(walk.groupId, GetNameId("worker"));
  EXPECT_STREQ(walk.path, "data/walk.png");
  EXPECT_STREQ(walk.AlphaPath(), "data/walk_a.png");
  EXPECT_EQ(walk.anim.GetNameId(), GetNameId("walk"));
  EXPECT_EQ(walk.anim.GetPeriod(), 800);
  EXPECT_EQ(walk.anim.GetFrameCount(), 4);
  // The centred flag is absent here because of isNoCenter, while idle below has it by default.
  EXPECT_EQ(walk.anim.GetFlags(), cAnimation::isFlipX | cAnimation::StickOnEnd |
                                      cAnimation::isLoop | cAnimation::isReverse |
                                      cAnimation::isAdd);
  EXPECT_NE(walk.anim.Timer().flags & cPeriodTimer::kHold, 0);
  EXPECT_TRUE(walk.anim.IsFinished());  // an owner starts it
  EXPECT_EQ(walk.refCount, 0);
  EXPECT_FALSE(walk.IsLoaded());  // loading reads no image

  // Lower-case element, every default.
  const cAnimationDesc& idle = Entry("idle");
  EXPECT_EQ(idle.anim.GetPeriod(), 1000);
  EXPECT_EQ(idle.anim.GetFrameCount(), 1);
  EXPECT_EQ(idle.anim.GetFlags(), cAnimation::centred);
  EXPECT_EQ(idle.anim.Timer().flags, cPeriodTimer::kFinished);
  EXPECT_EQ(idle.AlphaPath(), nullptr);

  // Nested element, period 0, frames 130 (low 7 bits: 2).
  const cAnimationDesc& nested = Entry("nested");
  // A period of 0 counts as not given and takes the default of 1000, unlike a negative one, which
  // PeriodsAreHeldToASaneRange shows is raised to 1.
  EXPECT_EQ(nested.anim.GetPeriod(), 1000);
  EXPECT_EQ(nested.anim.GetFrameCount(), 2);
  EXPECT_EQ(nested.anim.GetFlags(), cAnimation::centred | cAnimation::isFlipY);
  EXPECT_EQ(nested.groupId, 0u);
  EXPECT_STREQ(nested.path, "");

  // Too long: the id of 50 characters names nothing, the group of 12 and
  // the path of 100 are dropped; the entries stay.
  EXPECT_EQ(Catalogue().Get(kId50.c_str()), nullptr);
  EXPECT_EQ(Catalogue().EntryAt(0).anim.GetNameId(), 0u);  // no id sorts first
  EXPECT_EQ(Catalogue().EntryAt(1).anim.GetNameId(), 0u);
  // The order of the two entries with ID 0 does not matter to this check: one has no period and
  // the other an unreadable one, and both end at 1000.
  EXPECT_EQ(Catalogue().EntryAt(0).anim.GetPeriod(), 1000);  // "soon" is not a number
  const cAnimationDesc& odd = Entry("odd");
  EXPECT_EQ(odd.groupId, 0u);
  EXPECT_STREQ(odd.group, "");
  EXPECT_STREQ(odd.path, "");

  EXPECT_STREQ(Catalogue().GetName(GetNameId("nested")), "nested");
  EXPECT_EQ(Catalogue().GetName(GetNameId("commented")), nullptr);
  EXPECT_EQ(Catalogue().FindIndex(GetNameId("missing")), -1);
  // No name reaches the entries without an id.
  EXPECT_EQ(Catalogue().Get(nullptr), nullptr);
  EXPECT_EQ(Catalogue().Get(""), nullptr);
  // Two entries really do carry ID 0, so the lookup has to refuse 0 before it searches; otherwise
  // it would hand out one of the nameless entries.
  EXPECT_EQ(Catalogue().GetByHash(0), nullptr);
  EXPECT_EQ(Catalogue().GetName(0), nullptr);
  EXPECT_EQ(Catalogue().EntryAt(-1).anim.GetNameId(), 0u);
  // Index 6 is one past the last of the six entries. The addresses are compared, so both ends of
  // the range must give the same object and not just equal contents.
  EXPECT_EQ(&Catalogue().EntryAt(6), &Catalogue().EntryAt(-1));  // one shared empty entry
}

// A period outside 1 ms .. an hour is held to that range: the frame
// arithmetic takes one from it and scales times by it.
TEST_F(AnimationCatalogue, PeriodsAreHeldToASaneRange) {
  const struct {
    const char* period;
    int32_t held;
  } cases[] = {{"-2147483648", 1},
               {"-1", 1},
               {"1", 1},
               {"3600000", Core::cAnimationManager::kMaxPeriodMs},
               {"2147483647", Core::cAnimationManager::kMaxPeriodMs}};
  // Each pass writes a new file and destroys the singletons at its end. Without that the second
  // pass would still see the first pass's catalogue, because Load does not read twice.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.period);
    LoadCatalogue(std::string("<Animation id=\"p\" frames=\"4\" StickOnEnd=\"1\" period=\"") +
                  c.period + "\"/>");
    const cAnimation& p = Entry("p").anim;
    EXPECT_EQ(p.GetPeriod(), c.held);
    // Frame 4 of 4 would start at the full period, which is already outside the run, so the time
    // is held one below it: 3599999 for the longest period and 0 for a period of 1.
    EXPECT_EQ(p.GetFrameTime(4), c.held - 1);
    DestroyAllSingletons();
  }
}

TEST_F(AnimationCatalogue, LoadsOnceAndRetriesAMissingFile) {
  // A load that finds no file is not remembered as done, so the later call in LoadCatalogue can
  // still read the file once it exists. WriteCatalogue clears the path cache, so the new file can
  // be found.
  EXPECT_TRUE(Catalogue().Load());  // no file yet
  EXPECT_EQ(Catalogue().Count(), 0);
  EXPECT_EQ(Catalogue().Get("walk"), nullptr);
  LoadCatalogue();
  EXPECT_EQ(Catalogue().Count(), 6);
  // The file now holds a different entry, but the catalogue is already filled: Load reports
  // success and leaves the six entries as they are.
  WriteCatalogue("<Animation id=\"other\"/>");
  EXPECT_TRUE(Catalogue().Load());
  EXPECT_EQ(Catalogue().Count(), 6);
  EXPECT_EQ(Catalogue().FindEntry("other"), nullptr);
}

TEST_F(AnimationCatalogue, LookupsLoadOnDemandAndLogWithTheDumpFlag) {
  LoadCatalogue();
  // The catalogue asks for the flag through the developerFlag service, which the fixture answers
  // from this array, so a change here takes effect at once.
  services_.flags[kDevFlagDumpAnimations] = 1;
  EXPECT_EQ(Catalogue().Get("nothing"), nullptr);
  EXPECT_TRUE(services_.log.empty());

  cAnimation* walk = Catalogue().Get("walk");
  ASSERT_NE(walk, nullptr);
  // Get returns the entry's own animation, not a copy. It points into the catalogue and holds no
  // reference, so an owner that wants to keep the sprite loaded must copy it.
  EXPECT_EQ(walk, &Entry("walk").anim);
  ASSERT_NE(walk->GetSprite(), nullptr);
  EXPECT_EQ(walk->GetSprite()->GetHeight(), 8);  // split into the four frames
  EXPECT_EQ(walk->GetSprite()->FrameCount(), 4);
  EXPECT_EQ(GetSpritePeriod(walk->GetSprite()), 800);
  // The sprite is already loaded, so this second lookup adds nothing to the log; the single line
  // expected below comes from the first one.
  EXPECT_EQ(Catalogue().GetByHash(GetNameId("walk")), walk);
  EXPECT_EQ(services_.log,
            std::vector<std::string>{"[cAnimationManager] walk loaded on demand refNum : 0"});
  EXPECT_EQ(Entry("walk").refCount, 0);  // lookups do not count

  // Without the flag nothing is logged; a sprite that cannot be loaded
  // leaves the entry empty, and the next lookup tries again.
  services_.flags[kDevFlagDumpAnimations] = 0;
  testing_support::MessageBoxRecorder boxes;
  // The entry has no path, so no sprite can be loaded, yet the lookup still returns the entry.
  // Callers must test GetSprite as well as the returned pointer.
  EXPECT_NE(Catalogue().Get("nested"), nullptr);
  EXPECT_FALSE(Entry("nested").IsLoaded());
  EXPECT_EQ(services_.log.size(), 1u);
  anim_test::WriteStrip("data/late.png", 4, 4);
  Entry("nested").SetPath("data/late.png");
  EXPECT_NE(Catalogue().Get("nested")->GetSprite(), nullptr);
}

TEST_F(AnimationCatalogue, CopiesCountAndTheLastReleaseUnloads) {
  LoadCatalogue();
  const cAnimation* walk = Catalogue().Get("walk");
  ASSERT_NE(walk, nullptr);
  {
    cAnimation a, b, c;
    a.Assign(*walk);
    b.Assign(a);  // from another instance
    c = b;
    // Each of the three instances counts once, whether it was copied from the catalogue's entry or
    // from another instance. The lookup itself added nothing.
    EXPECT_EQ(Entry("walk").refCount, 3);
    EXPECT_TRUE(c.HoldsReference());
    EXPECT_EQ(c.GetSprite(), walk->GetSprite());
    EXPECT_EQ(c.GetFlags(), walk->GetFlags());
    EXPECT_EQ(c.GetPeriod(), 800);
    EXPECT_EQ(c.GetFrameCount(), 4);

    // Giving back the held reference before taking the new one would be harmful here, since source
    // and target are the same object.
    c.Assign(c);  // over itself: nothing
    EXPECT_EQ(Entry("walk").refCount, 3);
    a.Release();
    b.Release();
    // Two of three references are gone and the count is 1, so the image must stay. Only the
    // release that brings the count to 0 unloads it.
    EXPECT_TRUE(Loaded("data/walk.png"));
    EXPECT_EQ(b.GetSprite(), nullptr);
    EXPECT_EQ(b.GetNameId(), GetNameId("walk"));  // the name stays
    c.Release();
    EXPECT_EQ(Entry("walk").refCount, 0);
    EXPECT_FALSE(Loaded("data/walk.png"));
    EXPECT_FALSE(Entry("walk").IsLoaded());
  }  // a, b and c were released: their destruction counts nothing more
  EXPECT_EQ(Entry("walk").refCount, 0);
}

TEST_F(AnimationCatalogue, ReleaseThenDestructionGivesBackOnce) {
  LoadCatalogue();
  cAnimation kept;
  kept.Assign(*Catalogue().Get("walk"));
  {
    cAnimation released;
    released.Assign(kept);
    EXPECT_EQ(Entry("walk").refCount, 2);
    // This takes the count from 2 to 1. Were the destructor to give the reference back again, the
    // count would reach 0 and the sprite would be unloaded while the other instance still draws
    // it.
    released.Release();  // an owner's destructor releases ...
  }                      // ... and then the member is destroyed
  EXPECT_EQ(Entry("walk").refCount, 1);
  EXPECT_TRUE(Loaded("data/walk.png"));  // still drawn by `kept`
  EXPECT_EQ(DrawnVertices([&] { kept.Draw({50, 50}); }).size(), 4u);
}

TEST_F(AnimationCatalogue, AssignGivesBackTheHeldReference) {
  LoadCatalogue();
  cAnimation anim;
  anim.Assign(*Catalogue().Get("walk"));
  // The walk reference was the last one, so assigning another entry over it also unloads its
  // image.
  anim.Assign(*Catalogue().Get("idle"));
  EXPECT_EQ(Entry("walk").refCount, 0);
  EXPECT_FALSE(Loaded("data/walk.png"));
  EXPECT_EQ(Entry("idle").refCount, 1);

  // Copying the same entry again keeps its sprite loaded throughout.
  anim.Assign(Entry("idle").anim);
  EXPECT_EQ(Entry("idle").refCount, 1);
  EXPECT_NE(anim.GetSprite(), nullptr);
  EXPECT_TRUE(Loaded("data/idle.png"));

  // Containers copy and move: the counts follow the live instances.
  {
    std::vector<cAnimation> many;
    // The vector moves its elements to new storage as it grows, so temporary instances come and
    // go. The total must still be one for each live instance: 20 in the vector and the original,
    // 21.
    for (int i = 0; i < 20; ++i) many.push_back(anim);
    EXPECT_EQ(Entry("idle").refCount, 21);
    cAnimation moved = std::move(many.back());
    many.pop_back();
    // The count is read after the moved-from element is gone, so it is 21 whether the move handed
    // the reference over or took a second one for a while.
    EXPECT_EQ(Entry("idle").refCount, 21);
    EXPECT_TRUE(moved.HoldsReference());
  }
  EXPECT_EQ(Entry("idle").refCount, 1);
  anim.Release();
  EXPECT_FALSE(Loaded("data/idle.png"));
}

TEST_F(AnimationCatalogue, SpritesOfTheirOwnAndBorrowed) {
  LoadCatalogue();
  anim_test::WriteStrip("data/own.png", 8, 8, 2);
  cAnimation own;
  // The frame count is set before the image is loaded, and the sprite comes out split into that
  // many frames.
  own.SetFrameCount(2);
  own.SetSprite("data/own.png");
  ASSERT_NE(own.GetSprite(), nullptr);
  EXPECT_EQ(own.GetSprite()->FrameCount(), 2);
  {
    cAnimation copy(own);  // a copy holds the sprite too
    // The first owner lets go, but the copy still holds the sprite, so the image stays registered
    // until the copy is destroyed at the end of the block.
    own.FreeSprite();
    EXPECT_TRUE(Loaded("data/own.png"));
  }
  EXPECT_FALSE(Loaded("data/own.png"));

  // SetSprite over a catalogue copy gives back the entry's reference, not
  // the entry's sprite.
  cAnimation borrowed;
  borrowed.Assign(*Catalogue().Get("walk"));
  cAnimation other(borrowed);
  borrowed.SetSprite("data/own.png");
  // There were two references. The one whose sprite was replaced is given back, and the other
  // instance keeps the entry loaded.
  EXPECT_EQ(Entry("walk").refCount, 1);
  EXPECT_TRUE(Loaded("data/walk.png"));
  // Forgetting a borrowed sprite is not a release: the instance still holds its reference, so the
  // count stays at 1 and the entry keeps its image.
  other.FreeSprite();  // borrowed: only forgotten
  EXPECT_TRUE(Loaded("data/walk.png"));
  EXPECT_EQ(Entry("walk").refCount, 1);
}

TEST_F(AnimationCatalogue, GroupsAcquireAndRelease) {
  std::string xml = "<list>";
  for (int i = 0; i < 4; ++i) {
    const std::string n = std::to_string(i);
    anim_test::WriteStrip("data/g" + n + ".png", 4, 4);
    xml += "<Animation id=\"skin" + n + "\" group=\"skin\" path=\"data/g" + n + ".png\"/>";
  }
  xml += "<Animation id=\"lone\" path=\"data/idle.png\"/></list>";
  LoadCatalogue(xml);
  const char* names[] = {"skin0", "skin1", "skin2", "skin3"};

  Catalogue().AcquireGroup("skin");
  for (const char* n : names) {
    EXPECT_EQ(Entry(n).refCount, 1) << n;
    EXPECT_TRUE(Entry(n).IsLoaded()) << n;
  }
  EXPECT_FALSE(Entry("lone").IsLoaded());
  Catalogue().ReleaseGroup("skin");
  for (const char* n : names) {
    EXPECT_EQ(Entry(n).refCount, 0) << n;
    EXPECT_FALSE(Entry(n).IsLoaded()) << n;
  }
  EXPECT_EQ(SpriteRegistryCount(), 0);
  Catalogue().ReleaseGroup("skin");  // once too often: counts go below 0, nothing unloads
  for (const char* n : names) EXPECT_EQ(Entry(n).refCount, -1) << n;
  // The counts stand at -1, so this call only brings them to 0. The next one makes them 1, and
  // with the two instances skin2 reaches 3.
  Catalogue().AcquireGroup("skin");

  // Two instances and the group: the group's release leaves them theirs.
  Catalogue().AcquireGroup("skin");
  {
    cAnimation a(*Catalogue().Get("skin2")), b(*Catalogue().Get("skin2"));
    EXPECT_EQ(Entry("skin2").refCount, 3);
    Catalogue().ReleaseGroup("skin");
    EXPECT_EQ(Entry("skin2").refCount, 2);
    EXPECT_TRUE(Entry("skin2").IsLoaded());
    EXPECT_FALSE(Entry("skin1").IsLoaded());
  }
  EXPECT_FALSE(Entry("skin2").IsLoaded());

  // No group name: nothing, also for the entries without a group.
  Catalogue().AcquireGroup(nullptr);
  // Entries without a group have group ID 0, so an empty name must be turned away before the
  // comparison or it would load all of them.
  Catalogue().AcquireGroup("");
  EXPECT_EQ(Entry("lone").refCount, 0);
  EXPECT_FALSE(Entry("lone").IsLoaded());
}

TEST_F(AnimationCatalogue, DumpListsTheLoadedEntries) {
  LoadCatalogue();
  cAnimation held(*Catalogue().Get("walk"));
  // A lookup without a copy leaves idle loaded with a count of 0. Dump goes by what is loaded, so
  // it lists idle too. The dump flag is off, so the lookups add no lines of their own.
  Catalogue().Get("idle");
  Catalogue().Dump();
  // In catalogue order, that is by name ID.
  const bool idleFirst = GetNameId("idle") < GetNameId("walk");
  const std::string idle = "[cAnimationManager] idle - refNum: 0";
  const std::string walk = "[cAnimationManager] walk - refNum: 1";
  const std::string rule = "[cAnimationManager::Dump]------------------------------------";
  EXPECT_EQ(services_.log,
            (std::vector<std::string>{rule, idleFirst ? idle : walk, idleFirst ? walk : idle,
                                      "[cAnimationManager] loaded 2", "[cAnimationManager] total 6",
                                      rule}));
}

TEST_F(AnimationCatalogue, GraphicsShutdownLeavesNoSpriteBehind) {
  LoadCatalogue();
  cAnimation held(*Catalogue().Get("walk"));
  Catalogue().AcquireGroup("worker");
  render_test::StopGraphics();  // deletes every sprite
  EXPECT_FALSE(Entry("walk").IsLoaded());
  EXPECT_FALSE(Entry("idle").IsLoaded());
  // One reference is the instance's and one the group's. The sprites are gone but the owners are
  // not, and their later releases must still balance these counts.
  EXPECT_EQ(Entry("walk").refCount, 2);  // counts stay
  held.FreeSprite();
  // Brings back the state SetUp left, which TearDown expects to shut down. The animation hooks are
  // installed again after the restart, in the same order as in SetUp.
  ASSERT_TRUE(render_test::StartRecordingGraphics(render_test::Layers::kSprites));
  InstallAnimationHooks();
}

TEST_F(AnimationCatalogue, LengthsAndFrameCountsWithoutGraphics) {
  render_test::StopGraphics();
  LoadCatalogue();
  const cAnimationDesc* walk = Catalogue().FindEntry("walk");
  ASSERT_NE(walk, nullptr);
  EXPECT_EQ(walk->anim.GetPeriod(), 800);
  EXPECT_EQ(walk->anim.GetFrameCount(), 4);
  EXPECT_FALSE(walk->IsLoaded());
  // Lookups and copies work too: the sprite exists, without textures.
  testing_support::MessageBoxRecorder boxes;
  {
    cAnimation copy(*Catalogue().Get("walk"));
    EXPECT_EQ(copy.GetPeriod(), 800);
    copy.SetTime(0);
    // From time 0 a step of 800 ms covers the whole period, so Update reports the end of a run
    // although there is no graphics device.
    EXPECT_TRUE(copy.Update(800));
  }
  // The copy was the only reference, so its destruction also removes the sprite that was made
  // without textures.
  EXPECT_EQ(SpriteRegistryCount(), 0);
  EXPECT_TRUE(boxes.Requests().empty());
  ASSERT_TRUE(render_test::StartRecordingGraphics(render_test::Layers::kSprites));
  InstallAnimationHooks();
}

TEST_F(AnimationCatalogue, BrokenFilesKeepWhatWasRead) {
  const std::string two =
      "<a><Animation id=\"one\" period=\"5\"/><Animation id=\"two\"/><Animation id=\"three\"/></a>";
  // An entry exists from the moment its element begins, even when the rest is broken: the
  // 18-character cut stops just after the opening quote of the id and still gives one entry. An
  // error ends the read there, so elements after it are missing. The zero byte case gives its
  // string a length, as the text would otherwise stop at the zero.
  const struct {
    const char* name;
    std::string text;
    int entries;
  } cases[] = {
      {"cut inside the third element", two.substr(0, two.find("three") + 2), 3},
      {"cut inside an attribute", two.substr(0, 18), 1},
      {"unclosed root", "<a><Animation id=\"one\"/>", 1},
      {"mismatched end", "<a><Animation id=\"one\"></b><Animation id=\"two\"/></a>", 1},
      {"zero byte ends the text",
       std::string("<a><Animation id=\"one\"/>\0<Animation id=\"x\"/></a>", 46), 1},
      {"garbage", "\x01\xff<<<>>&&&;;'\"", 0},
      {"empty", "", 0},
      {"text only", "Animation", 0},
      {"duplicate attribute", "<Animation id=\"a\" id=\"b\"/><Animation id=\"c\"/>", 1},
      {"bad entity", "<a><Animation id=\"one\"/>&#xZZ;<Animation id=\"two\"/></a>", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Catalogue().LoadFromText(c.text.data(), c.text.size());
    EXPECT_EQ(Catalogue().Count(), c.entries);
    // The next case needs an empty catalogue, or its count would be that of the entries already
    // read.
    DestroyAllSingletons();
  }
}

TEST_F(AnimationCatalogue, DeepNestingAndAttributeFloodsEndTheRead) {
  std::string deep = "<Animation id=\"first\"/>";
  for (int i = 0; i < 200000; ++i) deep += "<a>";
  deep += "<Animation id=\"deep\"/>";
  std::string flood = "<Animation id=\"first\"/><b";
  // Every attribute gets its own name, so it is their number that ends the read and not the
  // duplicate attribute error of the test above.
  for (int i = 0; i < 100000; ++i) flood += " a" + std::to_string(i) + "=\"\"";
  flood += "/><Animation id=\"after\"/>";
  for (const std::string* text : {&deep, &flood}) {
    Catalogue().LoadFromText(text->data(), text->size());
    // Only the element ahead of the excess is kept; the one behind it is not reached in either
    // text.
    EXPECT_EQ(Catalogue().Count(), 1);
    EXPECT_NE(Catalogue().FindEntry("first"), nullptr);
    DestroyAllSingletons();
  }
}

TEST_F(AnimationCatalogue, SampleCatalogueLoads) {
  for (const char* file : {"data/animations.xml", "data/anim/spinner.png", "data/anim/glow.png"}) {
    const std::string bytes = testing_support::ReadFile(std::string(QV_SAMPLE_DIR) + "/" + file);
    ASSERT_FALSE(bytes.empty()) << file;
    ASSERT_TRUE(testing_support::WriteFile(file, bytes));
  }
  platform::InvalidatePathCache();
  testing_support::MessageBoxRecorder boxes;
  Catalogue().Load();
  // Every entry of the file, however many the sample's levels add.
  const std::string text = testing_support::ReadFile("data/animations.xml");
  int entries = 0;
  // The space in the search text keeps the root element, whose name begins with the same letters,
  // out of the count.
  for (size_t at = text.find("<Animation "); at != std::string::npos;
       at = text.find("<Animation ", at + 1))
    ++entries;
  ASSERT_GE(entries, 11);
  ASSERT_EQ(Catalogue().Count(), entries);
  Catalogue().AcquireGroup("sample");
  for (const char* name : {"spinner", "glow"}) {
    const cAnimationDesc& entry = Entry(name);
    ASSERT_TRUE(entry.IsLoaded()) << name;
    // The image must split into as many frames as the catalogue states, so a sample image and its
    // entry cannot drift apart unnoticed.
    EXPECT_EQ(entry.anim.GetSprite()->FrameCount(), entry.anim.GetFrameCount()) << name;
  }
  Catalogue().ReleaseGroup("sample");
  // The group held the only references, so its release has to empty the registry.
  EXPECT_EQ(SpriteRegistryCount(), 0);
  EXPECT_TRUE(boxes.Requests().empty());
}

}  // namespace
