/*
 * Unpacks one named zip entry from a byte buffer by giving minizip a set of file callbacks that
 * work on memory. Opening makes a cursor over the caller's bytes, reads and seeks move that
 * cursor, and closing frees it. The entry is gathered in a local string and handed to the caller
 * only once its length and checksum have been confirmed.
 */
#include "engine/core/files/memory_zip.h"

#include <ioapi.h>
#include <unzip.h>

#include <cstring>
#include <utility>

namespace {

struct MemoryStream {
  const unsigned char* data;
  ZPOS64_T size;
  ZPOS64_T position;
};

voidpf ZCALLBACK Open(voidpf opaque, const void*, int mode) {
  if ((mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) != ZLIB_FILEFUNC_MODE_READ) return nullptr;
  auto* source = static_cast<MemoryStream*>(opaque);
  // Each open gets its own cursor at 0, with `source` as the template; Close deletes that copy,
  // not the bytes.
  return new MemoryStream{source->data, source->size, 0};
}

uLong ZCALLBACK Read(voidpf, voidpf stream, void* buffer, uLong count) {
  auto* s = static_cast<MemoryStream*>(stream);
  // A read near the end is cut short: with size 100 and position 90, a request for 32 copies and
  // returns 10.
  const ZPOS64_T left = s->position < s->size ? s->size - s->position : 0;
  const uLong n = count < left ? count : static_cast<uLong>(left);
  if (n) std::memcpy(buffer, s->data + s->position, n);
  s->position += n;
  return n;
}

uLong ZCALLBACK Write(voidpf, voidpf, const void*, uLong) {
  return 0;
}

ZPOS64_T ZCALLBACK Tell(voidpf, voidpf stream) {
  return static_cast<MemoryStream*>(stream)->position;
}

long ZCALLBACK Seek(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
  auto* s = static_cast<MemoryStream*>(stream);
  ZPOS64_T base = 0;
  switch (origin) {
    case ZLIB_FILEFUNC_SEEK_SET:
      base = 0;
      break;
    case ZLIB_FILEFUNC_SEEK_CUR:
      base = s->position;
      break;
    case ZLIB_FILEFUNC_SEEK_END:
      base = s->size;
      break;
    default:
      return -1;
  }
  // minizip passes backwards offsets from the end as wrapped unsigned values.
  const ZPOS64_T target = base + offset;
  // The wrap also serves the range check: with size 100, an offset of -22 from the end gives 78,
  // while -101 wraps to a huge value and is refused. Exactly `size` is allowed.
  if (target > s->size) return -1;
  s->position = target;
  return 0;
}

int ZCALLBACK Close(voidpf, voidpf stream) {
  delete static_cast<MemoryStream*>(stream);
  return 0;
}

int ZCALLBACK Error(voidpf, voidpf) {
  return 0;
}

}  // namespace

bool ReadZipEntryFromMemory(const void* bytes, size_t size, const char* entryName,
                            std::string& out) {
  if (!bytes || size == 0 || !entryName) return false;
  MemoryStream source{static_cast<const unsigned char*>(bytes), size, 0};
  zlib_filefunc64_def functions{};
  functions.zopen64_file = Open;
  functions.zread_file = Read;
  functions.zwrite_file = Write;
  functions.ztell64_file = Tell;
  functions.zseek64_file = Seek;
  functions.zclose_file = Close;
  functions.zerror_file = Error;
  functions.opaque = &source;

  unzFile zip = unzOpen2_64("memory", &functions);
  if (!zip) return false;
  bool ok = false;
  unz_file_info64 info{};
  if (unzLocateFile(zip, entryName, 1) == UNZ_OK &&
      unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) == UNZ_OK &&
      info.uncompressed_size <= kMaxMemoryZipEntry && unzOpenCurrentFile(zip) == UNZ_OK) {
    std::string data(static_cast<size_t>(info.uncompressed_size), '\0');
    size_t got = 0;
    while (got < data.size()) {
      const int n =
          unzReadCurrentFile(zip, data.data() + got, static_cast<unsigned>(data.size() - got));
      // Zero means the data ended early and a negative value is an error; either leaves `got`
      // short, so the entry is refused.
      if (n <= 0) break;
      got += static_cast<size_t>(n);
    }
    // The CRC check happens when the entry is closed after a full read.
    const int closed = unzCloseCurrentFile(zip);
    ok = got == data.size() && closed == UNZ_OK;
    if (ok) out = std::move(data);
  }
  unzClose(zip);
  return ok;
}
