#pragma once
// Builds zip archives for the resource-pack tests with minizip's writer.
#include <zip.h>
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace pack_test {

struct PackEntry {
  std::string name;
  std::string data;
  bool deflate = false;
};

// The bytes of a zip archive that holds the entries in this order.
inline std::string BuildZip(const std::vector<PackEntry>& entries) {
  const std::string path = testing_support::MakeTempFolder("zip") + "/pack.zip";
  zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
  if (!zip) std::abort();
  for (const PackEntry& e : entries) {
    zip_fileinfo info{};
    const int method = e.deflate ? Z_DEFLATED : 0;
    const int level = e.deflate ? Z_BEST_COMPRESSION : 0;
    if (zipOpenNewFileInZip64(zip, e.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, method,
                              level, 0) != ZIP_OK ||
        zipWriteInFileInZip(zip, e.data.data(), static_cast<unsigned>(e.data.size())) != ZIP_OK ||
        zipCloseFileInZip(zip) != ZIP_OK) {
      std::abort();
    }
  }
  zipClose(zip, nullptr);
  return testing_support::ReadFile(path);
}

// The bytes of a zip archive of stored entries laid out as `zip -fz` writes
// them: every local header carries a zip64 extra field with both sizes and
// 0xFFFFFFFF in its 32-bit size fields; in the central directory only the
// uncompressed size overflows into the zip64 extra field.
inline std::string BuildZip64Stored(const std::vector<PackEntry>& entries) {
  const auto u16 = [](std::string& out, uint32_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
  };
  const auto u32 = [&u16](std::string& out, uint32_t v) {
    u16(out, v & 0xFFFF);
    u16(out, v >> 16);
  };
  const auto u64 = [&u32](std::string& out, uint64_t v) {
    u32(out, static_cast<uint32_t>(v));
    u32(out, static_cast<uint32_t>(v >> 32));
  };
  std::string zip, directory;
  for (const PackEntry& e : entries) {
    const auto size = static_cast<uint32_t>(e.data.size());
    const auto crc = static_cast<uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(e.data.data()), static_cast<uInt>(size)));
    const auto offset = static_cast<uint32_t>(zip.size());
    const auto nameSize = static_cast<uint32_t>(e.name.size());
    u32(zip, 0x04034b50);
    u16(zip, 45);  // version needed: zip64
    u16(zip, 0);   // flags
    u16(zip, 0);   // stored
    u32(zip, 0);   // time and date
    u32(zip, crc);
    u32(zip, 0xFFFFFFFF);
    u32(zip, 0xFFFFFFFF);
    u16(zip, nameSize);
    u16(zip, 20);
    zip += e.name;
    u16(zip, 1);
    u16(zip, 16);
    u64(zip, size);
    u64(zip, size);
    zip += e.data;

    u32(directory, 0x02014b50);
    u16(directory, 0x031E);  // made by Unix, 3.0
    u16(directory, 45);
    u16(directory, 0);
    u16(directory, 0);
    u32(directory, 0);
    u32(directory, crc);
    u32(directory, size);  // fits: kept here
    u32(directory, 0xFFFFFFFF);
    u16(directory, nameSize);
    u16(directory, 12);
    u16(directory, 0);  // comment
    u16(directory, 0);  // disk
    u16(directory, 0);  // internal attributes
    u32(directory, 0);  // external attributes
    u32(directory, offset);
    directory += e.name;
    u16(directory, 1);
    u16(directory, 8);
    u64(directory, size);
  }
  const auto directoryOffset = static_cast<uint32_t>(zip.size());
  zip += directory;
  u32(zip, 0x06054b50);
  u32(zip, 0);  // disk numbers
  u16(zip, static_cast<uint32_t>(entries.size()));
  u16(zip, static_cast<uint32_t>(entries.size()));
  u32(zip, static_cast<uint32_t>(directory.size()));
  u32(zip, directoryOffset);
  u16(zip, 0);
  return zip;
}

// Every byte value, so that a read from a wrong offset shows.
inline std::string ByteRamp(size_t size) {
  std::string data(size, '\0');
  for (size_t i = 0; i < size; ++i) data[i] = static_cast<char>((i * 7 + i / 256) & 0xFF);
  return data;
}

}  // namespace pack_test
