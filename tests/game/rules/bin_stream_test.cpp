// The binary map stream: the bytes of each primitive, round trips through a
// file, and streams that are short or out of step.
#include "game/rules/bin_stream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "rules_fixture.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Checks the writer and reader of the binary map format against fixed byte lists and against each
// other. Where many inputs share one check, a table pairs lambdas with the bytes or the cursor
// expected, and a loop runs each case on a fresh reader. A read that fails leaves the cursor at
// the piece it could not read, and the stream then stays failed until new bytes are loaded. The
// file tests go through the shared stream of GetMapStream, the others through local readers.
class BinStreamTest : public rules_fixture::RulesTest {
 protected:
  // The map stream outlives a test, so it is freed here; otherwise the next test would begin with
  // this one's bytes and failed state.
  void TearDown() override {
    GetMapStream().Free();
    RulesTest::TearDown();
  }
};

TEST_F(BinStreamTest, PrimitivesAsBytesAndBack) {
  struct Case {
    const char* what;
    std::function<void(BinWriter&)> write;
    Bytes bytes;
    std::function<void(BinReader&)> check;
  };
  // Ints and floats are stored with the lowest byte first: 0x01020304 gives 4, 3, 2, 1. A colour
  // is not stored that way: 0x80102030 gives 16, 32, 48, 128, so the three lower bytes come
  // highest first and the top byte comes last. A string is a length byte, the text and a 0 byte,
  // but an empty or null one is the length byte alone.
  const Case cases[] = {
      {"byte",
       [](BinWriter& w) { w.WriteByte(0xAB); },
       {0xAB},
       [](BinReader& r) { EXPECT_EQ(r.ReadByte(), 0xAB); }},
      {"int",
       [](BinWriter& w) { w.WriteInt(0x01020304); },
       {4, 3, 2, 1},
       [](BinReader& r) { EXPECT_EQ(r.ReadInt(), 0x01020304); }},
      {"negative int",
       [](BinWriter& w) { w.WriteInt(-2); },
       {0xFE, 0xFF, 0xFF, 0xFF},
       [](BinReader& r) { EXPECT_EQ(r.ReadInt(), -2); }},
      {"float",
       [](BinWriter& w) { w.WriteFloat(1.0f); },
       {0, 0, 0x80, 0x3F},
       [](BinReader& r) { EXPECT_EQ(r.ReadFloat(), 1.0f); }},
      {"int pair",
       [](BinWriter& w) {
         w.WriteIntPair({1, -1});
       },
       {1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF},
       [](BinReader& r) {
         // The parentheses keep the macro from splitting its arguments at the comma inside the
         // braces.
         EXPECT_EQ(r.ReadIntPair(), (IntPair{1, -1}));
       }},
      {"colour",
       [](BinWriter& w) { w.WriteColor(0x80102030); },
       {16, 32, 48, 128},
       [](BinReader& r) { EXPECT_EQ(r.ReadColor(), 0x80102030u); }},
      {"string",
       [](BinWriter& w) { EXPECT_TRUE(w.WriteString("abc")); },
       {3, 'a', 'b', 'c', 0},
       [](BinReader& r) { EXPECT_STREQ(r.ReadString(), "abc"); }},
      {"empty string",
       [](BinWriter& w) { EXPECT_TRUE(w.WriteString("")); },
       {0},
       [](BinReader& r) { EXPECT_STREQ(r.ReadString(), ""); }},
      {"null string",
       [](BinWriter& w) { EXPECT_TRUE(w.WriteString(nullptr)); },
       {0},
       [](BinReader& r) { EXPECT_STREQ(r.ReadString(), ""); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BinWriter writer;
    c.write(writer);
    EXPECT_EQ(writer.Bytes(), c.bytes);
    BinReader reader;
    reader.Assign(c.bytes.data(), c.bytes.size());
    c.check(reader);
    // The cursor at the very end shows that the reader took exactly what the writer made,
    // including a string's closing 0, which the returned text cannot show.
    EXPECT_EQ(reader.Cursor(), static_cast<int>(c.bytes.size()));
    EXPECT_TRUE(reader.Ok());
  }
}

TEST_F(BinStreamTest, RecordRoundTripsThroughAFile) {
  // Text of the greatest length must come back uncut, and in the first record the same field is
  // empty, so both ends of the range are covered.
  const std::string longest(kBinStringMaxLength, 'n');
  BinWriter writer;
  writer.WriteInt(2);
  for (int i = 0; i < 2; ++i) {
    writer.WriteString(i ? "Tree2" : "Barn1");
    writer.WriteByte(static_cast<uint8_t>(0x80 | i));
    writer.WriteIntPair({100 * i, -50});
    writer.WriteFloat(0.25f * static_cast<float>(i) - 3.5f);
    writer.WriteColor(0xFF00FF00u + static_cast<uint32_t>(i));
    writer.WriteString(i ? longest.c_str() : "");
  }
  ASSERT_TRUE(writer.Save("map.bin"));

  ASSERT_TRUE(LoadMapBinary("map.bin"));
  BinReader& stream = GetMapStream();
  EXPECT_TRUE(stream.HasFile());
  EXPECT_EQ(stream.Size(), static_cast<int>(writer.Bytes().size()));
  BinWriter again;
  const int count = stream.ReadInt();
  again.WriteInt(count);
  // The stream holds no field names or types, so these reads must keep the exact order of the
  // writes above; one swapped pair would put all later fields out of step.
  for (int i = 0; i < count; ++i) {
    again.WriteString(stream.ReadString());
    again.WriteByte(stream.ReadByte());
    again.WriteIntPair(stream.ReadIntPair());
    again.WriteFloat(stream.ReadFloat());
    again.WriteColor(stream.ReadColor());
    again.WriteString(stream.ReadString());
  }
  EXPECT_TRUE(stream.Ok());
  EXPECT_EQ(stream.Remaining(), 0);
  ASSERT_TRUE(again.Save("copy.bin"));
  // Comparing the two files byte for byte covers every field at once, so a value that changed on
  // its way through the reader shows up here.
  EXPECT_EQ(Read("copy.bin"), Read("map.bin"));
}

TEST_F(BinStreamTest, LengthByteIsSigned) {
  // As signed bytes, 0x80 is -128 and 0xFF is -1. Both read as an empty string and take only the
  // length byte, with no closing 0 expected, so the cursor goes 1, 2 and then 5 after the "z"
  // record.
  const Bytes bytes = {0x80, 0xFF, 1, 'z', 0};
  BinReader reader;
  reader.Assign(bytes.data(), bytes.size());
  EXPECT_STREQ(reader.ReadString(), "");
  EXPECT_EQ(reader.Cursor(), 1);
  EXPECT_STREQ(reader.ReadString(), "");
  EXPECT_STREQ(reader.ReadString(), "z");
  EXPECT_EQ(reader.Cursor(), 5);
  EXPECT_TRUE(reader.Ok());
}

TEST_F(BinStreamTest, ShortOrMisalignedStreamsFailAndReadNothingMore) {
  struct Case {
    const char* what;
    Bytes bytes;
    std::function<void(BinReader&)> read;
    int cursorAfter;
  };
  // Where the cursor stops depends on how much of the value was read. A lone int of 3 bytes leaves
  // it at 0. The pair reads its first int, stops at 4, and still returns a default pair rather
  // than half a value. A string has already taken its length byte, so it stops at 1 whatever is
  // wrong with its text.
  const Case cases[] = {
      {"int of 3 bytes", {1, 2, 3}, [](BinReader& r) { EXPECT_EQ(r.ReadInt(), 0); }, 0},
      {"float of 2 bytes", {1, 2}, [](BinReader& r) { EXPECT_EQ(r.ReadFloat(), 0.0f); }, 0},
      {"second half of a pair",
       {1, 0, 0, 0, 2},
       [](BinReader& r) { EXPECT_EQ(r.ReadIntPair(), (IntPair{})); },
       4},
      {"colour of 3 bytes", {1, 2, 3}, [](BinReader& r) { EXPECT_EQ(r.ReadColor(), 0u); }, 0},
      {"byte of nothing", {}, [](BinReader& r) { EXPECT_EQ(r.ReadByte(), 0); }, 0},
      {"string of nothing", {}, [](BinReader& r) { EXPECT_STREQ(r.ReadString(), ""); }, 0},
      {"string text cut short",
       {5, 'a', 'b'},
       [](BinReader& r) { EXPECT_STREQ(r.ReadString(), ""); },
       1},
      {"string without its 0 byte",
       {2, 'a', 'b'},
       [](BinReader& r) { EXPECT_STREQ(r.ReadString(), ""); },
       1},
      {"string followed by another byte than 0",
       {2, 'a', 'b', 'c', 0},
       [](BinReader& r) { EXPECT_STREQ(r.ReadString(), ""); },
       1},
      {"string with a 0 inside its text",
       {3, 'a', 0, 'b', 0},
       [](BinReader& r) { EXPECT_STREQ(r.ReadString(), ""); },
       1},
      {"position past the end", {1, 2}, [](BinReader& r) { EXPECT_FALSE(r.SetCursor(3)); }, 0},
      {"negative position", {1, 2}, [](BinReader& r) { EXPECT_FALSE(r.SetCursor(-1)); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BinReader reader;
    reader.Assign(c.bytes.data(), c.bytes.size());
    c.read(reader);
    // A refused SetCursor counts as a failure too, just like a short read.
    EXPECT_FALSE(reader.Ok());
    EXPECT_EQ(reader.Cursor(), c.cursorAfter);
    // A failed stream stays failed and gives neutral values.
    EXPECT_FALSE(reader.SetCursor(0));
    EXPECT_EQ(reader.ReadByte(), 0);
    EXPECT_STREQ(reader.ReadString(), "");
    EXPECT_EQ(reader.Cursor(), c.cursorAfter);
  }
}

TEST_F(BinStreamTest, CursorMovesWithinTheStream) {
  const Bytes bytes = {9, 0, 0, 0, 7, 0, 0, 0};
  BinReader reader;
  reader.Assign(bytes.data(), bytes.size());
  EXPECT_TRUE(reader.SetCursor(4));
  EXPECT_EQ(reader.ReadInt(), 7);
  // After the second int the cursor is already at 8, one past the last byte. Position 9 would
  // fail, as the case of position 3 in 2 bytes does above.
  EXPECT_TRUE(reader.SetCursor(8));  // the end itself is a valid position
  EXPECT_TRUE(reader.SetCursor(0));
  EXPECT_EQ(reader.ReadInt(), 9);
  EXPECT_TRUE(reader.Ok());
}

TEST_F(BinStreamTest, OverlongTextIsCutAtAWholeCharacter) {
  BinWriter writer;
  // False here means that the text was cut, not that nothing was written: the shortened string is
  // in the buffer and can be read back.
  EXPECT_FALSE(writer.WriteString(std::string(200, 'a').c_str()));
  // The length byte, 127 bytes of text and the closing 0. A signed length byte can hold no more
  // than 127.
  ASSERT_EQ(writer.Bytes().size(), 1u + 127u + 1u);
  EXPECT_EQ(writer.Bytes()[0], 127);

  writer.Clear();
  // 126 bytes, then a two-byte character that would end at byte 128.
  EXPECT_FALSE(writer.WriteString((std::string(126, 'b') + "\xC3\xA9").c_str()));
  // 126 + 2 is 128, one over the limit, so the whole character is dropped. Cutting at 127 would
  // leave half of a UTF-8 sequence at the end.
  EXPECT_EQ(writer.Bytes()[0], 126);
  BinReader reader;
  reader.Assign(writer.Bytes().data(), writer.Bytes().size());
  EXPECT_EQ(std::string(reader.ReadString()), std::string(126, 'b'));
  EXPECT_TRUE(reader.Ok());
}

TEST_F(BinStreamTest, LoadMapBinaryOutcomes) {
  BinReader& stream = GetMapStream();
  // These four bytes are a marker: after the failed loads the size must still be 4, which shows
  // that a failure does not touch the stream.
  const Bytes before = {1, 2, 3, 4};
  stream.Assign(before.data(), before.size());
  EXPECT_FALSE(LoadMapBinary(nullptr));
  EXPECT_FALSE(LoadMapBinary(""));
  EXPECT_FALSE(LoadMapBinary("data/maps/9/map.bin"));
  EXPECT_EQ(stream.Size(), 4);  // unchanged
  EXPECT_FALSE(stream.HasFile());

  Put("data/maps/9/MAP.BIN", "");  // names are found without regard to case
  // The path differs from the stored file in its separators and its case, and must still find it.
  EXPECT_TRUE(LoadMapBinary("data\\maps\\9\\map.bin"));
  EXPECT_TRUE(stream.HasFile());
  // An empty file loads successfully; only the first read from it fails.
  EXPECT_EQ(stream.Size(), 0);
  EXPECT_EQ(stream.ReadInt(), 0);
  EXPECT_FALSE(stream.Ok());

  // The length is given because a string built from the literal alone would end at its first 0
  // byte and hold just the 5.
  Put("data/maps/9/MAP.BIN", std::string("\x05\x00\x00\x00", 4));
  EXPECT_TRUE(LoadMapBinary("data/maps/9/map.bin"));
  EXPECT_TRUE(stream.Ok());  // a new load starts afresh
  EXPECT_EQ(stream.ReadInt(), 5);

  stream.Free();
  EXPECT_FALSE(stream.HasFile());
  EXPECT_EQ(stream.Size(), 0);
  EXPECT_EQ(stream.Cursor(), 0);
}

}  // namespace
