#pragma once
// A fresh folder for a fuzzer's files, in memory where there is a memory file
// system (a disk write per run slows the runs down tenfold), else in /tmp.
#include <stdlib.h>

#include <cstdlib>
#include <string>

namespace fuzz_support {

inline std::string MakeMemoryFolder(const std::string& name) {
  std::string memory = "/dev/shm/" + name + ".XXXXXX";
  std::string disk = "/tmp/" + name + ".XXXXXX";
  const char* made = mkdtemp(memory.data());
  if (!made) made = mkdtemp(disk.data());
  if (!made) std::abort();
  return made;
}

}  // namespace fuzz_support
