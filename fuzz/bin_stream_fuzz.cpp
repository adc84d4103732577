// Map files and object records are read through the binary map stream: any
// bytes, read in any order of primitives, must neither fault nor read past the
// stream; a failed stream must stay failed and give neutral values; and what
// was read before a failure must write back as the very bytes it came from.
//
// Input: one byte n, then n bytes naming the reads to make (the low three bits
// pick a primitive or a cursor move, whose position comes from the upper five
// bits), then the stream itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "game/rules/bin_stream.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

// The bytes written back since `start` are exactly the stream's bytes up to
// the reader's cursor.
void CheckSegment(const BinWriter& writer, const BinReader& reader, const uint8_t* stream,
                  int start) {
  const auto& bytes = writer.Bytes();
  Check(static_cast<int>(bytes.size()) == reader.Cursor() - start);
  Check(bytes.empty() || std::memcmp(bytes.data(), stream + start, bytes.size()) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const size_t opCount = data[0] < size - 1 ? data[0] : size - 1;
  const uint8_t* ops = data + 1;
  const uint8_t* stream = ops + opCount;
  const size_t streamSize = size - 1 - opCount;

  BinReader reader;
  reader.Assign(stream, streamSize);
  BinWriter writer;
  int segmentStart = 0;
  for (size_t i = 0; i < opCount && reader.Ok(); ++i) {
    const int before = reader.Cursor();
    switch (ops[i] & 7) {
      case 0:
        writer.WriteByte(reader.ReadByte());
        break;
      case 1:
        writer.WriteInt(reader.ReadInt());
        break;
      case 2:
        writer.WriteFloat(reader.ReadFloat());
        break;
      case 3:
        writer.WriteIntPair(reader.ReadIntPair());
        break;
      case 4:
        writer.WriteColor(reader.ReadColor());
        break;
      case 5: {
        const char* text = reader.ReadString();
        Check(std::strlen(text) <= static_cast<size_t>(kBinStringMaxLength));
        // A length byte of 128 to 255 reads as the empty text and stands for
        // itself alone.
        if (reader.Ok() && before < reader.Size() && stream[before] >= 128)
          writer.WriteByte(stream[before]);
        else
          Check(writer.WriteString(text));
        break;
      }
      default: {
        CheckSegment(writer, reader, stream, segmentStart);
        // Kind 6 moves to one of 32 points from the start to the end, kind 7
        // one byte before it (before the stream, at the first point).
        const int target = static_cast<int>(ops[i] >> 3) * static_cast<int>(streamSize) / 31;
        reader.SetCursor(target - (ops[i] & 7) + 6);
        writer.Clear();
        segmentStart = reader.Cursor();
        continue;
      }
    }
    Check(reader.Cursor() >= before && reader.Cursor() <= reader.Size());
    // A failed read stops after at most the first half of a pair.
    if (!reader.Ok()) Check(reader.Cursor() - before <= 4);
  }
  if (reader.Ok()) {
    CheckSegment(writer, reader, stream, segmentStart);
  } else {
    const int at = reader.Cursor();
    Check(reader.ReadInt() == 0 && reader.ReadByte() == 0 && reader.ReadString()[0] == 0);
    Check(reader.ReadIntPair() == IntPair{} && reader.ReadColor() == 0);
    Check(!reader.SetCursor(0) && reader.Cursor() == at);
  }
  return 0;
}
