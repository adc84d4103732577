// Sound scripts and sounds by name on the recording device: the file keys,
// variants, once sounds, copies, the warnings on out of range values, and
// freeing a script.
#include "engine/core/sound/sound_script.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/core/sound/sound_calls.h"
#include "engine/core/sound/sound_internal.h"
#include "support/sound_library_fixture.h"

namespace {

using sound_library_fixture::MonoWav;

// The helpers look behind the handles at the sound table itself, so tests can tell a script's own
// entry from the copies made for playing.
class SoundScriptTest : public sound_library_fixture::SoundLibraryTest {
 protected:
  // There is no reference to return for a handle that no longer resolves, so the program is
  // aborted; check first where a sound may have been collected.
  static SoundEntry& Entry(SoundHandle sound) {
    SoundEntry* entry = SoundResolve(sound);
    if (!entry) std::abort();
    return *entry;
  }
  // Counts script entries and playing copies alike. Slots can be empty, and names are compared as
  // the library compares them, ignoring case and the kind of slash.
  static int CountNamed(const char* name) {
    int count = 0;
    for (int slot = 0; slot < SoundTableSize(); ++slot)
      if (SoundEntry* entry = SoundTableAt(slot);
          entry && SoundNameEquals(entry->name.c_str(), name))
        ++count;
    return count;
  }
};

// A null name counts as an empty one, so callers need not test for it first.
TEST(SoundNames, EqualityFoldsCaseAndSlashes) {
  EXPECT_TRUE(SoundNameEquals("Data/Snd/A.WAV", "data\\snd\\a.wav"));
  EXPECT_FALSE(SoundNameEquals("data/a.wav", "data/a.wa"));
  EXPECT_FALSE(SoundNameEquals("a", "b"));
  EXPECT_TRUE(SoundNameEquals(nullptr, ""));
  EXPECT_FALSE(SoundNameEquals(nullptr, "a"));
}

// When a section has several file keys, music wins over sound and sound over name. The mode in
// [main] is the default for the sections, so n, s and m are in group 1, while x sets its own mode
// and is in group 0.
TEST_F(SoundScriptTest, FileKeysMusicThenSoundThenName) {
  Put("data/s.ini",
      "[main]\nmode=1\n"
      "[n]\nname=n.wav\n"
      "[s]\nname=n.wav\nsound=s.wav\n"
      "[m]\nname=n.wav\nsound=s.wav\nmusic=m.ogg\n"
      "[x]\nmusic=x.wav\nmode=0\nloop=3\nonce=1\n");
  sndLoadScript("data/s.ini");
  struct Case {
    const char* section;
    const char* file;
    int group;
  };
  for (const Case& c : std::vector<Case>{
           {"n", "n.wav", 1}, {"s", "s.wav", 1}, {"m", "m.ogg", 1}, {"x", "x.wav", 0}}) {
    SCOPED_TRACE(c.section);
    SoundEntry* entry = FindSound(c.section);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->variants[0].fileName, c.file);
    EXPECT_EQ(entry->Group(), c.group);
    EXPECT_EQ(entry->script, "data/s.ini");
  }
  // The section is written as "x"; finding it as "X" shows that the lookup ignores case.
  EXPECT_TRUE(FindSound("X")->Has(sound_flags::kLoop));
  EXPECT_TRUE(FindSound("X")->Has(sound_flags::kOnce));
  // [main] only holds defaults and does not become a sound itself. The empty and null script names
  // after it must simply do nothing.
  EXPECT_EQ(FindSound("main"), nullptr);
  sndLoadScript("");
  sndLoadScript(nullptr);
}

// Numbered keys name other sections, and each one becomes a variant with the file and values of
// the section it names.
TEST_F(SoundScriptTest, VariantsFromEventAndNameKeys) {
  Put("data/a.wav", MonoWav(100));
  Put("data/b.wav", MonoWav(100));
  Put("data/c.wav", MonoWav(100));
  Put("data/s.ini",
      "[main]\npan=0.5\n"
      "[two]\nname0=va\nname1=vb\nname2=\nname3=vc\n"
      "[over]\nname0=va\nevent0=vc\n"
      "[none]\nloop=1\n"
      "[va]\nname=data/a.wav\nmaxvolume=0.5\nr=3\n"
      "[vb]\nname=data/b.wav\npan=-0.25\n"
      "[vc]\nname=data/c.wav\nmaxfrq=2\nminfrq=0.5\n");
  sndLoadScript("data/s.ini");

  SoundEntry* two = FindSound("two");
  ASSERT_NE(two, nullptr);
  // name2 is empty, so the list ends there and name3 is not reached, although [vc] exists.
  ASSERT_EQ(two->VariantCount(), 2);  // stops at the first empty key
  EXPECT_EQ(two->variants[0].fileName, "data/a.wav");
  EXPECT_EQ(two->variants[0].maxVolume, 0.5f);
  // The radius is stored squared: r=3 gives 9.
  EXPECT_EQ(two->variants[0].rSquared, 9);
  // [va] sets no pan and takes 0.5 from [main], while [vb] keeps its own -0.25. A value set in
  // neither place, such as maxfrq here, falls back to 1.
  EXPECT_EQ(two->variants[0].pan, 0.5f);
  EXPECT_EQ(two->variants[0].maxFrequency, 1.0f);
  EXPECT_EQ(two->variants[1].fileName, "data/b.wav");
  EXPECT_EQ(two->variants[1].pan, -0.25f);
  EXPECT_NE(two->variants[0].buffer, nullptr);
  EXPECT_NE(two->variants[1].buffer, nullptr);

  SoundEntry* over = FindSound("over");
  ASSERT_EQ(over->VariantCount(), 1);
  // event0 is preferred to name0, so the variant comes from [vc] and not from [va].
  EXPECT_EQ(over->variants[0].fileName, "data/c.wav");
  EXPECT_EQ(over->variants[0].maxFrequency, 2.0f);
  EXPECT_EQ(over->variants[0].minFrequency, 0.5f);

  // No file and no variants: a silent sound that still plays nothing.
  SoundEntry* none = FindSound("none");
  ASSERT_NE(none, nullptr);
  // There is one variant even without a file, so code that reads variants[0] works for a silent
  // sound too.
  EXPECT_EQ(none->VariantCount(), 1);
  EXPECT_TRUE(none->variants[0].fileName.empty());

  // A copy of the two-variant sound owns buffers of its own for both.
  const SoundHandle copy = sndPlay("two", kSoundGroupSounds);
  ASSERT_TRUE(copy);
  SoundEntry& played = Entry(copy);
  ASSERT_EQ(played.VariantCount(), 2);
  for (int i = 0; i < 2; ++i) {
    ASSERT_NE(played.variants[i].buffer, nullptr);
    // The file names match but the buffers are separate objects; with a shared buffer, playing or
    // stopping one copy would affect the other.
    EXPECT_NE(played.variants[i].buffer.get(), two->variants[i].buffer.get());
    EXPECT_EQ(played.variants[i].fileName, two->variants[i].fileName);
  }
  // The flag marks the copy for collection once it has ended. Its empty script name keeps it out
  // of sndFreeScript, which frees entries by the script they came from.
  EXPECT_TRUE(played.Has(sound_flags::kAutoFree));
  EXPECT_TRUE(played.script.empty());
}

// Values are brought back into range, but only maxvolume and pan above 1 are reported. In [left]
// the pan of -3 becomes -1 and the minvolume of 4 becomes 1 without a box, hence two boxes for
// three bad sections.
TEST_F(SoundScriptTest, OutOfRangeValuesAreClampedWithOneBoxEach) {
  testing_support::MessageBoxRecorder boxes;
  Put("data/s.ini",
      "[loud]\nname=a.wav\nmaxvolume=1.5\n"
      "[wide]\nname=a.wav\npan=2\n"
      "[left]\nname=a.wav\npan=-3\nminvolume=4\nr=100000\n");
  sndLoadScript("data/s.ini");
  ASSERT_EQ(boxes.Requests().size(), 2u);
  EXPECT_EQ(boxes.Requests()[0].text, "Sounds script: maxVolume>1");
  EXPECT_EQ(boxes.Requests()[0].caption, "Warning");
  EXPECT_EQ(boxes.Requests()[1].text, "Sounds script: pan>1");
  EXPECT_EQ(FindSound("loud")->variants[0].maxVolume, 1.0f);
  EXPECT_EQ(FindSound("wide")->variants[0].pan, 1.0f);
  const SoundVariant& left = FindSound("left")->variants[0];
  EXPECT_EQ(left.pan, -1.0f);
  EXPECT_EQ(left.minVolume, 1.0f);
  // 100000 squared is 10000000000, which does not fit in 32 bits, so the square stops at INT32_MAX
  // instead of wrapping round.
  EXPECT_EQ(left.rSquared, INT32_MAX);
}

// A warning box waits for the user; the streaming thread must not wait with
// it, so the boxes come once the sound mutex is free.
TEST_F(SoundScriptTest, WarningBoxesWaitUntilTheSoundMutexIsFree) {
  Put("data/s.ini", "[loud]\nname=a.wav\nmaxvolume=1.5\npan=3\n");
  std::vector<bool> mutexFree;
  // The hook replaces the box for the length of the load, and the earlier one is kept so that it
  // can be put back.
  platform::MessageBoxHook previous =
      platform::SetMessageBoxHook([&mutexFree](const platform::MessageBoxRequest&) {
        // Another thread, as the streaming thread would, tries the mutex.
        bool free = false;
        // Wait(0) returns at once, so a mutex still held is recorded as false instead of hanging
        // the test. The join comes before free is read, and a mutex that was taken is released by
        // the same thread.
        std::thread([&free] {
          free = SoundMutex().Wait(0) == WaitResult::Signalled;
          if (free) SoundMutex().Release();
        }).join();
        mutexFree.push_back(free);
        return platform::MessageBoxResult::Ok;
      });
  sndLoadScript("data/s.ini");
  platform::SetMessageBoxHook(std::move(previous));
  // One element for each box: maxvolume and pan are both out of range in the same section, and the
  // mutex has to be free for both warnings.
  EXPECT_EQ(mutexFree, (std::vector<bool>{true, true}));
}

// A once sound is played through the script's own entry and not a copy, so there can be only one
// of it at a time. While it plays, both asking for it and playing it give an empty handle.
TEST_F(SoundScriptTest, OnceSoundPlaysItsOwnEntryOneAtATimeFromTheStart) {
  Put("data/once.wav", MonoWav(200));
  Put("data/s.ini", "[bell]\nname=data/once.wav\nonce=1\n");
  sndLoadScript("data/s.ini");
  const SoundHandle first = sndPlay("bell", kSoundGroupSounds);
  ASSERT_TRUE(first);
  EXPECT_EQ(first, SoundHandleOf(FindSound("bell")));
  // Without this flag the entry is not collected at its end, so the same handle can be played
  // again.
  EXPECT_FALSE(Entry(first).Has(sound_flags::kAutoFree));
  EXPECT_TRUE(sndIsPlaying(first));
  EXPECT_FALSE(sndGetSound("bell", kSoundGroupSounds));
  EXPECT_FALSE(sndPlay("bell", kSoundGroupSounds));

  Pass(3);  // past its end
  EXPECT_FALSE(sndIsPlaying(first));
  const SoundHandle again = sndPlay("bell", kSoundGroupSounds);
  EXPECT_EQ(again, first);
  EXPECT_TRUE(sndIsPlaying(again));
  // Starting from 1 makes the check fail if the call leaves the cursor unwritten; 0 then shows
  // that the second play began at the start of the buffer.
  uint32_t cursor = 1;
  Entry(again).Current()->buffer->GetCurrentPosition(&cursor, nullptr);
  EXPECT_EQ(cursor, 0u);

  // A release stops it but keeps the script's entry.
  sndRelease(again);
  sndCollectFinished();
  EXPECT_TRUE(sndIsValid(first));
  EXPECT_FALSE(sndIsPlaying(first));
}

// An ordinary sound is copied for each play, so two can sound together with volumes and pans of
// their own. Collection removes the copies and leaves the script's entry for later plays.
TEST_F(SoundScriptTest, PlaysOverlapAsCopiesAndAreCollectedAfterTheirEnd) {
  Put("data/click.wav", MonoWav(200));
  // The script's pan scales every pan set on a copy.
  Put("data/s.ini", "[click]\nname=data/click.wav\npan=1\n");
  sndLoadScript("data/s.ini");
  const SoundHandle a = sndPlay("click", kSoundGroupSounds);
  const SoundHandle b = sndPlayEx("click", kSoundGroupSounds, 0.5f, -0.5f, -1.0f);
  ASSERT_TRUE(a && b);
  EXPECT_NE(a, b);
  EXPECT_TRUE(sndIsPlaying(a) && sndIsPlaying(b));
  // The script's entry and the two copies, a and b.
  EXPECT_EQ(CountNamed("click"), 3);
  EXPECT_EQ(sndGetVolume(b), 0.5f);
  EXPECT_EQ(sndGetName(b), "click");
  // An empty handle is accepted by the getters and answered with neutral values: no name and full
  // volume.
  EXPECT_EQ(sndGetName({}), "");
  EXPECT_EQ(sndGetVolume({}), 1.0f);
  // sndPlayEx's volume and pan hold after the start.
  const std::vector<std::string> calls = sound_library_fixture::gDevice->Calls();
  EXPECT_NE(std::find(calls.begin(), calls.end(), "#3 volume -512"), calls.end());
  // The script's pan of 1 leaves the -0.5 as it was. Being the last call the device recorded, it
  // also shows that nothing set the pan back after the start.
  EXPECT_EQ(calls.back(), "#3 pan -512");

  Pass(3);
  sndCollectFinished();
  EXPECT_FALSE(sndIsValid(a));
  EXPECT_FALSE(sndIsValid(b));
  EXPECT_EQ(CountNamed("click"), 1);
}

// A name that no script defines is tried as a file. The first request returns the newly loaded
// entry itself, and later ones get copies of it. A name that is no sound file, an empty name and a
// null one give an empty handle.
TEST_F(SoundScriptTest, UnknownWavNameLoadsTheFileThenCopiesIt) {
  Put("data/loose.wav", MonoWav(100));
  const SoundHandle first = sndGetSound("DATA/LOOSE.WAV", kSoundGroupSounds);
  ASSERT_TRUE(first);
  EXPECT_EQ(first, SoundHandleOf(FindSound("data/loose.wav")));
  EXPECT_NE(Entry(first).Current()->buffer, nullptr);
  const SoundHandle second = sndGetSound("DATA/LOOSE.WAV", kSoundGroupSounds);
  ASSERT_TRUE(second);
  EXPECT_NE(second, first);
  EXPECT_FALSE(sndGetSound("nothing", kSoundGroupSounds));
  EXPECT_FALSE(sndGetSound("", kSoundGroupSounds));
  EXPECT_FALSE(sndPlay(nullptr, kSoundGroupSounds));
}

// The limit lies above 0.005 and no higher than 0.01: below it no sound is created and the handle
// is empty. The group passed to the call decides, so the same section still plays as music while
// the sounds group is turned down.
TEST_F(SoundScriptTest, GroupVolumeBelowTheThresholdPlaysNothing) {
  Put("data/click.wav", MonoWav(100));
  Put("data/s.ini", "[click]\nname=data/click.wav\n");
  sndLoadScript("data/s.ini");
  sndSetGroupVolume(0.005f, kSoundGroupSounds);
  EXPECT_FALSE(sndPlay("click", kSoundGroupSounds));
  EXPECT_FALSE(sndPlayEx("click", kSoundGroupSounds, 1.0f, 0.0f, 1.0f));
  EXPECT_TRUE(sndPlay("click", kSoundGroupMusic));
  sndSetGroupVolume(0.01f, kSoundGroupSounds);
  EXPECT_TRUE(sndPlay("click", kSoundGroupSounds));
}

// Both copies come from one section, so only the group given to sndPlay can tell them apart.
TEST_F(SoundScriptTest, StopGroupStopsOnlyThatGroup) {
  Put("data/long.wav", MonoWav(500));
  Put("data/s.ini", "[a]\nname=data/long.wav\n");
  sndLoadScript("data/s.ini");
  const SoundHandle sound = sndPlay("a", kSoundGroupSounds);
  const SoundHandle music = sndPlay("a", kSoundGroupMusic);
  sndStopGroup(kSoundGroupSounds);
  EXPECT_FALSE(sndIsPlaying(sound));
  EXPECT_TRUE(sndIsPlaying(music));
}

// Entries belong to the script that loaded them, even when names are the same in two scripts.
// Freeing one script must spare the other's entries and any copy still held.
TEST_F(SoundScriptTest, FreeScriptFreesOnlyItsOwnEntries) {
  Put("data/click.wav", MonoWav(200));
  Put("data/first.ini", "[click]\nname=data/click.wav\n[other]\nname=data/click.wav\n");
  Put("data/second.ini", "[click]\nname=data/click.wav\n");
  // A finished file sound leaves slot 0 free for the copy below, so the copy
  // comes before the script entries in table order.
  sndPlay("data/click.wav", kSoundGroupSounds);
  sndLoadScript("data/first.ini");
  Pass(3);
  sndCollectFinished();
  const SoundHandle held = sndGetSound("click", kSoundGroupSounds);
  // Makes sure that the copy really took the free slot; otherwise the table order this test
  // depends on would not be exercised.
  ASSERT_EQ(SoundTableAt(0), SoundResolve(held));
  sndLoadScript("data/second.ini");
  sndLoadScript("data/first.ini");  // loaded twice: two entries of its own

  sndFreeScript("data/first.ini");
  EXPECT_TRUE(sndIsValid(held));
  EXPECT_EQ(FindSound("other"), nullptr);
  // Before the call there were four: the copy, two from loading the first script twice, and one
  // from the second. Freeing takes both entries of the first script at once.
  EXPECT_EQ(CountNamed("click"), 2);  // the copy and the second script's entry
  sndFreeScript("data/second.ini");
  EXPECT_EQ(CountNamed("click"), 1);
  EXPECT_TRUE(sndIsValid(held));
  sndFreeScript("data/missing.ini");
}

// Freeing reads nothing: quitting must not read (or parse) a script that
// changed, grew or went away since it was loaded, nor one never loaded.
TEST_F(SoundScriptTest, FreeScriptReadsNothing) {
  Put("data/click.wav", MonoWav(200));
  Put("data/s.ini", "[click]\nname=data/click.wav\n[other]\nname=data/click.wav\n");
  sndLoadScript("data/s.ini");
  // The cache has to be emptied first: a text left in it from the load would make the FindIni
  // checks below fail even if freeing read nothing.
  ClearIniCache();
  // The new text lacks [other], so a free that went by the file's present sections would leave
  // that entry behind.
  Put("data/s.ini", "[click]\nname=data/click.wav\n");
  sndFreeScript("data/s.ini");
  sndFreeScript("data/never-loaded.ini");
  // Nothing in the cache under either name shows that neither script was read again.
  EXPECT_EQ(FindIni("data/s.ini"), nullptr);
  EXPECT_EQ(FindIni("data/never-loaded.ini"), nullptr);
  EXPECT_EQ(FindSound("click"), nullptr);
  EXPECT_EQ(FindSound("other"), nullptr);
}

}  // namespace
