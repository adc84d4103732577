#pragma once
// Builds zip archives for the resource-pack tests with minizip's writer.
#include <zip.h>
#include <zlib.h>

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

// Every byte value, so that a read from a wrong offset shows.
inline std::string ByteRamp(size_t size) {
  std::string data(size, '\0');
  for (size_t i = 0; i < size; ++i) data[i] = static_cast<char>((i * 7 + i / 256) & 0xFF);
  return data;
}

}  // namespace pack_test
