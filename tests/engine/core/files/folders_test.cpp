/*
 * Checks how the engine names, joins, creates and clears its folders. The name rules are tested on
 * plain strings, while the other tests make real folders on disk and look at them through native
 * paths. The chosen user folder is state shared by the whole process, so a test sets or resets it
 * before asking for a folder.
 */
#include "engine/core/files/folders.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "engine/core/base/text.h"
#include "engine/core/files/ini_cache.h"
#include "platform/system/paths.h"
#include "support/test_support.h"

namespace {

using testing_support::FileExists;
using testing_support::ListFolder;
using testing_support::WriteFile;

// The variable must be set, since a std::string cannot be built from the null that getenv returns
// otherwise.
std::string Env(const char* name) {
  return std::getenv(name);
}

TEST(Folders, UserSubFolderName) {
  EXPECT_EQ(UserSubFolderName(u"", u"My Game!"), u"My_Game_");
  // The accented letter and the space are one UTF-16 unit each, so each gives one underscore.
  EXPECT_EQ(UserSubFolderName(u"", u"Caf\u00E9 9"), u"Caf__9");
  EXPECT_EQ(UserSubFolderName(u"Studio/Game", u"ignored"), u"Studio/Game");
  // A path that leads out of the application-data folder is not used: it
  // decides where user files go and which folder is emptied at start.
  EXPECT_EQ(UserSubFolderName(u"..\\..\\Documents", u"My Game"), u"My_Game");
  EXPECT_EQ(UserSubFolderName(u"Studio/../../x", u"My Game"), u"My_Game");
  // Going up from Studio only returns to the starting level, so the path stays inside and is kept
  // unshortened; the case above climbs one level further and falls back to the game's name.
  EXPECT_EQ(UserSubFolderName(u"Studio/../Game", u"ignored"), u"Studio/../Game");
  EXPECT_EQ(JoinFolderPathW(u"", u"a.ini"), u"a.ini");
  EXPECT_EQ(JoinFolderPathW(u"dir/", u"a.ini"), u"dir/a.ini");
  EXPECT_EQ(JoinFolderPathW(u"dir", u"a.ini"), u"dir\\a.ini");
}

TEST(Folders, UserLocalAndTemporaryFoldersAreCreatedUnderXdg) {
  SetUserFolderSettings(u"", u"My Game!");
  EXPECT_EQ(GetWorkingFolder(), ".\\");
  const std::string user = GetUserDataFolder();
  // Engine form: backslashes; the platform turns it into the Linux path.
  EXPECT_EQ(platform::NativePath(user), Env("XDG_DATA_HOME") + "/My_Game_");
  EXPECT_TRUE(platform::IsDirectory(platform::NativePath(user)));
  EXPECT_EQ(platform::NativePath(GetLocalDataFolder()), Env("XDG_CACHE_HOME") + "/My_Game_");
  const std::string temp = platform::NativePath(GetTempFolder());
  EXPECT_EQ(temp, Env("XDG_CACHE_HOME") + "/My_Game_/" + kEngineTempSubFolder);
  EXPECT_TRUE(platform::IsDirectory(temp));

  SetUserFolderSettings(u"Studio/Game", u"My Game!");
  // 12 is the length of "\Studio\Game" (7 + 5); the slash given in the setting comes back as a
  // backslash.
  EXPECT_EQ(GetUserDataFolder().substr(GetUserDataFolder().size() - 12), "\\Studio\\Game");
  EXPECT_TRUE(platform::IsDirectory(Env("XDG_DATA_HOME") + "/Studio/Game"));
}

TEST(Folders, CreateTreeReportsOnlyNewFolders) {
  const std::string root = testing_support::MakeTempFolder("tree");
  // Mixed separators on purpose: both kinds must split the path into levels.
  const std::string path = root + "\\a\\b/c";
  EXPECT_TRUE(CreateFolderTreeUTF8(path));
  EXPECT_TRUE(platform::IsDirectory(root + "/a/b/c"));
  EXPECT_FALSE(CreateFolderTreeUTF8(path));  // exists already
  EXPECT_FALSE(CreateFolderTreeUTF8(""));
}

TEST(Folders, ClearFolderDeletesFilesAndKeepsSubfolders) {
  const std::string root = testing_support::MakeTempFolder("clear");
  WriteFile(root + "/gerr.log", "x");
  WriteFile(root + "/.hidden", "x");
  WriteFile(root + "/sub/inner.txt", "x");
  ClearFolderUTF8(root);
  EXPECT_EQ(ListFolder(root), std::vector<std::string>{"sub"});
  EXPECT_TRUE(FileExists(root + "/sub/inner.txt"));
  ClearFolderUTF8(root + "/missing");  // nothing to do, nothing fails
}

}  // namespace

namespace {

TEST(Folders, UserFolderNameComesFromGameIni) {
  testing_support::ScopedWorkingFolder work("gameini");
  WriteFile(work.Path() + "/game.ini", "[main]\r\nname=My Game!\r\n");
  // Settings and ini contents left by earlier tests would otherwise hide this game.ini.
  ClearIniCache();
  ResetFolders();
  EXPECT_EQ(platform::NativePath(GetUserDataFolder()), Env("XDG_DATA_HOME") + "/My_Game_");
  // Drops the name read here, so that later tests do not inherit it.
  ClearIniCache();
  ResetFolders();
}

}  // namespace
