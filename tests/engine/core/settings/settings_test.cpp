// The layers of engine settings: game.ini, its platform sections, and the
// user's profgame.ini.
#include "engine/core/settings/settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/files/folders.h"
#include "engine/core/files/ini_cache.h"
#include "platform/system/paths.h"
#include "support/test_support.h"

namespace {

using testing_support::WriteFile;

class Settings : public testing::Test {
 protected:
  void SetUp() override {
    SetUserFolderSettings(u"", testing_support::FreshFolderName("Layer Test"));
    InitSettingsPaths();
  }
  void TearDown() override {
    ClearIniCache();
    ResetFolders();
  }
  static void WriteGameIni(const std::string& text) { WriteFile("game.ini", text); }
  static void WriteProfGame(const std::string& text) {
    WriteFile(platform::NativePath(GetProfGameIniPath()), text);
  }

  // game.ini lies in the working folder, which is the current directory.
  testing_support::ScopedWorkingFolder work_{"work"};
};

// The variables unset for its lifetime, then put back as they were.
class WithoutVariables {
 public:
  explicit WithoutVariables(std::initializer_list<const char*> names) {
    for (const char* name : names) {
      const char* value = std::getenv(name);
      saved_.push_back({name, value ? std::optional<std::string>(value) : std::nullopt});
      unsetenv(name);
    }
  }
  ~WithoutVariables() {
    for (const auto& [name, value] : saved_) {
      if (value) setenv(name, value->c_str(), 1);
    }
  }

 private:
  std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

// With no home at all (no HOME, no XDG folder) the user's files live in the
// working folder, named by their full path, and are the user's files there
// as anywhere: a damaged profgame.ini is kept aside and read for what it
// holds, never taken for a data file of junk, read as empty and saved over
// with its players lost. The terminal says where the files go.
TEST_F(Settings, WithoutAHomeTheUsersFilesAreTheirsInTheWorkingFolder) {
  const WithoutVariables noHome({"HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"});
  ClearIniCache();
  testing::internal::CaptureStderr();
  SetUserFolderSettings(u"", u"Valley Workers");
  InitSettingsPaths();
  const std::string said = testing::internal::GetCapturedStderr();
  const std::string user = platform::NativePath(GetUserDataPath());
  EXPECT_EQ(user, work_.Path() + "/Valley_Workers");
  EXPECT_NE(said.find("the user's files are kept in the working folder " + work_.Path()),
            std::string::npos)
      << said;
  WriteProfGame("[Players]\r\namount=2\r\nplayer1=Ann\r\nplayer2=Bob\r\n\x01\r\n");
  EXPECT_STREQ(GetIniString(GetProfGameIniPath().c_str(), "Players", "player1", ""), "Ann");
  EXPECT_STREQ(GetIniString(GetProfGameIniPath().c_str(), "Players", "player2", ""), "Bob");
  const std::vector<std::string> files = testing_support::ListFolder(user);
  EXPECT_TRUE(std::any_of(files.begin(), files.end(), [](const std::string& name) {
    return name.rfind("profgame.ini.damaged", 0) == 0;
  })) << "no copy of the damaged file";

  // Nor a working folder (removed while the game runs in it): nothing of
  // the user's is read or written, and the terminal says so.
  const std::string gone = work_.Path() + "/gone";
  ASSERT_EQ(mkdir(gone.c_str(), 0755), 0);
  ASSERT_EQ(chdir(gone.c_str()), 0);
  ASSERT_EQ(rmdir(gone.c_str()), 0);
  ClearIniCache();
  testing::internal::CaptureStderr();
  SetUserFolderSettings(u"", u"Valley Workers");
  InitSettingsPaths();
  const std::string told = testing::internal::GetCapturedStderr();
  const bool keptOut = IniUserFilesKeptOut();
  ASSERT_EQ(chdir(work_.Path().c_str()), 0);
  SetIniUserFilesKeptOut(false);
  EXPECT_NE(told.find("the user's files cannot be kept, and none is written"), std::string::npos)
      << told;
  EXPECT_TRUE(keptOut);
}

TEST_F(Settings, PathsLieInTheUserDataFolder) {
  EXPECT_EQ(GetGameIniPath(), ".\\game.ini");
  const std::string user = GetUserDataPath();
  EXPECT_EQ(user.find('/'), std::string::npos);
  EXPECT_EQ(GetProfGameIniPath(), user + "\\profgame.ini");
  EXPECT_EQ(GetProfileIniPath(), user + "\\profile.ini");
  EXPECT_EQ(GetScoresIniPath(), user + "\\scores.ini");
  EXPECT_TRUE(platform::IsDirectory(platform::NativePath(user)));
  EXPECT_STREQ(GetPlatformSuffix(0), "win");
  EXPECT_EQ(GetPlatformSuffix(1), nullptr);
}

// What saves killed in an earlier run left beside the user's files goes at
// start; the files themselves stay.
TEST_F(Settings, StartRemovesTemporaryFilesOfKilledSaves) {
  const std::string user = platform::NativePath(GetUserDataPath());
  const pid_t dead = fork();
  if (dead == 0) _exit(0);
  waitpid(dead, nullptr, 0);
  const std::string temp = "profile.ini.qvsave-" + std::to_string(dead) + "-7.tmp";
  WriteFile(user + "/profile.ini", "[a]");
  WriteFile(user + "/" + temp, "[a");
  InitSettingsPaths();
  EXPECT_EQ(testing_support::ListFolder(user), std::vector<std::string>{"profile.ini"});
}

TEST_F(Settings, TheLastLayerWithTheKeyWins) {
  const struct {
    const char* game;
    const char* prof;
    int game_only;  // GetGameIniInt
    int setting;    // GetSettingInt
  } cases[] = {
      {"", "", 9, 9},
      {"[main]\nxs=1\n", "", 1, 1},
      {"[main]\nxs=1\n[Main_Win]\nXS=2\n", "", 2, 2},
      {"[main_win]\nxs=2\n", "", 2, 2},
      {"[main]\nxs=1\n[main_win]\nxs=2\n", "[MAIN]\nxs=3\n", 2, 3},
      {"[main]\nxs=1\n", "[main]\nother=3\n", 1, 1},
      {"[main_x]\nxs=1\n", "[main_win]\nxs=3\n", 9, 9},
  };
  for (const auto& c : cases) {
    ClearIniCache();
    WriteGameIni(c.game);
    WriteProfGame(c.prof);
    int out = -1;
    EXPECT_EQ(GetGameIniInt("main", "xs", &out, 9), c.game_only) << c.game << "|" << c.prof;
    EXPECT_EQ(out, c.game_only);
    EXPECT_EQ(GetSettingInt("Main", "XS", &out, 9), c.setting) << c.game << "|" << c.prof;
    EXPECT_EQ(out, c.setting);
  }
}

TEST_F(Settings, TextsAndBooleansFollowTheSameLayers) {
  WriteGameIni("[main]\nlanguage=en\nflag=0\n[main_win]\nlanguage=\"de\nflag=2\n");
  WriteProfGame("[main]\nlanguage=ru\n");
  char buffer[16];
  EXPECT_STREQ(GetGameIniString("main", "language", buffer, sizeof buffer, "xx"), "de");
  EXPECT_STREQ(GetSettingString("main", "language", buffer, sizeof buffer, "xx"), "ru");
  EXPECT_STREQ(GetSettingString("main", "missing", buffer, sizeof buffer, "fallback"), "fallback");
  EXPECT_STREQ(GetSettingString("main", "missing", buffer, 4, "fallback"), "fal");
  bool flag = false;
  EXPECT_TRUE(GetGameIniBool("main", "flag", &flag, false));
  EXPECT_TRUE(flag);
  EXPECT_FALSE(GetGameIniBool("main", "missing", &flag, false));
  EXPECT_FALSE(flag);
}

TEST_F(Settings, ProfGameSettersWriteTheUserLayer) {
  WriteGameIni("[main]\nFullScreen=1\n");
  SetProfGameInt("main", "FullScreen", 0, false);
  SetProfGameString("main", "language", "fr", true);
  EXPECT_EQ(GetSettingInt("main", "FullScreen", nullptr, 5), 0);
  EXPECT_EQ(GetGameIniInt("main", "FullScreen", nullptr, 5), 1);
  EXPECT_EQ(testing_support::ReadFile(platform::NativePath(GetProfGameIniPath())),
            "\xEF\xBB\xBF[main]\r\nFullScreen=0\r\nlanguage=fr\r\n");
}

}  // namespace
