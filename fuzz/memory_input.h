#pragma once
// Inputs handed to the loaders as files without touching the disk: a memory
// file behind the file manager (a disk write per run, even on tmpfs, costs
// more than most loads).
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/system/memory_files.h"

namespace fuzz_memory {

// A name for an input file. It starts with the working folder, so the file
// manager takes it as it is, without searching the language overlays.
inline std::string InputName(const char* file) {
  return std::string(".\\fuzz-input\\") + file;
}

inline void Put(const std::string& name, const uint8_t* data, size_t size) {
  platform::SetMemoryFile(name, std::string(reinterpret_cast<const char*>(data), size));
}

}  // namespace fuzz_memory
