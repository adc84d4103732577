// Track lists lie beside animation files: any bytes must read into whole
// track records or stop, without a fault, and what was read must write out
// and read back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/anim/keyframe/animation_node.h"
#include "engine/anim/keyframe/animation_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<PlayTrack> tracks;
  ReadTrackList(data, size, &tracks);
  if (tracks.size() > size / 20) std::abort();
  const std::vector<uint8_t> written = WriteTrackList(tracks);
  std::vector<PlayTrack> again;
  if (!ReadTrackList(written.data(), written.size(), &again)) std::abort();
  if (WriteTrackList(again) != written) std::abort();
  return 0;
}
