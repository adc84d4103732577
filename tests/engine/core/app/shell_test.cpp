#include <SDL.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/app/app_input.h"
#include "engine/core/app/app_main.h"
#include "engine/core/app/app_start_settings.h"
#include "engine/core/app/app_state.h"
#include "engine/core/base/singleton.h"
#include "engine/core/files/file_manager.h"
#include "engine/core/files/folders.h"
#include "engine/core/files/ini_cache.h"
#include "engine/core/files/localisation.h"
#include "engine/core/files/log.h"
#include "engine/core/settings/res_manager.h"
#include "fake_game.h"
#include "platform/system/folders.h"
#include "platform/system/instance_lock.h"
#include "platform/system/memory_files.h"
#include "platform/window/input_codes.h"
#include "platform/window/window.h"
#include "support/test_support.h"

namespace {

using testing_support::ReadFile;
using testing_support::WriteFile;

constexpr const char* kId = "3f0c9e21-5a7d-4b18-9c62-d04e7a1b85f3";

class ShellTest : public testing::Test {
 protected:
  // Each start reads its own game.ini afresh: the user folder and the ini
  // files an earlier start worked out stay with the process otherwise.
  void SetUp() override {
    root_ = work_.Path();
    ResetAppState();
    ResetFolders();
    ClearIniCache();
    TheFakeGame() = FakeGame();
  }
  void WriteGameIni(const std::string& main) {
    WriteFile(root_ + "/game.ini", "[main]\r\n" + main + "[SupportedLanguages]\r\nen=en\r\n");
  }
  std::string ProfGame(const char* folderName) {
    return ReadFile(std::string(getenv("XDG_DATA_HOME")) + "/" + folderName + "/profgame.ini");
  }
  testing_support::ScopedWorkingFolder work_{"work"};
  std::string root_;
};

TEST_F(ShellTest, WithoutNameThereIsNoWindowButInitAndDoneRun) {
  WriteGameIni("log=0\r\n");
  EXPECT_EQ(appWinMain(nullptr, nullptr, nullptr, 0, kId), 0);
  const FakeGame& game = TheFakeGame();
  EXPECT_EQ(game.inits, 1);
  EXPECT_EQ(game.setupHooks, 1);
  EXPECT_EQ(game.frames, 0);
  EXPECT_EQ(game.dones, 1);
  EXPECT_EQ(gApp().window, nullptr);
}

// A game.ini that is missing, cannot be read or is damaged ends the start
// with a box and a line on standard error that say which file in which
// folder, before any window or the game's init.
TEST_F(ShellTest, GameIniProblemsAreNamedBeforeAnythingStarts) {
  const struct {
    const char* what;
    std::string content;  // empty: no file
    bool unreadable;
    const char* says;
  } cases[] = {
      {"missing", "", false, "There is no game.ini in the folder "},
      {"unreadable", "[main]\r\nname=Game\r\n", true, "game.ini in the folder "},
      {"bad header", "[Bad Header]\r\n[main]\r\nname=Game\r\n", false, "is damaged"},
      {"not an ini", std::string("\x7F\x45\x4C\x46\x02\x01\x01\x00", 8), false,
       "has no [main] section"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ResetAppState();
    ClearIniCache();
    TheFakeGame() = FakeGame();
    std::remove((root_ + "/game.ini").c_str());
    if (!c.content.empty()) WriteFile(root_ + "/game.ini", c.content);
    if (c.unreadable) {
      platform::SetMemoryFile("game.ini", c.content);
      platform::SetMemoryFileReadError("game.ini", 4);
    }
    testing_support::MessageBoxRecorder boxes;
    testing::internal::CaptureStderr();
    EXPECT_EQ(appWinMain(nullptr, nullptr, nullptr, 0, kId), 1);
    const std::string said = testing::internal::GetCapturedStderr();
    platform::ClearMemoryFiles();
    EXPECT_EQ(TheFakeGame().inits, 0);
    EXPECT_EQ(gApp().window, nullptr);
    // The last box (a bad header has its own before).
    ASSERT_FALSE(boxes.Requests().empty());
    EXPECT_EQ(boxes.Requests().back().caption, "The game cannot start");
    const std::string& text = boxes.Requests().back().text;
    EXPECT_NE(text.find(c.says), std::string::npos) << text;
    EXPECT_NE(text.find("folder " + root_), std::string::npos) << text;
    EXPECT_NE(said.find(text), std::string::npos) << said;
  }
}

TEST_F(ShellTest, FramesRunUntilOneAsksToCloseThenGeometryIsSaved) {
  ASSERT_TRUE(platform::StartVideo());
  int screenW = 0, screenH = 0;
  platform::GetScreenSize(screenW, screenH);
  platform::StopVideo();
  ASSERT_GT(screenW, 640);
  ASSERT_GT(screenH, 480);
  const struct {
    std::string x, y;
    int savedX, savedY;
  } cases[] = {
      // Off the screen on either side: centred (integer halves).
      {"-1", "20", (screenW - 640) / 2, 20},
      {std::to_string(screenW), "-5", (screenW - 640) / 2, (screenH - 480) / 2},
      {"0", std::to_string(screenH), 0, (screenH - 480) / 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("x=" + c.x + " y=" + c.y);
    ResetAppState();
    TheFakeGame() = FakeGame();
    ClearIniCache();
    // The saved geometry of the run before would win over game.ini.
    std::remove((std::string(getenv("XDG_DATA_HOME")) + "/My_Game_/profgame.ini").c_str());
    WriteGameIni("name=My Game!\r\nxs=640\r\nys=480\r\nx=" + c.x + "\r\ny=" + c.y + "\r\n");
    TheFakeGame().onFrame = [](int frame) { return frame == 5 ? 1 : 0; };
    EXPECT_EQ(appWinMain(nullptr, nullptr, nullptr, 0, kId), 0);
    EXPECT_EQ(TheFakeGame().frames, 5);
    EXPECT_EQ(TheFakeGame().dones, 1);
    EXPECT_EQ(ProfGame("My_Game_"),
              "\xEF\xBB\xBF[main]\r\nFullScreen=0\r\nx=" + std::to_string(c.savedX) +
                  "\r\ny=" + std::to_string(c.savedY) + "\r\nxs=640\r\nys=480\r\n");
  }
}

// Each stored value the start reads, hostile in the user's profgame.ini: the
// start goes on (a window, frames), the log names the key, what it held and
// what is used, and the file holds a value that can be used from the first
// frame on (a run killed then finds it repaired), not only after the close.
TEST_F(ShellTest, HostileStoredStartValuesAreRepairedAndTheStartGoesOn) {
  ASSERT_TRUE(platform::StartVideo());
  int screenW = 0, screenH = 0;
  platform::GetScreenSize(screenW, screenH);
  platform::StopVideo();
  ASSERT_GT(screenW, 640);
  ASSERT_GT(screenH, 480);
  ASSERT_LT(screenW + 100, kMaxStoredWindowSide);
  const std::string centreX = std::to_string((screenW - 640) / 2);
  const std::string centreY = std::to_string((screenH - 480) / 2);
  const struct {
    const char* section;
    const char* key;
    std::string stored;
    std::string why;
    std::string kept;  // the value the file holds after the run
    // The value it holds from the first frame on, when not `kept` (-1, the
    // game's word for the centre, which the close's save writes as the
    // place).
    std::string repaired = "";
  } cases[] = {
      {"main", "xs", "20000", "lies outside its range 0 to 16384", "640"},
      {"main", "xs", std::to_string(screenW + 100),
       "is larger than the display (" + std::to_string(screenW) + ")", std::to_string(screenW)},
      {"main", "ys", "-7", "lies outside its range 0 to 16384", "480"},
      {"main", "xs", "wide", "is no whole number", "640"},
      {"main", "ys", "4294967297", "is no whole number", "480"},
      {"main", "x", "99999", "puts the window off the display", centreX},
      {"main", "y", "12abc", "is no whole number", centreY, "-1"},
      {"main", "FullScreen", "7", "lies outside its range 0 to 1", "0"},
      {"main", "SpriteQuality", "-3", "lies outside its range 0 to", "0"},
      {"engine", "SimulateMultitouch", "9", "lies outside its range 0 to 2", "0"},
      {"main", "language", "xx", "is not among the game's languages", ""},
  };
  const std::string user = std::string(getenv("XDG_DATA_HOME")) + "/Stored";
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + "=" + c.stored);
    ResetAppState();
    ResetFolders();
    TheFakeGame() = FakeGame();
    ClearIniCache();
    LogClose();
    WriteGameIni("name=Stored\r\nlog=1\r\nxs=640\r\nys=480\r\n");
    ASSERT_TRUE(WriteFile(user + "/profgame.ini", "[" + std::string(c.section) + "]\r\n" + c.key +
                                                      "=" + c.stored + "\r\n"));
    std::string atFirstFrame;
    TheFakeGame().onFrame = [&](int frame) {
      if (frame == 1) atFirstFrame = ProfGame("Stored");
      return frame == 2 ? 1 : 0;
    };
    EXPECT_EQ(appWinMain(nullptr, nullptr, nullptr, 0, kId), 0);
    EXPECT_EQ(TheFakeGame().frames, 2);
    const std::string repaired = c.repaired.empty() ? c.kept : c.repaired;
    EXPECT_NE(atFirstFrame.find("\n" + std::string(c.key) + "=" + repaired + "\r\n"),
              std::string::npos)
        << atFirstFrame;
    EXPECT_EQ(gApp().simulateMultitouch, 0);
    const std::string log =
        ReadFile(std::string(getenv("XDG_CACHE_HOME")) + "/Stored/com.qvengine.temp/gerr.log");
    const std::string said = "profgame.ini [" + std::string(c.section) + "] " + c.key +
                             " holds \"" + c.stored + "\", which " + c.why;
    EXPECT_NE(log.find(said), std::string::npos) << log;
    EXPECT_NE(ProfGame("Stored").find("\n" + std::string(c.key) + "=" + c.kept + "\r\n"),
              std::string::npos)
        << ProfGame("Stored");
  }
  LogClose();
  SetLogEnabled(false);
}

// A resource pack that cannot be used is opened before the window exists:
// its line still reaches the log (without a display the box is not seen),
// and the start goes on from the disk.
TEST_F(ShellTest, ARefusedPackIsToldInTheLogOfTheStart) {
  LogClose();
  WriteFile(root_ + "/game.ini",
            "[main]\r\nname=Packed\r\nlog=1\r\nxs=320\r\nys=240\r\n[resource_pack]\r\nuse=1\r\n"
            "file=broken.zip\r\n[SupportedLanguages]\r\nen=en\r\n");
  WriteFile(root_ + "/broken.zip", "not a zip at all");
  testing_support::MessageBoxRecorder boxes;
  EXPECT_EQ(appWinMain(nullptr, nullptr, nullptr, 0, kId), 0);
  EXPECT_EQ(TheFakeGame().frames, 1);
  const std::string log =
      ReadFile(std::string(getenv("XDG_CACHE_HOME")) + "/Packed/com.qvengine.temp/gerr.log");
  EXPECT_NE(log.find("Resource pack broken.zip is not used: it is not a zip archive"),
            std::string::npos)
      << log;
  ASSERT_EQ(boxes.Requests().size(), 1u);
  EXPECT_EQ(boxes.Requests()[0].caption, "Respack error");
  LogClose();
  SetLogEnabled(false);
  // The pack stays active in the file manager: the next start makes its own.
  DestroyAllSingletons();
}

// A line told after the engine's end (by whatever outlives it) opens no log:
// a next start in the process empties the temporary folder, and a log kept
// open there would take that start's lines into the file just removed.
TEST_F(ShellTest, TheEndClosesTheLogAndTheNextStartWritesItsOwn) {
  WriteGameIni("name=Twice\r\nlog=1\r\nxs=320\r\nys=240\r\n");
  const std::string path =
      std::string(getenv("XDG_CACHE_HOME")) + "/Twice/com.qvengine.temp/gerr.log";
  for (const char* start : {"first", "second"}) {
    SCOPED_TRACE(start);
    ResetAppState();
    TheFakeGame() = FakeGame();
    TheFakeGame().onFrame = [start](int) {
      LogPrintf("frame of the %s start", start);
      return 1;
    };
    EXPECT_EQ(appWinMain(nullptr, nullptr, nullptr, 0, kId), 0);
    LogPrintf("told after the end");
    const std::string log = ReadFile(path);
    EXPECT_NE(log.find(std::string("frame of the ") + start + " start"), std::string::npos) << log;
    EXPECT_EQ(log.find("told after the end"), std::string::npos) << log;
  }
}

// The file manager is made first (reading the verbosity file), then the
// localisation and the resource catalogue, all before the game's init.
TEST_F(ShellTest, ManagersStartInOrderBeforeTheGame) {
  WriteGameIni("log=0\r\n");
  DestroyAllSingletons();
  static std::vector<std::string> made;
  made.clear();
  TheFakeGame().onInit = [] {
    for (int i = 0; i < SingletonCount(); ++i) {
      cSingletonBase* s = SingletonAt(i);
      made.push_back(dynamic_cast<cFileManager*>(s)    ? "file manager"
                     : dynamic_cast<cLocalisation*>(s) ? "localisation"
                     : dynamic_cast<cResManager*>(s)   ? "catalogue"
                                                       : "other");
    }
  };
  EXPECT_EQ(appWinMain(nullptr, nullptr, nullptr, 0, kId), 0);
  EXPECT_EQ(made, (std::vector<std::string>{"file manager", "localisation", "catalogue"}));
}

TEST_F(ShellTest, PushedEventsReachTheGame) {
  WriteGameIni("name=Events\r\nxs=640\r\nys=480\r\n");
  TheFakeGame().onFrame = [](int frame) {
    if (frame == 1) {
      SDL_Event key{};
      key.type = SDL_KEYDOWN;
      key.key.keysym.sym = SDLK_F8;
      key.key.keysym.scancode = SDL_SCANCODE_F8;
      SDL_PushEvent(&key);
      SDL_Event text{};
      text.type = SDL_TEXTINPUT;
      SDL_strlcpy(text.text.text, "q", sizeof text.text.text);
      SDL_PushEvent(&text);
    }
    return frame >= 3 ? 1 : 0;
  };
  ASSERT_EQ(appWinMain(nullptr, nullptr, nullptr, 0, kId), 0);
  bool keyDown = false, character = false;
  for (const auto& m : TheFakeGame().messages) {
    keyDown |= m.message == platform::kMsgKeyDown && m.wParam == 119;
    character |= m.message == platform::kMsgChar && m.wParam == 'q';
  }
  EXPECT_TRUE(keyDown);
  EXPECT_TRUE(character);
}

// The first instance: its lock, and its channel taken by its loop (here a
// thread) until `closing` is set, when it closes the channel without taking
// what waits there, and a moment later lets its lock go, as a closing
// instance does.
struct FirstInstance {
  platform::InstanceLock lock;
  platform::RaiseChannel channel;
  std::atomic<bool> closing{false}, taken{false};
  std::thread loop;
  bool Start() {
    if (lock.TryAcquire(platform::LocalAppDataFolder(), kId) != platform::LockResult::kAcquired ||
        !channel.Listen(kId))
      return false;
    loop = std::thread([this] {
      for (;;) {
        pollfd request{channel.Fd(), POLLIN, 0};
        if (poll(&request, 1, 1000) <= 0) continue;
        if (closing) {
          channel.Close();
          std::this_thread::sleep_for(std::chrono::milliseconds(100));
          lock.Release();
          return;
        }
        if (channel.TakeRequest()) {
          taken = true;
          return;
        }
      }
    });
    return true;
  }
  ~FirstInstance() {
    if (loop.joinable()) loop.join();
  }
};

TEST_F(ShellTest, SecondStartEndsAtOnceWhileTheFirstHoldsTheLock) {
  WriteGameIni("name=Twice\r\n");
  FirstInstance first;
  ASSERT_TRUE(first.Start());
  EXPECT_EQ(appWinMain(nullptr, nullptr, nullptr, 0, kId), 0);
  first.loop.join();
  EXPECT_TRUE(first.taken);
  EXPECT_EQ(TheFakeGame().inits, 0);
  EXPECT_EQ(TheFakeGame().dones, 0);
}

// A start right after a close, while the closing instance still holds its
// lock: the request to come forward is not taken (the closing one's channel
// ends), and the start waits for the lock and runs the game.
TEST_F(ShellTest, AStartRightAfterACloseWaitsForTheClosingInstancesLock) {
  WriteGameIni("name=Again\r\nxs=320\r\nys=240\r\n");
  FirstInstance closing;
  closing.closing = true;
  ASSERT_TRUE(closing.Start());
  EXPECT_EQ(appWinMain(nullptr, nullptr, nullptr, 0, kId), 0);
  EXPECT_EQ(TheFakeGame().inits, 1);
  EXPECT_EQ(TheFakeGame().frames, 1);
}

// A lock that cannot be taken for any reason but another holder (here the
// cache folder cannot be made) is no second instance: the game runs.
TEST_F(ShellTest, LockFileErrorStillRunsTheGame) {
  WriteGameIni("name=Unlocked\r\nxs=320\r\nys=240\r\n");
  const std::string cache = getenv("XDG_CACHE_HOME");
  WriteFile(root_ + "/not-a-folder", "");
  setenv("XDG_CACHE_HOME", (root_ + "/not-a-folder/cache").c_str(), 1);
  testing::internal::CaptureStderr();
  const int result = appWinMain(nullptr, nullptr, nullptr, 0, kId);
  const std::string said = testing::internal::GetCapturedStderr();
  setenv("XDG_CACHE_HOME", cache.c_str(), 1);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(TheFakeGame().inits, 1);
  EXPECT_EQ(TheFakeGame().frames, 1);
  EXPECT_NE(said.find("running without it"), std::string::npos) << said;
}

// Video that cannot be started (here a driver that does not exist) ends
// the start with status 1 and a line on the terminal that says why and
// where the log is, after one more try.
TEST_F(ShellTest, AStartWithoutVideoSaysWhyAndWhereTheLogIs) {
  WriteGameIni("name=NoVideo\r\nlog=1\r\n");
  const std::string driver = getenv("SDL_VIDEODRIVER") ? getenv("SDL_VIDEODRIVER") : "";
  setenv("SDL_VIDEODRIVER", "no_such_driver", 1);
  testing::internal::CaptureStderr();
  const int result = appWinMain(nullptr, nullptr, nullptr, 0, kId);
  const std::string said = testing::internal::GetCapturedStderr();
  if (driver.empty()) {
    unsetenv("SDL_VIDEODRIVER");
  } else {
    setenv("SDL_VIDEODRIVER", driver.c_str(), 1);
  }
  EXPECT_EQ(result, 1);
  EXPECT_EQ(TheFakeGame().inits, 0);
  EXPECT_NE(said.find("The game cannot start: video could not be started: "), std::string::npos)
      << said;
  const std::string log = LogFilePath();
  EXPECT_NE(said.find("its log is " + log), std::string::npos) << said;
  EXPECT_NE(ReadFile(log).find("Video could not be started ("), std::string::npos) << ReadFile(log);
  LogClose();
  SetLogEnabled(false);
}

std::vector<std::string> gOpenedLinks;
bool gMinimisedBeforeOpening = false;
bool RecordLink(const std::string& url) {
  gOpenedLinks.push_back(url);
  gMinimisedBeforeOpening = gApp().window && gApp().window->MinimizeRequested();
  return true;
}

TEST_F(ShellTest, OnlyLinksThatOpenMinimiseTheWindow) {
  WriteGameIni("name=Links\r\nxs=320\r\nys=240\r\n");
  gOpenedLinks.clear();
  const platform::UrlOpener previous = platform::SetUrlOpener(RecordLink);
  static bool minimisedByRefusedLink = true;
  TheFakeGame().onFrame = [](int) {
    appShellOpen("file:///etc/passwd");
    appShellOpen("/usr/bin/xterm");
    minimisedByRefusedLink = gApp().window->MinimizeRequested();
    appShellOpen("https://example.org/help");
    return 1;
  };
  EXPECT_EQ(appWinMain(nullptr, nullptr, nullptr, 0, kId), 0);
  platform::SetUrlOpener(previous);
  EXPECT_FALSE(minimisedByRefusedLink);
  EXPECT_EQ(gOpenedLinks, std::vector<std::string>{"https://example.org/help"});
  EXPECT_TRUE(gMinimisedBeforeOpening);
}

TEST_F(ShellTest, TheGameSetsTheWindowIcon) {
  WriteGameIni("name=Icon\r\nxs=320\r\nys=240\r\n");
  TheFakeGame().onInit = [] {
    const uint32_t pixels[6] = {0xFF102030, 0xFF405060, 0xFF708090,
                                0xFFA0B0C0, 0xFFD0E0F0, 0x80FFFFFF};
    appRegisterIcon(101, 3, 2, pixels);
    appSetIcon(0, 1);  // nothing
    appSetIcon(101, 1);
  };
  static int iconWidth = 0, iconHeight = 0;
  TheFakeGame().onFrame = [](int) {
    gApp().window->GetIconSize(iconWidth, iconHeight);
    return 1;
  };
  EXPECT_EQ(appWinMain(nullptr, nullptr, nullptr, 0, kId), 0);
  EXPECT_EQ(gApp().bigIcon, 101);
  EXPECT_EQ(iconWidth, 3);
  EXPECT_EQ(iconHeight, 2);
}

// SIGTERM, SIGINT, SIGHUP (the terminal closed) and SIGQUIT (Ctrl+\\) reach
// the loop as a quit request: the shutdown runs in order, saving the
// window's place, and the process ends with status 0.
TEST_F(ShellTest, TerminationSignalsShutDownInOrder) {
  for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) {
    SCOPED_TRACE(strsignal(signal));
    // The size the close saves comes from game.ini while no profgame.ini
    // holds one.
    const std::string xs = std::to_string(300 + signal);
    std::remove((std::string(getenv("XDG_DATA_HOME")) + "/Signal/profgame.ini").c_str());
    WriteGameIni("name=Signal\r\nxs=" + xs + "\r\nys=240\r\n");
    // The child says on a pipe when its loop runs its first frame: the signal
    // comes then, however slow the start, never before the handlers stand.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(ready[0]);
      const int fd = ready[1];
      TheFakeGame().onFrame = [fd](int) {
        static bool told = false;
        if (!told) {
          told = true;
          const char byte = 1;
          if (write(fd, &byte, 1) != 1) _exit(4);
        }
        SDL_Delay(5);
        return 0;
      };
      const int result = appWinMain(nullptr, nullptr, nullptr, 0, kId);
      _exit(result == 0 && TheFakeGame().dones == 1 ? 0 : 3);
    }
    close(ready[1]);
    char byte = 0;
    ssize_t got = 0;
    do {
      got = read(ready[0], &byte, 1);
    } while (got < 0 && errno == EINTR);
    close(ready[0]);
    EXPECT_EQ(got, 1) << "the child ended before its first frame";
    kill(pid, signal);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_NE(ProfGame("Signal").find("xs=" + xs), std::string::npos);
  }
}

// Something the start or a frame needs that cannot be had where nothing
// could refuse it (the standard library's allocations throw when memory runs
// out) ends the game in order: a line on the terminal and in the log, the
// close's saves, exit status 1; never an abort.
TEST_F(ShellTest, AnExceptionInTheStartOrAFrameEndsTheGameInOrder) {
  const struct {
    const char* what;
    int throwAtFrame;  // 0: in the game's init
    bool memory;
    const char* says;
  } cases[] = {
      {"memory in the start", 0, true, "Memory ran out: the game saves what its close saves"},
      {"memory in a frame", 3, true, "Memory ran out: the game saves what its close saves"},
      {"another error in a frame", 2, false, "The game met an error it cannot go on from"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string user = std::string(getenv("XDG_DATA_HOME")) + "/Guard";
    std::remove((user + "/profgame.ini").c_str());
    WriteGameIni("name=Guard\r\nlog=1\r\nxs=320\r\nys=240\r\n");
    const std::string said = root_ + "/stderr.txt", saved = root_ + "/close_saves.txt";
    std::remove(saved.c_str());
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      const int out = open(said.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (out < 0 || dup2(out, 2) < 0) _exit(5);
      const auto fail = [&c] {
        if (c.memory) throw std::bad_alloc();
        throw std::length_error("vector");
      };
      if (c.throwAtFrame == 0) TheFakeGame().onInit = fail;
      TheFakeGame().onFrame = [&c, fail](int frame) {
        if (frame == c.throwAtFrame) fail();
        return 0;
      };
      TheFakeGame().onCloseSaves = [&saved] { WriteFile(saved, "saved"); };
      // What escapes here would end the game program by an abort.
      try {
        appWinMain(nullptr, nullptr, nullptr, 0, kId);
      } catch (...) {
        _exit(7);
      }
      _exit(6);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_NE(ReadFile(said).find(c.says), std::string::npos) << ReadFile(said);
    EXPECT_NE(ReadFile(std::string(getenv("XDG_CACHE_HOME")) + "/Guard/com.qvengine.temp/gerr.log")
                  .find(c.says),
              std::string::npos);
    EXPECT_EQ(ReadFile(saved), "saved");
    EXPECT_NE(ReadFile(user + "/profgame.ini").find("xs=320"), std::string::npos);
  }
}

}  // namespace
