/*
 * Gives the particle kit read access to one file opened through the engine's file manager. The
 * constructor opens it and the destructor closes it; in between, the kit's 64-bit offsets and
 * unsigned byte counts are narrowed to the int the engine file takes. With no open file, reads
 * return 0 and seeks fail.
 */
#include "engine/render/pyro/pyro_file_io.h"

#include <algorithm>
#include <climits>

#include "engine/core/files/file_manager.h"

namespace {

bool FitsInt(int64_t value) {
  return value >= INT_MIN && value <= INT_MAX;
}

}  // namespace

QVEnginePyroFileIO::QVEnginePyroFileIO(const char* fileName) {
  if (!fileName) return;
  file_ = GetFileManager()->Open(fileName, kFileModeRead);
  if (file_) size_ = std::max(0, file_->GetSize());
}

QVEnginePyroFileIO::~QVEnginePyroFileIO() {
  if (file_) GetFileManager()->Close(file_);
}

uint32_t QVEnginePyroFileIO::Read(void* buffer, uint32_t bytes) {
  if (!file_ || !buffer || bytes == 0) return 0;
  const int got = file_->Read(buffer, static_cast<int>(std::min<uint32_t>(bytes, INT_MAX)));
  return got > 0 ? static_cast<uint32_t>(got) : 0;
}

uint32_t QVEnginePyroFileIO::Write(const void*, uint32_t) {
  return 0;
}

bool QVEnginePyroFileIO::Seek(int64_t offset, Origin origin) {
  if (!file_) return false;
  switch (origin) {
    case kBegin:
      return FitsInt(offset) && file_->Seek(static_cast<int>(offset));
    case kCurrent:
      return FitsInt(offset) && file_->SeekRelative(static_cast<int>(offset));
    case kEnd:
      // The offset counts back from the end: size 1000 and offset 100 seek to 900.
      return FitsInt(offset) && FitsInt(size_ - offset) &&
             file_->Seek(static_cast<int>(size_ - offset));
  }
  return false;
}

int64_t QVEnginePyroFileIO::Tell() {
  return file_ ? file_->Tell() : 0;
}
