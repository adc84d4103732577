#include "game/rules/game_sounds.h"

#include "engine/core/ini_cache.h"
#include "engine/core/sound.h"
#include "engine/core/sound_music.h"
#include "engine/core/sound_script.h"
#include "game/rules/developer_flags.h"

void LoadSoundVolumes() {
  const bool gameNoSound = IsDeveloperFlagSet(Game_No_Sound);
  sndLoadScript(kSoundsScript);
  sndLoadScript(kGameMusicScript);
  sndLoadScript(kOldSoundsScript);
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
  static const float panFactor = GetIniFloat(kSoundsScript, "main", "pan_factor", 0.0f);
  const float pan = static_cast<float>(x - 512) / 512.0f * panFactor;
  return !(pan > -1.0f) ? -1.0f : pan > 1.0f ? 1.0f : pan;
}
