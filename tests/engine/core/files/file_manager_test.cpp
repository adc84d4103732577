/*
 * Tests how the file manager turns a name into a file and then reads, writes, saves or removes it.
 * A relative name is looked for in the resource pack, the added folders and the working folder,
 * with the overlay of the current language ahead of the plain file; an absolute name is used as
 * written. The fixture gives each test its own working folder, which matters because the manager,
 * language, folder settings and ini cache are shared by the whole process and have to be reset in
 * between. Tests put loose files or a zip pack in that folder, ask the manager for them, and tell
 * by the content, the path or the handle's class which source answered.
 */
#include "engine/core/files/file_manager.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/base/singleton.h"
#include "engine/core/files/file_manager_impl.h"
#include "engine/core/files/file_names.h"
#include "engine/core/files/folders.h"
#include "engine/core/files/ini_cache.h"
#include "engine/core/files/language.h"
#include "engine/core/files/log.h"
#include "engine/core/files/zip_reader.h"
#include "pack_builder.h"
#include "platform/system/memory_files.h"
#include "platform/system/paths.h"
#include "support/test_support.h"

namespace {

using pack_test::BuildZip;
using pack_test::PackEntry;
using testing_support::ListFolder;
using testing_support::MessageBoxRecorder;
using testing_support::ReadFile;
using testing_support::WriteFile;

// Every test runs in a fresh working folder (the current directory) with a
// fresh file manager.
class FileManagerTest : public ::testing::Test {
 protected:
  // The working folder must exist before root_ can be taken from it. The language is set so that a
  // test's result does not depend on the system's.
  void SetUp() override {
    work_ = std::make_unique<testing_support::ScopedWorkingFolder>();
    root_ = work_->Path();
    SetLanguage("en");
  }
  // The manager goes with the singletons, and its packs and added folders with it, so the next
  // GetFileManager starts anew. The working folder is released last, once nothing that refers to
  // it is left.
  void TearDown() override {
    DestroyAllSingletons();
    SetResourcePackListener(nullptr);
    ResetLanguage();
    // The localisation read this folder's game.ini.
    ClearIniCache();
    ResetFolders();
    work_.reset();
  }

  cFileManager* Files() { return GetFileManager(); }
  // Writes a loose file below the working folder (native relative path).
  void Put(const std::string& relative, const std::string& content) {
    // A fatal failure here returns from Put alone; the test that called it goes on.
    ASSERT_TRUE(WriteFile(root_ + "/" + relative, content));
  }
  std::string Load(const char* name) {
    char* data = nullptr;
    const int size = Files()->LoadFile(name, &data);
    if (!data) return "<none>";
    std::string text(data, static_cast<size_t>(size));
    EXPECT_EQ(data[size], 0);
    std::free(data);
    return text;
  }
  // With a null name the manager takes data.zip from the working folder, so the archive has to be
  // written before the call.
  void AddPack(const std::vector<PackEntry>& entries) {
    Put("data.zip", BuildZip(entries));
    Files()->AddResourcePack(nullptr, 0, 0);
  }

  std::string root_;
  std::unique_ptr<testing_support::ScopedWorkingFolder> work_;
};

// A leading ".\" or "./" counts as absolute, because such a path already names its place and needs
// no search. A drive letter counts only with a separator after it: "C:x" does not.
TEST(FileNames, AbsolutePathsAndExtensions) {
  const struct {
    const char* text;
    bool absolute;
  } cases[] = {{nullptr, false},   {"", false},      {"data/a.ini", false},   {".\\data\\a", true},
               {"./Data/A", true}, {"..\\a", false}, {"/home/u/a.ini", true}, {"\\home\\u", true},
               {"C:\\x", true},    {"c:/x", true},   {"C:x", false},          {".", false}};
  for (const auto& c : cases) {
    EXPECT_EQ(IsAbsolutePath(c.text), c.absolute) << (c.text ? c.text : "(null)");
  }
  // The new extension is added when the last part of the path has none. A dot in a folder name is
  // not taken for one: "v1.2/big" becomes "v1.2/big.fh".
  EXPECT_EQ(ChangeFileExtension("data\\fonts\\big", "fxml"), "data\\fonts\\big.fxml");
  EXPECT_EQ(ChangeFileExtension(".\\fonts\\big.png", "fh"), ".\\fonts\\big.fh");
  EXPECT_EQ(ChangeFileExtension("v1.2/big", "fh"), "v1.2/big.fh");
  // Bytes past ASCII stay as they are, so a UTF-8 character is never damaged.
  EXPECT_EQ(LowerAscii("Data/\xC3\x84X.PNG"), "data/\xC3\x84x.png");
}

// Think of it as a depth that must not fall below 0: "data/../../x" goes 1, 0, -1 and climbs out,
// "a/b/../../c" goes 1, 2, 1, 0, 1 and does not. Rooted names give false, and "..x" is an ordinary
// folder name.
TEST(FileNames, NamesThatClimbOutOfTheirFolder) {
  const struct {
    const char* name;
    bool climbs;
  } cases[] = {{"..\\..\\etc\\passwd", true},
               {"../x", true},
               {"data/../../x", true},
               {".\\..\\x", true},
               {"./data/../..", true},
               {"data\\fx\\..\\x", false},
               {"data/./../x", false},
               {"a/b/../../c", false},
               {"..x/y", false},
               {"/etc/passwd", false},
               {"C:\\..\\x", false},
               {"", false}};
  for (const auto& c : cases) EXPECT_EQ(ClimbsOutOfFolder(c.name), c.climbs) << c.name;
}

TEST_F(FileManagerTest, MixedCaseLooseFilesAreFoundByLowerCasedNames) {
  Put("Data/Menu/Main.INI", "[main]");
  // The path found is the lower-cased one, not the spelling on disk, so opening it again depends
  // on the same matching without regard to case.
  EXPECT_EQ(std::string(Files()->FindFile("data/menu/main.ini").view()), ".\\data\\menu\\main.ini");
  EXPECT_EQ(std::string(Files()->FindFile("DATA\\MENU\\MAIN.ini").view()),
            ".\\data\\menu\\main.ini");
  EXPECT_TRUE(Files()->FileExists("Data/Menu/Main.INI"));
  EXPECT_EQ(Files()->FileSize("data/menu/main.ini"), 6);
  EXPECT_EQ(Load("data/menu/main.ini"), "[main]");
  // An absolute name is used as written, without a search.
  EXPECT_EQ(std::string(Files()->FindFile("./Data/Menu/Main.INI").view()), "./Data/Menu/Main.INI");
  EXPECT_TRUE(Files()->FileExists("./Data/Menu/Main.INI"));
  EXPECT_TRUE(Files()->FindFile("data/menu/other.ini").empty());
  EXPECT_FALSE(Files()->FileExists("data/menu/other.ini"));
  // A missing file has size 0, just like an empty one; FileExists tells them apart.
  EXPECT_EQ(Files()->FileSize("data/menu/other.ini"), 0);
  EXPECT_EQ(Load("data/menu/other.ini"), "<none>");
}

TEST_F(FileManagerTest, DirectoriesAreNotFiles) {
  Put("data/menu/main.ini", "x");
  // A folder fails each of these checks in both forms, with the search and as an absolute path,
  // and write mode does not open it either.
  EXPECT_FALSE(Files()->PathExists(".\\data\\menu"));
  EXPECT_FALSE(Files()->FileExists("data/menu"));
  EXPECT_EQ(Files()->Open("data/menu", kFileModeRead), nullptr);
  EXPECT_EQ(Files()->Open(".\\data\\menu", kFileModeWrite), nullptr);
  EXPECT_FALSE(Files()->PathExists(""));
  EXPECT_FALSE(Files()->PathExists(nullptr));
}

TEST_F(FileManagerTest, LanguageOverlayFollowsTheCurrentLanguage) {
  Put("data/menu/main.ini", "plain");
  // An overlay repeats the whole name, "data/" included, below data/_localization/<language>.
  Put("data/_localization/de/data/menu/main.ini", "de");
  Put("data/_localization/FR/Data/Menu/main.ini", "fr");
  SetLanguage("de");
  EXPECT_EQ(Load("data/menu/main.ini"), "de");
  EXPECT_EQ(std::string(Files()->FindFile("data/menu/main.ini").view()),
            ".\\data\\_localization\\de\\data\\menu\\main.ini");
  SetLanguage("fr");
  EXPECT_EQ(Load("Data/Menu/Main.ini"), "fr");
  // There is no overlay for this language, so the plain file serves. The change takes effect at
  // the next lookup, with no reload.
  SetLanguage("it");
  EXPECT_EQ(Load("data/menu/main.ini"), "plain");
}

// Both folders hold both files, so the text that comes back names the winner. An added folder is
// searched before the working folder, and each has an overlay of its own.
TEST_F(FileManagerTest, AddedFoldersAndTheirOverlaysComeFirst) {
  SetLanguage("de");
  Put("data/a.txt", "working");
  Put("mods/data/a.txt", "mod");
  Put("mods/data/_localization/de/data/b.txt", "mod overlay");
  Put("data/_localization/de/data/b.txt", "working overlay");
  EXPECT_EQ(Load("data/a.txt"), "working");
  Files()->AddFolder("mods");
  EXPECT_EQ(Load("data/a.txt"), "mod");
  EXPECT_EQ(std::string(Files()->FindFile("data/a.txt").view()), ".\\mods\\data\\a.txt");
  EXPECT_EQ(Load("data/b.txt"), "mod overlay");
  // Forgets the added folders; the working folder is still searched.
  Files()->ClearFolders();
  EXPECT_EQ(Load("data/a.txt"), "working");
  EXPECT_EQ(Load("data/b.txt"), "working overlay");
}

TEST_F(FileManagerTest, OpenModes) {
  // Write mode takes the name as written and creates or truncates the file.
  cFileBase* file = Files()->Open("save.txt", kFileModeWrite);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->Write("hello world", 11), 11);
  EXPECT_EQ(file->GetSize(), 11);
  Files()->Close(file);
  EXPECT_EQ(ReadFile(root_ + "/save.txt"), "hello world");

  // Files are never changed in place: no other mode opens anything.
  for (int mode : {0, 3, 4, -1}) EXPECT_EQ(Files()->Open("save.txt", mode), nullptr) << mode;
  // The refused modes must not have created anything either.
  EXPECT_EQ(ListFolder(root_), std::vector<std::string>{"save.txt"});
  file = Files()->Open("save.txt", kFileModeRead);
  ASSERT_NE(file, nullptr);
  ASSERT_TRUE(file->Seek(6));
  char buffer[32] = {};
  // Asking for 32 bytes with 5 left is no error: the read is short and leaves the position at the
  // end.
  EXPECT_EQ(file->Read(buffer, sizeof buffer), 5);
  EXPECT_EQ(std::string(buffer), "world");
  EXPECT_TRUE(file->IsEof());
  // From the end at 11, five back is 6. The refused Seek(-1) comes after this check.
  EXPECT_TRUE(file->SeekRelative(-5));
  EXPECT_EQ(file->Tell(), 6);
  EXPECT_FALSE(file->Seek(-1));
  EXPECT_TRUE(file->Close());
  // Closing the handle does not delete it: a second Close reports false and the size reads as 0.
  // The manager's Close still takes such a handle, and null as well.
  EXPECT_FALSE(file->Close());
  EXPECT_EQ(file->GetSize(), 0);
  Files()->Close(file);
  Files()->Close(nullptr);

  // Opening for writing empties the file at once, even if nothing is written afterwards.
  file = Files()->Open("save.txt", kFileModeWrite);
  ASSERT_NE(file, nullptr);
  Files()->Close(file);
  EXPECT_EQ(ReadFile(root_ + "/save.txt"), "");
  // Read mode on a read-only handle writes nothing.
  Put("data/r.txt", "r");
  file = Files()->Open("data/r.txt", kFileModeRead);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->Write("x", 1), 0);
  Files()->Close(file);
}

// Data names from data files cannot reach files outside the working folder;
// a name that climbs and comes back down inside it still works.
TEST_F(FileManagerTest, NamesThatClimbOutOfTheWorkingFolderAreRefused) {
  const std::string outside = testing_support::MakeTempFolder("outside");
  WriteFile(outside + "/secret.txt", "secret");
  Put("data/fx/x.txt", "inside");
  // The temporary folder is taken to lie beside the working folder, so "..\" and its last part
  // lead to it. The ASSERT below proves this; without it the refusals could pass merely because
  // the path was wrong.
  const std::string sibling = outside.substr(outside.rfind('/') + 1);
  const std::string up = "..\\" + sibling + "\\secret.txt";
  ASSERT_EQ(ReadFile(root_ + "/../" + sibling + "/secret.txt"), "secret");  // it does lead there
  // The same target in three spellings: relative, starting with ".\" and so treated as absolute,
  // and one that first goes down into data and then up twice.
  for (const std::string& name : {up, ".\\" + up, "data/../" + up}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(Files()->FindFile(name.c_str()).empty());
    EXPECT_FALSE(Files()->FileExists(name.c_str()));
    EXPECT_FALSE(Files()->PathExists(name.c_str()));
    EXPECT_EQ(Files()->FileSize(name.c_str()), 0);
    EXPECT_EQ(Files()->Open(name.c_str(), kFileModeRead), nullptr);
    EXPECT_EQ(Load(name.c_str()), "<none>");
    EXPECT_EQ(Files()->Open(name.c_str(), kFileModeWrite), nullptr);
    EXPECT_EQ(Files()->SaveFile(name.c_str(), "x", 1), 0);
    EXPECT_FALSE(Files()->RemoveFile(name.c_str()));
  }
  EXPECT_EQ(ReadFile(outside + "/secret.txt"), "secret");
  // Goes down two folders, up one and down again, so it stays inside at each step.
  EXPECT_EQ(Load("data/fx/../fx/x.txt"), "inside");
  EXPECT_EQ(Load("data\\fx\\..\\fx\\x.txt"), "inside");
}

// A file that is there but cannot be read whole is told apart from a
// missing or empty one: callers must not save over it.
TEST_F(FileManagerTest, LoadSaysWhyNothingWasRead) {
  Put("data/empty.txt", "");
  Put("data/folder/inner.txt", "x");
  Put("data/bad.txt", "0123456789");
  Put("data/huge.bin", "");
  Put("data/giant.bin", "");
  // truncate extends the empty file without writing data, so a size one byte over the limit costs
  // hardly any disk space.
  ASSERT_EQ(truncate((root_ + "/data/huge.bin").c_str(), kMaxLoadFileBytes + 1), 0);
  // 3 << 30 is 3221225472, more than an int can hold; cut to 32 bits it would come out negative.
  ASSERT_EQ(truncate((root_ + "/data/giant.bin").c_str(), int64_t{3} << 30), 0);
  // The copy in memory takes the place of the file on disk, so a read error can be produced on
  // demand.
  platform::SetMemoryFile("data/bad.txt", "0123456789");
  platform::SetMemoryFileReadError("data/bad.txt", 4);
  // Given by its full path, since a search by relative name passes over folders and would report
  // it as missing.
  const std::string folder = root_ + "/data/folder";
  const struct {
    std::string name;
    FileLoadError error;
  } cases[] = {
      {"data/missing.txt", FileLoadError::kMissing},
      {"data/empty.txt", FileLoadError::kEmpty},
      {folder, FileLoadError::kUnreadable},
      {"data/bad.txt", FileLoadError::kUnreadable},
      {"data/huge.bin", FileLoadError::kTooLarge},
      {"data/giant.bin", FileLoadError::kTooLarge},
      {"data/folder/inner.txt", FileLoadError::kNone},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    char* data = nullptr;
    FileLoadError error = FileLoadError::kNone;
    const int size = Files()->LoadFile(c.name.c_str(), &data, &error);
    EXPECT_EQ(error, c.error);
    // The one readable case holds the single byte "x". On each failure the size is 0 and the
    // pointer stays null, so only the error code tells the causes apart.
    EXPECT_EQ(size, c.error == FileLoadError::kNone ? 1 : 0);
    EXPECT_EQ(data != nullptr, c.error == FileLoadError::kNone);
    std::free(data);
  }
  // TearDown does not clear these, so they would reach into later tests.
  platform::ClearMemoryFiles();
  // Sizes beyond the int range are not cut to look like smaller files.
  EXPECT_EQ(Files()->FileSize("data/giant.bin"), INT32_MAX);
}

// What stands in a file's place and is not read is named in the log for what
// it is: a link to nothing is not called a folder, a pipe or a device, and a
// path that runs through a file is out of reach, not a file there. (Files
// named by their full path, as the user's are: a data file's name is looked
// for among regular files only.)
TEST_F(FileManagerTest, WhatIsNotAFileIsNamedForWhatItIs) {
  Put("data/real.txt", "x");
  ASSERT_EQ(mkdir((root_ + "/data/folder").c_str(), 0755), 0);
  ASSERT_EQ(mkfifo((root_ + "/data/pipe").c_str(), 0600), 0);
  // The target is never created, so the link itself exists but leads nowhere.
  ASSERT_EQ(symlink("gone.txt", (root_ + "/data/dangling").c_str()), 0);
  // The two links point at each other, so following them never ends at a file.
  ASSERT_EQ(symlink("loop2", (root_ + "/data/loop1").c_str()), 0);
  ASSERT_EQ(symlink("loop1", (root_ + "/data/loop2").c_str()), 0);
  ASSERT_EQ(symlink("real.txt", (root_ + "/data/link").c_str()), 0);
  const struct {
    const char* name;
    const char* says;  // null: read
    FileLoadError error = FileLoadError::kUnreadable;
  } cases[] = {
      {"data/folder", "is a folder, not a regular file: not read"},
      {"data/pipe", "is a named pipe, not a regular file: not read"},
      {"data/dangling", "is a link to a file that is not there: not read"},
      {"data/loop1", "is a link in a loop of links that leads to no file: not read"},
      {"data/real.txt/inner.txt",
       "cannot be reached (a file stands where one of its folders should be): not read",
       FileLoadError::kUnreachable},
      {"data/link", nullptr},
  };
  const std::string logPath = platform::NativePath(JoinPath(GetTempFolder(), "gerr.log"));
  SetLogEnabled(true);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The log is closed and deleted before each case, so that what is read back below comes from
    // this load alone.
    LogClose();
    std::remove(logPath.c_str());
    FileLoadError error = FileLoadError::kNone;
    char* data = nullptr;
    const std::string path = root_ + "/" + c.name;
    Files()->LoadFile(path.c_str(), &data, &error);
    std::free(data);
    // The log is still open here, so its lines have to be in the file by the time LoadFile
    // returns.
    const std::string log = ReadFile(logPath);
    if (!c.says) {
      EXPECT_EQ(error, FileLoadError::kNone);
      // A link to a regular file is followed and read like the file itself, with no mention in the
      // log.
      EXPECT_EQ(log.find(path), std::string::npos) << log;
      continue;
    }
    EXPECT_EQ(error, c.error);
    EXPECT_NE(log.find(path + " " + c.says), std::string::npos) << log;
  }
  LogClose();
  SetLogEnabled(false);
}

TEST_F(FileManagerTest, LoadingAnEmptyFileLeavesTheBufferAlone) {
  Put("data/empty.txt", "");
  char marker = 0;
  // Points at a local variable so that any write to the pointer shows, null included. Callers have
  // to set theirs to null first, as Load does, or they cannot tell whether they got a buffer to
  // free.
  char* buffer = &marker;
  EXPECT_EQ(Files()->LoadFile("data/empty.txt", &buffer), 0);
  EXPECT_EQ(buffer, &marker);
  EXPECT_EQ(Files()->LoadFile("", &buffer), 0);
  EXPECT_EQ(Files()->LoadFile(nullptr, &buffer), 0);
  EXPECT_EQ(buffer, &marker);
}

TEST_F(FileManagerTest, SaveReplacesTheWholeFileThroughATemporaryFile) {
  // A folder of its own: other tests leave theirs in the user-data root.
  SetUserFolderSettings(u"", testing_support::FreshFolderName("Save Test"));
  const std::string folder = GetUserDataFolder();
  const std::string name = folder + "\\Profile.INI";
  EXPECT_EQ(Files()->SaveFile(name.c_str(), "first version", 13), 13);
  // Shorter than the first version on purpose: bytes left over from the 13 would show in the
  // content below.
  EXPECT_EQ(Files()->SaveFile(name.c_str(), "second", 6), 6);
  // User-data paths are absolute: kept as written, never lower-cased.
  EXPECT_EQ(std::string(Files()->FindFile(name.c_str()).view()), name);
  EXPECT_TRUE(Files()->FileExists(name.c_str()));
  EXPECT_EQ(Load(name.c_str()), "second");
  // Lists a single file, so the temporary one is gone after both saves.
  EXPECT_EQ(ListFolder(platform::NativePath(folder)), std::vector<std::string>{"Profile.INI"});
  // A folder that does not exist cannot be written and leaves nothing.
  EXPECT_EQ(Files()->SaveFile("nowhere/x.ini", "x", 1), 0);
  EXPECT_EQ(Files()->SaveFile("", "x", 1), 0);
  EXPECT_EQ(ListFolder(root_), std::vector<std::string>{});

  // Removing a file that is no longer there fails, but an empty name counts as success.
  EXPECT_TRUE(Files()->RemoveFile(name.c_str()));
  EXPECT_FALSE(Files()->FileExists(name.c_str()));
  EXPECT_FALSE(Files()->RemoveFile(name.c_str()));
  EXPECT_TRUE(Files()->RemoveFile(""));
}

// Strips the leading dot with the separators after it, however many and of either kind, and turns
// the remaining slashes into backslashes. Null gives an empty path.
TEST_F(FileManagerTest, MakeRelativePath) {
  const struct {
    const char* path;
    const char* relative;
  } cases[] = {{".\\data\\menu\\main.ini", "data\\menu\\main.ini"},
               {".\\\\/data/x.png", "data\\x.png"},
               {"data/x.png", "data\\x.png"},
               {"", ""},
               {nullptr, ""}};
  for (const auto& c : cases) {
    EXPECT_EQ(std::string(Files()->MakeRelativePath(c.path).view()), c.relative)
        << (c.path ? c.path : "(null)");
  }
}

TEST_F(FileManagerTest, FontsPreferTheDescriptionOverTheMetrics) {
  Put("data/fonts/big.fxml", "<font/>");
  Put("data/fonts/big.fh", "metrics");
  Put("data/fonts/Small.FH", "metrics");
  // Whatever extension the name has is replaced: .fxml is tried first and .fh second, and fontKind
  // says which was found. Both exist for "big", so the description wins.
  FontFileInfo font = Files()->FindFont("Data/Fonts/Big.png");
  EXPECT_EQ(std::string(font.path.view()), ".\\data\\fonts\\big.fxml");
  EXPECT_EQ(font.fontKind, kFontKindFxml);
  font = Files()->FindFont("data/fonts/small");
  EXPECT_EQ(std::string(font.path.view()), ".\\data\\fonts\\small.fh");
  EXPECT_EQ(font.fontKind, kFontKindFh);
  // With a search, a font that has neither file gives an empty path, unlike the absolute name at
  // the end.
  EXPECT_TRUE(Files()->FindFont("data/fonts/none").path.empty());
  // An absolute name: the description when it exists, else the metrics path
  // unchecked.
  font = Files()->FindFont(".\\data\\fonts\\big");
  EXPECT_EQ(std::string(font.path.view()), ".\\data\\fonts\\big.fxml");
  font = Files()->FindFont(".\\data\\fonts\\none.png");
  EXPECT_EQ(std::string(font.path.view()), ".\\data\\fonts\\none.fh");
  EXPECT_EQ(font.fontKind, kFontKindFh);
}

TEST_F(FileManagerTest, PackBeatsDiskAndDiskServesWhatThePackLacks) {
  Put("data/x.png", "loose x");
  Put("data/y.png", "loose y");
  Put("data/empty.txt", "loose empty");
  // The pack differs from the disk in each way that matters: a name on both sides, one found in
  // the pack alone, an empty entry and an overlay. data/y.png is left out of it.
  AddPack({{"Data/X.PNG", "packed x"},
           {"data/only.txt", "only in pack"},
           {"data/empty.txt", ""},
           {"data/_localization/de/data/menu/main.ini", "packed de"}});
  auto* impl = static_cast<cFileManagerImpl*>(Files());
  EXPECT_TRUE(impl->IsPackActive());

  cFileBase* file = Files()->Open("data/x.png", kFileModeRead);
  // The class of the handle shows the source: cFileArchive reads from the pack, cFileUsual from
  // the disk.
  EXPECT_NE(dynamic_cast<cFileArchive*>(file), nullptr);
  Files()->Close(file);
  EXPECT_EQ(Load("data/x.png"), "packed x");
  // "packed x" has 8 bytes and "loose x" has 7, so the size must come from the pack as well.
  EXPECT_EQ(Files()->FileSize("data/x.png"), 8);

  file = Files()->Open("data/y.png", kFileModeRead);
  EXPECT_NE(dynamic_cast<cFileUsual*>(file), nullptr);
  Files()->Close(file);
  EXPECT_EQ(Load("data/y.png"), "loose y");
  // A loose file's size comes from the disk, as its bytes do.
  EXPECT_EQ(Files()->FileSize("data/y.png"), 7);
  EXPECT_EQ(Files()->FileSize(".\\data\\y.png"), 7);

  // Only the pack holds it, yet the path names the working folder.
  EXPECT_TRUE(Files()->FileExists("data/only.txt"));
  EXPECT_EQ(std::string(Files()->FindFile("Data/Only.txt").view()), ".\\data\\only.txt");
  EXPECT_EQ(Load("data/only.txt"), "only in pack");

  // Empty pack entries are not indexed: the loose file is found.
  EXPECT_EQ(Load("data/empty.txt"), "loose empty");

  // The language overlay comes from the pack too.
  SetLanguage("de");
  EXPECT_EQ(Load("data/menu/main.ini"), "packed de");
  SetLanguage("en");
  EXPECT_EQ(Load("data/menu/main.ini"), "<none>");

  // Pack paths cannot be removed or saved over; a write handle on an entry
  // reads it and writes nothing.
  EXPECT_FALSE(Files()->RemoveFile(".\\data\\y.png"));
  EXPECT_EQ(ReadFile(root_ + "/data/y.png"), "loose y");
  // The save reports 0 bytes written, and the loose x.png that the entry hides is left alone, as
  // the last check shows.
  EXPECT_EQ(Files()->SaveFile(".\\data\\x.png", "new", 3), 0);
  file = Files()->Open(".\\data\\x.png", kFileModeWrite);
  ASSERT_NE(dynamic_cast<cFileArchive*>(file), nullptr);
  EXPECT_EQ(file->Write("new", 3), 0);
  Files()->Close(file);
  EXPECT_EQ(ReadFile(root_ + "/data/x.png"), "loose x");
}

TEST_F(FileManagerTest, PackAtAnOffsetInsideALargerFile) {
  const std::string zip = BuildZip({{"data/a.txt", "from the pack"}});
  const std::string prefix(1000, 'P');
  // Filler stands on both sides. A zip's directory is found from the end of the archive, so the
  // reader has to honour the given length as well as the offset instead of going by the end of
  // game.bin.
  Put("game.bin", prefix + zip + std::string(50, 'S'));
  // Static, so that the lambda can count its calls without a capture.
  static int reloads = 0;
  SetResourcePackListener([] { return ++reloads; });
  EXPECT_EQ(Files()->AddResourcePack("game.bin", 1000, static_cast<int>(zip.size())), 1);
  EXPECT_EQ(static_cast<cFileManagerImpl*>(Files())->Pack().PackPath(), ".\\game.bin");
  EXPECT_EQ(Load("data/a.txt"), "from the pack");
}

TEST_F(FileManagerTest, FailedPackStaysActiveAndTheDiskServesEverything) {
  // Catches the box that the failure raises, so the test does not wait for anyone to answer it.
  MessageBoxRecorder boxes;
  Put("data/a.txt", "loose");
  EXPECT_EQ(Files()->AddResourcePack("missing.zip", 0, 0), 0);
  ASSERT_EQ(boxes.Requests().size(), 1u);
  EXPECT_EQ(boxes.Requests()[0].caption, "Respack error");
  EXPECT_EQ(boxes.Requests()[0].text,
            "Failed to initialize resource pack: missing.zip (there is no such file)");
  // Being active does not mean that the pack could be read: lookups in it find nothing and go on
  // to the disk.
  EXPECT_TRUE(static_cast<cFileManagerImpl*>(Files())->IsPackActive());
  EXPECT_TRUE(Files()->FileExists("data/a.txt"));
  EXPECT_EQ(Files()->FileSize("data/a.txt"), 5);
  EXPECT_EQ(Load("data/a.txt"), "loose");
}

// The free functions work through the same manager, so they match names without regard to case
// too. FileSize takes an open handle here, not a name.
TEST_F(FileManagerTest, PlainFileFunctions) {
  Put("data/Anim.xml", "<animations/>");
  EXPECT_TRUE(FileExists("data/anim.xml"));
  EXPECT_FALSE(FileExists(nullptr));
  cFileBase* file = FileOpen("data/anim.xml", kFileModeRead);
  ASSERT_NE(file, nullptr);
  std::string text(static_cast<size_t>(FileSize(file)), '\0');
  EXPECT_EQ(FileRead(file, text.data(), static_cast<int>(text.size())), 13);
  EXPECT_EQ(text, "<animations/>");
  // Closing reports 1 for null too, so callers need no check of their own.
  EXPECT_EQ(FileClose(file), 1);
  EXPECT_EQ(FileClose(nullptr), 1);

  file = FileOpen("out.txt", kFileModeWrite);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(FileWrite(file, "abc", 3), 3);
  FileClose(file);
  char* data = nullptr;
  // The handle is closed before the file is loaded again, so all three bytes are on disk by then.
  // The buffer is released with free, as after the manager's LoadFile.
  EXPECT_EQ(FileLoad(".\\out.txt", &data), 3);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(std::string(data, 3), "abc");
  std::free(data);
}

}  // namespace
