/*
 * Decodes PNG data from memory into rows of 1, 3 or 4 bytes per pixel and finds a PNG file's size
 * without decoding it. Load checks the signature and calls Decode, which feeds libpng through
 * ReadData and passes the finished block back in a PngOutput; SetPixels then takes it over. libpng
 * errors leave through ErrorFunction's jump to the setjmp in Decode, where half-made results are
 * freed. UsableFileBytes works earlier, on the open file, so that a refused size stops the load
 * before the data are read.
 */
#include "engine/render/image/image_png.h"

#include <png.h>
#include <stb_image.h>

#include <csetjmp>
#include <cstring>

#include "engine/core/files/file_manager.h"
#include "engine/core/files/log.h"

namespace {

struct PngInput {
  const uint8_t* data;
  size_t size;
  size_t position;
};

void ReadData(png_structp png, png_bytep out, png_size_t count) {
  auto* input = static_cast<PngInput*>(png_get_io_ptr(png));
  // position never passes size, so the subtraction cannot wrap. png_error does not return, so the
  // copy below runs only when enough bytes are left.
  if (input->size - input->position < count) png_error(png, "Read error");
  std::memcpy(out, input->data + input->position, count);
  input->position += count;
}

// libpng's errors return to the decoder's recovery point instead of ending
// the program.
void ErrorFunction(png_structp png, png_const_charp message) {
  LogPrintf("PNG: %s", message);
  png_longjmp(png, 1);
}

void WarningFunction(png_structp, png_const_charp message) {
  LogPrintf("PNG: %s", message);
}

// What the decoder allocates; kept outside its frame so the error path can
// free it after the jump.
struct PngOutput {
  uint8_t* pixels = nullptr;
  png_bytep* rows = nullptr;
  int width = 0;
  int height = 0;
  int channels = 0;
};

bool Decode(const uint8_t* data, size_t size, PngOutput* out) {
  png_structp png =
      png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, ErrorFunction, WarningFunction);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return false;
  }
  PngInput input = {data, size, 0};
  // setjmp returns 0 at first and non-zero after a jump from ErrorFunction. `out` lives in the
  // caller, so its pointers show what was allocated before the error; freeing one that is still
  // null does nothing.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    std::free(out->pixels);
    std::free(out->rows);
    out->pixels = nullptr;
    out->rows = nullptr;
    return false;
  }
  png_set_read_fn(png, &input, ReadData);
  // The compressed data are in memory already: large reads mean fewer calls
  // into the inflater. Every chunk's CRC is still checked, which covers the
  // compressed bytes; the inflated stream's own checksum adds a second pass
  // over every pixel for nothing more.
  png_set_compression_buffer_size(png, 256 * 1024);
  png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
  png_set_user_limits(png, kMaxImageSide, kMaxImageSide);
  png_read_info(png, info);

  const png_uint_32 width = png_get_image_width(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  if (!ImageSizeAllowed("PNG", width, height)) png_error(png, "image too large");
  const int colourType = png_get_color_type(png, info);
  const int depth = png_get_bit_depth(png, info);
  const bool transparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;

  // Whatever the file holds, the rows come out as 8-bit grey, RGB or RGBA.
  if (colourType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (colourType == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (transparency) png_set_tRNS_to_alpha(png);
  if (depth == 16) png_set_strip_16(png);
  // Grey with alpha would come out as two channels, for which there is no layout here, so it is
  // widened to RGBA.
  if (!(colourType & PNG_COLOR_MASK_COLOR) &&
      ((colourType & PNG_COLOR_MASK_ALPHA) || transparency)) {
    png_set_gray_to_rgb(png);
  }
  png_set_interlace_handling(png);
  // Applies the conversions requested above to `info`, so the channel count, depth and row size
  // read next describe the output. A palette image 100 pixels wide with transparency then has 4
  // channels and 400-byte rows.
  png_read_update_info(png, info);

  const int channels = png_get_channels(png, info);
  const size_t pitch = static_cast<size_t>(width) * channels;
  // png_read_image writes that many row bytes into each row, so a size above `pitch` would overrun
  // the rows laid out below.
  if ((channels != 1 && channels != 3 && channels != 4) || png_get_bit_depth(png, info) != 8 ||
      png_get_rowbytes(png, info) != pitch) {
    png_error(png, "unexpected row layout");
  }
  out->pixels = AllocateImageBlock("PNG image", pitch * height);
  out->rows = reinterpret_cast<png_bytep*>(
      AllocateImageBlock("PNG image's row table", sizeof(png_bytep) * height));
  if (!out->pixels || !out->rows) png_error(png, "out of memory");
  for (png_uint_32 y = 0; y < height; ++y) out->rows[y] = out->pixels + y * pitch;
  png_read_image(png, out->rows);
  png_destroy_read_struct(&png, &info, nullptr);
  std::free(out->rows);
  out->rows = nullptr;
  out->width = static_cast<int>(width);
  out->height = static_cast<int>(height);
  out->channels = channels;
  return true;
}

}  // namespace

// `input` frees the file block on every return. The former pixels are dropped first, so a failed
// load leaves the image without any.
int cPNGImage::Load(char* data, int size) {
  MallocBuffer input(reinterpret_cast<uint8_t*>(data));
  Free();
  flags_ = 0;
  if (!data || size < 8 || png_sig_cmp(reinterpret_cast<png_const_bytep>(data), 0, 8) != 0) {
    LogPrintf("PNG data without the PNG signature (%d bytes)", size);
    return 1;
  }
  PngOutput out;
  if (!Decode(input.get(), static_cast<size_t>(size), &out)) return 1;
  const PixelLayout layout = out.channels == 1   ? PixelLayout{1, 0, 0, 0, 0, 0, 0, 0, 0}
                             : out.channels == 3 ? kLayoutR8G8B8Bytes
                                                 : kLayoutR8G8B8A8Bytes;
  uint8_t* rows = out.pixels;
  SetPixels(MallocBuffer(out.pixels), rows, static_cast<ptrdiff_t>(out.width) * out.channels,
            out.width, out.height, layout, nullptr);
  return 0;
}

int64_t cPNGImage::UsableFileBytes(cFileBase* file, int64_t fileSize) {
  // The signature, then the header chunk: length, "IHDR", width, height.
  uint8_t h[24];
  // The 24 bytes are signature 8, chunk length 4, type 4, width 4 and height 4, which puts the
  // type at 12 and the sides at 16 and 20.
  if (FileRead(file, h, sizeof h) != static_cast<int>(sizeof h) || png_sig_cmp(h, 0, 8) != 0 ||
      std::memcmp(h + 12, "IHDR", 4) != 0) {
    return fileSize;
  }
  const auto word = [](const uint8_t* p) {
    // The 64-bit shifts keep a set top bit positive: 0x80000000 becomes 2147483648 and is refused
    // for its size.
    return int64_t{p[0]} << 24 | int64_t{p[1]} << 16 | int64_t{p[2]} << 8 | p[3];
  };
  return ImageSizeAllowed("PNG", word(h + 16), word(h + 20)) ? fileSize : -1;
}

bool cPNGImage::ReadSize(const char* name, int* width, int* height) {
  cFileBase* file = FileOpen(name, kFileModeRead);
  if (!file) return false;
  unsigned char start[2048];
  const int got = FileRead(file, start, sizeof start);
  FileClose(file);
  int w = 0, h = 0, components = 0;
  // The outputs are written only on success, and either may be null.
  if (got <= 0 || !stbi_info_from_memory(start, got, &w, &h, &components)) return false;
  if (width) *width = w;
  if (height) *height = h;
  return true;
}

int cPNGImage::Dither(int bits0, int bits1, int bits2) {
  if (bitsPerPixel_ != 24 && bitsPerPixel_ != 32) return -1;
  return DitherOwnPixels(bits0, bits1, bits2);
}
