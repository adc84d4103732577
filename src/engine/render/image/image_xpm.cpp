/*
 * Turns a table of text lines into a 32-bit image. The table holds a header line, then the colour
 * lines, then one line per pixel row. Load checks the header, fills a 256-entry table indexed by
 * key character, looks up each row's characters in it and hands the finished buffer to SetPixels.
 * It returns 0 on success and 1 on failure, while ReadSize parses the header alone and applies
 * none of Load's limits.
 */
#include "engine/render/image/image_xpm.h"

#include <cstdio>
#include <cstring>
#include <utility>

#include "engine/core/files/log.h"
#include "engine/render/image/builtin_font_sheet.h"

namespace {

struct XpmHeader {
  int width = 0, height = 0, colours = 0, charsPerPixel = 0;
};

bool ReadHeader(const char* line, XpmHeader* header) {
  return line && std::sscanf(line, "%d %d %d %d", &header->width, &header->height, &header->colours,
                             &header->charsPerPixel) == 4;
}

const char* SkipSpaces(const char* p) {
  while (*p == ' ' || *p == '\t') ++p;
  return p;
}

// A colour line: key character, type character, value. The colour is opaque
// for "c #rrggbb" and transparent black otherwise ("None").
bool ReadColourLine(const char* line, uint8_t* key, uint32_t* colour) {
  if (!line || !line[0]) return false;
  *key = static_cast<uint8_t>(line[0]);
  const char* p = SkipSpaces(line + 1);
  const char type = *p;
  if (!type) return false;
  p = SkipSpaces(p + 1);
  if (!*p) return false;
  *colour = 0;
  if (type == 'c' && *p == '#') {
    uint32_t value = 0;
    for (++p; *p; ++p) {
      const char c = *p;
      int digit;
      if (c >= '0' && c <= '9') {
        digit = c - '0';
      } else if (c >= 'a' && c <= 'f') {
        digit = c - 'a' + 10;
      } else if (c >= 'A' && c <= 'F') {
        digit = c - 'A' + 10;
      } else {
        break;
      }
      // The mask keeps the last six digits: "#12345678" gives 0x345678.
      value = (value << 4 | static_cast<uint32_t>(digit)) & 0xFFFFFF;
    }
    *colour = 0xFF000000u | value;
  }
  return true;
}

}  // namespace

cXPMImage::cXPMImage() {
  lines_ = BuiltInFontSheetLines(&lineCount_);
}

cXPMImage::cXPMImage(const char* const* lines, int count) : lines_(lines), lineCount_(count) {}

int cXPMImage::Load(char* data, int /*size*/) {
  // Freed before any check, so the early returns below need not release it; it must come from
  // malloc or be null.
  std::free(data);
  Free();
  flags_ = 0;
  XpmHeader header;
  if (lineCount_ < 1 || !ReadHeader(lines_[0], &header)) {
    LogPrintf("XPM header unreadable");
    return 1;
  }
  // One-character keys are what let 256 entries suffice. With 19 lines and 16 rows, 19 - 1 - 16
  // leaves room for 2 colours.
  if (header.charsPerPixel != 1 || header.colours < 0 ||
      !ImageSizeAllowed("XPM", header.width, header.height) ||
      lineCount_ - 1 - header.height < header.colours) {
    LogPrintf("XPM image %d x %d, %d colours, %d characters per pixel not readable", header.width,
              header.height, header.colours, header.charsPerPixel);
    return 1;
  }
  // Characters with no colour line stay 0, transparent black; if a key repeats, its last line
  // wins.
  uint32_t colours[256] = {};
  for (int i = 0; i < header.colours; ++i) {
    uint8_t key = 0;
    uint32_t colour = 0;
    if (!ReadColourLine(lines_[1 + i], &key, &colour)) {
      LogPrintf("XPM colour line %d unreadable", i + 1);
      return 1;
    }
    colours[key] = colour;
  }
  const size_t pitch = static_cast<size_t>(header.width) * 4;
  MallocBuffer buffer(AllocateImageBlock("XPM image", pitch * header.height));
  if (!buffer) return 1;
  for (int y = 0; y < header.height; ++y) {
    const char* line = lines_[1 + header.colours + y];
    // A short row ends in transparent pixels.
    const size_t length = line ? strnlen(line, header.width) : 0;
    uint8_t* row = buffer.get() + y * pitch;
    for (int x = 0; x < header.width; ++x) {
      const uint32_t value =
          static_cast<size_t>(x) < length ? colours[static_cast<uint8_t>(line[x])] : 0;
      // Stored lowest byte first: 0xFF112233 becomes 33 22 11 FF, blue to alpha.
      row[x * 4] = static_cast<uint8_t>(value);
      row[x * 4 + 1] = static_cast<uint8_t>(value >> 8);
      row[x * 4 + 2] = static_cast<uint8_t>(value >> 16);
      row[x * 4 + 3] = static_cast<uint8_t>(value >> 24);
    }
  }
  // Taken before the move, because the order in which call arguments are evaluated is not fixed.
  uint8_t* rows = buffer.get();
  SetPixels(std::move(buffer), rows, static_cast<ptrdiff_t>(pitch), header.width, header.height,
            kLayoutA8R8G8B8, nullptr);
  return 0;
}

bool cXPMImage::ReadSize(const char*, int* width, int* height) {
  XpmHeader header;
  if (lineCount_ < 1 || !ReadHeader(lines_[0], &header)) return false;
  if (width) *width = header.width;
  if (height) *height = header.height;
  return true;
}
