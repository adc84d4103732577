#pragma once
// Saving a user's file so that a crash or power cut at any moment leaves either
// the old file or the new one, never a truncated mix.
#include <cstddef>
#include <string>

namespace platform {

// Writes `size` bytes into a new file beside `nativePath`, flushes it to the
// disk, then renames it over `nativePath` (the folder entry is flushed too).
// An existing file keeps its permission bits. True when the new file is in
// place; on failure the old file is untouched and no temporary file is left.
bool WriteFileAtomic(const std::string& nativePath, const void* data, size_t size);

}  // namespace platform
