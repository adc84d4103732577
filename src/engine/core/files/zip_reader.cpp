#include "engine/core/files/zip_reader.h"

#include <sys/types.h>
#include <unistd.h>
#include <unzip.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <string>

#include "engine/core/base/app_messages.h"
#include "engine/core/base/text.h"
#include "engine/core/files/file_names.h"
#include "engine/core/files/folders.h"
#include "engine/core/files/log.h"
#include "platform/system/memory_files.h"
#include "platform/system/paths.h"

namespace {

// The archive I/O layer. minizip sees the window [base, base + size) of the
// pack file as if it were the whole file; positions below are relative to the
// window's start. Each stream keeps its own state, so nothing is shared
// between opens. minizip reads the directory a few bytes at a time and seeks
// before every record, so the stream serves reads from a block of its own and
// a seek only moves the position.
struct WindowStream {
  FILE* file = nullptr;
  int64_t base = 0;
  int64_t size = 0;
  int64_t position = 0;
  std::vector<char> block;
  int64_t blockStart = 0;  // window position of block[0]
  size_t blockLength = 0;
};

struct FileWindow {
  std::string diskPath;
  int64_t base;
  int64_t size;  // 0: up to the end of the file
};

voidpf ZCALLBACK WindowOpen(voidpf opaque, const void*, int mode) {
  auto* window = static_cast<FileWindow*>(opaque);
  if ((mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) != ZLIB_FILEFUNC_MODE_READ) return nullptr;
  FILE* file = platform::OpenFileStream(window->diskPath, "rb");
  if (!file) return nullptr;
  // The window never reaches past the end of the file, so that minizip's
  // search for the directory from the end starts where the bytes are.
  off_t length = -1;
  if (fseeko(file, 0, SEEK_END) == 0) length = ftello(file);
  if (length < 0 || window->base > length) {
    std::fclose(file);
    return nullptr;
  }
  const int64_t available = length - window->base;
  if (window->size == 0 || window->size > available) window->size = available;
  auto* stream = new WindowStream();
  stream->file = file;
  stream->base = window->base;
  stream->size = window->size;
  stream->block.resize(static_cast<size_t>(std::min<int64_t>(window->size, 64 * 1024)));
  return stream;
}

uLong ZCALLBACK WindowRead(voidpf, voidpf stream, void* buffer, uLong count) {
  auto* s = static_cast<WindowStream*>(stream);
  char* out = static_cast<char*>(buffer);
  uLong done = 0;
  while (done < count && s->position < s->size) {
    const bool inBlock = s->position >= s->blockStart &&
                         s->position < s->blockStart + static_cast<int64_t>(s->blockLength);
    if (!inBlock) {
      const int64_t want =
          std::min<int64_t>(static_cast<int64_t>(s->block.size()), s->size - s->position);
      if (fseeko(s->file, static_cast<off_t>(s->base + s->position), SEEK_SET) != 0) break;
      const size_t got = std::fread(s->block.data(), 1, static_cast<size_t>(want), s->file);
      if (got == 0) break;
      s->blockStart = s->position;
      s->blockLength = static_cast<size_t>(got);
    }
    const size_t offset = static_cast<size_t>(s->position - s->blockStart);
    const size_t take = std::min<size_t>(s->blockLength - offset, count - done);
    std::memcpy(out + done, s->block.data() + offset, take);
    done += static_cast<uLong>(take);
    s->position += static_cast<int64_t>(take);
  }
  return done;
}

uLong ZCALLBACK WindowWrite(voidpf, voidpf, const void*, uLong) {
  return 0;
}

ZPOS64_T ZCALLBACK WindowTell(voidpf, voidpf stream) {
  return static_cast<ZPOS64_T>(static_cast<WindowStream*>(stream)->position);
}

// Offsets from the current position and from the end are signed, as with
// fseek, although minizip passes them unsigned. A position before the start
// is refused; one past the end is allowed and reads nothing there.
long ZCALLBACK WindowSeek(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
  auto* s = static_cast<WindowStream*>(stream);
  const int64_t signedOffset = static_cast<int64_t>(offset);
  int64_t target;
  switch (origin) {
    case ZLIB_FILEFUNC_SEEK_SET:
      if (offset > static_cast<ZPOS64_T>(INT64_MAX / 2)) return -1;
      target = signedOffset;
      break;
    case ZLIB_FILEFUNC_SEEK_CUR:
      if (signedOffset > INT64_MAX / 2 || signedOffset < -INT64_MAX / 2) return -1;
      target = s->position + signedOffset;
      break;
    case ZLIB_FILEFUNC_SEEK_END:
      if (signedOffset > INT64_MAX / 2 || signedOffset < -INT64_MAX / 2) return -1;
      target = s->size + signedOffset;
      break;
    default:
      return 0;
  }
  if (target < 0) return -1;
  s->position = target;
  return 0;
}

int ZCALLBACK WindowClose(voidpf, voidpf stream) {
  auto* s = static_cast<WindowStream*>(stream);
  std::fclose(s->file);
  delete s;
  return 0;
}

int ZCALLBACK WindowError(voidpf, voidpf) {
  return 0;
}

uint64_t LittleEndian(const unsigned char* bytes, int count) {
  uint64_t value = 0;
  for (int i = count - 1; i >= 0; --i) value = (value << 8) | bytes[i];
  return value;
}

// Archives written for zip64 keep 0xFFFFFFFF in an entry's 32-bit size fields
// and the true sizes in its zip64 extra field (id 1): the uncompressed size,
// then the compressed one, each only when its 32-bit field overflowed. The
// system's minizip leaves such sizes at 0xFFFFFFFF, so they are read here
// from the central directory's extra field.
void ReadZip64Sizes(const std::vector<unsigned char>& extra, unz_file_info64& info) {
  constexpr ZPOS64_T kOverflow = 0xFFFFFFFFu;
  size_t at = 0;
  while (at + 4 <= extra.size()) {
    const auto id = LittleEndian(&extra[at], 2);
    const auto size = static_cast<size_t>(LittleEndian(&extra[at + 2], 2));
    at += 4;
    if (size > extra.size() - at) return;
    if (id == 1) {
      size_t field = at;
      for (ZPOS64_T* value : {&info.uncompressed_size, &info.compressed_size}) {
        if (*value != kOverflow) continue;
        if (field + 8 > at + size) return;
        *value = LittleEndian(&extra[field], 8);
        field += 8;
      }
      return;
    }
    at += size;
  }
}

// Why minizip found no archive in the window [base, base + size) of the
// file (size 0: up to its end), in words for whoever made the pack: the
// end-of-directory record is looked for as minizip looks for it, in the
// last 64 KiB of the window.
std::string WhyNoArchive(const std::string& diskPath, int64_t base, int64_t size) {
  FILE* file = platform::OpenFileStream(diskPath, "rb");
  if (!file) {
    if (errno == ENOENT) return "there is no such file";
    return std::string("it cannot be opened (") + std::strerror(errno) + ")";
  }
  off_t length = -1;
  if (fseeko(file, 0, SEEK_END) == 0) length = ftello(file);
  std::string why;
  if (length < 0) {
    why = "its length cannot be read";
  } else if (base > length) {
    why = "the pack is to start at byte " + std::to_string(base) + ", past the end of the file (" +
          std::to_string(length) + " bytes)";
  } else {
    const int64_t available = length - base;
    const int64_t window = size == 0 || size > available ? available : size;
    constexpr int64_t kRecord = 22;  // the end-of-directory record without its comment
    const int64_t tail = std::min<int64_t>(window, 0xFFFF + kRecord);
    std::vector<unsigned char> bytes(static_cast<size_t>(tail));
    unsigned char head[4] = {};
    bool read = fseeko(file, static_cast<off_t>(base + window - tail), SEEK_SET) == 0 &&
                std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
    read = read && fseeko(file, static_cast<off_t>(base), SEEK_SET) == 0 &&
           (window < 4 || std::fread(head, 1, 4, file) == 4);
    int64_t record = -1;  // within `bytes`
    for (int64_t at = tail - kRecord; read && at >= 0 && record < 0; --at)
      if (std::memcmp(&bytes[static_cast<size_t>(at)], "PK\x05\x06", 4) == 0) record = at;
    if (window == 0) {
      why = "it is empty";
    } else if (!read) {
      why = "its bytes cannot be read";
    } else if (record < 0) {
      why = std::memcmp(head, "PK\x03\x04", 4) == 0
                ? "it ends before its zip directory: the file is cut short"
                : "it is not a zip archive";
    } else {
      const unsigned char* r = &bytes[static_cast<size_t>(record)];
      const auto directorySize = static_cast<int64_t>(LittleEndian(r + 12, 4));
      const auto directoryStart = static_cast<int64_t>(LittleEndian(r + 16, 4));
      const int64_t recordAt = window - tail + record;
      if (directoryStart == 0xFFFFFFFF || directorySize == 0xFFFFFFFF) {
        why = "its zip64 directory cannot be read";
      } else if (directoryStart + directorySize > recordAt) {
        why = "its zip directory (" + std::to_string(directorySize) + " bytes from byte " +
              std::to_string(directoryStart) + ") lies past the end of the file (its last " +
              "record stands at byte " + std::to_string(recordAt) + "): it is cut short or damaged";
      } else {
        why = "its zip directory cannot be read";
      }
    }
  }
  std::fclose(file);
  return why;
}

}  // namespace

cFileArchive::~cFileArchive() {
  Close();
}

bool cFileArchive::Close() {
  if (stream_) {
    std::fclose(stream_);
    stream_ = nullptr;
  }
  return true;
}

int cFileArchive::Read(void* buffer, int count) {
  if (!stream_ || !buffer || count <= 0 || position_ >= size_) return 0;
  count = std::min(count, size_ - position_);
  const int64_t at = dataOffset_ + position_;
  if (at != streamAt_) {
    if (fseeko(stream_, static_cast<off_t>(at), SEEK_SET) != 0) return 0;
    streamAt_ = at;
  }
  const size_t got = std::fread(buffer, 1, static_cast<size_t>(count), stream_);
  position_ += static_cast<int>(got);
  streamAt_ = got == static_cast<size_t>(count) ? at + count : -1;
  return static_cast<int>(got);
}

int cFileArchive::Write(const void*, int) {
  return 0;
}

bool cFileArchive::Seek(int position) {
  // A negative position would read the bytes in front of the entry.
  if (!stream_ || position < 0) return false;
  position_ = position;
  return true;
}

std::string cZipReader::EntryKey(const char* name) {
  return WithBackslashes(LowerAscii(name ? name : ""));
}

void cZipReader::Fail(const char* shownName, const char* detail) const {
  std::string text = std::string("Failed to initialize resource pack: ") + shownName;
  if (detail) text = text + " (" + detail + ")";
  DebugOutPrintf("%s", text.c_str());
  appPrompt("Respack error", text.c_str(), "Continue", 0, nullptr);
}

bool cZipReader::Open(const char* packName, int64_t baseOffset, int64_t size) {
  if (packName && packName[0]) packPath_ = packName;
  if (!IsAbsolutePath(packPath_.c_str())) packPath_ = JoinPath(GetWorkingFolder(), packPath_);
  if (baseOffset > 0) window_.baseOffset = baseOffset;
  if (size > 0) window_.size = size;
  const char* shownName = packName && packName[0] ? packName : packPath_.c_str();

  // The index belongs to one pack file: entries of an earlier one would point
  // into the wrong bytes.
  index_.clear();
  diskPath_ = platform::NativePath(packPath_);

  FileWindow window{diskPath_, window_.baseOffset, window_.size};
  zlib_filefunc64_def functions{};
  functions.zopen64_file = WindowOpen;
  functions.zread_file = WindowRead;
  functions.zwrite_file = WindowWrite;
  functions.ztell64_file = WindowTell;
  functions.zseek64_file = WindowSeek;
  functions.zclose_file = WindowClose;
  functions.zerror_file = WindowError;
  functions.opaque = &window;

  unzFile zip = unzOpen2_64(packPath_.c_str(), &functions);
  if (!zip) {
    const std::string why = WhyNoArchive(diskPath_, window_.baseOffset, window_.size);
    LogPrintf("Resource pack %s is not used: %s; every file is read from the disk", shownName,
              why.c_str());
    Fail(shownName, why.c_str());
    return false;
  }
  window_.size = window.size;

  bool complete = true;
  int skipped = 0;
  std::string firstSkipped;  // the first entry skipped and why, for the log
  const auto skip = [&](const std::string& entry, const char* why) {
    if (skipped++ == 0) firstSkipped = entry + ": " + why;
  };
  std::vector<unsigned char> extra;
  int index = 0;
  for (int rc = unzGoToFirstFile(zip); rc == UNZ_OK; rc = unzGoToNextFile(zip), ++index) {
    const std::string number = "entry " + std::to_string(index + 1);
    unz_file_info64 info{};
    if (unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) {
      skip(number, "its directory record cannot be read");
      continue;
    }
    std::string name(info.size_filename + 1, '\0');
    extra.assign(info.size_file_extra, 0);
    const bool named = unzGetCurrentFileInfo64(zip, nullptr, name.data(), name.size(), extra.data(),
                                               extra.size(), nullptr, 0) == UNZ_OK;
    name.resize(std::char_traits<char>::length(name.c_str()));
    // Read before the entry is opened, so that a method minizip cannot open
    // is reported like any other compression.
    if (info.compression_method != 0) {
      LogPrintf(
          "Resource pack %s: %s is compressed (method %lu), and a pack's entries must be "
          "stored without compression: it and every entry after it are read from the disk",
          shownName, named ? name.c_str() : number.c_str(), info.compression_method);
      char text[1024];
      FormatText(text, sizeof text, "Respack %s must be an archive with NO COMPRESSION", shownName);
      appPrompt("Respack error", text, "Continue", 0, nullptr);
      complete = false;
      break;
    }
    if (!named) {
      skip(number, "its name cannot be read");
      continue;
    }
    ReadZip64Sizes(extra, info);
    if (unzOpenCurrentFile(zip) != UNZ_OK) {
      skip(name, "its local header cannot be read");
      continue;
    }
    const int64_t dataPosition = static_cast<int64_t>(unzGetCurrentFileZStreamPos64(zip));
    unzCloseCurrentFile(zip);

    // Empty entries (folders, empty files) are left to the disk.
    if (info.uncompressed_size == 0) continue;
    // A stored entry is its own bytes: a size that disagrees, encryption, or
    // data outside the archive would hand out bytes that are not the file.
    const bool fits = info.uncompressed_size <= static_cast<ZPOS64_T>(INT_MAX) &&
                      dataPosition >= 0 &&
                      dataPosition + static_cast<int64_t>(info.uncompressed_size) <= window_.size;
    const char* damage = info.compressed_size != info.uncompressed_size ? "its two sizes differ"
                         : (info.flag & 1) != 0                         ? "it is encrypted"
                         : !fits ? "its bytes lie outside the pack"
                                 : nullptr;
    if (damage) {
      DebugOutPrintf("Respack %s: entry %s is damaged and skipped", shownName, name.c_str());
      skip(name, damage);
      continue;
    }
    index_[EntryKey(name.c_str())] = Entry{dataPosition, static_cast<int>(info.uncompressed_size)};
  }
  unzClose(zip);
  // Skipped entries come from the disk, which may hold other files or none:
  // the player is told as for a pack that cannot be opened.
  if (skipped > 0) {
    LogPrintf(
        "Resource pack %s: %d entries cannot be read (the first, %s); they are read from the "
        "disk",
        shownName, skipped, firstSkipped.c_str());
    char detail[64];
    FormatText(detail, sizeof detail, "%d entries cannot be read", skipped);
    Fail(shownName, detail);
    complete = false;
  }
  return complete;
}

const cZipReader::Entry* cZipReader::Find(const char* relativePath) const {
  if (!relativePath || index_.empty()) return nullptr;
  const auto it = index_.find(EntryKey(relativePath));
  return it == index_.end() ? nullptr : &it->second;
}

bool cZipReader::Contains(const char* relativePath) const {
  return Find(relativePath) != nullptr;
}

int cZipReader::EntrySize(const char* relativePath) const {
  const Entry* entry = Find(relativePath);
  return entry ? entry->size : 0;
}

cFileArchive* cZipReader::OpenEntry(const char* relativePath) const {
  const Entry* entry = Find(relativePath);
  if (!entry) return nullptr;
  FILE* stream = platform::OpenFileStream(diskPath_, "rb");
  if (!stream) return nullptr;
  return new cFileArchive(stream, entry->dataOffset + window_.baseOffset, entry->size);
}

std::vector<std::string> cZipReader::EntryKeys() const {
  std::vector<std::string> keys;
  keys.reserve(index_.size());
  for (const auto& [key, entry] : index_) keys.push_back(key);
  std::sort(keys.begin(), keys.end());
  return keys;
}
