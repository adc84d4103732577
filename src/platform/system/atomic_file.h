#pragma once
// Saving a user's file so that a crash or power cut at any moment leaves either
// the old file or the new one, never a truncated mix.
#include <cstddef>
#include <string>

namespace platform {

// Writes `size` bytes into a new file beside `nativePath`, flushes it to the
// disk, then renames it over `nativePath` (the folder entry is flushed too).
// When `nativePath` is a symbolic link the link stays and its target is
// replaced (the new file is made beside the target). An existing file keeps its
// permission bits. A target that is not a regular file (a folder, a named
// pipe, a device) is refused: EISDIR or EINVAL. True when the new file is in
// place; on failure the old file is untouched, no temporary file is left and
// `error` (when given) receives the errno of the step that failed.
bool WriteFileAtomic(const std::string& nativePath, const void* data, size_t size,
                     int* error = nullptr);

// The temporary files of a save are named "<file name>.qvsave-<pid>-<n>.tmp".
// A save killed between creating and renaming one leaves it behind; such a
// file is stale once no save of the process that made it is writing it (the
// process has ended, or it is this process and no save of this one holds
// it). Every save removes the stale temporary files of its own target; this
// removes those of every file in `folder` (at start, for the user's folder).
// Returns the number removed.
int RemoveStaleSaveTemps(const std::string& folder);

// Whether `fileName` (a name without folder) is such a temporary file, and of
// which target and process.
bool ParseSaveTempName(const std::string& fileName, std::string* target, long* pid);

}  // namespace platform
