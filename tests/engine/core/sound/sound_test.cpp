// The sound library on the recording device with a fake engine clock: the
// volume curve, static and streamed voices, fades, variants, focus pause,
// device loss and handles. Service passes are driven by the test (the
// streaming thread is off) except in the thread tests at the end.
#include "engine/core/sound/sound.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/app/app_timer.h"
#include "engine/core/app/shell_services.h"
#include "engine/core/base/singleton.h"
#include "engine/core/base/text.h"
#include "engine/core/files/folders.h"
#include "engine/core/files/ini_cache.h"
#include "engine/core/files/language.h"
#include "engine/core/files/log.h"
#include "engine/core/sound/sound_calls.h"
#include "engine/core/sound/sound_internal.h"
#include "engine/core/sound/sound_script.h"
#include "platform/sound/recording_sound_device.h"
#include "platform/system/clock.h"
#include "platform/system/paths.h"
#include "sound_fixtures.h"
#include "support/test_support.h"

namespace {

using namespace sound_fixture;
using platform::RecordingSoundDevice;

// Read by the streaming thread too.
std::atomic<uint64_t> gNow{0};
// Time for the engine stands still until a test adds to gNow, so fades and service passes depend
// on the test's own steps and not on the speed of the machine.
uint64_t FakeClock() {
  return gNow.load();
}

// The library's current recording device, null once the library released it.
RecordingSoundDevice* gDevice = nullptr;
// Counts the devices the factory handed out. SetUp does not reset it, so a test takes a reading
// first and compares with that.
int gDevicesMade = 0;
// While true the factory returns null, as on a machine without sound. Neither SetUp nor TearDown
// clears it, so a test that sets it must put it back before the next sndInit that needs a device.
bool gFailDevice = false;

// Wraps the recording device and forwards calls to it, so that the test learns when the library
// drops its device: the library owns the wrapper, and the wrapper's lifetime sets and clears
// gDevice.
class TrackedDevice : public platform::SoundDevice {
 public:
  TrackedDevice() : inner_(std::make_unique<RecordingSoundDevice>()) { gDevice = inner_.get(); }
  ~TrackedDevice() override {
    // The comparison matters when a new device is made before the old one is destroyed: the late
    // destructor then leaves the pointer to the newer device alone.
    if (gDevice == inner_.get()) gDevice = nullptr;
  }
  platform::SoundResult CreateSecondaryBuffer(
      const platform::PcmFormat& format, uint32_t bytes,
      std::unique_ptr<platform::SecondaryBuffer>* buffer) override {
    return inner_->CreateSecondaryBuffer(format, bytes, buffer);
  }
  platform::PcmFormat OutputFormat() const override { return inner_->OutputFormat(); }
  void SetOutputPaused(bool paused) override { inner_->SetOutputPaused(paused); }

 private:
  // Owns the device that gDevice points to; gDevice itself is a borrowed pointer.
  std::unique_ptr<RecordingSoundDevice> inner_;
};

// Handles passed to the fade callback, in order of arrival, with the calling thread at the same
// index of gFadeDoneThreads. Both lists outlive a test, so a test clears what it is going to
// count. They have no lock, since the callbacks are expected on the main thread.
std::vector<SoundHandle> gFadeDone;
std::vector<std::thread::id> gFadeDoneThreads;
void RecordFadeDone(SoundHandle sound) {
  gFadeDone.push_back(sound);
  gFadeDoneThreads.push_back(std::this_thread::get_id());
}

// Gives a test a fresh working folder, a fake clock, a recording device and a newly started
// library. A test moves time with Pass and then reads the device's recorded calls or the library's
// own entries.
class SoundTest : public ::testing::Test {
 protected:
  // The order counts: the clock is in place before InitTimer, and the factory and the thread
  // setting before sndInit, which opens the device and starts the library with what it finds.
  void SetUp() override {
    work_ = std::make_unique<testing_support::ScopedWorkingFolder>();
    root_ = work_->Path();
    SetLanguage("en");
    gNow = 5000;
    SetEngineClock(&FakeClock);
    InitTimer();
    gNow += 1000;
    previousFactory_ =
        platform::SetSoundDeviceFactory([](std::string*) -> std::unique_ptr<platform::SoundDevice> {
          // A refused request returns before the count, so gDevicesMade tells devices made and not
          // attempts.
          if (gFailDevice) return nullptr;
          ++gDevicesMade;
          return std::make_unique<TrackedDevice>();
        });
    // threaded_ is read here, so a derived fixture must change it before it calls this SetUp.
    sndSetStreamingThreadEnabled(threaded_);
    sndInit(nullptr);
    // Fade time and group volumes are set outright so that a test does not depend on what an
    // earlier one left. With 1000 ms and passes of 100 ms a timed fade takes ten steps of 0.1.
    sndSetFadeTime(1000);
    for (int group = 0; group < 4; ++group) sndSetGroupVolume(1.0f, group);
  }
  // Undoes SetUp. The library stops first, while the clock, factory and folder it may still use
  // are in place; the folder goes last.
  void TearDown() override {
    sndDone();
    // sndDone must have destroyed the device, which the wrapper's destructor shows by clearing the
    // pointer.
    EXPECT_EQ(gDevice, nullptr);
    platform::SetSoundDeviceFactory(previousFactory_);
    SetEngineClock(nullptr);
    // A script the test read stays in the cache under its name, which the
    // next test's folder may give another file.
    ClearIniCache();
    DestroyAllSingletons();
    ResetLanguage();
    work_.reset();
  }

  // Writes a file below the test's working folder. A failed ASSERT here marks the test as failed
  // but returns from this helper only, not from the test that called it.
  void Put(const std::string& relative, const std::string& content) {
    ASSERT_TRUE(testing_support::WriteFile(root_ + "/" + relative, content));
  }

  // A single-variant sound of one file, loaded as a file-named sound is.
  SoundHandle Load(const char* file, int group, bool loop = false) {
    // The result of LoadVariant is not looked at, so a missing or damaged file still gives a valid
    // handle; the tests of such files rely on this. The lock is held for the loading and released
    // before the entry goes into the table.
    auto entry = MakeSoundEntry(file, group, false);
    entry->variants[0].fileName = file;
    entry->Set(sound_flags::kLoop, loop);
    {
      gSynchLock lock(SoundMutex());
      LoadVariant(entry->variants[0], group);
    }
    return SoundTableInsert(std::move(entry));
  }

  // One service pass, 100 ms after the last one, with 100 ms of output.
  void Pass(int count = 1) {
    // The clock moves first, then the device's play cursor, then the library is serviced, so the
    // pass sees both the new time and the new position. Without a device only the clock moves,
    // which is how streams are tested while the device is lost.
    for (int i = 0; i < count; ++i) {
      gNow += 100;
      if (gDevice) gDevice->Advance(100);
      sndUpdate(false);
    }
  }

  // Returns the recorded calls that contain the word, in the order they were made. The number
  // after the hash tells the buffers apart in order of creation, as in "#2 volume -512" for the
  // second one.
  std::vector<std::string> CallsWith(const std::string& word) {
    std::vector<std::string> out;
    if (!gDevice) return out;
    for (const std::string& call : gDevice->Calls())
      if (call.find(word) != std::string::npos) out.push_back(call);
    return out;
  }

  // For handles the test knows to be alive: it returns a reference, so a dead handle has nothing
  // to return and ends the process. The reference must not be used after the entry is freed.
  static SoundEntry& Entry(SoundHandle sound) {
    SoundEntry* entry = SoundResolve(sound);
    if (!entry) std::abort();
    return *entry;
  }

  // The play cursor in bytes from the start of the current variant's buffer. The variant must have
  // a buffer, so this does not work after a device loss or for a missing file.
  static uint32_t Cursor(SoundHandle sound) {
    uint32_t cursor = 0;
    Entry(sound).Current()->buffer->GetCurrentPosition(&cursor, nullptr);
    return cursor;
  }

  bool threaded_ = false;
  std::string root_;
  std::unique_ptr<testing_support::ScopedWorkingFolder> work_;
  platform::SoundDeviceFactory previousFactory_;
};

// The volume curve's attenuation at a = 0.1, 0.2, ... 0.9, worked out by hand
// from its definition: round(10000 log10(1 + 9 ln(round(255 a) + 1) / (8 ln 2)))
// - 10000.
constexpr int kCurveAtTenths[10] = {-10000, -1973, -1300, -931, -694, -512, -374, -256, -159, -73};

// The table covers 0 to 9 tenths. Full volume is not in it, and the tests write that case as "#1
// volume 0". The text names buffer 1, so it suits tests whose sound was loaded first.
std::string VolumeAtTenths(int tenths) {
  return "#1 volume " + std::to_string(kCurveAtTenths[tenths]);
}

TEST(SoundCurve, VolumeAndPan) {
  struct Case {
    float a;
    int expected;
  };
  // At 0.5, 255 a is 127.5 and rounds to 128; ln 129 / ln 2 is 7.0112, so the logarithm is taken
  // of 1 + 9 * 7.0112 / 8 = 8.8876. That gives 9488, and 9488 - 10000 = -512.
  for (int tenths = 0; tenths < 10; ++tenths) {
    EXPECT_EQ(VolumeCurve(static_cast<float>(tenths) / 10.0f), kCurveAtTenths[tenths]) << tenths;
  }
  // Beyond the range the curve clamps: 1.5 is full volume and -0.5 is silence. NaN must give
  // silence too, since it fails ordinary comparisons and could slip past a clamp.
  for (const Case& c : std::vector<Case>{{1.0f, 0},
                                         {0.5f, -512},
                                         {0.25f, -1093},
                                         {0.1f, -1973},
                                         {0.0f, -10000},
                                         {1.5f, 0},
                                         {-0.5f, -10000},
                                         {NAN, -10000}}) {
    SCOPED_TRACE(c.a);
    EXPECT_EQ(VolumeCurve(c.a), c.expected);
  }
  // The sign gives the side, and the two sides mirror each other. A pan of 0.5 has the size 512,
  // the same attenuation the volume curve has at 0.5. Values past 1 or -1 clamp to 10000 or
  // -10000.
  for (const Case& c : std::vector<Case>{{0.0f, 0},
                                         {1.0f, 10000},
                                         {-1.0f, -10000},
                                         {0.5f, 512},
                                         {-0.5f, -512},
                                         {3.0f, 10000},
                                         {-2.0f, -10000}}) {
    SCOPED_TRACE(c.a);
    EXPECT_EQ(PanToDirectSound(c.a), c.expected);
  }
}

TEST_F(SoundTest, FadeTimeRoundsToFiftiesAndFallsBackTo1000) {
  struct Case {
    int ms, expected;
  };
  // Times go down to a multiple of 50, so 120 becomes 100 and 2049 becomes 2000. A value that
  // leaves nothing, such as 49, 0 or -5, gives the default of 1000.
  for (const Case& c : std::vector<Case>{
           {120, 100}, {49, 1000}, {-5, 1000}, {0, 1000}, {2000, 2000}, {2049, 2000}}) {
    sndSetFadeTime(c.ms);
    EXPECT_EQ(sndGetFadeTime(), c.expected) << c.ms;
  }
}

TEST_F(SoundTest, VolumeOfVariantGroupAndPanAtStart) {
  Put("data/a.wav", Wav(1, 22050, 16, Ramp16(2000)));
  const SoundHandle sound = Load("data/a.wav", 0);
  const SoundHandle group3 = Load("data/a.wav", 3);
  ASSERT_NE(gDevice, nullptr);
  // Drops what loading recorded, so that the lists compared below hold the calls of the steps
  // under test and nothing else.
  gDevice->ClearCalls();
  {
    gSynchLock lock(SoundMutex());
    ApplyVolume(&Entry(sound), 0.5f);
    ApplyVolume(&Entry(group3), 0.5f);
    ApplyVolume(&Entry(sound), -1.0f);  // ignored
    // With a minimum of 0.5 a request for 0 is raised to 0.5, so the last recorded volume is again
    // -512. Four valid requests and one ignored would give five calls; here three of the four
    // requests reach the device.
    Entry(sound).variants[0].minVolume = 0.5f;
    ApplyVolume(&Entry(sound), 0.0f);
  }
  EXPECT_EQ(CallsWith("volume"),
            (std::vector<std::string>{"#1 volume -512", "#2 volume -512", "#1 volume -512"}));
  // The minimum goes back to 0 so that the silence checked next comes from the group volume alone.
  Entry(sound).variants[0].minVolume = 0.0f;
  gDevice->ClearCalls();
  // Muting group 0 reaches its playing level at once, which is the first -10000. The later 0.5 is
  // scaled by the group's 0 and gives the second. Buffer 2 belongs to group 3 and gets no call.
  sndSetGroupVolume(0.0f, 0);
  sndSetVolume(sound, 0.5f);
  EXPECT_EQ(CallsWith("volume"),
            (std::vector<std::string>{"#1 volume -10000", "#1 volume -10000"}));
  EXPECT_EQ(sndGetGroupVolume(3), 1.0f);
  sndSetGroupVolume(1.0f, 0);

  gDevice->ClearCalls();
  // The variant's 0.5 and the entry's 1.0 together give the pan of 0.5, which is 512. The
  // comparison below takes the full list of calls, so it also fixes their order: play, volume,
  // frequency, pan.
  Entry(sound).variants[0].pan = 0.5f;
  Entry(sound).pan = 1.0f;
  Entry(sound).frequency = 0.5f;
  sndPlaySound(sound, 0);
  EXPECT_EQ(gDevice->Calls(), (std::vector<std::string>{"#1 play once", "#1 volume 0",
                                                        "#1 frequency 22050", "#1 pan 512"}));
  gDevice->ClearCalls();
  {
    gSynchLock lock(SoundMutex());
    // 10 and 0.001 run into the limits of 200000 and 100 Hz. Zero and negative factors are dropped
    // without a call, so four factors leave two records.
    for (float f : {10.0f, 0.001f, 0.0f, -1.0f}) SetFrequencyFactor(&Entry(sound), f);
  }
  EXPECT_EQ(gDevice->Calls(),
            (std::vector<std::string>{"#1 frequency 200000", "#1 frequency 100"}));
}

TEST_F(SoundTest, SmallSoundsSitWholeLargeOnesAndMusicStream) {
  Put("data/small.wav", Wav(1, 44100, 16, Pattern(100000)));
  Put("data/large.wav", Wav(1, 44100, 16, Pattern(2000000)));
  const SoundHandle small = Load("data/small.wav", 0);
  const SoundHandle large = Load("data/large.wav", 0);
  const SoundHandle music = Load("data/small.wav", 1);
  // A null reader means the whole sound sits in its buffer, whose size is then that of the data. A
  // streamed variant has a reader and a buffer of the fixed ring size, whatever the length of the
  // file.
  EXPECT_EQ(Entry(small).variants[0].reader, nullptr);
  EXPECT_EQ(Entry(small).variants[0].bufferSize, 100000u);
  EXPECT_NE(Entry(large).variants[0].reader, nullptr);
  EXPECT_EQ(Entry(large).variants[0].bufferSize, kStreamBufferBytes);
  // The length in seconds is the data size over the byte rate: 44100 frames of 2 bytes make 88200
  // bytes a second, so 2000000 bytes last about 22.7 s.
  EXPECT_NEAR(Entry(large).variants[0].duration, 2000000.0 / 88200.0, 1e-9);
  EXPECT_NE(Entry(music).variants[0].reader, nullptr);
  EXPECT_EQ(Entry(music).variants[0].bufferSize, kStreamBufferBytes);
}

TEST_F(SoundTest, StreamPlaysItsDataThroughTheRingAndStopsAtItsEnd) {
  // 3 s of 44.1 kHz mono: more than two turns of the 128 KiB ring.
  const size_t frames = 132300;
  const std::string data = Ramp16(frames);
  Put("data/music.wav", Wav(1, 44100, 16, data));
  const SoundHandle sound = Load("data/music.wav", kSoundGroupMusic);
  sndPlaySound(sound, 0);
  ASSERT_TRUE(sndIsPlaying(sound));
  std::vector<int16_t> left;
  // Each pass plays 4410 frames, so 30 passes play exactly the 132300 frames of the file. The
  // sound must still be playing before the last pass and have ended after it, with no silence
  // added to the output.
  for (int pass = 1; pass <= 30; ++pass) {
    EXPECT_TRUE(sndIsPlaying(sound)) << pass;
    Pass();
    const std::vector<int16_t>& out = gDevice->LastOutput();
    // The output is interleaved stereo, so the even samples are the left channel.
    for (size_t i = 0; i < out.size(); i += 2) left.push_back(out[i]);
  }
  EXPECT_FALSE(sndIsPlaying(sound));
  ASSERT_EQ(left.size(), frames);
  size_t mismatches = 0;
  for (size_t k = 0; k < frames; ++k) {
    // WAV samples are little-endian. The bytes go through uint8_t because a char may be signed,
    // and a negative low byte would then fill the high one with ones.
    const auto expected = static_cast<int16_t>(static_cast<uint8_t>(data[2 * k]) |
                                               (static_cast<uint8_t>(data[2 * k + 1]) << 8));
    // The first four wrong frames are reported and the rest just counted, so that a shifted stream
    // does not flood the log.
    if (left[k] != expected && ++mismatches < 5)
      ADD_FAILURE() << "frame " << k << ": " << left[k] << " != " << expected;
  }
  EXPECT_EQ(mismatches, 0u);
}

// How many of the process's files are open on the path.
int OpenCount(const std::string& path) {
  // Each entry of the folder is a symbolic link to what the descriptor has open. The match is on
  // the exact text of the path, so the path must be absolute and spelt as the system resolves it.
  int count = 0;
  const std::string folder = "/proc/self/fd";
  for (const std::string& fd : testing_support::ListFolder(folder)) {
    char target[4096];
    // readlink writes no terminating zero, so the string is built from the returned length. A
    // descriptor that closed since the listing gives -1 and is skipped.
    const ssize_t n = readlink((folder + "/" + fd).c_str(), target, sizeof target - 1);
    if (n > 0 && std::string(target, static_cast<size_t>(n)) == path) ++count;
  }
  return count;
}

// A stream holds its file only while it plays: music loaded and idle holds
// none (a file for each track known used up the process's files, and the
// game's data could then not be read), and a stream stopped and started
// again plays from its start.
TEST_F(SoundTest, AStreamHoldsItsFileOnlyWhilePlaying) {
  Put("data/music.wav", Wav(1, 44100, 16, Ramp16(132300)));
  Put("data/tone.ogg", EncodeOgg(44100, 2, 44100));
  // Names both files in a script as well, so that the script's own sounds are also checked for
  // holding files while idle.
  Put("data/music.ini",
      "[main]\nmode=1\n[wav]\nmusic=data/music.wav\n[ogg]\nmusic=data/tone.ogg\n");
  sndLoadScript("data/music.ini");
  for (const char* file : {"data/music.wav", "data/tone.ogg"}) {
    SCOPED_TRACE(file);
    const std::string path = root_ + "/" + file;
    EXPECT_EQ(OpenCount(path), 0) << "held by the script's idle sound";
    const SoundHandle sound = sndGetSound(file, kSoundGroupMusic);
    EXPECT_EQ(OpenCount(path), 0) << "held by the idle sound";
    std::vector<int16_t> heard[2];
    // Two rounds of play and stop on the same handle. If the second went on from where the first
    // stopped, its output would differ.
    for (std::vector<int16_t>& output : heard) {
      sndPlaySound(sound, 0);
      EXPECT_EQ(OpenCount(path), 1);
      Pass();
      output = gDevice->LastOutput();
      sndStop(sound);
      EXPECT_EQ(OpenCount(path), 0);
    }
    ASSERT_GT(heard[0].size(), 100u);
    EXPECT_EQ(heard[1], heard[0]) << "not played again from its start";
    // Two silent outputs would be equal as well, so the comparison above proves something only
    // when there is real sound in it.
    EXPECT_TRUE(std::any_of(heard[0].begin(), heard[0].end(), [](int16_t v) { return v != 0; }));
    sndFree(sound);
  }
  sndFreeScript("data/music.ini");
}

TEST_F(SoundTest, TimedFadeOutStepsByPassesThenStopsAndCallsBackOnce) {
  Put("data/music.wav", Wav(1, 44100, 16, Ramp16(441000)));
  const SoundHandle sound = Load("data/music.wav", kSoundGroupMusic, true);
  sndPlaySound(sound, -1);
  Pass();
  gDevice->ClearCalls();
  gFadeDone.clear();
  sndFade(sound, kFadeOutByTimer, &RecordFadeDone);
  EXPECT_EQ(sndGetFadeFlags(sound), kFadeOutByTimer);
  std::vector<std::string> expected;
  // The first pass lowers the volume to 0.9, which is -73, and the ninth to 0.1, which is -1973.
  // The callback must not come before the fade is over.
  for (int pass = 1; pass <= 9; ++pass) {
    Pass();
    expected.push_back(VolumeAtTenths(10 - pass));
    EXPECT_TRUE(gFadeDone.empty());
  }
  EXPECT_EQ(CallsWith("volume"), expected);
  // The tenth pass reaches zero: the sound stops, and its volume goes back to full so that a later
  // start is not silent.
  Pass();
  EXPECT_FALSE(sndIsPlaying(sound));
  EXPECT_EQ(CallsWith("volume").back(), "#1 volume 0");
  EXPECT_EQ(sndGetFadeFlags(sound), 0);
  // More passes after the end would show a callback made twice.
  Pass(3);
  ASSERT_EQ(gFadeDone.size(), 1u);
  EXPECT_EQ(gFadeDone[0], sound);
}

TEST_F(SoundTest, TimedFadeInSetBeforeThePlayStartsSilent) {
  Put("data/music.wav", Wav(1, 44100, 16, Ramp16(441000)));
  const SoundHandle sound = Load("data/music.wav", kSoundGroupMusic, true);
  gFadeDone.clear();
  sndFade(sound, kFadeInByTimer, &RecordFadeDone);
  sndPlaySound(sound, 1);
  // The fade was set before the start, so the play itself must already set silence; otherwise a
  // moment of full volume would be heard before the first pass.
  EXPECT_EQ(CallsWith("volume").back(), "#1 volume -10000");
  for (int pass = 1; pass <= 9; ++pass) {
    Pass();
    EXPECT_EQ(CallsWith("volume").back(), VolumeAtTenths(pass)) << pass;
  }
  EXPECT_TRUE(gFadeDone.empty());
  Pass();
  EXPECT_EQ(CallsWith("volume").back(), "#1 volume 0");
  EXPECT_EQ(gFadeDone.size(), 1u);
  EXPECT_TRUE(sndIsPlaying(sound));
}

TEST_F(SoundTest, FadeDoneAtTheEndOfTheData) {
  Put("data/short.wav", Wav(1, 44100, 16, Ramp16(22050)));  // 0.5 s
  const SoundHandle sound = Load("data/short.wav", kSoundGroupMusic);
  gFadeDone.clear();
  sndFade(sound, kFadeInByPosition | kFadeOutByPosition | kFadeDoneAtEnd, &RecordFadeDone);
  sndPlaySound(sound, 0);
  // The data lasts five passes. The limit of 20 keeps a callback that never comes from hanging the
  // test.
  for (int pass = 0; pass < 20 && gFadeDone.empty(); ++pass) Pass();
  EXPECT_EQ(gFadeDone.size(), 1u);
  EXPECT_FALSE(sndIsPlaying(sound));
}

TEST_F(SoundTest, VariantsArePickedAtRandomAtEachEnd) {
  for (const char* name : {"data/v0.wav", "data/v1.wav", "data/v2.wav"})
    Put(name, Wav(1, 44100, 16, Ramp16(8820)));  // 0.2 s: two passes each
  auto entry = MakeSoundEntry("three", kSoundGroupMusic, true);
  entry->SetVariantCount(3);
  entry->Set(sound_flags::kLoop, true);
  {
    gSynchLock lock(SoundMutex());
    for (int i = 0; i < 3; ++i) {
      entry->variants[static_cast<size_t>(i)].fileName = "data/v" + std::to_string(i) + ".wav";
      ASSERT_EQ(LoadVariant(entry->variants[static_cast<size_t>(i)], kSoundGroupMusic), 0);
    }
    // This is the first draw from the library's generator, and it happens before the sound is in
    // the table. The sequence below matches only if nothing else draws in between.
    PickRandomVariant(entry.get());
  }
  const SoundHandle sound = SoundTableInsert(std::move(entry));
  // The library's own generator from its seed.
  uint32_t state = 125423;
  // Repeats the library's generator step by step. From the seed 125423 the state becomes
  // 1074879734; its bits 16 to 30 are 16401, and 16401 * 3 >> 15 is 1, so the second variant comes
  // first.
  auto next = [&state] {
    state = state * 214013u + 2531011u;
    return static_cast<int>((((state >> 16) & 0x7FFF) * 3) >> 15);
  };
  EXPECT_EQ(Entry(sound).VariantIndex(), next());
  sndPlaySound(sound, -1);
  // Two passes play one variant to its end, where a new one is drawn. The loop flag keeps the
  // sound going, and the same variant may come twice in a row.
  for (int end = 0; end < 6; ++end) {
    Pass(2);
    EXPECT_EQ(Entry(sound).VariantIndex(), next()) << end;
    EXPECT_TRUE(sndIsPlaying(sound));
  }
}

TEST_F(SoundTest, FocusLossPausesAndFocusGainResumesWhereItWas) {
  Put("data/a.wav", Wav(1, 44100, 16, Ramp16(44100)));
  const SoundHandle playing = Load("data/a.wav", 0, true);
  const SoundHandle stopped = Load("data/a.wav", 0);
  sndPlaySound(playing, -1);
  // The device is moved without a service pass, so the position depends on output alone: 100 ms is
  // 4410 frames of 2 bytes, or 8820 bytes.
  gDevice->Advance(100);
  const uint32_t cursor = Cursor(playing);
  EXPECT_EQ(cursor, 8820u);
  gDevice->ClearCalls();
  sndPauseAll(false);
  EXPECT_FALSE(sndIsPlaying(playing));
  EXPECT_TRUE(Entry(playing).Has(sound_flags::kPausedByFocus));
  // With every sound paused the output itself stops: no mixing while the
  // application is away.
  EXPECT_TRUE(gDevice->OutputPaused());
  // The device is asked for 300 ms more, but a paused sound must keep its cursor; otherwise it
  // would skip ahead on return.
  gDevice->Advance(300);
  EXPECT_EQ(Cursor(playing), cursor);
  sndPauseAll(true);
  EXPECT_FALSE(gDevice->OutputPaused());
  EXPECT_TRUE(sndIsPlaying(playing));
  EXPECT_FALSE(Entry(playing).Has(sound_flags::kPausedByFocus));
  EXPECT_EQ(Cursor(playing), cursor);
  // Focus gain restarts what focus loss paused, which the flag marks. A sound that was not playing
  // stays stopped.
  EXPECT_FALSE(sndIsPlaying(stopped));
  gDevice->Advance(100);
  EXPECT_EQ(Cursor(playing), cursor + 8820u);
  // The output came back before the sound played on.
  const std::vector<std::string> calls = gDevice->Calls();
  // Checked with ASSERT because the lines below index the first four calls.
  ASSERT_GE(calls.size(), 4u);
  EXPECT_EQ(calls[0], "#1 stop");
  EXPECT_EQ(calls[1], "output paused");
  EXPECT_EQ(calls[2], "output resumed");
  EXPECT_EQ(calls[3], "#1 play loop");

  // A game that stays active in the background may start a sound while the
  // output rests: it comes back for it.
  sndPauseAll(false);
  EXPECT_TRUE(gDevice->OutputPaused());
  sndPlaySound(stopped, 0);
  EXPECT_FALSE(gDevice->OutputPaused());
  EXPECT_TRUE(sndIsPlaying(stopped));
  sndPauseAll(true);
}

TEST_F(SoundTest, DeviceLossReleasesEverythingAndANewDeviceResumesStreams) {
  Put("data/music.wav", Wav(1, 44100, 16, Ramp16(441000)));
  Put("data/click.wav", Wav(1, 44100, 16, Ramp16(1000)));
  const SoundHandle music = Load("data/music.wav", kSoundGroupMusic, true);
  const SoundHandle click = Load("data/click.wav", 0);
  sndPlaySound(music, -1);
  Pass();
  ASSERT_TRUE(sndIsInited());
  // The loss is not announced to the library; the next pass finds it, reports it and releases the
  // device with its buffers. The handles stay valid, which is why the entries can still be read
  // below.
  gDevice->SetDeviceLost(true);
  testing::internal::CaptureStderr();
  Pass();
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Sound device lost"), std::string::npos);
  EXPECT_FALSE(sndIsInited());
  EXPECT_EQ(gDevice, nullptr);
  EXPECT_EQ(Entry(music).variants[0].buffer, nullptr);
  EXPECT_EQ(Entry(click).variants[0].buffer, nullptr);
  // Without a device the stream moves on silently.
  const uint32_t played = Entry(music).variants[0].played;
  Pass();
  // With no play cursor to follow, a pass counts a whole ring of data as played and not the 100 ms
  // that went by.
  EXPECT_EQ(Entry(music).variants[0].played, played + kStreamBufferBytes);
  EXPECT_TRUE(Entry(music).Has(sound_flags::kPlaying));

  const int devicesMade = gDevicesMade;
  // The device is made at once, but the music takes up its stream and the message is printed in
  // the next pass, which is why the output is captured around that pass.
  sndCheckDevice();  // the device change message
  ASSERT_TRUE(sndIsInited());
  EXPECT_EQ(gDevicesMade, devicesMade + 1);
  testing::internal::CaptureStderr();
  Pass();
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Sound device back"), std::string::npos);
  EXPECT_TRUE(sndIsPlaying(music));
  // A static sound loads again when it next starts.
  sndPlaySound(click, 0);
  EXPECT_TRUE(sndIsPlaying(click));
  // One buffer for the music's ring and one for the click, which was loaded anew at its start.
  EXPECT_EQ(gDevice->LiveBufferCount(), 2);
}

TEST_F(SoundTest, WithoutADeviceStreamsStillEndAndStaticSoundsStop) {
  sndDone();
  // The flag is raised for this one sndInit and lowered right after it, so that the next test gets
  // its device.
  gFailDevice = true;
  sndInit(nullptr);
  gFailDevice = false;
  EXPECT_FALSE(sndIsInited());
  Put("data/music.wav", Wav(1, 44100, 16, Ramp16(100000)));
  Put("data/click.wav", Wav(1, 44100, 16, Ramp16(1000)));
  const SoundHandle music = Load("data/music.wav", kSoundGroupMusic);
  const SoundHandle click = Load("data/click.wav", 0);
  sndPlaySound(music, 0);
  sndPlaySound(click, 0);
  EXPECT_TRUE(Entry(music).Has(sound_flags::kPlaying));
  EXPECT_FALSE(Entry(click).Has(sound_flags::kPlaying));
  // The music has 200000 bytes, less than two rings of 128 KiB, so three silent passes are enough
  // to reach its end.
  Pass(3);
  EXPECT_FALSE(Entry(music).Has(sound_flags::kPlaying));
}

TEST_F(SoundTest, StreamsWithoutDataOrRateCountAsEnded) {
  std::string noRate = Wav(1, 44100, 16, Ramp16(50000));
  noRate[28] = noRate[29] = noRate[30] = noRate[31] = 0;  // average bytes per second
  Put("data/norate.wav", noRate);
  // The data chunk is empty but another chunk follows it. Its twelve bytes belong to that chunk
  // and must not be taken for samples.
  Put("data/empty.wav", Riff(Chunk("fmt ", FormatBody(1, 44100, 16)) + Chunk("data", "") +
                             Chunk("LIST", "abcdefghijkl")));
  for (const char* name : {"data/norate.wav", "data/empty.wav"}) {
    SCOPED_TRACE(name);
    const SoundHandle sound = Load(name, kSoundGroupMusic);
    ASSERT_NE(Entry(sound).variants[0].reader, nullptr);
    // Without data or without a byte rate the length is 0, and the end-of-data logic has to cope
    // with that: both sounds end and call back once within two passes.
    EXPECT_EQ(Entry(sound).variants[0].duration, 0.0);
    gFadeDone.clear();
    sndFade(sound, kFadeInByPosition | kFadeDoneAtEnd, &RecordFadeDone);
    sndPlaySound(sound, 0);
    Pass(2);
    EXPECT_FALSE(sndIsPlaying(sound));
    EXPECT_EQ(gFadeDone.size(), 1u);
  }
}

TEST_F(SoundTest, TruncatedAndMissingFilesPlaySilently) {
  std::string cut = Wav(1, 44100, 16, Ramp16(5000));
  // The header still promises 10000 bytes of samples while 5000 are left, so the size in the
  // header cannot be relied on when the buffer is filled.
  cut.resize(cut.size() - 5000);
  Put("data/cut.wav", cut);
  const SoundHandle truncated = Load("data/cut.wav", 0);
  const SoundHandle missing = Load("data/none.wav", 0);
  sndPlaySound(truncated, 0);
  EXPECT_TRUE(sndIsPlaying(truncated));
  // The missing file is named once, not at every play.
  testing::internal::CaptureStderr();
  sndPlaySound(missing, 0);
  sndPlaySound(missing, 0);
  const std::string told = testing::internal::GetCapturedStderr();
  const std::string line = "Sound data/none.wav is not played: its file gives no sound data\n";
  EXPECT_EQ(told, line);
  EXPECT_FALSE(sndIsPlaying(missing));
  // Even the promised 10000 bytes last little more than 0.11 s, so three passes take the sound
  // past its end.
  Pass(3);
  EXPECT_FALSE(sndIsPlaying(truncated));
  // A script's sound is named by its section, with its file when it has
  // one; a section that names no file says so.
  Put("data/s.ini", "[Quiet]\nloop=1\n[Gone]\nsound=data/gone.wav\n");
  sndLoadScript("data/s.ini");
  testing::internal::CaptureStderr();
  // These sounds come from the script, so they are looked up by section name and turned into
  // handles.
  for (const char* name : {"Quiet", "Gone"}) sndPlaySound(SoundHandleOf(FindSound(name)), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Sound Quiet is not played: its section names no sound file\n"
            "Sound Gone (data/gone.wav) is not played: its file gives no sound data\n");
}

TEST_F(SoundTest, OggMusicStreams) {
  Put("data/tone.ogg", EncodeOgg(44100, 2, 44100));
  const SoundHandle sound = Load("data/tone.ogg", kSoundGroupMusic);
  ASSERT_NE(Entry(sound).variants[0].reader, nullptr);
  sndPlaySound(sound, 0);
  Pass();
  bool heard = false;
  for (int16_t s : gDevice->LastOutput()) heard = heard || s != 0;
  EXPECT_TRUE(heard);
  // Plays on until the stream ends by itself; the limit of 20 passes stops the loop if it does
  // not.
  for (int pass = 0; pass < 20 && sndIsPlaying(sound); ++pass) Pass();
  EXPECT_FALSE(sndIsPlaying(sound));
}

TEST_F(SoundTest, HandlesOfFreedEntriesAreDead) {
  Put("data/a.wav", Wav(1, 44100, 16, Ramp16(1000)));
  const SoundHandle first = Load("data/a.wav", 0);
  const SoundHandle second = Load("data/a.wav", 0);
  EXPECT_TRUE(sndIsValid(first));
  sndFree(first);
  EXPECT_FALSE(sndIsValid(first));
  const SoundHandle third = Load("data/a.wav", 0);
  // The freed slot is reused; whatever address the new entry has, the old
  // handle stays dead.
  EXPECT_EQ(SoundTableAt(0), third.entry);
  EXPECT_EQ(SoundTableAt(1), second.entry);
  EXPECT_FALSE(sndIsValid(first));
  // The address is right but the generation is not, so the handle is refused. This is what keeps
  // an old handle dead when a new entry lands at the same address.
  EXPECT_FALSE(sndIsValid(SoundHandle{third.entry, third.generation + 1}));
  // The stale handle may hold the same address as the playing sound. Stopping, pausing or freeing
  // through it must leave that sound alone.
  sndPlaySound(third, 0);
  sndStop(first);
  sndPauseSound(first);
  sndFree(first);
  EXPECT_TRUE(sndIsPlaying(third));
  EXPECT_FALSE(sndIsPlaying(first));
  // The null handle does nothing anywhere.
  const SoundHandle none;
  sndPlaySound(none, 1);
  sndFade(none, kFadeOutByTimer, &RecordFadeDone);
  sndFree(none);
  EXPECT_FALSE(sndIsPlaying(none));
  EXPECT_EQ(sndGetFadeFlags(none), 0);
}

TEST_F(SoundTest, RegistersWithTheShellWhileRunning) {
  EXPECT_TRUE(ShellSound().IsInited());
  sndDone();
  EXPECT_FALSE(ShellSound().IsInited());
  EXPECT_FALSE(sndIsInited());
}

TEST_F(SoundTest, DebugDumpListsEverySlot) {
  SetUserFolderSettings(u"", u"Sound Test");
  SetLogEnabled(true);
  Put("data/a.wav", Wav(1, 44100, 16, Ramp16(1000)));
  const SoundHandle a = Load("data/a.wav", 0);
  const SoundHandle b = Load("data/a.wav", 1);
  const SoundHandle c = Load("data/a.wav", 2);
  sndFree(a);
  sndPlaySound(b, 1);
  sndDBGOut();
  // The log is closed before it is read so that its last lines are in the file.
  LogClose();
  SetLogEnabled(false);
  const std::string log =
      testing_support::ReadFile(platform::NativePath(JoinPath(GetTempFolder(), "gerr.log")));
  const std::vector<std::string> pieces = {"--------------- sndDBGOut() - START -------------",
                                           "SoundLib[1]: ",
                                           "MUSIC ",
                                           "name=data/a.wav bQuant=1 bAuto=0 IsPlay=1",
                                           "SoundLib[2]: ",
                                           "name=data/a.wav bQuant=0 bAuto=0 IsPlay=0",
                                           "--------------- sndDBGOut() - FINISH -------------"};
  // Each search starts where the last piece was found, so the pieces must appear in this order and
  // not just somewhere in the log.
  size_t at = 0;
  for (const std::string& piece : pieces) {
    at = log.find(piece, at);
    ASSERT_NE(at, std::string::npos) << piece << "\n" << log;
  }
  // The first sound was freed, so its slot is passed over, and the two that remain are of groups 1
  // and 2.
  EXPECT_EQ(log.find("SoundLib[0]"), std::string::npos);
  EXPECT_EQ(log.find("SOUND "), std::string::npos);
  (void)c;
}

// The real device on SDL's dummy driver opens and plays silently.
TEST(SoundSdl, RealDeviceOpensAndPlays) {
  // Runs outside the fixture, so neither the fake clock nor the recording device is in place and
  // the library opens its own device. The folder is declared first so that it outlives the sound
  // calls.
  testing_support::ScopedWorkingFolder work("work");
  const std::string& root = work.Path();
  ASSERT_TRUE(testing_support::WriteFile(root + "/data/a.wav", Wav(1, 44100, 16, Ramp16(44100))));
  sndSetStreamingThreadEnabled(false);
  sndInit(nullptr);
  ASSERT_TRUE(sndIsInited());
  auto entry = MakeSoundEntry("data/a.wav", 0, false);
  entry->variants[0].fileName = "data/a.wav";
  {
    gSynchLock lock(SoundMutex());
    ASSERT_EQ(LoadVariant(entry->variants[0], 0), 0);
  }
  const SoundHandle sound = SoundTableInsert(std::move(entry));
  sndPlaySound(sound, 1);
  EXPECT_TRUE(sndIsPlaying(sound));
  // Shutting the library down ends the sound while it is still playing, and its handle is dead
  // from then on.
  sndDone();
  EXPECT_FALSE(sndIsValid(sound));
  DestroyAllSingletons();
  // The setting belongs to the process and not to one run of the library, so it is put back for
  // later tests.
  sndSetStreamingThreadEnabled(true);
}

// With the streaming thread running: many sounds started, faded and freed
// on the main thread while the thread services the others (ThreadSanitizer
// builds check the locking); fade-done callbacks arrive on the main thread.
class SoundThreadTest : public SoundTest {
 protected:
  void SetUp() override {
    // Must come before the base SetUp, which reads it just before it starts the library.
    threaded_ = true;
    SoundTest::SetUp();
  }
};

TEST_F(SoundThreadTest, PlayFreeCyclesWhileTheThreadStreams) {
  Put("data/music.wav", Wav(1, 44100, 16, Ramp16(44100)));
  Put("data/tone.ogg", EncodeOgg(22050, 1, 22050));
  Put("data/click.wav", Wav(1, 44100, 16, Ramp16(500)));
  gFadeDone.clear();
  gFadeDoneThreads.clear();
  sndSetFadeTime(100);  // fades end within a pass or two
  // Streams that the thread keeps feeding all along, while the main thread
  // pauses, restarts, fades and re-levels them.
  std::vector<SoundHandle> streams;
  for (int i = 0; i < 6; ++i) {
    streams.push_back(Load(i % 2 ? "data/tone.ogg" : "data/music.wav", kSoundGroupMusic, true));
    sndPlaySound(streams.back(), -1);
  }
  std::vector<SoundHandle> live;
  for (int cycle = 0; cycle < 3000; ++cycle) {
    // Mostly short sounds made, played and freed; now and then a stream.
    const bool stream = cycle % 20 == 0;
    // The even cycles loop, so many of these sounds are still playing when they are freed below.
    const SoundHandle sound = Load(stream ? "data/tone.ogg" : "data/click.wav",
                                   stream ? kSoundGroupMusic : 0, cycle % 2 == 0);
    if (stream) sndFade(sound, kFadeOutByTimer, &RecordFadeDone);
    sndPlaySound(sound, -1);
    live.push_back(sound);
    // Keeps at most twelve of the short-lived sounds and frees the oldest, which may be playing or
    // fading while the thread services it.
    if (live.size() > 12) {
      sndFree(live.front());
      live.erase(live.begin());
    }
    // Six streams and seven actions have no common factor, so within 42 cycles each stream meets
    // each action. The last two values of the switch do nothing.
    const SoundHandle other = streams[static_cast<size_t>(cycle) % streams.size()];
    switch (cycle % 7) {
      case 0:
        sndPauseSound(other);
        break;
      case 1:
        sndPlaySound(other, -1);
        break;
      case 2:
        sndSetVolume(other, static_cast<float>(cycle % 10) / 10.0f);
        break;
      case 3:
        sndFade(other, kFadeInByTimer, &RecordFadeDone);
        break;
      case 4:
        sndIsPlaying(other);
        break;
      default:
        break;
    }
    // The clock runs ahead so that the thread's passes (every 100 ms of real
    // time) find work; the main thread's own pass comes seldom.
    gNow += 10;
    // Ten cycles add 100 to the clock, and the device then plays 100 ms, so output and clock keep
    // step.
    if (gDevice && cycle % 10 == 0) gDevice->Advance(100);
    if (cycle % 100 == 0) sndUpdate(false);
    if (cycle % 50 == 0) std::this_thread::yield();
  }
  // Fades that ended in the thread's passes have their callbacks waiting; this pass on the main
  // thread delivers them before the check.
  sndUpdate(false);
  EXPECT_FALSE(gFadeDone.empty());
  for (const std::thread::id& id : gFadeDoneThreads) EXPECT_EQ(id, std::this_thread::get_id());
  sndDone();
  EXPECT_FALSE(sndIsValid(live.back()));
  EXPECT_FALSE(sndIsValid(streams.front()));
}

TEST_F(SoundThreadTest, FadeDoneFromAThreadPassRunsOnTheMainThread) {
  Put("data/music.wav", Wav(1, 44100, 16, Ramp16(441000)));
  const SoundHandle sound = Load("data/music.wav", kSoundGroupMusic, true);
  gFadeDone.clear();
  gFadeDoneThreads.clear();
  sndSetFadeTime(100);
  sndFade(sound, kFadeOutByTimer, &RecordFadeDone);
  sndPlaySound(sound, -1);
  // Only the thread's passes run (the clock moves by 100 ms at a time, and
  // the main thread runs no pass of its own until the queue has something).
  auto fading = [sound] {
    // The streaming thread changes the entry, so it is read under the library's lock. The callback
    // pointer becomes null when the fade is over and its callback has been handed on.
    gSynchLock lock(SoundMutex());
    return Entry(sound).fadeDone != nullptr;
  };
  // The thread runs when the machine lets it: the bounds (a minute each)
  // only end a wait for what never comes.
  for (int i = 0; i < 30000 && fading(); ++i) {
    // Moves the fake clock by one pass and then sleeps in real time, which gives the thread a
    // chance to run.
    gNow += 100;
    platform::SleepMs(2);
  }
  // The fade is over, but its callback waits until the main thread services the library, so
  // sndUpdate is called here for the first time in this test.
  for (int i = 0; i < 30000 && gFadeDone.empty(); ++i) {
    sndUpdate(false);
    platform::SleepMs(2);
  }
  // One callback and no more, recorded on this thread although the fade ended on the other one.
  ASSERT_EQ(gFadeDone.size(), 1u);
  EXPECT_EQ(gFadeDoneThreads[0], std::this_thread::get_id());
}

}  // namespace
