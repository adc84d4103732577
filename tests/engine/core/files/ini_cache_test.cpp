// The cached files and the calls the program reads and writes settings with:
// lookups, result buffers, numbers, display texts, and saving.
#include "engine/core/files/ini_cache.h"
#include "engine/core/files/ini_file.h"
#include "engine/core/files/ini_whole.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/base/text.h"
#include "engine/core/files/folders.h"
#include "engine/core/files/log.h"
#include "platform/system/memory_files.h"
#include "platform/system/paths.h"
#include "support/file_modes.h"
#include "support/test_support.h"

namespace {

using testing_support::FileExists;
using testing_support::ReadFile;
using testing_support::WriteFile;

const std::string kUtf8Bom = "\xEF\xBB\xBF";

class IniCache : public testing::Test {
 protected:
  void SetUp() override { ForgetIniSaveFailureBoxes(); }
  void TearDown() override {
    ClearIniCache();
    platform::ClearMemoryFiles();
  }
  // A fresh file with the given text; returns its name.
  std::string File(const std::string& text, const std::string& name = "a.ini") {
    const std::string path = testing_support::MakeTempFolder("ini") + "/" + name;
    WriteFile(path, text);
    return path;
  }
};

TEST_F(IniCache, LookupsIgnoreCaseAndMissingGivesTheDefaultPointer) {
  const std::string f = File("[Main]\nTitle=\"Quoted\"\ncount =  -7\n");
  const char* def = "default";
  EXPECT_STREQ(GetIniString(f.c_str(), "MAIN", "TITLE", def), "Quoted\"");
  EXPECT_EQ(GetIniString(f.c_str(), "Main", "nope", def), def);
  EXPECT_EQ(GetIniString(f.c_str(), "nope", "Title", def), def);
  EXPECT_EQ(GetIniString(f.c_str(), "Main", nullptr, def), def);
  EXPECT_EQ(GetIniInt(f.c_str(), "main", "Count", 5), -7);
  EXPECT_EQ(GetIniInt(f.c_str(), "main", "missing", 5), 5);
  EXPECT_EQ(GetIniFloat(f.c_str(), "main", "missing", 2.5f), 2.5f);
  EXPECT_EQ(std::u16string(GetIniWString(f.c_str(), "Main", "title", u"d")), u"Quoted\"");
  EXPECT_EQ(GetIniWString(f.c_str(), "Main", "", u"d"), std::u16string_view(u"d"));
  // The file name is cached without regard to case.
  std::string upper = f;
  upper.replace(upper.size() - 5, 5, "A.INI");
  EXPECT_EQ(FindIni(upper.c_str()), FindIni(f.c_str()));
  EXPECT_FALSE(FindIni("never-named.ini"));
}

TEST_F(IniCache, MissingFileIsAnEmptyObjectThatSavesLater) {
  const std::string f = testing_support::MakeTempFolder("ini") + "/new.ini";
  EXPECT_EQ(GetIniInt(f.c_str(), "s", "k", 3), 3);
  EXPECT_FALSE(FileExists(f));
  EXPECT_TRUE(SetIniInt(f.c_str(), "S", "k", 4, true));
  EXPECT_EQ(ReadFile(f), kUtf8Bom + "[S]\r\nk=4\r\n");
}

// A user file (named by its full path) not made yet is normal on a first
// start; a missing data file is named once, as a Linux path on a line of
// its own.
TEST_F(IniCache, MissingFilesAreReportedOnceAndOnlyWhenTheyAreData) {
  const int level = GetVerboseLevel();
  SetVerboseLevel(0);
  const std::string user = testing_support::MakeTempFolder("ini") + "/profile.ini";
  testing::internal::CaptureStdout();
  EXPECT_EQ(GetIniInt(user.c_str(), "s", "k", 3), 3);
  EXPECT_EQ(GetIniInt("data\\snd\\none.ini", "s", "k", 3), 3);
  EXPECT_EQ(GetIniInt("data\\snd\\none.ini", "t", "k", 3), 3);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Cannot load ini from file (data/snd/none.ini)\n");
  SetVerboseLevel(level);
}

TEST_F(IniCache, ResultRingHoldsFourTextsAndCutsLongValues) {
  std::string text = "[S]\n";
  for (int i = 0; i < 5; ++i) text += "k" + std::to_string(i) + "=v" + std::to_string(i) + "\n";
  text += "long=" + std::string(3000, 'x') + "\n";
  // 2046 ASCII bytes, then a two-byte character that does not fit whole.
  text += "split=" + std::string(2046, 'y') + "\xD0\x96\n";
  text += "wide=" + std::string(1500, 'w') + "\n";
  const std::string f = File(text);
  const char* r[5];
  for (int i = 0; i < 5; ++i) {
    r[i] = GetIniString(f.c_str(), "S", ("k" + std::to_string(i)).c_str(), nullptr);
  }
  EXPECT_STREQ(r[1], "v1");
  EXPECT_STREQ(r[4], "v4");
  EXPECT_EQ(r[0], r[4]);  // the fifth get reused the first buffer
  EXPECT_EQ(std::string(GetIniString(f.c_str(), "S", "long", nullptr)), std::string(2047, 'x'));
  EXPECT_EQ(std::string(GetIniString(f.c_str(), "S", "split", nullptr)), std::string(2046, 'y'));
  EXPECT_EQ(std::u16string(GetIniWString(f.c_str(), "S", "wide", nullptr)),
            std::u16string(1023, u'w'));
  // The whole value, for texts a cut would change.
  EXPECT_EQ(GetIniStringWhole(f.c_str(), "S", "long", ""), std::string(3000, 'x'));
  EXPECT_EQ(GetIniStringWhole(f.c_str(), "S", "split", ""), std::string(2046, 'y') + "\xD0\x96");
  EXPECT_EQ(GetIniStringWhole(f.c_str(), "S", "none", "dflt"), "dflt");
  EXPECT_EQ(GetIniStringWhole(f.c_str(), "S", "none", nullptr), "");
}

TEST_F(IniCache, ParseIniNumbers) {
  // The data's lenient reading, and the whole-text reading of readers that
  // must tell damage from a value (-1234567: no whole number).
  constexpr int kNone = -1234567;
  const struct {
    const char* text;
    int i;
    float f;
    int wholeInt = kNone;
    float wholeFloat = kNone;
  } cases[] = {
      {"12abc", 12, 12.0f},
      {"abc", 0, 0.0f},
      {"0x10", 0, 0.0f},
      {" \t+5", 5, 5.0f, 5, 5.0f},
      {"  -7 ", -7, -7.0f, -7, -7.0f},
      {"\n5", 0, 0.0f},
      {"1e3", 1, 1.0f, kNone, 1000.0f},
      {"1.5", 1, 1.5f, kNone, 1.5f},
      {"-0.25", 0, -0.25f, kNone, -0.25f},
      {".5", 0, 0.5f, kNone, 0.5f},
      {"3.", 3, 3.0f, kNone, 3.0f},
      {"0.1234567891", 0, 0.123456789f, kNone, 0.1234567891f},
      {"4294967297", 1, 4294967297.0f, kNone, 4294967297.0f},  // wraps as the data always did
      {"2147483647", 2147483647, 2147483647.0f, 2147483647, 2147483647.0f},
      {"-2147483648", INT32_MIN, -2147483648.0f, INT32_MIN, -2147483648.0f},
      {"nan", 0, 0.0f},
      {"-inf", 0, -0.0f},
      {"1e999", 1, 1.0f},
      {"0.700000", 0, 0.7f, kNone, 0.7f},
      {"--1", 0, 0.0f},
      {"", 0, 0.0f},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ParseIniInt(c.text), c.i) << c.text;
    EXPECT_FLOAT_EQ(ParseIniFloat(c.text), c.f) << c.text;
    int i = kNone;
    float f = kNone;
    EXPECT_EQ(ParseIniIntWhole(c.text, &i), c.wholeInt != kNone) << c.text;
    EXPECT_EQ(i, c.wholeInt) << c.text;
    EXPECT_EQ(ParseIniFloatWhole(c.text, &f), c.wholeFloat != kNone) << c.text;
    EXPECT_FLOAT_EQ(f, c.wholeFloat) << c.text;
  }
  EXPECT_EQ(ParseIniInt(nullptr), 0);
}

// A user file holds only what saves write: one signature, then sections,
// each key under its header, names without control characters. A run of
// signatures reads as one; a header glued behind stray bytes is read as
// that header, and lines no save writes (keys before any header, names with
// control characters, headers the parse would stop at) are left out. Either
// repair is logged, the file as it was kept aside once, and the next save
// writes only what was read.
TEST_F(IniCache, ADamagedUserFileIsReadForWhatSavesWrite) {
  const std::string bom = kUtf8Bom;
  std::string junk;
  for (int i = 0; i < 3000; ++i) junk += static_cast<char>((i * 7919 + i / 13) & 0xFF);
  const struct {
    std::string text;
    std::string saved;   // what a save then writes, signature aside
    const char* logged;  // null: not damaged
  } cases[] = {
      {bom + bom + "[Players]\namount=1\n", "[Players]\r\namount=1\r\n", nullptr},
      {bom + bom + bom + "[Players]\namount=1\n", "[Players]\r\namount=1\r\n", nullptr},
      {std::string("\xFF\xFE\xFF\xFE[\0A\0]\0\n\0k\0=\0\x31\0\n\0", 20), "[A]\r\nk=1\r\n", nullptr},
      {"; [not a header]\n[A]\nk=1\n", "[A]\r\nk=1\r\n", nullptr},
      // UTF-16 in either byte order.
      {std::string("\xFE\xFF\0[\0A\0]\0\n\0k\0=\0\x31\0\n", 18), "[A]\r\nk=1\r\n", nullptr},
      // A section named by two headers is one section, saved once; a key
      // given twice keeps one value (without a rule, the last line's). Lines
      // are counted in the file as it was, lines left out too.
      {"[A]\nk=1\n[B]\nx=2\n[a]\nj=3\n", "[A]\r\nk=1\r\nj=3\r\n[B]\r\nx=2\r\n",
       "1 section headers name a section again: read as one (line 5: [a])"},
      {"x=1\n\n[A]\r\nk=1\n\x01\n[A]\nK=2\n", "[A]\r\nK=2\r\n",
       "2 lines no save writes are left out (line 1: x=1; line 5: \\x01), 1 section headers name a "
       "section again: read as one (line 6: [A]), 1 keys are given more than once: one value each "
       "is kept (line 7: [A] K keeps \"2\" of \"1\", \"2\"); the file as it was is kept as"},
      {bom + "[A]\nk=1\n" + bom + "[Players]\namount=1\n",
       "[A]\r\nk=1\r\n[Players]\r\namount=1\r\n",
       "1 section headers behind stray bytes are read as headers (line 3: [Players])"},
      {std::string("\0\0\0[Players]\namount=1\n", 22), "[Players]\r\namount=1\r\n",
       "1 section headers behind stray bytes"},
      {"junk\x01[Players] tail\namount=1\n", "[Players]\r\namount=1\r\n",
       "1 section headers behind stray bytes"},
      // Blanks and "=" among the stray bytes: the header is read wherever
      // it stands on the line.
      {"\x01\x02\x03 \x04\x05=\x06[Players]\namount=1\n", "[Players]\r\namount=1\r\n",
       "1 section headers behind stray bytes are read as headers (line 1: [Players])"},
      {std::string("[Play\0ers]\namount=1\n", 20), "[Players]\r\namount=1\r\n",
       "1 section headers split by zero bytes are joined (line 1: [Players])"},
      {"[A]\nk=1\n" + bom + "player2=Bob\n" + bom + bom + "x=3\n",
       "[A]\r\nk=1\r\nplayer2=Bob\r\nx=3\r\n",
       "2 signatures in front of keys are dropped (line 3: player2; line 4: x)"},
      {"release=1\namount=1\n[A]\nk=1\n", "[A]\r\nk=1\r\n",
       "2 lines no save writes are left out (line 1: release=1; line 2: amount=1)"},
      {"[Players\namount=1\n[A]\nk=1\n", "[A]\r\nk=1\r\n", "2 lines no save writes"},
      {"[A]\nk=1\nx\x02y=2\n[\x7F]\nz=3\n", "[A]\r\nk=1\r\nz=3\r\n",
       "2 lines no save writes are left out (line 3: x\\x02y=2; line 4: [\\x7F])"},
      {"x=1\n\x01[A]\nk=1\n", "[A]\r\nk=1\r\n",
       "1 lines no save writes are left out (line 1: x=1), 1 section headers behind stray bytes"},
      // Cut short inside its last line: a piece of a key's name is left out,
      // a key with its "=" read as it stands; blanks at the end are no cut.
      {"[A]\nk=1\nNewcomer_N", "[A]\r\nk=1\r\n",
       "1 lines cut short at the file's end are left out (line 3: Newcomer_N)"},
      {"[A]\nk=1\r\nNew \t", "[A]\r\nk=1\r\n", "1 lines cut short at the file's end are left out"},
      {"[A]\nk=12", "[A]\r\nk=12\r\n",
       "1 lines cut short at the file's end are read as they stand (line 2: k=12)"},
      {"[A]\nk=1\n[B]", "[A]\r\nk=1\r\n[B]\r\n",
       "1 lines cut short at the file's end are read as they stand (line 3: [B])"},
      {"[A]\nk=1\n \t", "[A]\r\nk=1\r\n", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.text.substr(0, 40)));
    const std::string f = File(c.text, "user.ini");
    SetIniUserFiles({f});
    testing::internal::CaptureStderr();
    gINI* ini = GetOrLoadIni(f.c_str());
    const std::string said = testing::internal::GetCapturedStderr();
    ASSERT_NE(ini, nullptr);
    if (c.logged) {
      EXPECT_NE(said.find("Ini file " + f + " is damaged: " + c.logged), std::string::npos) << said;
      EXPECT_EQ(ReadFile(f + ".damaged"), c.text);
      EXPECT_EQ(ini->KeptAsideAs(), f + ".damaged");
      // A repair of the same read takes the same copy.
      EXPECT_EQ(KeepIniFileAside(f.c_str()), f + ".damaged");
      EXPECT_FALSE(FileExists(f + ".damaged2"));
      // The repaired file is saved at once.
      EXPECT_FALSE(ini->IsModified());
      EXPECT_EQ(ReadFile(f), bom + c.saved);
    } else {
      EXPECT_EQ(said.find("damaged"), std::string::npos) << said;
      EXPECT_FALSE(FileExists(f + ".damaged"));
    }
    ASSERT_GT(SaveIni(ini), 0u);
    EXPECT_EQ(ReadFile(f), bom + c.saved);
    ClearIniCache();
  }

  // Junk in a user file's place: what is left after its repair is sections
  // whose keys all stand under their header, and the saved file reads back
  // as it is, with nothing to repair.
  const std::string f = File(junk, "junk.ini");
  SetIniUserFiles({f});
  testing::internal::CaptureStderr();
  gINI* ini = GetOrLoadIni(f.c_str());
  EXPECT_NE(testing::internal::GetCapturedStderr().find("is damaged"), std::string::npos);
  ASSERT_NE(ini, nullptr);
  EXPECT_EQ(ini->FindSection(kIniDefaultSection), nullptr);
  SaveIni(ini);
  const std::string saved = ReadFile(f);
  ClearIniCache();
  testing::internal::CaptureStderr();
  ini = GetOrLoadIni(f.c_str());
  EXPECT_EQ(testing::internal::GetCapturedStderr().find("is damaged"), std::string::npos);
  SaveIni(ini);
  EXPECT_EQ(ReadFile(f), saved);
  SetIniUserFiles({});
}

// A damage that comes back at every start (the same bytes written again)
// keeps its one copy; a damage of other bytes has a copy of its own, and
// neither copy is written over.
TEST_F(IniCache, ADamageThatComesBackKeepsOneCopyForEachContent) {
  const std::string first = "x=1\n[A]\nk=1\n", second = "y=2\n[A]\nk=2\n";
  const std::string f = File(first, "user.ini");
  SetIniUserFiles({f});
  for (const std::string& text : {first, first, second, first, second}) {
    WriteFile(f, text);
    ClearIniCache();
    testing::internal::CaptureStderr();
    gINI* ini = GetOrLoadIni(f.c_str());
    testing::internal::GetCapturedStderr();
    ASSERT_NE(ini, nullptr);
    EXPECT_EQ(ini->KeptAsideAs(), f + (text == first ? ".damaged" : ".damaged2"));
  }
  EXPECT_EQ(ReadFile(f + ".damaged"), first);
  EXPECT_EQ(ReadFile(f + ".damaged2"), second);
  EXPECT_FALSE(FileExists(f + ".damaged3"));
  SetIniUserFiles({});
}

// A user file that reads as nothing says why, naming it as the system does
// (the engine spells the user's folders with backslashes): not made yet,
// empty, there but not readable (a folder in its place) or out of reach (a
// file in its folder's place, as under a HOME that is a plain file), which
// is then never saved over.
TEST_F(IniCache, AUserFileThatReadsAsNothingSaysWhy) {
  const std::string folder = testing_support::MakeTempFolder("user");
  WriteFile(folder + "/empty.ini", "");
  WriteFile(folder + "/plain", "not a folder");
  std::filesystem::create_directories(folder + "/folder.ini");
  const struct {
    const char* name;
    const char* said;
    bool saves;
  } cases[] = {
      {"missing.ini", "is not there yet (made when first saved)", true},
      {"empty.ini", "is empty (written whole when next saved)", true},
      {"folder.ini", "is there but could not be read; it is not saved over", false},
      {"plain\\user.ini", "cannot be reached; it is not saved over", false},
  };
  const std::string logPath = platform::NativePath(JoinPath(GetTempFolder(), "gerr.log"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string name = folder + "\\" + c.name;
    std::string native = folder + "/" + c.name;
    std::replace(native.begin(), native.end(), '\\', '/');
    SetIniUserFiles({name});
    LogClose();
    std::remove(logPath.c_str());
    SetLogEnabled(true);
    gINI* ini = GetOrLoadIni(name.c_str());
    LogClose();
    SetLogEnabled(false);
    const std::string log = ReadFile(logPath);
    EXPECT_NE(log.find("Ini file " + native + " " + c.said), std::string::npos) << log;
    EXPECT_EQ(log.find("Ini file "), log.rfind("Ini file ")) << log;
    EXPECT_EQ(log.find('\\'), std::string::npos) << log;
    ASSERT_NE(ini, nullptr);
    EXPECT_EQ(ini->IsIncomplete(), !c.saves);
    ClearIniCache();
  }
  SetIniUserFiles({});
}

// A key given twice in a user file keeps the value its owner's rule chooses
// (the last line's without one), and the lines whose values it does not keep
// stay known to the reader that must not lose them. The repair is one like
// the others: kept aside, said, saved at once; a file that cannot be kept
// aside keeps the rule's values in memory and is never saved over. A data
// file reads as the dialect does.
std::vector<std::string> gRuleCalls;
std::string HighestNumberElseLast(std::string_view file, std::string_view section,
                                  std::string_view key, const std::vector<std::string>& values) {
  gRuleCalls.push_back(std::string(file.substr(file.rfind('/') + 1)) + " [" + std::string(section) +
                       "] " + std::string(key));
  if (key != "n") return values.back();
  return *std::max_element(values.begin(), values.end());
}

TEST_F(IniCache, KeysGivenTwiceInAUserFileKeepTheValueTheirRuleChooses) {
  const std::string text = "[P]\nplayer1=Ann\nn=5\nplayer1=Bob\n[Q]\nx=2\n[P]\nplayer1=Cy\nn=3\n";
  using Keys = std::vector<std::pair<std::string, std::string>>;
  SetIniRepeatedKeyRule(&HighestNumberElseLast);
  for (const bool user : {true, false}) {
    SCOPED_TRACE(user ? "user file" : "data file");
    const std::string f = File(text);
    SetIniUserFiles(user ? std::vector<std::string>{f} : std::vector<std::string>{});
    gRuleCalls.clear();
    testing::internal::CaptureStderr();
    gINI* ini = GetOrLoadIni(f.c_str());
    const std::string said = testing::internal::GetCapturedStderr();
    ASSERT_NE(ini, nullptr);
    EXPECT_STREQ(GetIniString(f.c_str(), "P", "player1", ""), "Cy");
    EXPECT_STREQ(GetIniString(f.c_str(), "P", "n", ""), user ? "5" : "3");
    EXPECT_EQ(ini->ReplacedKeys(*ini->FindSection("P")),
              user ? (Keys{{"player1", "Ann"}, {"player1", "Bob"}, {"n", "3"}}) : Keys{});
    EXPECT_EQ(ini->ReplacedKeys(*ini->FindSection("Q")), Keys{});
    if (!user) {
      EXPECT_TRUE(gRuleCalls.empty());
      EXPECT_FALSE(FileExists(f + ".damaged"));
      EXPECT_EQ(ReadFile(f), text);
      ClearIniCache();
      continue;
    }
    EXPECT_EQ(gRuleCalls, (std::vector<std::string>{"a.ini [P] player1", "a.ini [P] n"}));
    EXPECT_NE(said.find("Ini file " + f +
                        " is damaged: 1 section headers name a section again: read as one (line "
                        "7: [P]), 2 keys are given more than once: one value each is kept (line "
                        "4: [P] player1 keeps \"Cy\" of \"Ann\", \"Bob\", \"Cy\"; line 9: [P] n "
                        "keeps \"5\" of \"5\", \"3\"); the file as it was is kept as " +
                        f + ".damaged"),
              std::string::npos)
        << said;
    EXPECT_EQ(ReadFile(f + ".damaged"), text);
    EXPECT_EQ(ReadFile(f), kUtf8Bom + "[P]\r\nplayer1=Cy\r\nn=5\r\n[Q]\r\nx=2\r\n");
    // Read again, the saved file holds nothing to repair.
    ClearIniCache();
    testing::internal::CaptureStderr();
    ini = GetOrLoadIni(f.c_str());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(ini->ReplacedKeys(*ini->FindSection("P")), Keys{});

    // No copy can be made (every name a copy could take is a folder): the
    // rule's values are read, and the file is left as it is.
    WriteFile(f, text);
    std::filesystem::remove(f + ".damaged");
    for (int n = 1; n <= 100; ++n)
      std::filesystem::create_directory(f + ".damaged" + (n == 1 ? "" : std::to_string(n)));
    ClearIniCache();
    testing::internal::CaptureStderr();
    ini = GetOrLoadIni(f.c_str());
    EXPECT_NE(testing::internal::GetCapturedStderr().find(
                  "and could not be kept aside (100 earlier copies beside it hold other "
                  "contents): it is read as it is and not saved over"),
              std::string::npos);
    EXPECT_STREQ(GetIniString(f.c_str(), "P", "n", ""), "5");
    EXPECT_TRUE(ini->IsIncomplete());
    EXPECT_EQ(SaveIni(ini), 0u);
    EXPECT_EQ(ReadFile(f), text);
    ClearIniCache();
  }
  SetIniRepeatedKeyRule(nullptr);
  SetIniUserFiles({});
}

// A fault repeated on thousands of lines is said in one line: the count and
// the first few.
TEST_F(IniCache, ARepairOfManyLinesIsOneLine) {
  std::string headers, keys = "[A]\n";
  for (int n = 1; n <= 10000; ++n) {
    headers += "[Players]\nplayer1=P" + std::to_string(n) + "\n";
    keys += "k" + std::to_string(n) + "=1\nk" + std::to_string(n) + "=2\n";
  }
  const struct {
    std::string text;
    const char* said;
  } cases[] = {
      {headers,
       "9999 section headers name a section again: read as one (line 3: [Players]; line 5: "
       "[Players]; line 7: [Players]; ...), 1 keys are given more than once: one value each is "
       "kept (line 4: [Players] player1 keeps \"P10000\" of \"P1\", \"P2\", \"P3\", ... "
       "(10000))"},
      {keys,
       "10000 keys are given more than once: one value each is kept (line 3: [A] k1 keeps \"2\" "
       "of \"1\", \"2\"; line 5: [A] k2 keeps \"2\" of \"1\", \"2\"; line 7: [A] k3 keeps \"2\" "
       "of \"1\", \"2\"; ...)"},
  };
  for (const auto& c : cases) {
    const std::string f = File(c.text, "many.ini");
    SetIniUserFiles({f});
    testing::internal::CaptureStderr();
    ASSERT_NE(GetOrLoadIni(f.c_str()), nullptr);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said.substr(0, 2000);
    EXPECT_NE(said.find(c.said), std::string::npos) << said.substr(0, 2000);
    ClearIniCache();
  }
  SetIniUserFiles({});
}

// A file whose last line has no line end may have been cut short (a copy
// stopped halfway): said once a run, the line read as it stands.
TEST_F(IniCache, AFileCutShortIsSaid) {
  const std::string le16 = std::string("\xFF\xFE[\0T\0]\0\r\0\n\0k\0=\0\x31\0", 18);
  const struct {
    std::string text;
    const char* said;  // null: nothing is said
  } cases[] = {
      {"[Task1]\ntype=build\n[Task2]\ntype=rep", "(line 4, \"type=rep\" in section [Task2])"},
      {"; tasks\n[Task1]\ntype=build\n[Task2", "(line 4, \"[Task2\" in section [Task1])"},
      {"k=1", "(line 1, \"k=1\")"},
      {le16, "(line 2, \"k=1\" in section [T])"},
      {le16 + std::string("\r\0\n\0", 4), nullptr},
      // U+010A ends the line: its low byte is no line end.
      {std::string("\xFE\xFF\0[\0T\0]\0\n\0k\0=\x01\x0A", 16),
       "(line 2, \"k=\\xC4\\x8A\" in section [T])"},
      {"[Task1]\ntype=build\n", nullptr},
      {"[Task1]\r\ntype=build\r\n \t ", nullptr},
      {"[Task1]\ntype=build\r", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.text));
    const std::string f = File(c.text, "task.ini");
    for (int load = 0; load < 2; ++load) {
      testing::internal::CaptureStderr();
      ASSERT_NE(GetOrLoadIni(f.c_str()), nullptr);
      const std::string said = testing::internal::GetCapturedStderr();
      const std::string line = std::string("Ini file ") + f + " ends inside a line " +
                               (c.said ? c.said : "") +
                               ": it may have been cut short, and the line is read as it stands";
      EXPECT_EQ(said.find(line) != std::string::npos, c.said && load == 0) << said;
      EXPECT_EQ(said.find("ends inside") != std::string::npos, c.said && load == 0) << said;
      ClearIniCache();
    }
  }
  EXPECT_STREQ(GetIniString(File("[A]\nk=12").c_str(), "A", "k", ""), "12");
}

const char16_t* UpperHook(const char*, const char16_t*) {
  return u"TRANSLATED";
}

TEST_F(IniCache, DisplayTexts) {
  const std::string f =
      File("[T]\nplain=Gold \xD0\x96\nkey=#MENU_PLAY\nunk=#UNK\nempty=\nbad=\xC0\x80\n");
  const char16_t* def = u"default";
  EXPECT_EQ(std::u16string(GetIniText(f.c_str(), "T", "plain", def)), u"Gold \u0416");
  EXPECT_EQ(std::u16string(GetIniText(f.c_str(), "T", "key", def)), u"#MENU_PLAY");
  EXPECT_EQ(GetIniText(f.c_str(), "T", "unk", def), def);
  EXPECT_EQ(GetIniText(f.c_str(), "T", "empty", def), def);
  EXPECT_EQ(GetIniText(f.c_str(), "T", "missing", def), def);
  EXPECT_EQ(GetIniText(f.c_str(), "T", "bad", def), def);
  EXPECT_NE(SetIniTranslateHook(UpperHook), nullptr);  // the built-in one
  EXPECT_EQ(std::u16string(GetIniText(f.c_str(), "T", "key", def)), u"TRANSLATED");
  EXPECT_EQ(std::u16string(GetIniText(f.c_str(), "T", "plain", def)), u"Gold \u0416");
  SetIniTranslateHook(nullptr);
  EXPECT_EQ(std::u16string(GetIniText(f.c_str(), "T", "key", def)), u"#MENU_PLAY");
}

TEST_F(IniCache, SectionNamesInSaveOrder) {
  const std::string f = File("[One]\n[Two]\n[one]\n");
  char buffer[64];
  const size_t n = GetIniSectionNames(f.c_str(), buffer, sizeof buffer);
  EXPECT_EQ(std::string(buffer, n), std::string("One\0Two\0One\0\0", 13));
  // Only whole names that fit; the list is always closed.
  EXPECT_EQ(GetIniSectionNames(f.c_str(), buffer, 7), 5u);
  EXPECT_EQ(std::string(buffer, 5), std::string("One\0\0", 5));
  EXPECT_EQ(GetIniSectionNames(f.c_str(), buffer, 1), 1u);
  EXPECT_EQ(GetIniSectionNames(f.c_str(), buffer, 0), 0u);
}

TEST_F(IniCache, SettersKeepCaseAndCannotInjectLines) {
  const std::string f = File("[Main]\nkey=1\n");
  EXPECT_TRUE(SetIniString(f.c_str(), "MAIN", "KEY", "2", false));
  EXPECT_TRUE(SetIniString(f.c_str(), "Main", "evil", "x\r\n[Other]\nstolen=1", false));
  EXPECT_TRUE(SetIniString(f.c_str(), nullptr, "top", nullptr, false));
  const size_t written = SaveIniIfLoaded(f.c_str());
  EXPECT_EQ(written, ReadFile(f).size());
  const std::string expected = kUtf8Bom +
                               "[Main]\r\nKEY=2\r\nevil=x  [Other] stolen=1\r\n"
                               "[qvengine_default_section]\r\ntop=\r\n";
  EXPECT_EQ(ReadFile(f), expected);
  SetIniWString(f.c_str(), "Main", "w", u"a\nb", false);
  EXPECT_EQ(std::string(GetIniString(f.c_str(), "Main", "w", nullptr)), "a b");
}

// A name the saved file would not give back is refused, so that no save ever
// writes a line that stops the next run's parse.
TEST_F(IniCache, NamesThatWouldNotReadBackAreRefused) {
  const std::string f = File("[Main]\nkey=1\n");
  const struct {
    const char* section;
    const char* key;
  } refused[] = {
      {"John Smith", "k"},  {"a=b", "k"},   {"a]b", "k"},    {"tab\there", "k"},
      {"line\nbreak", "k"}, {"Main", ""},   {"Main", "a b"}, {"Main", "a=b"},
      {"Main", "[k"},       {"Main", ";k"}, {"Main", "k\r"},
  };
  for (const auto& c : refused) {
    EXPECT_FALSE(SetIniString(f.c_str(), c.section, c.key, "v", true)) << c.section << c.key;
    EXPECT_FALSE(SetIniWString(f.c_str(), c.section, c.key, u"v", true)) << c.section << c.key;
    EXPECT_FALSE(SetIniInt(f.c_str(), c.section, c.key, 1, false)) << c.section << c.key;
  }
  EXPECT_EQ(ReadFile(f), "[Main]\nkey=1\n");
  // Names that do read back, odd as they look, are kept.
  ASSERT_TRUE(SetIniString(f.c_str(), "[x;y", "k]", "v", true));
  ClearIniCache();
  EXPECT_STREQ(GetIniString(f.c_str(), "[x;y", "k]", nullptr), "v");
  EXPECT_EQ(GetIniInt(f.c_str(), "Main", "key", 0), 1);
}

TEST_F(IniCache, RemoveSectionSavesAtOnce) {
  const std::string f = File("[Main]\na=1\n[B]\nb=2\n");
  EXPECT_EQ(GetIniInt(f.c_str(), "main", "a", 0), 1);
  RemoveIniSection(f.c_str(), "MAIN");
  EXPECT_EQ(GetIniInt(f.c_str(), "main", "a", 0), 0);
  EXPECT_EQ(ReadFile(f), kUtf8Bom + "[B]\r\nb=2\r\n");
}

TEST_F(IniCache, ClearDropsUnsavedChanges) {
  const std::string f = File("[S]\nk=1\n");
  SetIniInt(f.c_str(), "S", "k", 2, false);
  EXPECT_EQ(GetIniInt(f.c_str(), "S", "k", 0), 2);
  ClearIniCache();
  EXPECT_FALSE(FindIni(f.c_str()));
  EXPECT_EQ(GetIniInt(f.c_str(), "S", "k", 0), 1);
}

TEST_F(IniCache, Utf16FileSavesBackAsUtf8WithAllSections) {
  std::string bytes = "\xFF\xFE";
  for (const char16_t c : std::u16string(u"[A]\r\nx=\u0416\r\n[B]\r\ny=2\r\n[C]\r\nz=3\r\n")) {
    bytes += static_cast<char>(c & 0xFF);
    bytes += static_cast<char>(c >> 8);
  }
  const std::string f = File(bytes);
  SetIniInt(f.c_str(), "B", "y", 5, true);
  EXPECT_EQ(ReadFile(f), kUtf8Bom + "[A]\r\nx=\xD0\x96\r\n[B]\r\ny=5\r\n[C]\r\nz=3\r\n");
}

TEST_F(IniCache, IncompleteFileIsNeverSavedOver) {
  testing_support::MessageBoxRecorder boxes;
  const std::string original = "[Profile]\nlevel=3\n[Bad Header]\n[Rest]\ngold=100\n";
  const std::string f = File(original);
  EXPECT_EQ(GetIniInt(f.c_str(), "Profile", "level", 0), 3);
  EXPECT_EQ(boxes.Requests().size(), 1u);
  // Refused to the caller, and said on the debug output with logging off and
  // to the player once.
  SetLogEnabled(false);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(SetIniInt(f.c_str(), "Profile", "level", 4, true));
  EXPECT_NE(
      testing::internal::GetCapturedStderr().find(f + " not saved: it was not read to its end"),
      std::string::npos);
  EXPECT_EQ(SaveIniIfLoaded(f.c_str()), 0u);
  {
    // Also inside a batch, where saves wait for its end.
    IniSaveBatch batch;
    EXPECT_FALSE(SetIniInt(f.c_str(), "Profile", "level", 5, true));
  }
  ASSERT_EQ(boxes.Requests().size(), 2u);
  EXPECT_NE(boxes.Requests()[1].text.find("Could not save " + f), std::string::npos);
  EXPECT_EQ(ReadFile(f), original);
  EXPECT_TRUE(FindIni(f.c_str())->IsModified());
}

// Said once: the log's line for each file and reason, the player's box for
// each file.
TEST_F(IniCache, FailedSaveKeepsTheModifiedFlagAndIsShownOncePerFile) {
  testing_support::MessageBoxRecorder boxes;
  const std::string f = testing_support::MakeTempFolder("ini") + "/missing-folder/a.ini";
  testing::internal::CaptureStderr();
  EXPECT_FALSE(SetIniInt(f.c_str(), "S", "k", 1, true));
  EXPECT_TRUE(SetIniInt(f.c_str(), "S", "k", 2, false));  // stored, no save asked
  EXPECT_TRUE(FindIni(f.c_str())->IsModified());
  EXPECT_FALSE(FileExists(f));
  EXPECT_EQ(SaveIniIfLoaded(f.c_str()), 0u);
  // Loaded anew (the cache cleared), the same file is not shown again.
  ClearIniCache();
  EXPECT_FALSE(SetIniInt(f.c_str(), "S", "k", 3, true));
  const std::string said = testing::internal::GetCapturedStderr();
  const std::string line = f + " not saved: No such file or directory";
  EXPECT_NE(said.find(line), std::string::npos) << said;
  EXPECT_EQ(said.find(line), said.rfind(line)) << said;
  ASSERT_EQ(boxes.Requests().size(), 1u);
  EXPECT_EQ(boxes.Requests()[0].caption, "Save error");
  EXPECT_EQ(boxes.Requests()[0].text, "Could not save " + f +
                                          " (No such file or directory). The file keeps what it "
                                          "held before; changes to it are lost when the game "
                                          "ends.");
  // Another file gets its own box.
  const std::string g = testing_support::MakeTempFolder("ini") + "/missing-folder/b.ini";
  EXPECT_FALSE(SetIniInt(g.c_str(), "S", "k", 1, true));
  EXPECT_EQ(boxes.Requests().size(), 2u);
}

// A file that is there but cannot be read (here: its reads fail midway, as
// on a bad disk; a folder in its place; no permission) is never saved over:
// the settings in it would be lost.
TEST_F(IniCache, UnreadableFileIsNeverSavedOver) {
  testing_support::MessageBoxRecorder boxes;
  const std::string original = "[main]\r\nvolume=7\r\nname=kept\r\n";
  const std::string f = File(original, "profgame.ini");
  platform::SetMemoryFile(f, original);
  platform::SetMemoryFileReadError(f, 10);
  EXPECT_EQ(GetIniInt(f.c_str(), "main", "volume", 1), 1);
  EXPECT_TRUE(FindIni(f.c_str())->IsIncomplete());
  EXPECT_FALSE(SetIniInt(f.c_str(), "main", "x", 5, true));
  platform::ClearMemoryFiles();
  EXPECT_EQ(ReadFile(f), original);
  ASSERT_EQ(boxes.Requests().size(), 1u);
  EXPECT_NE(boxes.Requests()[0].text.find("(it could not be read)"), std::string::npos);

  const std::string folder = testing_support::MakeTempFolder("ini") + "/profile.ini";
  ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
  EXPECT_FALSE(SetIniInt(folder.c_str(), "main", "x", 5, true));
  EXPECT_TRUE(FindIni(folder.c_str())->IsIncomplete());
  EXPECT_EQ(boxes.Requests().size(), 2u);
}

// Run as root too: the test holds itself to the file's mode as a user is.
TEST_F(IniCache, FileWithoutReadPermissionIsNeverSavedOver) {
  const std::string original = "[main]\r\nvolume=7\r\n";
  const std::string locked = File(original, "scores.ini");
  ASSERT_EQ(chmod(locked.c_str(), 0), 0);
  {
    const testing_support::FileModesHold asAUser;
    ASSERT_TRUE(asAUser.Held()) << "root's power over files' modes could not be laid down";
    EXPECT_FALSE(SetIniInt(locked.c_str(), "main", "x", 5, true));
    EXPECT_TRUE(FindIni(locked.c_str())->IsIncomplete());
  }
  chmod(locked.c_str(), 0644);
  EXPECT_EQ(ReadFile(locked), original);
}

// A missing and an empty file hold nothing that could be lost: both are
// written.
TEST_F(IniCache, MissingOrEmptyFileIsWritten) {
  const std::string empty = File("");
  EXPECT_TRUE(SetIniInt(empty.c_str(), "S", "k", 1, true));
  EXPECT_EQ(ReadFile(empty), kUtf8Bom + "[S]\r\nk=1\r\n");
}

TEST_F(IniCache, BatchWritesEachFileOnceAtTheEnd) {
  const std::string a = testing_support::MakeTempFolder("ini") + "/a.ini";
  const std::string b = testing_support::MakeTempFolder("ini") + "/b.ini";
  {
    IniSaveBatch batch;
    SetIniInt(a.c_str(), "S", "x", 1, true);
    {
      IniSaveBatch inner;
      SetIniInt(a.c_str(), "S", "y", 2, true);
      RemoveIniSection(b.c_str(), "gone");
    }
    EXPECT_FALSE(FileExists(a));  // the inner end is not the outermost one
    SetIniString(a.c_str(), "S", "z", "3", true);
  }
  EXPECT_EQ(ReadFile(a), kUtf8Bom + "[S]\r\nx=1\r\ny=2\r\nz=3\r\n");
  EXPECT_EQ(ReadFile(b), kUtf8Bom);
  EXPECT_FALSE(FindIni(a.c_str())->IsModified());
}

TEST_F(IniCache, FloatsAreWrittenTheSameInEveryLocale) {
  // A library in the process might switch the locale; the numbers must not
  // follow it. Build a German locale where the system has its sources.
  const std::string locales = testing_support::MakeTempFolder("locale");
  const std::string command =
      "localedef -i de_DE -f UTF-8 " + locales + "/de_DE.UTF-8 >/dev/null 2>&1";
  if (std::system(command.c_str()) != 0) GTEST_SKIP() << "localedef cannot build de_DE";
  setenv("LOCPATH", locales.c_str(), 1);
  ASSERT_TRUE(std::setlocale(LC_ALL, "de_DE.UTF-8"));
  char check[32];
  std::snprintf(check, sizeof check, "%f", 1.5);
  ASSERT_STREQ(check, "1,500000");  // the locale is really in force

  const std::string f = testing_support::MakeTempFolder("ini") + "/f.ini";
  SetIniFloat(f.c_str(), "S", "f", 1.5f, false);
  SetIniFloat(f.c_str(), "S", "g", -1234567.25f, false);
  SetIniInt(f.c_str(), "S", "i", -1234567, true);
  EXPECT_EQ(ReadFile(f), kUtf8Bom + "[S]\r\nf=1.500000\r\ng=-1234567.250000\r\ni=-1234567\r\n");
  EXPECT_FLOAT_EQ(GetIniFloat(f.c_str(), "S", "f", 0), 1.5f);
  std::setlocale(LC_ALL, "C");
  unsetenv("LOCPATH");
}

// Whether the save of process `pid` has its temporary file beside `name`.
bool SaveInProgress(const std::string& folder, const std::string& name, pid_t pid) {
  const std::string prefix = name + ".qvsave-" + std::to_string(pid) + "-";
  for (const std::string& entry : testing_support::ListFolder(folder)) {
    if (entry.compare(0, prefix.size(), prefix) == 0) return true;
  }
  return false;
}

TEST_F(IniCache, SaveKilledMidwayLeavesAWholeFile) {
  const std::string folder = testing_support::MakeTempFolder("ini");
  const std::string f = folder + "/profile.ini";
  // Big enough that writing takes a while, so kills land at different points.
  const std::string a(4 << 20, 'a');
  const std::string b(4 << 20, 'b');
  SetIniString(f.c_str(), "S", "v", a.c_str(), true);
  const std::string textA = ReadFile(f);
  const std::string textB = kUtf8Bom + "[S]\r\nv=" + b + "\r\n";
  // Killed between writing its temporary file and the rename (the save
  // stops itself there): the old file stands whole beside what it left.
  {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      testing_support::StopAtNextFsync();
      SetIniString(f.c_str(), "S", "v", b.c_str(), true);
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, WUNTRACED), child);
    ASSERT_TRUE(WIFSTOPPED(status));
    EXPECT_TRUE(SaveInProgress(folder, "profile.ini", child));
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    EXPECT_EQ(ReadFile(f), textA);
  }
  // Killed at whatever moment the machine's pace gives: a whole file each
  // time.
  for (int round = 0; round < 8; ++round) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (int i = 0; i < 2000; ++i)
        SetIniString(f.c_str(), "S", "v", (i % 2 ? a : b).c_str(), true);
      _exit(0);
    }
    // Kill the writer while its new file is being written (or a little later).
    bool seen = false;
    for (int wait = 0; wait < 20000 && !seen; ++wait) {
      seen = SaveInProgress(folder, "profile.ini", child);
      if (!seen) usleep(100);
    }
    usleep(static_cast<useconds_t>(round * 500));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    const std::string text = ReadFile(f);
    EXPECT_TRUE(text == textA || text == textB) << "round " << round << ": " << text.size();
  }
}

}  // namespace
