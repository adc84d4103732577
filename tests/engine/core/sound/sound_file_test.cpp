// Sound file readers: WAV chunk walks (good, odd and broken files), reads at
// the end of the data with and without looping, and Ogg Vorbis decoding.
#include "engine/core/sound/sound_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/base/singleton.h"
#include "engine/core/files/language.h"
#include "platform/system/paths.h"
#include "sound_fixtures.h"
#include "support/test_support.h"

namespace {

using namespace sound_fixture;

// Each test runs in a working folder of its own, so the relative paths given to Open find the
// files that Put wrote under root_. TearDown destroys the singletons and resets the language while
// the folder still exists, and lets the folder go last.
class SoundFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    work_ = std::make_unique<testing_support::ScopedWorkingFolder>();
    root_ = work_->Path();
    SetLanguage("en");
  }
  void TearDown() override {
    DestroyAllSingletons();
    ResetLanguage();
    work_.reset();
  }
  // A failed ASSERT_TRUE returns from this helper only; the test that called it is marked failed
  // but runs on.
  void Put(const std::string& relative, const std::string& content) {
    ASSERT_TRUE(testing_support::WriteFile(root_ + "/" + relative, content));
  }

  std::string root_;
  std::unique_ptr<testing_support::ScopedWorkingFolder> work_;
};

// One file and what Open must make of it: result 0 means accepted and 1 refused, and a refused
// file must leave dataSize at 0.
struct WavCase {
  const char* label;
  std::string file;
  int result;
  uint32_t dataSize;
};

// The reader has to step over chunks it does not know, by their stated size, until it reaches the
// data. Files that lack a usable format, lack data or end too early are refused with 1.
TEST_F(SoundFileTest, WavChunkWalk) {
  const std::string fmt16 = Chunk("fmt ", FormatBody(1, 22050, 16));
  const std::string data = Chunk("data", Pattern(1000));
  std::string cutWalk = Riff(fmt16 + Chunk("LIST", std::string(40, 'x')) + data);
  // The data chunk takes 8 + 1000 = 1008 bytes, so cutting 1020 removes it whole along with the
  // last 12 of the LIST chunk's 40 bytes.
  cutWalk.resize(cutWalk.size() - 1020);  // ends inside the LIST chunk
  // The size bytes are little-endian 0x7FFFFFF0, or 2147483632. The JUNK body starts at offset 12
  // + 24 + 8 = 44, so the end of the skip, 2147483676, is past the largest signed 32-bit number as
  // well as past the file.
  std::string hugeSkip = Riff(fmt16 + "JUNK" + std::string("\xF0\xFF\xFF\x7F", 4) + data);
  // Chunk adds no padding, so after the 3-byte "note" body the data header follows at once, at an
  // odd offset; a reader that rounded sizes up to even would miss it. The header cut short is
  // built with an explicit length of 11 because it contains zero bytes.
  const std::vector<WavCase> cases = {
      {"plain", Riff(fmt16 + data), 0, 1000},
      {"18-byte format chunk", Riff(Chunk("fmt ", FormatBody(1, 22050, 16, 2)) + data), 0, 1000},
      {"LIST chunk before the data", Riff(fmt16 + Chunk("LIST", std::string(26, 'i')) + data), 0,
       1000},
      {"odd chunk not padded", Riff(fmt16 + Chunk("note", "abc") + data), 0, 1000},
      {"not WAVE", Riff(fmt16 + data, "AVI "), 1, 0},
      {"not PCM", Riff(Chunk("fmt ", FormatBody(1, 22050, 16, 0, 3)) + data), 1, 0},
      {"no format chunk", Riff(Chunk("junk", FormatBody(1, 22050, 16)) + data), 1, 0},
      {"no data chunk", Riff(fmt16 + Chunk("LIST", "abcd")), 1, 0},
      {"cut in the chunk walk", cutWalk, 1, 0},
      {"chunk size past the end", hugeSkip, 1, 0},
      {"cut in the header", std::string("RIFF\x10\0\0\0WAV", 11), 1, 0},
      {"empty", std::string(), 1, 0},
  };
  for (const WavCase& c : cases) {
    SCOPED_TRACE(c.label);
    // Every case overwrites the same file, while the reader is new each time, so a dataSize of 0
    // cannot be left over from, or hidden by, the case before.
    Put("data/a.wav", c.file);
    CFileWAV wav;
    EXPECT_EQ(wav.Open("data/a.wav"), c.result);
    EXPECT_EQ(wav.dataSize, c.dataSize);
    if (c.result == 0) {
      EXPECT_EQ(wav.format.channels, 1);
      EXPECT_EQ(wav.format.samplesPerSecond, 22050u);
      // One channel of 16 bits makes a 2-byte block, and 22050 blocks a second make 44100 bytes.
      EXPECT_EQ(wav.format.avgBytesPerSecond, 44100u);
      EXPECT_EQ(wav.format.blockAlign, 2);
      std::string bytes(1000, '\0');
      EXPECT_EQ(wav.Read(bytes.data(), 1000, false), 1000);
      EXPECT_EQ(bytes, Pattern(1000));
    }
  }
  CFileWAV missing;
  EXPECT_EQ(missing.Open("data/none.wav"), 1);
}

// With 2000 of the 3000 bytes already read, a request for 4096 has to cross the end. Without
// looping the count covers the real data only; with it the buffer is filled completely.
TEST_F(SoundFileTest, WavReadAtTheEndOfTheData) {
  Put("data/a.wav", Wav(1, 22050, 16, Pattern(3000)));
  const std::string all = Pattern(3000);
  for (bool loop : {false, true}) {
    SCOPED_TRACE(loop ? "loop" : "once");
    CFileWAV wav;
    ASSERT_EQ(wav.Open("data/a.wav"), 0);
    std::string skip(2000, '\0');
    ASSERT_EQ(wav.Read(skip.data(), 2000, false), 2000);
    // The filler is neither silence nor a likely accident, so bytes that Read leaves untouched
    // stand out in the comparison.
    std::string bytes(4096, '\x55');
    if (!loop) {
      EXPECT_EQ(wav.Read(bytes.data(), 4096, false), 1000);
      // The 3096 bytes after the last 1000 are cleared, although the returned count does not
      // include them.
      EXPECT_EQ(bytes, all.substr(2000) + std::string(3096, '\0'));
    } else {
      EXPECT_EQ(wav.Read(bytes.data(), 4096, true), 4096);
      // The last 1000 bytes, the whole 3000 again and the first 96 make up 4096. bytesRead starts
      // over at each wrap, so it ends at 96 and not at a running total.
      EXPECT_EQ(bytes, all.substr(2000) + all + all.substr(0, 96));
      EXPECT_EQ(wav.bytesRead, 96u);
    }
    wav.Rewind();
    EXPECT_EQ(wav.bytesRead, 0u);
    ASSERT_EQ(wav.Read(bytes.data(), 10, false), 10);
    EXPECT_EQ(bytes.substr(0, 10), all.substr(0, 10));
  }
}

// The header promises 5000 bytes but only 100 follow it. Open trusts the header, and Read stops
// where the file does, even when looping: it returns 100 and clears the other 7900 bytes instead
// of going round again.
TEST_F(SoundFileTest, WavShorterThanItsDataChunkEndsTheRead) {
  std::string file = Wav(1, 22050, 16, Pattern(5000));
  file.resize(file.size() - 4900);
  Put("data/cut.wav", file);
  CFileWAV wav;
  ASSERT_EQ(wav.Open("data/cut.wav"), 0);
  EXPECT_EQ(wav.dataSize, 5000u);
  for (bool loop : {false, true}) {
    wav.Rewind();
    std::string bytes(8000, '\x55');
    EXPECT_EQ(wav.Read(bytes.data(), 8000, loop), 100);
    EXPECT_EQ(bytes, Pattern(100) + std::string(7900, '\0'));
  }
}

// With no data a loop could go round without ever filling the buffer, so Read must give up at
// once, returning 0 and leaving silence.
TEST_F(SoundFileTest, EmptyDataReadsAsSilenceEvenWhenLooping) {
  // (A chunk after the empty data keeps the data header below the RIFF size.)
  Put("data/empty.wav", Riff(Chunk("fmt ", FormatBody(2, 44100, 16)) + Chunk("data", "") +
                             Chunk("LIST", std::string(20, 'l'))));
  CFileWAV wav;
  ASSERT_EQ(wav.Open("data/empty.wav"), 0);
  std::string bytes(64, '\x55');
  EXPECT_EQ(wav.Read(bytes.data(), 64, true), 0);
  EXPECT_EQ(bytes, std::string(64, '\0'));
}

// The extension is what follows the last dot, matched whole and without regard to case: "wav" has
// no dot, "a.wave" is too long and "x.ogg.txt" ends in something else.
TEST_F(SoundFileTest, ReaderByExtension) {
  struct Case {
    const char* name;
    const char* kind;
  };
  for (const Case& c : std::vector<Case>{{"a.wav", "wav"},
                                         {"data\\B.WAV", "wav"},
                                         {"music.Ogg", "ogg"},
                                         {"song.mp3", nullptr},
                                         {"wav", nullptr},
                                         {"a.wave", nullptr},
                                         {"x.ogg.txt", nullptr},
                                         {"", nullptr}}) {
    SCOPED_TRACE(c.name);
    // The caller owns the reader that comes back, and a null result means that no reader fits the
    // name.
    std::unique_ptr<CFileSND> reader(CreateSoundFile(c.name));
    if (!c.kind) {
      EXPECT_EQ(reader, nullptr);
      continue;
    }
    ASSERT_NE(reader, nullptr);
    if (std::string(c.kind) == "wav")
      EXPECT_NE(dynamic_cast<CFileWAV*>(reader.get()), nullptr);
    else
      EXPECT_NE(dynamic_cast<CFileOGG*>(reader.get()), nullptr);
  }
  const char* name = "x.WaV";
  // The result points into the name passed in, just past the dot: "x.WaV" gives the address of its
  // "W".
  EXPECT_EQ(MatchExtension(name, "wav"), name + 2);
  EXPECT_EQ(MatchExtension(nullptr, "wav"), nullptr);
}

// The format describes the decoded samples, not the compressed file: 2 channels of 16 bits make
// 4-byte blocks, 44100 × 4 = 176400 bytes a second, and 30000 frames make 120000 bytes.
TEST_F(SoundFileTest, OggStereoFormatAndWholeRead) {
  Put("data/tone.ogg", EncodeOgg(44100, 2, 30000));
  CFileOGG ogg;
  ASSERT_EQ(ogg.Open("data/tone.ogg"), 0);
  EXPECT_EQ(ogg.format.formatTag, 1);
  EXPECT_EQ(ogg.format.channels, 2);
  EXPECT_EQ(ogg.format.samplesPerSecond, 44100u);
  EXPECT_EQ(ogg.format.blockAlign, 4);
  EXPECT_EQ(ogg.format.avgBytesPerSecond, 176400u);
  EXPECT_EQ(ogg.format.bitsPerSample, 16);
  EXPECT_EQ(ogg.dataSize, 120000u);

  std::vector<char> all(120000);
  EXPECT_EQ(ogg.Read(all.data(), 120000, false), 120000);
  bool sound = false;
  // Vorbis is lossy, so the samples are not compared with the encoder's input; it is enough that
  // they are not all silence. This first whole read then serves as the reference for the partial
  // reads below.
  for (char c : all) sound = sound || c != 0;
  EXPECT_TRUE(sound);

  // 1,000 bytes before the end: once gives the count with silence after the
  // data; looping continues at the beginning.
  ogg.Rewind();
  std::vector<char> skip(119000);
  ASSERT_EQ(ogg.Read(skip.data(), 119000, false), 119000);
  std::vector<char> bytes(4096, 0x55);
  // The count differs from the WAV reader's: here silence is counted too, so the full 4096 is
  // returned although only 1000 bytes came from the file.
  EXPECT_EQ(ogg.Read(bytes.data(), 4096, false), 4096);
  EXPECT_TRUE(std::equal(bytes.begin(), bytes.begin() + 1000, all.begin() + 119000));
  EXPECT_TRUE(std::all_of(bytes.begin() + 1000, bytes.end(), [](char c) { return c == 0; }));

  ogg.Rewind();
  ASSERT_EQ(ogg.Read(skip.data(), 119000, false), 119000);
  EXPECT_EQ(ogg.Read(bytes.data(), 4096, true), 4096);
  EXPECT_TRUE(std::equal(bytes.begin(), bytes.begin() + 1000, all.begin() + 119000));
  EXPECT_TRUE(std::equal(bytes.begin() + 1000, bytes.end(), all.begin()));
}

// A file that cannot be opened gives 1, and one that opens but does not hold Ogg Vorbis gives 2. A
// read after a failed Open still returns the count asked for and fills the buffer with silence.
TEST_F(SoundFileTest, OggFailures) {
  CFileOGG ogg;
  EXPECT_EQ(ogg.Open("data/none.ogg"), 1);
  Put("data/bad.ogg", Wav(1, 22050, 16, Pattern(4000)));
  EXPECT_EQ(ogg.Open("data/bad.ogg"), 2);
  Put("data/empty.ogg", "");
  EXPECT_EQ(ogg.Open("data/empty.ogg"), 2);
  std::vector<char> bytes(100, 0x55);
  EXPECT_EQ(ogg.Read(bytes.data(), 100, true), 100);
  EXPECT_EQ(bytes, std::vector<char>(100, 0));
}

TEST_F(SoundFileTest, TruncatedOggReadsEnd) {
  std::string file = EncodeOgg(22050, 1, 40000);
  for (size_t cut : {file.size() / 2, file.size() - 10, size_t{200}}) {
    SCOPED_TRACE(cut);
    Put("data/cut.ogg", file.substr(0, cut));
    CFileOGG ogg;
    const int result = ogg.Open("data/cut.ogg");
    // A cut may leave too little of the headers to decode; then 2 is the one accepted failure and
    // there is nothing to read.
    if (result != 0) {
      EXPECT_EQ(result, 2);
      continue;
    }
    // Whatever the length the stream claims, reading it whole and looping
    // over its end both finish.
    std::vector<char> bytes(ogg.dataSize + 5000u);
    const int got = ogg.Read(bytes.data(), static_cast<int>(bytes.size()), false);
    EXPECT_LE(got, static_cast<int>(bytes.size()));
    // No Rewind comes before this read, so it starts where the previous one stopped and has to
    // deal with the damaged end while looping.
    EXPECT_GE(ogg.Read(bytes.data(), static_cast<int>(bytes.size()), true), 0);
  }
}

// The format is 16-bit PCM whatever the arguments: the block is 2 bytes per channel, and the byte
// rate is 22050 × 2 = 44100.
TEST(SoundFormat, MakePcmFormat) {
  platform::PcmFormat f;
  MakePcmFormat(&f, 22050, 1);
  EXPECT_EQ(f.formatTag, 1);
  EXPECT_EQ(f.channels, 1);
  EXPECT_EQ(f.samplesPerSecond, 22050u);
  EXPECT_EQ(f.blockAlign, 2);
  EXPECT_EQ(f.avgBytesPerSecond, 44100u);
  EXPECT_EQ(f.bitsPerSample, 16);
  EXPECT_EQ(f.extraSize, 0);
}

}  // namespace
