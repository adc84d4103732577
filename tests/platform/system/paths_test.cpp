/*
 * Checks how engine names, with backslashes and any letter case, turn into names that exist on
 * disk, and which per-user folders the environment selects. The path tests build small trees and
 * resolve names against them, mostly relative ones, so their results depend on the process's
 * working folder. The folder test changes the process's environment and puts it back at its end.
 */
#include "platform/system/paths.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "platform/system/folders.h"
#include "support/test_support.h"

namespace {

using testing_support::WriteFile;

class PathsTest : public testing::Test {
 protected:
  testing_support::ScopedWorkingFolder work_{"paths"};
  // Must stay declared after work_: members are initialized in declaration order, and this one
  // reads work_.
  std::string root_ = work_.Path();
};

TEST_F(PathsTest, ResolvesEachComponentWithoutRegardToCase) {
  WriteFile(root_ + "/data/menu/main.ini", "x");
  WriteFile(root_ + "/data/Fonts/Big.FXML", "x");
  const struct {
    const char* engineName;
    const char* native;
  } cases[] = {
      {"Data\\Menu\\Main.INI", "data/menu/main.ini"},
      {"data/menu/main.ini", "data/menu/main.ini"},
      {".\\DATA\\fonts\\big.fxml", "./data/Fonts/Big.FXML"},
      {"data\\menu\\new.ini", "data/menu/new.ini"},  // missing file: kept as written
      {"data\\Missing\\Sub\\X.ini", "data/Missing/Sub/X.ini"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::NativePath(c.engineName), c.native);
  // Absolute paths resolve the same way.
  EXPECT_EQ(platform::NativePath(root_ + "\\DATA\\MENU"), root_ + "/data/menu");
}

TEST_F(PathsTest, ExactNameWinsAndNewFilesAreSeen) {
  WriteFile(root_ + "/Sounds/a.wav", "x");
  // Two folders that differ only in case, so the file system under the test must tell case apart.
  WriteFile(root_ + "/sounds/a.wav", "y");
  EXPECT_EQ(platform::NativePath("Sounds\\a.wav"), "Sounds/a.wav");
  EXPECT_EQ(platform::NativePath("sounds\\a.wav"), "sounds/a.wav");
  // With no exact match the choice is stable (byte order): "Sounds" < "sounds".
  EXPECT_EQ(platform::NativePath("SOUNDS\\a.wav"), "Sounds/a.wav");

  // Nothing matches yet, so the name keeps its case; the same lookup below must not reuse this
  // miss.
  EXPECT_EQ(platform::NativePath("Levels\\Map.ini"), "Levels/Map.ini");
  WriteFile(root_ + "/levels/map.ini", "x");  // made behind the cache's back
  EXPECT_EQ(platform::NativePath("Levels\\Map.ini"), "levels/map.ini");
}

TEST(PlatformFolders, XdgFoldersAndDefaults) {
  // Both variables must be set before the test runs, as a std::string cannot be made from a null
  // getenv result.
  EXPECT_EQ(platform::RoamingAppDataFolder(), std::string(getenv("XDG_DATA_HOME")));
  EXPECT_EQ(platform::LocalAppDataFolder(), std::string(getenv("XDG_CACHE_HOME")));
  // Copied into a string, since the pointer from getenv may not outlive the changes below.
  const std::string saved = getenv("XDG_DATA_HOME");
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(platform::RoamingAppDataFolder(), std::string(getenv("HOME")) + "/.local/share");
  setenv("XDG_DATA_HOME", "relative/is/ignored", 1);
  EXPECT_EQ(platform::RoamingAppDataFolder(), std::string(getenv("HOME")) + "/.local/share");
  setenv("XDG_DATA_HOME", saved.c_str(), 1);
}

}  // namespace

namespace {

// A relative name means another folder after the working folder changed, even
// when both folders were modified within the same clock tick.
TEST(PathsCache, FollowsTheWorkingFolder) {
  const std::string a = testing_support::MakeTempFolder("wa");
  const std::string b = testing_support::MakeTempFolder("wb");
  testing_support::WriteFile(a + "/data/Menu.ini", "a");
  // The same name in another case than in the first folder, so the spelling returned tells which
  // folder was searched.
  testing_support::WriteFile(b + "/data/MENU.INI", "b");
  testing_support::ScopedWorkingFolder back("wc");
  ASSERT_EQ(chdir(a.c_str()), 0);
  EXPECT_EQ(platform::NativePath("data\\menu.ini"), "data/Menu.ini");
  ASSERT_EQ(chdir(b.c_str()), 0);
  // An answer remembered for this relative name alone would still be data/Menu.ini.
  EXPECT_EQ(platform::NativePath("data\\menu.ini"), "data/MENU.INI");
}

}  // namespace
