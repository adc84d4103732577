#include "engine/render/image/image_jpeg.h"

// libjpeg's header needs size_t and FILE declared first.
#include <csetjmp>
#include <cstdio>
#include <utility>

#include <jerror.h>
#include <jpeglib.h>

#include "engine/core/files/file_manager.h"
#include "engine/core/files/log.h"

namespace {

// Where libjpeg's fatal errors return to: error_exit longjmps back into the
// decoder, which then cleans up. Only plain data live across the jump.
struct JpegErrors {
  jpeg_error_mgr manager;
  jmp_buf back;
};

void ErrorExit(j_common_ptr info) {
  (*info->err->output_message)(info);
  longjmp(reinterpret_cast<JpegErrors*>(info->err)->back, 1);
}

void OutputMessage(j_common_ptr info) {
  char text[JMSG_LENGTH_MAX];
  (*info->err->format_message)(info, text);
  LogPrintf("JPEG: %s", text);
}

// The memory source. Past the end of the data it hands out an end-of-image
// marker: a truncated file then ends as a (partly grey) image instead of
// asking for data forever.
const JOCTET kEndOfImage[2] = {0xFF, JPEG_EOI};

void InitSource(j_decompress_ptr) {}
void TermSource(j_decompress_ptr) {}

boolean FillInputBuffer(j_decompress_ptr info) {
  WARNMS(info, JWRN_JPEG_EOF);
  info->src->next_input_byte = kEndOfImage;
  info->src->bytes_in_buffer = sizeof kEndOfImage;
  return TRUE;
}

void SkipInputData(j_decompress_ptr info, long count) {
  if (count <= 0) return;
  jpeg_source_mgr* src = info->src;
  if (static_cast<size_t>(count) > src->bytes_in_buffer) {
    src->next_input_byte += src->bytes_in_buffer;
    src->bytes_in_buffer = 0;
  } else {
    src->next_input_byte += count;
    src->bytes_in_buffer -= static_cast<size_t>(count);
  }
}

// Progressive files may hold any number of scans, each a pass over the whole
// image; far more than any encoder writes means a hostile file.
constexpr int kMaxScans = 500;

void CheckProgress(j_common_ptr info) {
  auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
  if (decompress->input_scan_number > kMaxScans) ERREXIT(info, JERR_TOO_LITTLE_DATA);
}

// What the decoder hands back; kept outside its frame so the error path can
// free what was allocated before the jump.
struct JpegOutput {
  uint8_t* pixels = nullptr;
  uint8_t* cmykRow = nullptr;
  int width = 0;
  int height = 0;
  int components = 0;
};

// CMYK rows (as Adobe writes them, inverted, or plain) turned into RGB.
void CmykToRgb(const uint8_t* cmyk, uint8_t* rgb, int width, bool inverted) {
  for (int x = 0; x < width; ++x, cmyk += 4, rgb += 3) {
    const int k = inverted ? cmyk[3] : 255 - cmyk[3];
    for (int c = 0; c < 3; ++c) {
      const int ink = inverted ? cmyk[c] : 255 - cmyk[c];
      rgb[c] = static_cast<uint8_t>(ink * k / 255);
    }
  }
}

bool Decode(const uint8_t* data, size_t size, JpegOutput* out) {
  jpeg_decompress_struct info;
  JpegErrors errors;
  jpeg_progress_mgr progress;
  jpeg_source_mgr source;
  info.err = jpeg_std_error(&errors.manager);
  errors.manager.error_exit = ErrorExit;
  errors.manager.output_message = OutputMessage;
  if (setjmp(errors.back)) {
    jpeg_destroy_decompress(&info);
    std::free(out->pixels);
    std::free(out->cmykRow);
    out->pixels = nullptr;
    out->cmykRow = nullptr;
    return false;
  }
  jpeg_create_decompress(&info);
  progress.progress_monitor = CheckProgress;
  info.progress = &progress;
  source.init_source = InitSource;
  source.fill_input_buffer = FillInputBuffer;
  source.skip_input_data = SkipInputData;
  source.resync_to_restart = jpeg_resync_to_restart;
  source.term_source = TermSource;
  source.next_input_byte = data;
  source.bytes_in_buffer = size;
  info.src = &source;

  jpeg_read_header(&info, TRUE);
  const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
  if (cmyk) {
    info.out_color_space = JCS_CMYK;
  } else if (info.num_components == 1) {
    info.out_color_space = JCS_GRAYSCALE;
  } else {
    info.out_color_space = JCS_RGB;
  }
  if (!ImageSizeAllowed("JPEG", info.image_width, info.image_height)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_start_decompress(&info);
  out->width = static_cast<int>(info.output_width);
  out->height = static_cast<int>(info.output_height);
  out->components = cmyk ? 3 : info.output_components;
  const size_t pitch = static_cast<size_t>(out->width) * out->components;
  out->pixels = AllocateImageBlock("JPEG image", pitch * out->height);
  if (cmyk) out->cmykRow = AllocateImageBlock("JPEG image's row", out->width * size_t{4});
  if (!out->pixels || (cmyk && !out->cmykRow)) ERREXIT(&info, JERR_OUT_OF_MEMORY);
  while (info.output_scanline < info.output_height) {
    uint8_t* row = out->pixels + info.output_scanline * pitch;
    JSAMPROW target = cmyk ? out->cmykRow : row;
    if (jpeg_read_scanlines(&info, &target, 1) != 1) ERREXIT(&info, JERR_TOO_LITTLE_DATA);
    if (cmyk) CmykToRgb(out->cmykRow, row, out->width, info.saw_Adobe_marker);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  std::free(out->cmykRow);
  out->cmykRow = nullptr;
  return true;
}

}  // namespace

int cJPGImage::Load(char* data, int size) {
  MallocBuffer input(reinterpret_cast<uint8_t*>(data));
  Free();
  flags_ = 0;
  if (!data || size <= 0) return 1;
  JpegOutput out;
  if (!Decode(input.get(), static_cast<size_t>(size), &out)) return 1;
  const PixelLayout layout =
      out.components == 1 ? PixelLayout{1, 0, 0, 0, 0, 0, 0, 0, 0} : kLayoutR8G8B8Bytes;
  uint8_t* rows = out.pixels;
  SetPixels(MallocBuffer(out.pixels), rows, static_cast<ptrdiff_t>(out.width) * out.components,
            out.width, out.height, layout, nullptr);
  return 0;
}

int64_t cJPGImage::UsableFileBytes(cFileBase* file, int64_t fileSize) {
  // The markers up to the frame header (after the start-of-image 0xD8), each
  // segment skipped by its length.
  uint8_t b[5];
  if (FileRead(file, b, 2) != 2 || b[0] != 0xFF || b[1] != 0xD8) return fileSize;
  for (int segment = 0; segment < 4096; ++segment) {
    // A marker: 0xFF (any number of them), then its code.
    int code = 0xFF;
    while (code == 0xFF) {
      if (FileRead(file, b, 1) != 1) return fileSize;
      code = b[0];
    }
    if (code == 0 || code == 0x01 || (code >= 0xD0 && code <= 0xD7)) continue;  // no length
    if (code == JPEG_EOI || code == 0xDA) return fileSize;  // no frame before the scan
    if (FileRead(file, b, 2) != 2) return fileSize;
    const int length = b[0] << 8 | b[1];
    const bool frame = code >= 0xC0 && code <= 0xCF && code != 0xC4 && code != 0xC8 && code != 0xCC;
    if (frame) {
      if (FileRead(file, b, 5) != 5) return fileSize;
      return ImageSizeAllowed("JPEG", b[3] << 8 | b[4], b[1] << 8 | b[2]) ? fileSize : -1;
    }
    if (length < 2 || !file->SeekRelative(length - 2)) return fileSize;
  }
  return fileSize;
}

int cJPGImage::Dither(int bits0, int bits1, int bits2) {
  if (bitsPerPixel_ != 24) return -1;
  return DitherOwnPixels(bits0, bits1, bits2);
}
