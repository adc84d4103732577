/*
 * Moves pictures between vectors of 0xAARRGGBB pixels and PNG files through libpng's simplified
 * API. SavePicture picks a path under the test root and hands the pixels to WritePng; ReadPng goes
 * the other way.
 */
#include "support/png_image.h"

#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>

#include "support/test_support.h"

namespace testing_support {

bool WritePng(const std::string& path, const std::vector<uint32_t>& argb, int width, int height) {
  // Surplus pixels in argb are ignored. Widening to size_t before multiplying keeps the product
  // from overflowing int.
  if (width <= 0 || height <= 0 || argb.size() < static_cast<size_t>(width) * height) return false;
  std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
  for (size_t i = 0; i < static_cast<size_t>(width) * height; ++i) {
    // The casts keep the low byte of each shift: 0x80FF4020 is stored as FF, 40, 20, 80.
    rgba[i * 4 + 0] = static_cast<uint8_t>(argb[i] >> 16);
    rgba[i * 4 + 1] = static_cast<uint8_t>(argb[i] >> 8);
    rgba[i * 4 + 2] = static_cast<uint8_t>(argb[i]);
    rgba[i * 4 + 3] = static_cast<uint8_t>(argb[i] >> 24);
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGBA;
  // A temporary file of this process's own: two test processes (a program
  // run whole beside its tests run one by one) may write the same picture.
  const std::string temp = path + "." + std::to_string(getpid()) + ".tmp";
  if (!png_image_write_to_file(&image, temp.c_str(), 0, rgba.data(), width * 4, nullptr)) {
    std::remove(temp.c_str());
    return false;
  }
  std::error_code error;
  // The temporary file sits in the same folder, so the rename replaces an older picture in one
  // step and readers never meet a half-written one.
  std::filesystem::rename(temp, path, error);
  return !error;
}

bool ReadPng(const std::string& path, std::vector<uint32_t>* argb, int* width, int* height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_BGRA;  // 0xAARRGGBB in little-endian memory
  std::vector<uint32_t> pixels(static_cast<size_t>(image.width) * image.height);
  // Stride 0 means tightly packed rows. Decoding into a local vector leaves the caller's outputs
  // alone when the image data is broken.
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
    png_image_free(&image);
    return false;
  }
  *argb = std::move(pixels);
  *width = static_cast<int>(image.width);
  *height = static_cast<int>(image.height);
  return true;
}

std::string SavePicture(const std::string& name, const std::vector<uint32_t>& argb, int width,
                        int height) {
  const std::string folder = TestRoot() + "/pictures";
  std::error_code error;
  // The error goes unchecked here: without the folder, WritePng fails and the result is an empty
  // string.
  std::filesystem::create_directories(folder, error);
  const std::string path = folder + "/" + name + ".png";
  if (!WritePng(path, argb, width, height)) return std::string();
  std::printf("picture: %s\n", path.c_str());
  return path;
}

}  // namespace testing_support
