#pragma once
// Files held in memory in the place of disk files. The fuzzers feed their
// inputs through them (a disk write per input would slow them down tenfold),
// and tests make reads fail with them where file modes cannot (as root).
//
// A memory file answers for its native path, without regard to ASCII case and
// with or without a leading "./": it exists, is a regular file, opens for
// reading (never for writing) and shadows any disk file of that name. No
// folder is made for it.
#include <cstddef>
#include <cstdio>
#include <string>

namespace platform {

void SetMemoryFile(const std::string& nativePath, std::string bytes);
// Reads of the file fail with EIO once `readableBytes` of it have been read
// (0: every read fails), as a disk with a bad sector does.
void SetMemoryFileReadError(const std::string& nativePath, size_t readableBytes);
void RemoveMemoryFile(const std::string& nativePath);
void ClearMemoryFiles();
bool IsMemoryFile(const std::string& nativePath);
// How many bytes have been read from the file since it was set, by every
// stream on it (0 for no memory file): what a loader really read.
size_t MemoryFileBytesRead(const std::string& nativePath);

// Opens a native path as a stdio stream: the memory file of that name (read
// modes only; writing one fails with EROFS), else the disk file when it is a
// regular file ("r" or "w" modes). A folder, a named pipe or a device is
// refused without waiting for it (errno EISDIR or EINVAL).
FILE* OpenFileStream(const std::string& nativePath, const char* mode);

}  // namespace platform
