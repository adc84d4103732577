// Fuzzes the WAV reader (see sound_file_fuzz.h).
#include "engine/core/sound/sound_file.h"
#include "sound_file_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzSoundFile<CFileWAV>(data, size, "wav");
}
