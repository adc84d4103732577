#pragma once
// Reading one entry of a zip archive held in memory (the localisation
// spreadsheet is such an archive). minizip reads through our own file-function
// table over the bytes.
#include <cstddef>
#include <string>

// Entries larger than this are refused rather than allocated.
inline constexpr size_t kMaxMemoryZipEntry = 64u << 20;

// Reads the entry named `entryName` (exact name) whole into `out`, inflating
// deflated entries. False when the bytes are not an archive, the entry is
// missing, too large, or damaged.
bool ReadZipEntryFromMemory(const void* bytes, size_t size, const char* entryName,
                            std::string& out);
