// Sprite-font metrics lie beside font images in data folders and resource
// packs: any bytes must read into two tables of one size, at most one entry
// per UTF-16 code unit, and give a state page count.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/render/fonts/font_metrics.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FontMetrics m;
  ReadFontMetrics(reinterpret_cast<const char*>(data), size, "fuzz.fh", &m);
  if (m.positions.size() != m.metrics.size() || m.metrics.size() > 65536) std::abort();
  if (size > 0 && m.metrics.empty()) std::abort();
  for (int32_t height : {0, 1, 64, 1 << 20}) {
    if (FontStatePageCount(height, m) < 1) std::abort();
  }
  return 0;
}
