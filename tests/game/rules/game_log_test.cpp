// The game log: when its buffer goes to the file, what a line holds, and
// which developer flags open which file.
#include "game/rules/game_log.h"

#include <gtest/gtest.h>

#include <string>

#include "game/rules/developer_flags.h"
#include "rules_fixture.h"

namespace {

class GameLogTest : public rules_fixture::RulesTest {
 protected:
  // Fills the buffer with lines of 10 bytes up to `fill` bytes (a multiple of 10).
  static void FillTo(int fill) {
    for (int i = 0; i < fill / 10; ++i) GameLog("%09d", i);
  }
};

TEST_F(GameLogTest, BufferGoesToTheFileWhenTheNextLineWouldReach10000Bytes) {
  StartLog();
  FillTo(9990);
  GameLog("%s", "12345678");  // 9 bytes with its line break: 9999 in all, kept
  EXPECT_EQ(Read("log.txt"), "");
  EXPECT_EQ(std::string(GameLogBuffered()).size(), 9999u);

  GameLogFlush();
  const std::string first = Read("log.txt");
  EXPECT_EQ(first.size(), 9999u);

  FillTo(9990);
  GameLog("%s", "123456789");  // 10 bytes: exactly 10,000, so the buffer goes first
  EXPECT_EQ(Read("log.txt").size(), 9999u + 9990u);
  EXPECT_STREQ(GameLogBuffered(), "123456789\n");
  EXPECT_EQ(GameLogFlush(), 10);
  EXPECT_EQ(GameLogFlush(), 0);
}

TEST_F(GameLogTest, LinesAreFormattedAndCutAtAWholeCharacter) {
  StartLog();
  EXPECT_FALSE(GameLog("[Action]:%d - action %d", 1250, 3));
  EXPECT_STREQ(GameLogBuffered(), "[Action]:1250 - action 3\n");
  GameLogFlush();

  // 254 bytes, then a two-byte character that would pass the 255-byte line.
  // Appended in place: GCC 12 warns falsely on operator+ of such long strings
  // once the test is compiled in a batch.
  std::string longText(254, 'a');
  longText.append("\xC3\xA9").append("tail");
  std::string expected(254, 'a');
  expected.push_back('\n');
  GameLog("%s", longText.c_str());
  EXPECT_EQ(std::string(GameLogBuffered()), expected);
}

TEST_F(GameLogTest, OffLogAndUnopenedFileKeepNothing) {
  GameLogOpen("log.txt");
  GameLog("ignored %d", 1);  // opened but not on
  EXPECT_STREQ(GameLogBuffered(), "");
  EXPECT_FALSE(IsGameLogEnabled());

  // A file that cannot be opened: lines buffer and are dropped when flushed.
  Put("blocked/keep", "");
  GameLogOpen("blocked");
  GameLogEnable();
  GameLog("line");
  EXPECT_STREQ(GameLogBuffered(), "line\n");
  EXPECT_EQ(GameLogFlush(), 0);
  GameLogClose();
  GameLog("after close");
  EXPECT_STREQ(GameLogBuffered(), "");
  EXPECT_EQ(Read("log.txt"), "");
}

TEST_F(GameLogTest, CloseWritesWhatIsBuffered) {
  StartLog();
  GameLog("one");
  GameLog("two");
  GameLogClose();
  EXPECT_EQ(Read("log.txt"), "one\ntwo\n");
}

TEST_F(GameLogTest, DeveloperFlagsChooseWhetherAndWhereToLog) {
  struct Case {
    int flags[2];
    const char* file;  // null: no log
  };
  const Case cases[] = {
      {{-1, -1}, nullptr},
      {{Game_Playback, -1}, nullptr},
      {{Game_Dump_Memory_Statistics, -1}, "log.txt"},
      {{Game_Dump_Animations, Game_Playback}, "log.txt"},
      {{Game_Log_On_Playback, -1}, "log.txt"},
      {{Game_Log_On_Playback, Game_Playback}, "log_playback.txt"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(n++);
    ClearDeveloperFlags();
    for (int flag : c.flags) SetDeveloperFlag(flag, 1);
    EXPECT_EQ(GameLogOpenForDeveloperFlags(), c.file != nullptr);
    EXPECT_EQ(IsGameLogEnabled(), c.file != nullptr);
    GameLog("case %d", n);
    if (!c.file) {
      EXPECT_STREQ(GameLogBuffered(), "");
    }
    GameLogClose();
    if (c.file) {
      EXPECT_EQ(Read(c.file), "case " + std::to_string(n) + "\n");
    }
  }
}

}  // namespace
