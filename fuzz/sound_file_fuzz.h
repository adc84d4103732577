#pragma once
// Sound files come from outside: whatever their bytes, opening must fail
// cleanly or give a reader whose reads end, once and looping, and never
// write past the buffer. The readers open files by name, so each input is
// written to a file of the reader's extension in a private folder.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

template <typename Reader>
int FuzzSoundFile(const uint8_t* data, size_t size, const char* extension) {
  static const std::string path = [extension] {
    char folder[] = "/tmp/fuzz_sound.XXXXXX";
    if (!mkdtemp(folder)) std::abort();
    return std::string(folder) + "/sound." + extension;
  }();
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) std::abort();
  if (size && std::fwrite(data, 1, size, file) != size) std::abort();
  std::fclose(file);

  Reader reader;
  if (reader.Open(path.c_str()) != 0) return 0;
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
