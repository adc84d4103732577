#pragma once
// Sound files come from outside: whatever their bytes, opening must fail
// cleanly or give a reader whose reads end, once and looping, and never
// write past the buffer. The readers open files by name, so each input is a
// memory file of the reader's extension.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "memory_input.h"

template <typename Reader>
int FuzzSoundFile(const uint8_t* data, size_t size, const char* extension) {
  static const std::string name = fuzz_memory::InputName((std::string("sound.") + extension).c_str());
  fuzz_memory::Put(name, data, size);

  Reader reader;
  if (reader.Open(name.c_str()) != 0) return 0;
  std::vector<uint8_t> buffer(4096);
  // Reads of odd sizes through the data, then a few looping ones over its end.
  for (int i = 0; i < 64; ++i) {
    const int count = 1 + (i * 977) % 4096;
    const int got = reader.Read(buffer.data(), count, false);
    if (got < 0 || got > count) std::abort();
    if (got < count) break;
  }
  for (int i = 0; i < 8; ++i) {
    const int got = reader.Read(buffer.data(), 4096, true);
    if (got < 0 || got > 4096) std::abort();
  }
  reader.Rewind();
  if (reader.bytesRead != 0) std::abort();
  return 0;
}
