#include "engine/core/files/zip_reader.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/files/folders.h"
#include "engine/core/files/log.h"
#include "pack_builder.h"
#include "platform/system/paths.h"
#include "support/test_support.h"

namespace {

using pack_test::BuildZip;
using pack_test::BuildZip64Stored;
using pack_test::ByteRamp;
using pack_test::PackEntry;
using testing_support::MessageBoxRecorder;
using testing_support::WriteFile;

std::string ReadEntry(const cZipReader& pack, const char* key) {
  std::unique_ptr<cFileArchive> file(pack.OpenEntry(key));
  if (!file) return "<missing>";
  std::string out(static_cast<size_t>(file->GetSize()), '\0');
  const int got = file->Read(out.data(), static_cast<int>(out.size()));
  out.resize(static_cast<size_t>(got));
  return out;
}

// Opens the pack with the log on and gives what the open wrote to gerr.log:
// without a display the log is where a refused pack is told.
std::string LoggedOpen(cZipReader& pack, const std::string& path, int64_t baseOffset = 0) {
  const std::string logPath = platform::NativePath(JoinPath(GetTempFolder(), "gerr.log"));
  SetLogEnabled(true);
  LogClose();
  std::remove(logPath.c_str());
  pack.Open(path.c_str(), baseOffset, 0);
  LogClose();
  SetLogEnabled(false);
  return testing_support::ReadFile(logPath);
}

int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

class ZipReaderTest : public ::testing::Test {
 protected:
  // Writes the bytes as a pack file and returns its absolute path.
  std::string WritePack(const std::string& bytes) {
    const std::string path = testing_support::MakeTempFolder("pack") + "/data.zip";
    WriteFile(path, bytes);
    return path;
  }
  const std::string ramp = ByteRamp(5000);
  const std::vector<PackEntry> entries = {
      {"Data/Menu/Main.ini", "[main]\nx=1\n"},
      {"data/folder/", ""},
      {"data/empty.txt", ""},
      {"data\\sound\\ramp.bin", ramp},
  };
};

TEST_F(ZipReaderTest, IndexesStoredEntriesByLowerCasedBackslashKey) {
  MessageBoxRecorder boxes;
  cZipReader pack;
  ASSERT_TRUE(pack.Open(WritePack(BuildZip(entries)).c_str(), 0, 0));
  // Empty files and folders stay out of the index and are left to the disk.
  EXPECT_EQ(pack.EntryKeys(),
            (std::vector<std::string>{"data\\menu\\main.ini", "data\\sound\\ramp.bin"}));
  EXPECT_TRUE(pack.Contains("DATA/MENU/main.INI"));
  EXPECT_FALSE(pack.Contains("data\\empty.txt"));
  EXPECT_EQ(pack.EntrySize("data\\sound\\ramp.bin"), 5000);
  EXPECT_EQ(pack.EntrySize("data\\missing.bin"), 0);
  EXPECT_EQ(pack.OpenEntry("data\\missing.bin"), nullptr);
  EXPECT_EQ(ReadEntry(pack, "data\\menu\\main.ini"), "[main]\nx=1\n");
  EXPECT_EQ(ReadEntry(pack, "data\\sound\\ramp.bin"), ramp);
  EXPECT_TRUE(boxes.Requests().empty());
}

TEST_F(ZipReaderTest, ReadsClampToTheEntryAndSeeksMoveFreely) {
  cZipReader pack;
  ASSERT_TRUE(pack.Open(WritePack(BuildZip(entries)).c_str(), 0, 0));
  std::unique_ptr<cFileArchive> file(pack.OpenEntry("data\\sound\\ramp.bin"));
  ASSERT_NE(file, nullptr);
  char buffer[100];

  ASSERT_TRUE(file->Seek(4990));
  EXPECT_EQ(file->Read(buffer, 100), 10);
  EXPECT_EQ(std::string(buffer, 10), ramp.substr(4990));
  EXPECT_EQ(file->Tell(), 5000);
  EXPECT_TRUE(file->IsEof());

  // Past the end the count clamps at 0 instead of going negative.
  ASSERT_TRUE(file->Seek(6000));
  EXPECT_EQ(file->Read(buffer, 100), 0);
  EXPECT_EQ(file->Tell(), 6000);

  // Before the start would read the bytes in front of the entry.
  EXPECT_FALSE(file->Seek(-1));
  EXPECT_FALSE(file->SeekRelative(-6001));
  ASSERT_TRUE(file->SeekRelative(-5900));
  EXPECT_EQ(file->Read(buffer, 4), 4);
  EXPECT_EQ(std::string(buffer, 4), ramp.substr(100, 4));
  EXPECT_FALSE(file->IsEof());

  EXPECT_EQ(file->Write("x", 1), 0);
  EXPECT_TRUE(file->Close());
  EXPECT_EQ(file->Tell(), 0);
  EXPECT_EQ(file->Read(buffer, 4), 0);
  EXPECT_TRUE(file->Close());
}

TEST_F(ZipReaderTest, PackInsideALargerFileReadsLikeThePackAlone) {
  const std::string zip = BuildZip(entries);
  const std::string prefix = ByteRamp(777);
  const std::string path = WritePack(prefix + zip + "trailing bytes that are not the pack");
  cZipReader alone;
  ASSERT_TRUE(alone.Open(WritePack(zip).c_str(), 0, 0));

  cZipReader inside;
  ASSERT_TRUE(inside.Open(path.c_str(), static_cast<int64_t>(prefix.size()),
                          static_cast<int64_t>(zip.size())));
  EXPECT_EQ(inside.EntryKeys(), alone.EntryKeys());
  for (const std::string& key : alone.EntryKeys()) {
    EXPECT_EQ(ReadEntry(inside, key.c_str()), ReadEntry(alone, key.c_str())) << key;
  }

  // With no size the window runs to the end of the file.
  cZipReader toEnd;
  ASSERT_TRUE(toEnd.Open(WritePack(prefix + zip).c_str(), static_cast<int64_t>(prefix.size()), 0));
  EXPECT_EQ(ReadEntry(toEnd, "data\\sound\\ramp.bin"), ramp);
}

TEST_F(ZipReaderTest, CompressedEntryStopsTheIndexWithOneBoxAndOneLogLine) {
  MessageBoxRecorder boxes;
  const std::string zip = BuildZip({{"a.txt", "first"},
                                    {"b.txt", "second"},
                                    {"c.txt", std::string(300, 'c'), /*deflate=*/true},
                                    {"d.txt", "fourth"}});
  cZipReader pack;
  const std::string path = WritePack(zip);
  const std::string log = LoggedOpen(pack, path);
  EXPECT_EQ(pack.EntryKeys(), (std::vector<std::string>{"a.txt", "b.txt"}));
  EXPECT_EQ(ReadEntry(pack, "b.txt"), "second");
  ASSERT_EQ(boxes.Requests().size(), 1u);
  EXPECT_EQ(boxes.Requests()[0].caption, "Respack error");
  EXPECT_NE(boxes.Requests()[0].text.find("must be an archive with NO COMPRESSION"),
            std::string::npos);
  EXPECT_EQ(boxes.Requests()[0].buttons, platform::MessageBoxButtons::OkCancel);
  EXPECT_EQ(Count(log, "Resource pack " + path +
                           ": c.txt is compressed (method 8), and a pack's entries must be stored "
                           "without compression: it and every entry after it are read from the "
                           "disk"),
            1)
      << log;

  // A pack deflated throughout, its first entry's data damaged: the
  // compression is what is said, before any data is read.
  std::string deflated = BuildZip({{"data/task.ini", std::string(500, 't'), true},
                                   {"data/map.ini", std::string(500, 'm'), true}});
  deflated[40] = static_cast<char>(deflated[40] ^ 0x5A);
  cZipReader other;
  const std::string otherPath = WritePack(deflated);
  const std::string otherLog = LoggedOpen(other, otherPath);
  EXPECT_TRUE(other.EntryKeys().empty());
  EXPECT_EQ(Count(otherLog, "Resource pack " + otherPath + ": data/task.ini is compressed"), 1)
      << otherLog;
  EXPECT_EQ(Count(otherLog, "Resource pack"), 1) << otherLog;
}

// Packs written with zip64 extra fields (`zip -fz`) read like any other.
TEST_F(ZipReaderTest, Zip64SizesComeFromTheExtraField) {
  MessageBoxRecorder boxes;
  cZipReader pack;
  ASSERT_TRUE(pack.Open(WritePack(BuildZip64Stored(entries)).c_str(), 0, 0));
  EXPECT_EQ(pack.EntryKeys(),
            (std::vector<std::string>{"data\\menu\\main.ini", "data\\sound\\ramp.bin"}));
  EXPECT_EQ(pack.EntrySize("data\\sound\\ramp.bin"), 5000);
  EXPECT_EQ(ReadEntry(pack, "data\\sound\\ramp.bin"), ramp);
  EXPECT_EQ(ReadEntry(pack, "data\\menu\\main.ini"), "[main]\nx=1\n");
  EXPECT_TRUE(boxes.Requests().empty());
}

// Entries that cannot be read are skipped with the pack's error box: their
// names then come from the disk, which the player should know.
TEST_F(ZipReaderTest, SkippedEntriesShowTheBoxOnce) {
  std::string zip = BuildZip64Stored({{"a.txt", "first"}, {"b.txt", "second"}, {"c.txt", "third"}});
  // The central directory's zip64 size of b.txt grows past its bytes.
  const size_t record = zip.find(std::string("b.txt\x01\x00\x08\x00", 9), zip.find("PK\x01\x02"));
  ASSERT_NE(record, std::string::npos);
  zip[record + 9] = static_cast<char>(0x60);
  MessageBoxRecorder boxes;
  cZipReader pack;
  const std::string path = WritePack(zip);
  const std::string log = LoggedOpen(pack, path);
  EXPECT_EQ(pack.EntryKeys(), (std::vector<std::string>{"a.txt", "c.txt"}));
  ASSERT_EQ(boxes.Requests().size(), 1u);
  EXPECT_EQ(boxes.Requests()[0].caption, "Respack error");
  EXPECT_EQ(boxes.Requests()[0].text,
            "Failed to initialize resource pack: " + path + " (1 entries cannot be read)");
  EXPECT_EQ(Count(log, "Resource pack " + path +
                           ": 1 entries cannot be read (the first, b.txt: its two sizes differ); "
                           "they are read from the disk"),
            1)
      << log;
}

TEST_F(ZipReaderTest, LaterEntryWithTheSameKeyWins) {
  cZipReader pack;
  ASSERT_TRUE(pack.Open(
      WritePack(BuildZip({{"Data/X.txt", "old"}, {"data\\x.TXT", "new"}})).c_str(), 0, 0));
  EXPECT_EQ(pack.EntryKeys(), std::vector<std::string>{"data\\x.txt"});
  EXPECT_EQ(ReadEntry(pack, "data\\x.txt"), "new");
}

// A pack that cannot be used at all: one box where there is a display, and
// one line in the log that names the pack and says why, since without a
// display the log is all there is and it would otherwise blame the missing
// data files instead.
TEST_F(ZipReaderTest, RefusedPackIsNamedWithItsReasonInTheLogAndTheBox) {
  const std::string zip = BuildZip(entries);
  // The end record's directory offset moved 1000 bytes on.
  std::string directoryPast = zip;
  const size_t record = directoryPast.rfind("PK\x05\x06");
  ASSERT_NE(record, std::string::npos);
  directoryPast[record + 17] = static_cast<char>(directoryPast[record + 17] + 4);
  const struct {
    const char* what;
    bool present;
    std::string content;
    int64_t baseOffset;
    std::string says;
  } cases[] = {
      {"missing", false, "", 0, "there is no such file"},
      {"empty", true, "", 0, "it is empty"},
      {"not a zip", true, "not a zip at all", 0, "it is not a zip archive"},
      {"only an end signature", true, "PK\x05\x06", 0, "it is not a zip archive"},
      {"cut", true, zip.substr(0, zip.size() / 2), 0,
       "it ends before its zip directory: the file is cut short"},
      {"directory past the end", true, directoryPast, 0, "lies past the end of the file"},
      {"window past the end", true, zip, 1 << 20,
       "the pack is to start at byte 1048576, past the end of the file (" +
           std::to_string(zip.size()) + " bytes)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MessageBoxRecorder boxes;
    const std::string path =
        c.present ? WritePack(c.content) : testing_support::MakeTempFolder("pack") + "/none.zip";
    cZipReader pack;
    const std::string log = LoggedOpen(pack, path, c.baseOffset);
    EXPECT_TRUE(pack.EntryKeys().empty());
    ASSERT_EQ(boxes.Requests().size(), 1u);
    EXPECT_EQ(
        boxes.Requests()[0].text.rfind("Failed to initialize resource pack: " + path + " (", 0), 0u)
        << boxes.Requests()[0].text;
    EXPECT_NE(boxes.Requests()[0].text.find(c.says), std::string::npos) << boxes.Requests()[0].text;
    const size_t line = log.find("Resource pack " + path + " is not used: ");
    ASSERT_NE(line, std::string::npos) << log;
    const std::string rest = log.substr(line, log.find('\n', line) - line);
    EXPECT_NE(rest.find(c.says), std::string::npos) << rest;
    EXPECT_NE(rest.find("; every file is read from the disk"), std::string::npos) << rest;
    EXPECT_EQ(Count(log, "Resource pack"), 1) << log;
  }
}

TEST_F(ZipReaderTest, ReopeningForgetsTheEarlierPack) {
  cZipReader pack;
  ASSERT_TRUE(pack.Open(WritePack(BuildZip({{"a.txt", "first pack"}})).c_str(), 0, 0));
  ASSERT_TRUE(pack.Open(WritePack(BuildZip({{"b.txt", "second"}})).c_str(), 0, 0));
  EXPECT_EQ(pack.EntryKeys(), std::vector<std::string>{"b.txt"});
}

TEST_F(ZipReaderTest, TruncatedAndCorruptedPacksFailCleanly) {
  // Small entries: the headers are what matters here.
  const std::string zip = BuildZip({{"Data/Menu/Main.ini", "[main]\nx=1\n"},
                                    {"data/folder/", ""},
                                    {"data/empty.txt", ""},
                                    {"ramp.bin", ByteRamp(40)}});
  const std::string path = WritePack("");
  // Whatever survives must read within its entry: never more bytes than its
  // size, never from outside the archive.
  const auto check = [&](const std::string& bytes) {
    WriteFile(path, bytes);
    cZipReader pack;
    pack.Open(path.c_str(), 0, 0);
    for (const std::string& key : pack.EntryKeys()) {
      std::unique_ptr<cFileArchive> file(pack.OpenEntry(key.c_str()));
      ASSERT_NE(file, nullptr);
      const int size = file->GetSize();
      ASSERT_GT(size, 0);
      ASSERT_LE(size, static_cast<int>(bytes.size()));
      std::string buffer(static_cast<size_t>(size) + 16, '\0');
      EXPECT_LE(file->Read(buffer.data(), static_cast<int>(buffer.size())), size);
    }
  };
  for (size_t length = 0; length < zip.size(); ++length) check(zip.substr(0, length));
  for (size_t at = 0; at < zip.size(); ++at) {
    for (const unsigned char flip : {0x01, 0x80, 0xFF}) {
      std::string bytes = zip;
      bytes[at] = static_cast<char>(bytes[at] ^ flip);
      check(bytes);
    }
  }
}

TEST_F(ZipReaderTest, EntriesReadIndependentlyAcrossThreads) {
  const std::string other = ByteRamp(20000).substr(3);
  cZipReader pack;
  ASSERT_TRUE(
      pack.Open(WritePack(BuildZip({{"sound.bin", ramp}, {"image.bin", other}})).c_str(), 0, 0));
  std::unique_ptr<cFileArchive> sound(pack.OpenEntry("sound.bin"));
  std::unique_ptr<cFileArchive> image(pack.OpenEntry("image.bin"));
  ASSERT_TRUE(sound && image);

  // The streaming thread reads in small pieces while the main thread reads
  // another entry of the same pack.
  std::string streamed;
  std::thread streamer([&] {
    char piece[37];
    for (int got; (got = sound->Read(piece, sizeof piece)) > 0;) streamed.append(piece, got);
  });
  std::string loaded;
  char piece[101];
  for (int got; (got = image->Read(piece, sizeof piece)) > 0;) loaded.append(piece, got);
  streamer.join();
  EXPECT_EQ(streamed, ramp);
  EXPECT_EQ(loaded, other);
}

}  // namespace
