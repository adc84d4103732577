/*
 * Reads and writes map records as plain bytes, lowest byte first, without field names or types, so
 * a reader must ask for values in exactly the order they were written. The reader holds the whole
 * stream in memory and takes its values through Take. Its first failure sticks: later reads give
 * zeros or empty texts, so a caller can read a whole record and check once at the end. The writer
 * gathers bytes in memory and Save writes them out in one go.
 */
#include "game/rules/bin_stream.h"

#include <cstring>
#include <string_view>

#include "engine/core/base/utf.h"
#include "engine/core/files/file_manager.h"
#include "engine/core/files/log.h"

namespace {

// Put together byte by byte, so neither the machine's byte order nor alignment matters: 78 56 34
// 12 gives 0x12345678. The casts come before the shifts to keep the top byte out of a sign bit.
uint32_t LoadU32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

void StoreU32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

}  // namespace

void BinReader::Assign(const void* data, size_t size) {
  // The old bytes go first, so data must not point into this reader's own buffer.
  Free();
  const auto* first = static_cast<const uint8_t*>(data);
  if (first && size) bytes_.assign(first, first + size);
}

bool BinReader::LoadFile(const char* name) {
  // A false return leaves the earlier stream in place, since Free comes later. True means the file
  // exists, not that it was read: one that cannot be opened leaves an empty stream.
  if (!name || !name[0] || !FileExists(name)) return false;
  Free();
  name_ = name;
  cFileBase* file = FileOpen(name, kFileModeRead);
  if (!file) {
    LogPrintf("Map stream: %s cannot be opened", name);
    return true;
  }
  hasFile_ = true;
  const int size = FileSize(file);
  if (size > 0) {
    bytes_.resize(static_cast<size_t>(size));
    const int read = FileRead(file, bytes_.data(), size);
    // A short read keeps what arrived; the records then run out of bytes and
    // fail cleanly.
    bytes_.resize(static_cast<size_t>(read > 0 ? read : 0));
  }
  FileClose(file);
  return true;
}

void BinReader::Free() {
  bytes_ = {};
  name_.clear();
  cursor_ = 0;
  hasFile_ = false;
  failed_ = false;
  text_[0] = 0;
}

void BinReader::Fail(const char* what) {
  // Only the first failure is logged, because those after it merely follow from it.
  if (!failed_)
    LogPrintf("Map stream %s: %s at byte %d of %d", name_.empty() ? "(memory)" : name_.c_str(),
              what, cursor_, Size());
  failed_ = true;
}

const uint8_t* BinReader::Take(int count) {
  if (failed_) return nullptr;
  // Compared with what remains, not by adding to the cursor, so the sum cannot overflow. A failed
  // take leaves the cursor where it was; the pointer returned is good only while the buffer stays
  // unchanged.
  if (count > Remaining()) {
    Fail("read past the end");
    return nullptr;
  }
  const uint8_t* p = bytes_.data() + cursor_;
  cursor_ += count;
  return p;
}

bool BinReader::SetCursor(int position) {
  if (failed_) return false;
  // A position equal to the size is allowed: it is the end of the stream.
  if (position < 0 || position > Size()) {
    Fail("position outside the stream");
    return false;
  }
  cursor_ = position;
  return true;
}

uint8_t BinReader::ReadByte() {
  const uint8_t* p = Take(1);
  return p ? p[0] : 0;
}

int32_t BinReader::ReadInt() {
  const uint8_t* p = Take(4);
  return p ? static_cast<int32_t>(LoadU32(p)) : 0;
}

float BinReader::ReadFloat() {
  const uint8_t* p = Take(4);
  if (!p) return 0.0f;
  const uint32_t bits = LoadU32(p);
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

IntPair BinReader::ReadIntPair() {
  IntPair pair;
  pair.x = ReadInt();
  pair.y = ReadInt();
  // If x arrives but y does not, the pair is zeroed as a whole.
  return failed_ ? IntPair{} : pair;
}

// Stored as red, green, blue, alpha but returned with alpha on top: 11 22 33 FF gives 0xFF112233.
uint32_t BinReader::ReadColor() {
  const uint8_t* p = Take(4);
  if (!p) return 0;
  return static_cast<uint32_t>(p[3]) << 24 | static_cast<uint32_t>(p[0]) << 16 |
         static_cast<uint32_t>(p[1]) << 8 | p[2];
}

// The result points to the reader's own text buffer and is overwritten by the next call, so copy
// it before reading on.
const char* BinReader::ReadString() {
  text_[0] = 0;
  const uint8_t* lengthByte = Take(1);
  if (!lengthByte) return text_;
  // Read as signed: a length byte of 128 or more turns negative and gives an empty text, which
  // limits the length to 127.
  const auto length = static_cast<int8_t>(*lengthByte);
  if (length <= 0) return text_;
  const int start = cursor_;
  const uint8_t* p = Take(length + 1);
  if (!p) return text_;
  // The writer stores a text's bytes without a 0 among them and one 0 after
  // them: anything else means the stream is out of step with its records.
  if (p[length] != 0 || std::memchr(p, 0, static_cast<size_t>(length))) {
    // Moved back so that the log names the place where the text begins.
    cursor_ = start;
    Fail("string without its 0 byte");
    return text_;
  }
  std::memcpy(text_, p, static_cast<size_t>(length));
  text_[length] = 0;
  return text_;
}

void BinWriter::WriteByte(uint8_t value) {
  bytes_.push_back(value);
}

void BinWriter::WriteInt(int32_t value) {
  StoreU32(bytes_, static_cast<uint32_t>(value));
}

void BinWriter::WriteFloat(float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  StoreU32(bytes_, bits);
}

void BinWriter::WriteIntPair(IntPair value) {
  WriteInt(value.x);
  WriteInt(value.y);
}

void BinWriter::WriteColor(uint32_t argb) {
  bytes_.push_back(static_cast<uint8_t>(argb >> 16));
  bytes_.push_back(static_cast<uint8_t>(argb >> 8));
  bytes_.push_back(static_cast<uint8_t>(argb));
  bytes_.push_back(static_cast<uint8_t>(argb >> 24));
}

bool BinWriter::WriteString(const char* text) {
  const std::string_view full = text ? text : "";
  // Too long a text is cut, and the return value tells whether it went in whole. "abc" is stored
  // as 03 61 62 63 00, an empty or null text as a single 00 without a closing 0, just as
  // ReadString expects.
  const size_t length = UTF8CutLength(full, kBinStringMaxLength);
  const bool whole = length == full.size();
  bytes_.push_back(static_cast<uint8_t>(length));
  if (length == 0) return whole;
  bytes_.insert(bytes_.end(), text, text + length);
  bytes_.push_back(0);
  return whole;
}

bool BinWriter::Save(const char* name) const {
  if (!name || !name[0]) return false;
  const int written =
      GetFileManager()->SaveFile(name, bytes_.data(), static_cast<int>(bytes_.size()));
  return written == static_cast<int>(bytes_.size());
}

BinReader& GetMapStream() {
  // One reader shared by all callers, made on the first call; each successful LoadMapBinary
  // replaces its contents.
  static BinReader stream;
  return stream;
}

bool LoadMapBinary(const char* name) {
  return GetMapStream().LoadFile(name);
}
