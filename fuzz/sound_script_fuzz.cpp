// Sound scripts come from the data folder: whatever their text, loading must
// finish with every value in range, plays of every section must not crash,
// and freeing the script must leave nothing of it in the table.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/files/ini_cache.h"
#include "engine/core/sound/sound_calls.h"
#include "engine/core/sound/sound_internal.h"
#include "engine/core/sound/sound_music.h"
#include "engine/core/sound/sound_script.h"
#include "memory_input.h"
#include "platform/system/message_box.h"

namespace {

const std::string& Setup() {
  static const std::string path = [] {
    platform::SetMessageBoxHook(
        [](const platform::MessageBoxRequest&) { return platform::MessageBoxResult::Ok; });
    return fuzz_memory::InputName("script.ini");
  }();
  return path;
}

bool InRange(float value, float low, float high) {
  return value >= low && value <= high;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& script = Setup();
  const char* path = script.c_str();
  fuzz_memory::Put(script, data, size);
  ClearIniCache();

  sndLoadScript(path);
  for (int slot = 0; slot < SoundTableSize(); ++slot) {
    SoundEntry* entry = SoundTableAt(slot);
    if (!entry) continue;
    if (entry->VariantCount() < 1 || entry->VariantCount() > kSoundMaxVariants) std::abort();
    for (const SoundVariant& variant : entry->variants)
      if (!InRange(variant.pan, -1, 1) || !InRange(variant.maxVolume, 0, 1) ||
          !InRange(variant.minVolume, 0, 1) || variant.rSquared < 0)
        std::abort();
  }
  for (int slot = SoundTableSize(); slot-- > 0;) {
    SoundEntry* entry = SoundTableAt(slot);
    if (!entry) continue;
    const std::string name = entry->name;
    sndRelease(sndPlay(name.c_str(), kSoundGroupSounds));
    sndPlayMusic(name.c_str(), kMusicFade, 0, nullptr);
  }
  sndMusicDone();
  sndFreeScript(path);
  sndCollectFinished();
  for (int slot = 0; slot < SoundTableSize(); ++slot)
    if (SoundTableAt(slot) && !SoundTableAt(slot)->script.empty()) std::abort();
  sndDone();
  return 0;
}
