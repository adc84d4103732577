// Animation files lie in data folders and resource packs: any bytes must
// load into a tree (or as much of one as they hold) without a fault; a tree
// loaded from them must write out and read back to the same bytes, copy and
// be searched; and loaded as a file whose images may name that very file, or
// a second file that names the first, they must load once, make their copies
// when prepared, and end.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/anim/keyframe/animation_node.h"
#include "engine/anim/keyframe/animation_writer.h"
#include "engine/anim/keyframe/text_container.h"
#include "memory_input.h"
#include "platform/system/message_box.h"

namespace {

// The input as the file "in.anm2" of the folder its images are looked for in,
// so that an image may name the file itself, and the bytes after its first
// encoding as "next.anm2" beside it, so that two files may name each other.
// The root loaded from "in.anm2" is prepared (its copies load their images
// again), has its images loaded again over the whole tree, and is reset and
// prepared once more.
void LoadAsFile(const uint8_t* data, size_t size, size_t firstEncoding) {
  static const std::string path = fuzz_memory::InputName("in.anm2");
  static const std::string next = fuzz_memory::InputName("next.anm2");
  static const std::string folder = fuzz_memory::InputName("");
  fuzz_memory::Put(path, data, size);
  fuzz_memory::Put(next, data + firstEncoding, size - firstEncoding);
  {
    N_Animation root;
    root.LoadFile(path.c_str(), folder.c_str());
    uint32_t state = static_cast<uint32_t>(size);
    root.Prepare(&state);
    root.ReleaseResources(true);
    root.LoadImage(true);
    root.Reset();
    root.Prepare(&state);
  }
  platform::RemoveMemoryFile(path);
  platform::RemoveMemoryFile(next);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  platform::SetMessageBoxHook(
      [](const platform::MessageBoxRequest&) { return platform::MessageBoxResult::Ok; });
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

  LoadAsFile(data, size, consumed);
  CGlobalTextContainer::Current()->Clear();
  return 0;
}
