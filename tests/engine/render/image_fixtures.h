#pragma once
// Image files made in the tests: PNG and JPEG through the libraries' own
// writers, TGA byte by byte, and helpers that load them and read the pixels
// back as 0xAARRGGBB values.
#include <png.h>
#include <stdio.h>

#include <jpeglib.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/render/image/image.h"

namespace image_test {

using Bytes = std::vector<uint8_t>;

// Hands a copy of the bytes to Load, which takes a malloc'ed block.
inline int LoadBytes(cFileImage& image, const Bytes& bytes) {
  char* block = static_cast<char*>(std::malloc(bytes.size() + 1));
  if (!bytes.empty()) std::memcpy(block, bytes.data(), bytes.size());
  return image.Load(block, static_cast<int>(bytes.size()));
}

// The whole image copied into an A8R8G8B8 buffer.
inline std::vector<uint32_t> ReadArgb(cFileImage& image) {
  const int w = image.GetWidth(), h = image.GetHeight();
  std::vector<uint32_t> out(static_cast<size_t>(w) * h, 0xDEADBEEF);
  ImageRegion region;
  region.width = w;
  region.height = h;
  region.dest = reinterpret_cast<uint8_t*>(out.data());
  region.destPitch = w * 4;
  region.destFormat = kLayoutA8R8G8B8;
  if (image.CopyColour(region) != 1) out.clear();
  return out;
}

// A PNG written by libpng. `rows` hold the file's own sample layout
// (including 16-bit big-endian samples and packed sub-byte pixels).
struct PngPicture {
  int width = 1, height = 1, bitDepth = 8, colourType = PNG_COLOR_TYPE_RGB;
  bool interlaced = false;
  std::vector<png_color> palette;
  std::vector<uint8_t> transparency;  // tRNS for palette images
  std::vector<Bytes> rows;
};

inline void AppendPng(png_structp png, png_bytep data, png_size_t size) {
  auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + size);
}

inline Bytes WritePng(const PngPicture& image) {
  Bytes out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  png_set_write_fn(png, &out, AppendPng, nullptr);
  png_set_IHDR(png, info, image.width, image.height, image.bitDepth, image.colourType,
               image.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (!image.palette.empty()) {
    png_set_PLTE(png, info, image.palette.data(), static_cast<int>(image.palette.size()));
  }
  if (!image.transparency.empty()) {
    png_set_tRNS(png, info, image.transparency.data(), static_cast<int>(image.transparency.size()),
                 nullptr);
  }
  png_write_info(png, info);
  std::vector<png_bytep> rows;
  std::vector<Bytes> copies = image.rows;
  for (Bytes& row : copies) rows.push_back(row.data());
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

// A JPEG written by libjpeg at the best quality. `components` 1 (grey), 3
// (RGB) or 4 (CMYK, written as Adobe does).
inline Bytes WriteJpeg(int width, int height, int components, const Bytes& pixels,
                       bool progressive = false) {
  jpeg_compress_struct info;
  jpeg_error_mgr errors;
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = width;
  info.image_height = height;
  info.input_components = components;
  info.in_color_space = components == 1 ? JCS_GRAYSCALE : components == 3 ? JCS_RGB : JCS_CMYK;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 100, TRUE);
  if (progressive) jpeg_simple_progression(&info);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = const_cast<uint8_t*>(pixels.data()) + info.next_scanline * width * components;
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  Bytes out(buffer, buffer + size);
  std::free(buffer);
  return out;
}

// An 18-byte TGA header followed by whatever the test appends.
inline Bytes TgaHeader(int imageType, int width, int height, int bits, int descriptor,
                       int idLength = 0, int mapType = 0, int mapFirst = 0, int mapLength = 0,
                       int mapBits = 0) {
  return {static_cast<uint8_t>(idLength),
          static_cast<uint8_t>(mapType),
          static_cast<uint8_t>(imageType),
          static_cast<uint8_t>(mapFirst),
          static_cast<uint8_t>(mapFirst >> 8),
          static_cast<uint8_t>(mapLength),
          static_cast<uint8_t>(mapLength >> 8),
          static_cast<uint8_t>(mapBits),
          0,
          0,
          0,
          0,
          static_cast<uint8_t>(width),
          static_cast<uint8_t>(width >> 8),
          static_cast<uint8_t>(height),
          static_cast<uint8_t>(height >> 8),
          static_cast<uint8_t>(bits),
          static_cast<uint8_t>(descriptor)};
}

inline void Append(Bytes& to, const Bytes& more) {
  to.insert(to.end(), more.begin(), more.end());
}

}  // namespace image_test
