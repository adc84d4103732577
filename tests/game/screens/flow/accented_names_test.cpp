// Players named with accented Latin-1 letters: a stored name shows whole on
// the main menu's player pad and in the player list (the sample's font has
// those letters), and letters typed on a Swedish keyboard of a real X
// server (Xvfb, skipped where none is installed) reach the name entry's
// edit box through the window's text input, as the main loop hands the
// window's messages to the game. Pictures are left in build/artifacts.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/app/app_input.h"
#include "engine/core/app/app_state.h"
#include "engine/render/draw/draw_capture.h"
#include "frame_sight.h"
#include "main_menu_fixture.h"
#include "platform/window/window.h"
#include "support/xvfb_server.h"

// After the game's headers: Xlib's macros (None, Bool, Status...) would
// otherwise rename what those declare.
#ifdef QV_TEST_X11
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

using main_menu_test::Menus;
using Menu::UIMainMenu;
using Menu::UIPlayerName;
using Menu::UIPlayersMenu;

// Å s a é ñ ö: the letters of a player named "sa", and four accented ones.
const std::u16string kAccented = u"\u00C5sa\u00E9\u00F1\u00F6";

// The letters of the window's text a person sees on the finished frame:
// each glyph it draws (what it draws besides its own pictures) whose ink
// mostly shows under what is drawn after it.
int LettersSeen(const UIWnd& window) {
  const catalogue_test::FrameSight frame;
  const std::vector<CapturedDraw>& draws = frame.Capture().Draws();
  const DrawOwner owner{&window, DrawOwnerKind::kWindow};
  int letters = 0;
  for (size_t i = 0; i < draws.size(); ++i) {
    const CapturedDraw& draw = draws[i];
    if (!(draw.owner == owner) || !draw.sprite ||
        std::find(window.sprites.begin(), window.sprites.end(), draw.sprite) !=
            window.sprites.end())
      continue;
    const CapturedSight sight = frame.Capture().Sight(
        [&](size_t index, const CapturedDraw&) { return index == i; },
        [&](size_t index, const CapturedDraw&) { return index > i; }, 1024, 768);
    if (sight.picture.Shown() && sight.seen * 2 >= sight.picture.pixels) ++letters;
  }
  return letters;
}

class AccentedNames : public Menus {};

// Two stored players, "Åsaéñö" the current one and "sa", read back from the
// user's file: the pad shows all six letters of the one, and so does her
// slot in the list a click on the name opens, beside the two of the other.
TEST_F(AccentedNames, AStoredNameShowsWholeOnThePadAndInTheList) {
  KeepPicturesForReadBack();
  Flags();
  StartGame();
  {
    PlayerList& players = GetPlayerList();
    players = PlayerList();
    ASSERT_TRUE(players.Add(kAccented.c_str()));
    ASSERT_TRUE(players.Add(u"sa"));
    ASSERT_TRUE(players.Select(0));
    ASSERT_TRUE(players.Save());
    players = PlayerList();
    ASSERT_TRUE(players.Load());
    ASSERT_EQ(players.Count(), 2);
  }
  UIMainMenu* menu = ShowMenu();
  ASSERT_NE(menu, nullptr);
  UIWnd* name = menu->FindChild("PlayerPad")->FindChild("PlayerName");
  ASSERT_NE(name, nullptr);
  ASSERT_EQ(name->Text(), kAccented);
  EXPECT_EQ(LettersSeen(*name), 6) << "the player pad";
  SaveFrame(QV_ARTIFACT_DIR, "menu_accented_name_pad.png");

  ClickCentre(name->x, name->y, name->xs, name->ys);
  auto* list = dynamic_cast<UIPlayersMenu*>(menu->Dialog());
  ASSERT_NE(list, nullptr);
  DrawnUntil([] { return false; }, 20);
  int slots = 0;
  for (int i = 1; i <= 8; ++i) {
    const UIWnd* slot = list->FindChild(("Player" + std::to_string(i)).c_str());
    if (!slot || slot->IsHidden() || slot->Text().empty()) continue;
    ++slots;
    const std::u16string text = slot->Text();
    SCOPED_TRACE("slot " + std::to_string(i));
    EXPECT_EQ(LettersSeen(*slot), static_cast<int>(text.size()));
  }
  EXPECT_EQ(slots, 2);
  SaveFrame(QV_ARTIFACT_DIR, "menu_accented_name_list.png");
}

#ifdef QV_TEST_X11
// A Swedish keyboard on the test's own X server: the keys where a Swedish
// layout has å, ö and its dead acute accent (the US layout's [, ; and =)
// give those, as the layout would, and the game's window gets their presses
// from a client of the test's, Shift held where it is asked.
class SwedishKeyboard {
 public:
  bool Open(const std::string& display) {
    client_ = XOpenDisplay(display.c_str());
    if (!client_) return false;
    const struct {
      KeySym us;
      KeySym swedish[2];
    } keys[] = {{XK_bracketleft, {XK_aring, XK_Aring}},
                {XK_semicolon, {XK_odiaeresis, XK_Odiaeresis}},
                {XK_equal, {XK_dead_acute, XK_dead_grave}}};
    for (const auto& key : keys) {
      const KeyCode code = XKeysymToKeycode(client_, key.us);
      if (code == 0) return false;
      KeySym both[2] = {key.swedish[0], key.swedish[1]};
      XChangeKeyboardMapping(client_, code, 2, both, 1);
    }
    XSync(client_, False);
    return true;
  }
  ~SwedishKeyboard() {
    if (client_) XCloseDisplay(client_);
  }
  // A press and release of the key that gives `keysym`, to the window.
  void Press(::Window target, KeySym keysym, bool shift = false) {
    XEvent event{};
    event.xkey.type = KeyPress;
    event.xkey.display = client_;
    event.xkey.window = target;
    event.xkey.root = DefaultRootWindow(client_);
    event.xkey.same_screen = True;
    event.xkey.keycode = XKeysymToKeycode(client_, keysym);
    event.xkey.state = shift ? ShiftMask : 0;
    XSendEvent(client_, target, False, KeyPressMask, &event);
    event.xkey.type = KeyRelease;
    XSendEvent(client_, target, False, KeyReleaseMask, &event);
    XSync(client_, False);
  }

 private:
  Display* client_ = nullptr;
};

// The variable that tells the test it runs in the process of its own that
// it starts: SDL's video, once an earlier test's drawing brought it up on
// the offscreen driver, stays up for the rest of a process.
constexpr char kOwnProcess[] = "QV_TYPED_ON_X";

// This test program again, running only `test`, with kOwnProcess set and
// none of the test framework's own variables (a shard of a sanitized
// batch's would leave the test out); what it printed, and whether it ended
// with exit code 0 (waited for two minutes at most, then it is killed).
struct OwnRun {
  bool exitedClean = false;
  std::string output;
};
OwnRun RunInOwnProcess(const std::string& test) {
  OwnRun run;
  const std::string filter = "--gtest_filter=" + test;
  const std::string log = testing_support::MakeTempFolder("own") + "/output.txt";
  char self[] = "/proc/self/exe";
  char* argv[] = {self, const_cast<char*>(filter.c_str()), nullptr};
  std::vector<std::string> variables = {std::string(kOwnProcess) + "=1"};
  for (char** e = environ; *e; ++e)
    if (std::strncmp(*e, "GTEST_", 6) != 0) variables.push_back(*e);
  std::vector<char*> envp;
  for (std::string& v : variables) envp.push_back(v.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid = 0;
  const bool spawned = posix_spawn(&pid, self, &actions, nullptr, argv, envp.data()) == 0;
  posix_spawn_file_actions_destroy(&actions);
  if (!spawned) return run;
  int status = 0;
  bool ended = false;
  for (int i = 0; i < 6000 && !ended; ++i) {
    ended = waitpid(pid, &status, WNOHANG) == pid;
    if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (!ended) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
  }
  run.exitedClean = ended && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  run.output = testing_support::ReadFile(log);
  return run;
}

class TypedOnX : public AccentedNames {
 protected:
  void SetUp() override {
    AccentedNames::SetUp();
    if (!testing_support::XvfbServer::Installed())
      GTEST_SKIP() << "no Xvfb (scripts/install-deps xvfb xauth)";
    if (!std::getenv(kOwnProcess)) return;
    ASSERT_TRUE(server_.Start("1280x1024x24")) << "Xvfb did not start";
    ASSERT_TRUE(keyboard_.Open(server_.Display()));
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("DISPLAY", server_.Display().c_str(), 1);
    UseRecordingGraphics();
  }
  // Where the game's window stands on the X server; 0 when it is not there.
  static ::Window GameWindow() {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    auto* window = static_cast<SDL_Window*>(gApp().window ? gApp().window->Handle() : nullptr);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return 0;
    return info.info.x11.window;
  }
  // The main loop's passes: the window's messages handed to the game
  // through the window procedure, until the condition holds (five seconds
  // at most for the server's events to come).
  template <class Condition>
  static bool PassesUntil(Condition condition) {
    gApp().loopStarted = true;
    std::vector<platform::WindowMessage> messages;
    for (int pass = 0; pass < 500; ++pass) {
      messages.clear();
      platform::PollWindowMessages(messages);
      for (const platform::WindowMessage& m : messages)
        appWndProcAt(m.timeMs, m.message, m.wParam, m.lParam);
      if (condition()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return condition();
  }

  testing_support::XvfbServer server_;
  SwedishKeyboard keyboard_;
};

// The first start asks for the name: Shift and the å key, the ö key, then
// the dead acute and e give "Åöé" in the edit box, and Enter makes her the
// player.
TEST_F(TypedOnX, LettersTypedOnASwedishKeyboardReachTheNameBox) {
  if (!std::getenv(kOwnProcess)) {
    const auto* test = testing::UnitTest::GetInstance()->current_test_info();
    const OwnRun run = RunInOwnProcess(std::string(test->test_suite_name()) + "." + test->name());
    EXPECT_TRUE(run.exitedClean && run.output.find("[  PASSED  ] 1 test.") != std::string::npos)
        << "in a process of its own:\n"
        << run.output;
    return;
  }
  Flags();
  StartGame();
  GetPlayerList() = PlayerList();
  UIMainMenu* menu = ShowMenu();
  ASSERT_NE(menu, nullptr);
  auto* entry = dynamic_cast<UIPlayerName*>(menu->Dialog());
  ASSERT_NE(entry, nullptr);
  const ::Window target = GameWindow();
  ASSERT_NE(target, 0u) << "the game's window is not on the X server";
  keyboard_.Press(target, XK_Aring, true);
  keyboard_.Press(target, XK_odiaeresis);
  keyboard_.Press(target, XK_dead_acute);
  keyboard_.Press(target, XK_e);
  const std::u16string typed = u"\u00C5\u00F6\u00E9";
  EXPECT_TRUE(PassesUntil([&] { return entry->TypedName().size() >= typed.size(); }));
  EXPECT_EQ(entry->TypedName(), typed);
  Steps(12);
  keyboard_.Press(target, XK_Return);
  ASSERT_TRUE(PassesUntil([&] { return GetPlayerList().Count() == 1; }));
  EXPECT_EQ(PlayerList::GetNameUtf8(GetPlayerList().At(0)), "\xC3\x85\xC3\xB6\xC3\xA9");
}
#endif

}  // namespace
