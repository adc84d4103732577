/*
 * Reads the default volumes and the pan factor from the sounds script and plays named sounds
 * through one replaceable output pointer. By default that pointer leads to a small adapter that
 * passes the calls on to the sound library. Sound objects, group volumes, script loading and
 * shutdown call the library directly, so an installed output sees named sounds and nothing else.
 */
#include "game/rules/game_sounds.h"

#include <cstdint>

#include "engine/core/files/ini_cache.h"
#include "engine/core/sound/sound.h"
#include "engine/core/sound/sound_calls.h"
#include "engine/core/sound/sound_music.h"
#include "engine/core/sound/sound_script.h"
#include "game/rules/developer_flags.h"

void LoadSoundVolumes() {
  const bool gameNoSound = IsDeveloperFlagSet(Game_No_Sound);
  sndLoadScript(kSoundsScript);
  sndLoadScript(kGameMusicScript);
  sndLoadScript(kOldSoundsScript);
  // A missing key gives 0, so without these two defaults both groups are silent.
  const float sounds = GetIniFloat(kSoundsScript, "main", "defaultSoundVolume", 0.0f);
  const float music = GetIniFloat(kSoundsScript, "main", "defaultMusicVolume", 0.0f);
  sndSetGroupVolume(gameNoSound ? 0.0f : sounds, kSoundGroupSounds);
  sndSetGroupVolume(gameNoSound ? 0.0f : music, kSoundGroupMusic);
}

void FreeGameSounds() {
  sndFreeScript(kSoundsScript);
  sndFreeScript(kGameMusicScript);
  sndFreeScript(kOldSoundsScript);
  sndMusicDone();
  sndDone();
}

float GetSoundPan(int x) {
  // The script's value now: a script read again (another resource pack or
  // language) may give another.
  const float panFactor = GetIniFloat(kSoundsScript, "main", "pan_factor", 0.0f);
  // A position from map data may be any int: the offset is taken in 64 bits.
  const float pan = static_cast<float>(int64_t{x} - 512) / 512.0f * panFactor;
  // The negated test also catches a result that is not a number, which gives -1. With a factor of
  // 0.5, x = 1024 gives 0.5 and x = 0 gives -0.5; with a factor of 1, x = 2048 gives 3 and is cut
  // to 1.
  return !(pan > -1.0f) ? -1.0f : pan > 1.0f ? 1.0f : pan;
}

namespace {

class LibrarySoundOutput final : public IGameSoundOutput {
 public:
  void Play(const char* name, int group) override { sndPlay(name, group); }
  void PlayEx(const char* name, int group, float volume, float pan, float frequency) override {
    sndPlayEx(name, group, volume, pan, frequency);
  }
};

LibrarySoundOutput gLibraryOutput;
IGameSoundOutput* gOutput = &gLibraryOutput;

}  // namespace

IGameSoundOutput* SetGameSoundOutput(IGameSoundOutput* output) {
  // The default output is reported as null, so handing the returned value back to this function
  // restores whatever was installed before. The output is not owned: it must live for as long as
  // it is installed.
  IGameSoundOutput* previous = gOutput == &gLibraryOutput ? nullptr : gOutput;
  gOutput = output ? output : &gLibraryOutput;
  return previous;
}

void PlayGameSound(const char* name) {
  gOutput->Play(name, kSoundGroupSounds);
}

void PlaySoundAt(const char* name, int32_t x, float volume) {
  if (!name || !*name) return;
  // Tested before the pan is worked out, because kNoSoundPosition is INT32_MIN and would otherwise
  // count as a place far to the left.
  if (x == kNoSoundPosition) return gOutput->Play(name, kSoundGroupSounds);
  gOutput->PlayEx(name, kSoundGroupSounds, volume, GetSoundPan(x), -1.0f);
}

void PlaySoundObject(SoundHandle sound, int32_t x, float volume) {
  if (!sound) return;
  // Without a position the object keeps the pan it already has.
  if (x != kNoSoundPosition) sndSetPan(sound, GetSoundPan(x));
  sndSetVolume(sound, volume);
  sndPlaySound(sound, 0);
}

SoundHandle GetStatisticsCountSound() {
  return sndGetSound("StatisticsCount", 0);
}
