#pragma once
// The binary map stream: the primitives of map.bin and of every map object's
// binary record. Values are little-endian with nothing between them:
//   byte      1 byte
//   int       4 bytes, signed two's complement
//   float     4 bytes, the IEEE-754 single-precision bit pattern
//   int pair  8 bytes, x then y
//   colour    4 bytes r, g, b, a (in memory 0xAARRGGBB)
//   string    a length byte n (1 to 127), the n bytes, one 0 byte; the empty
//             text is the single length byte 0
// A length byte of 128 to 255 reads as signed, that is as the empty text, and
// consumes only itself.
//
// The reader checks every read against the bytes it holds. A read that does
// not fit, or a string whose bytes are not exactly its text and one 0 byte (a
// stream out of step with the records its caller expects), fails the stream: it logs one line, and
// from then on every read gives 0 or the empty text and consumes nothing, so
// a loader reads on harmlessly and tests Ok() at the end of a record.
// Main thread only.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/base/int_pair.h"

inline constexpr int kBinStringMaxLength = 127;

class BinReader {
 public:
  // Replaces the content with a copy of the bytes (a stream not from a file).
  void Assign(const void* data, size_t size);
  // Loads the whole file (see LoadMapBinary).
  bool LoadFile(const char* name);
  // Releases the content: no file, no bytes, cursor 0, not failed.
  void Free();

  uint8_t ReadByte();
  int32_t ReadInt();
  float ReadFloat();
  IntPair ReadIntPair();
  uint32_t ReadColor();
  // The reader's own text buffer, valid until the next string read.
  const char* ReadString();

  // Whether the content came from a file (true also for an empty file).
  bool HasFile() const { return hasFile_; }
  // The file's name for the log: the one LoadFile was given, else "map.bin",
  // which a stream from memory stands for.
  const char* Name() const { return name_.empty() ? "map.bin" : name_.c_str(); }
  int Size() const { return static_cast<int>(bytes_.size()); }
  int Cursor() const { return cursor_; }
  int Remaining() const { return Size() - cursor_; }
  // Moves the read position; a position outside 0 .. Size() fails the stream.
  bool SetCursor(int position);
  // False once a read has failed, until the next Assign, LoadFile or Free.
  bool Ok() const { return !failed_; }

 private:
  // The next `count` bytes, or null (and the stream failed) when they are not
  // there.
  const uint8_t* Take(int count);
  void Fail(const char* what);

  std::vector<uint8_t> bytes_;
  std::string name_;
  int cursor_ = 0;
  bool hasFile_ = false;
  bool failed_ = false;
  char text_[256] = {};
};

// Collects a record in the same primitives; Save writes it as a whole file
// through the atomic writer.
class BinWriter {
 public:
  void WriteByte(uint8_t value);
  void WriteInt(int32_t value);
  void WriteFloat(float value);
  void WriteIntPair(IntPair value);
  void WriteColor(uint32_t argb);
  // A null text writes the empty text. A text of more than 127 bytes cannot be
  // stored: it is cut to its first 127 bytes (at a whole UTF-8 character) and
  // false is returned.
  bool WriteString(const char* text);

  const std::vector<uint8_t>& Bytes() const { return bytes_; }
  void Clear() { bytes_.clear(); }
  // Replaces the file `name` with the bytes; false when it cannot be written.
  bool Save(const char* name) const;

 private:
  std::vector<uint8_t> bytes_;
};

// The map stream: the one reader of the current level's map.bin.
BinReader& GetMapStream();
// Loads a whole file into the map stream. A null or empty name, or a file
// that does not exist, gives false and changes nothing. A file that exists
// but cannot be opened gives true and a stream without file or bytes; an
// empty file gives true and a stream with a file and no bytes.
bool LoadMapBinary(const char* name);
