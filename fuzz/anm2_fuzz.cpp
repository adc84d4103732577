// Animation files lie in data folders and resource packs: any bytes must
// load into a tree (or as much of one as they hold) without a fault; a tree
// loaded from them must write out and read back to the same bytes, copy and
// be searched; and loaded as a file whose images may name that very file,
// they must load once and end.
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/anim/keyframe/animation_node.h"
#include "engine/anim/keyframe/animation_writer.h"
#include "engine/anim/keyframe/text_container.h"
#include "memory_folder.h"
#include "platform/message_box.h"

namespace {

// The folder the input is written to as a file, which is the folder of its
// images: only "in.anm2" (in any spelling) is there, the file being read.
// It lies in memory where there is a memory file system (a disk write per
// run slows the runs down tenfold), keeps its name for every run (the file
// manager's listings of new folders would pile up) and is there only while
// a run loads it.
std::string gFolder;

void LoadAsFile(const uint8_t* data, size_t size) {
  if (mkdir(gFolder.c_str(), 0700) != 0) std::abort();
  const std::string path = gFolder + "/in.anm2";
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) std::abort();
  if (size && std::fwrite(data, 1, size, file) != size) std::abort();
  std::fclose(file);
  N_Animation root;
  root.LoadFile(path.c_str(), (gFolder + "/").c_str());
  std::remove(path.c_str());
  rmdir(gFolder.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  platform::SetMessageBoxHook(
      [](const platform::MessageBoxRequest&) { return platform::MessageBoxResult::Ok; });
  gFolder = fuzz_support::MakeMemoryFolder("fuzz_anm2");
  rmdir(gFolder.c_str());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  N_Animation node;
  size_t consumed = 0;
  node.LoadFromBytes(data, size, nullptr, &consumed);
  if (consumed > size) std::abort();

  const std::vector<uint8_t> written = WriteAnimation(node);
  N_Animation again;
  if (!again.LoadFromBytes(written.data(), written.size(), nullptr)) std::abort();
  if (WriteAnimation(again) != written) std::abort();

  std::unique_ptr<N_Animation> copy = node.Clone(0, false, true);
  node.AddChild(std::move(copy));
  node.FindChild("Object0");
  node.FindChild(node.name.c_str());
  node.SetVisible(false);

  LoadAsFile(data, size);
  CGlobalTextContainer::Current()->Clear();
  return 0;
}
