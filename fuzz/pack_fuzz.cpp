// The resource pack comes from outside: whatever its bytes, opening it must
// fail cleanly or give entries that read only their own bytes, inside the
// archive, whole or in pieces and from any position.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/files/zip_reader.h"
#include "memory_input.h"
#include "platform/system/message_box.h"

namespace {

const std::string& PackPath() {
  static const std::string path = [] {
    platform::SetMessageBoxHook(
        [](const platform::MessageBoxRequest&) { return platform::MessageBoxResult::Ok; });
    return fuzz_memory::InputName("data.zip");
  }();
  return path;
}

void ReadAll(const cZipReader& pack, int64_t limit) {
  for (const std::string& key : pack.EntryKeys()) {
    std::unique_ptr<cFileArchive> file(pack.OpenEntry(key.c_str()));
    if (!file) std::abort();
    const int size = file->GetSize();
    if (size <= 0 || size > limit || size != pack.EntrySize(key.c_str())) std::abort();
    std::string buffer(static_cast<size_t>(size) + 8, '\0');
    if (file->Read(buffer.data(), static_cast<int>(buffer.size())) > size || !file->IsEof()) {
      std::abort();
    }
    file->Seek(size / 2);
    if (file->Read(buffer.data(), size) != size - size / 2) std::abort();
    file->Seek(size + 1);
    if (file->Read(buffer.data(), 4) != 0) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& path = PackPath();
  fuzz_memory::Put(path, data, size);

  cZipReader whole;
  whole.Open(path.c_str(), 0, 0);
  ReadAll(whole, static_cast<int64_t>(size));

  // The same bytes seen through a window that skips the first byte and stops
  // short of the last: nothing outside it may be indexed.
  if (size > 2) {
    cZipReader window;
    window.Open(path.c_str(), 1, static_cast<int64_t>(size) - 2);
    ReadAll(window, static_cast<int64_t>(size) - 2);
  }
  return 0;
}
