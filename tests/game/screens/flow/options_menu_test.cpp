// The options dialog, the high-score table and the achievements book on the
// sample: the sliders' snapping and on/off flags, the click sound of a drag,
// the full-screen switch, Cancel and OK; the table's insertion, its fall
// back to the defaults, its rows' delays, its names and its one atomic save;
// the book's order, counter and scrolling; and the three opened from the
// main menu and the in-game menu, with their pictures.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/app/app_state.h"
#include "engine/core/files/folders.h"
#include "engine/core/files/ini_cache.h"
#include "engine/core/files/ini_file.h"
#include "engine/core/files/log.h"
#include "engine/core/settings/settings.h"
#include "engine/core/sound/sound.h"
#include "engine/render/graphics/graphics.h"
#include "engine/ui/animated/scroll_wnd.h"
#include "engine/ui/core/color_text.h"
#include "engine/ui/ui_input.h"
#include "engine/ui/ui_root.h"
#include "game/entry/game_entry.h"
#include "game/rules/game_sound_recorder.h"
#include "game/rules/progress/achievements.h"
#include "game/rules/progress/player_list.h"
#include "game/screens/flow/book_menu.h"
#include "game/screens/flow/level_flow.h"
#include "game/screens/flow/main_menu.h"
#include "game/screens/flow/options_menu.h"
#include "game/screens/flow/scores_menu.h"
#include "game/screens/flow/screen_flow.h"
#include "game/screens/hud/game_menu.h"
#include "game/screens/hud/hud_fixture.h"
#include "platform/system/paths.h"
#include "platform/window/input_codes.h"
#include "sample_options_files.h"
#include "support/picture_checks.h"
#include "support/png_image.h"

namespace {

namespace fs = std::filesystem;
using Menu::kScoreValueMax;
using Menu::ScoreEntry;
using Menu::ScoreTable;
using Menu::UIBook;
using Menu::UIMainMenu;
using Menu::UIOptions;
using Menu::UIScores;

TEST(SampleOptionsFiles, AreTheMakersOwn) {
  sample_files::CheckSample(QV_SAMPLE_DIR, sample_options::MakeSampleOptionsFiles(),
                            sample_options::MakeSampleOptionsBlocks());
}

// A window that records the names of the clicks it hears.
class OptionsOpener : public UIWnd {
 public:
  int OnClick(UIWnd* sender) override {
    heard.push_back(sender ? sender->GetName() : "");
    return 1;
  }
  std::vector<std::string> heard;
};

int gToggles = 0;
// The request as the next frame answers it: the mode in force flips.
void ToggleNow() {
  ++gToggles;
  gApp().fullScreen ^= 1;
}

class Dialogs : public hud_test::HudLevel {
 protected:
  // The game started (straight into the sample level), the level closed;
  // no table of an earlier test, nor a copy one kept aside.
  void Start(const std::string& flags = "") {
    for (const char* name : {"scores.ini", "scores.ini.damaged", "scores.ini.damaged2"})
      fs::remove(UserFile(name));
    Flags(flags);
    StartGame();
    CloseLevel();
  }
  void TearDown() override {
    if (dialog) UIDestroyWindow(dialog);
    HudLevel::TearDown();
  }
  template <class T>
  T* Hold(T* made) {
    dialog = made;
    made->listener = &opener;
    return made;
  }
  UIWnd* Child(const char* name) {
    UIWnd* child = dialog->FindChild(name);
    EXPECT_NE(child, nullptr) << name;
    return child;
  }
  void Press(const char* name) {
    UIDispatchScope scope;
    dialog->OnClick(Child(name));
  }
  void Slide(const char* name, float value, int code = kValueChange) {
    UIWnd* slider = Child(name);
    slider->SetValue(value);
    dialog->OnValueChange(slider, code);
  }
  void Key(uint32_t key) {
    UIDispatchKeyDown(key, 0);
    UIDispatchKeyUp(key, 0);
  }
  void ClickCentre(int x, int y, int w, int h) {
    Move(x + w / 2, y + h / 2);
    Click(x + w / 2, y + h / 2);
  }
  UIMainMenu* ShowMenu() {
    CloseLevel();
    ShowMainMenu();
    auto* menu = dynamic_cast<UIMainMenu*>(UIGetRootWindow()->ActiveChild());
    EXPECT_NE(menu, nullptr);
    if (menu) {
      EXPECT_TRUE(DrawnUntil([&] { return menu->fadeState == Core::UIMenuWithFade::kShown; }, 40));
    }
    return menu;
  }
  void MenuButton(int y) { ClickCentre(sample_menu::kMenuDialogX, y, 200, 56); }
  PlayerProfile& Profile() { return GetPlayerProfile(); }
  std::string UserFile(const char* name) {
    return (fs::path(std::getenv("XDG_DATA_HOME")) / "Valley_Workers" / name).string();
  }
  // The frame as build/artifacts/<name>: the menu's open dialog stands
  // drawn over the menu as `menu` showed it before it opened.
  void Shoot(const char* name, const std::vector<uint32_t>& menu, const UIWnd* dialog) {
    const std::vector<uint32_t> frame = SaveFrame(QV_ARTIFACT_DIR, name);
    ASSERT_FALSE(frame.empty()) << name;
    ASSERT_NE(dialog, nullptr) << name;
    const picture_checks::Box box =
        picture_checks::BoxAt(dialog->x, dialog->y, dialog->xs, dialog->ys);
    EXPECT_TRUE(picture_checks::Varied(frame, 1024, box, 16)) << name;
    EXPECT_TRUE(picture_checks::Changed(menu, frame, 1024, box, 0.3)) << name;
  }

  UIWnd* dialog = nullptr;
  OptionsOpener opener;
};

// The options.

using Options = Dialogs;

TEST_F(Options, SlidersSnapAtTheirEndsAndSwitchTheirGroup) {
  Start();
  UIOptions* options = Hold(UIOptions::Create(&Profile()));
  const struct {
    const char* slider;
    float set, reads;
    bool on;
  } table[] = {{"Music", 0.02f, 0.0f, false}, {"Music", 0.98f, 1.0f, true},
               {"Music", 0.5f, 0.5f, true},   {"Sound", 0.02f, 0.0f, false},
               {"Sound", 0.98f, 1.0f, true},  {"Sound", 0.03f, 0.03f, true}};
  for (const auto& row : table) {
    SCOPED_TRACE(std::string(row.slider) + " " + std::to_string(row.set));
    const bool music = std::string(row.slider) == "Music";
    // From on, so that the stored volume is the slider's.
    music ? Profile().SetMusicOn(true) : Profile().SetSoundOn(true);
    Slide(row.slider, row.set);
    EXPECT_FLOAT_EQ(options->FindChild(row.slider)->GetValue(), row.reads);
    EXPECT_FLOAT_EQ(music ? Profile().music : Profile().sound, row.reads);
    EXPECT_EQ(music ? Profile().isMusic : Profile().isSound, row.on);
    EXPECT_FLOAT_EQ(sndGetGroupVolume(music ? 1 : 0), row.reads);
  }
  // Raised from 0 the music comes back at 0.7, whatever the slider shows.
  Slide("Music", 0.0f);
  Slide("Music", 0.4f);
  EXPECT_TRUE(Profile().isMusic);
  EXPECT_FLOAT_EQ(Profile().music, 0.7f);
  EXPECT_FLOAT_EQ(sndGetGroupVolume(1), 0.7f);
  EXPECT_FLOAT_EQ(options->FindChild("Music")->GetValue(), 0.4f);
}

TEST_F(Options, CancelGivesBackEveryValueAndFlagAndOkSaves) {
  Start();
  PlayAsStoredPlayer();
  Profile().music = 0.6f;
  Profile().sound = 0.8f;
  Profile().ApplyAudio();
  UIOptions* options = Hold(UIOptions::Create(&Profile()));
  EXPECT_FLOAT_EQ(options->FindChild("Music")->GetValue(), 0.6f);
  EXPECT_EQ(options->FindChild("Tips")->activeChild, 1);
  // Everything changed: music dragged to 0 switches it off.
  Slide("Music", 0.0f);
  Slide("Sound", 0.25f);
  for (const char* name : {"Tips", "Cursor", "Voices"}) {
    UIWnd* toggle = Child(name);
    toggle->activeChild = 0;
    Press(name);
  }
  EXPECT_FALSE(Profile().isMusic);
  EXPECT_FALSE(Profile().tipsOn);
  EXPECT_FALSE(Profile().voices);
  EXPECT_FALSE(GetGameCursorSwitch());
  Press("OptionsCancel");
  EXPECT_EQ(options->state, Menu::UIDialog::kClosing);
  EXPECT_EQ(opener.heard.back(), "OptionsCancel");
  EXPECT_TRUE(Profile().isMusic);
  EXPECT_TRUE(Profile().isSound);
  EXPECT_FLOAT_EQ(Profile().music, 0.6f);
  EXPECT_FLOAT_EQ(Profile().sound, 0.8f);
  EXPECT_FLOAT_EQ(sndGetGroupVolume(1), 0.6f);
  EXPECT_FLOAT_EQ(sndGetGroupVolume(0), 0.8f);
  EXPECT_TRUE(Profile().tipsOn);
  EXPECT_TRUE(Profile().cursor);
  EXPECT_TRUE(Profile().voices);
  EXPECT_TRUE(GetGameCursorSwitch());

  // OK keeps the changes and saves them: profile.ini read back from disk.
  UIDestroyWindow(std::exchange(dialog, nullptr));
  options = Hold(UIOptions::Create(&Profile()));
  Slide("Sound", 0.25f);
  Child("Voices")->activeChild = 0;
  Press("Voices");
  options->OnKeyDown(platform::kKeyReturn, 0);
  EXPECT_EQ(options->state, Menu::UIDialog::kClosing);
  ClearIniCache();
  PlayerProfile again;
  again.name = Profile().name;
  ASSERT_TRUE(again.ProfileLoad(kProfileAll));
  EXPECT_FLOAT_EQ(again.sound, 0.25f);
  EXPECT_FLOAT_EQ(again.music, 0.6f);
  EXPECT_FALSE(again.voices);
  EXPECT_TRUE(again.tipsOn);
}

TEST_F(Options, CancelSwitchesTheScreenBackOnlyWhenTheModeDiffers) {
  Start();
  for (int toggles : {1, 2}) {
    SCOPED_TRACE(toggles);
    Menu::SetScreenModeToggle(&ToggleNow);
    gToggles = 0;
    gApp().fullScreen = 0;
    UIOptions* options = Hold(UIOptions::Create(&Profile()));
    for (int i = 0; i < toggles; ++i) {
      Press("Fullscreen");
      options->Update(25);
      EXPECT_EQ(options->FindChild("Fullscreen")->activeChild, gApp().fullScreen & 1);
    }
    EXPECT_EQ(gToggles, toggles);
    // One toggle is switched back; two are back where they began.
    Press("OptionsCancel");
    EXPECT_EQ(gToggles, 2);
    EXPECT_EQ(gApp().fullScreen & 1, 0);
    UIDestroyWindow(std::exchange(dialog, nullptr));
  }
  Menu::SetScreenModeToggle(&RequestScreenModeToggle);
}

TEST_F(Options, WithoutAProfileTheDialogOnlyOpensAndCloses) {
  Start();
  const float music = Profile().music;
  Menu::SetScreenModeToggle(&ToggleNow);
  gToggles = 0;
  UIOptions* options = Hold(UIOptions::Create(nullptr));
  Slide("Music", 0.3f);
  Slide("Sound", 0.3f);
  Child("Tips")->activeChild = 0;
  Press("Tips");
  gApp().fullScreen = 1;
  options->Update(25);
  EXPECT_EQ(options->FindChild("Fullscreen")->activeChild, 1);
  Press("OptionsOk");
  EXPECT_EQ(options->state, Menu::UIDialog::kClosing);
  EXPECT_FLOAT_EQ(Profile().music, music);
  EXPECT_TRUE(Profile().tipsOn);
  EXPECT_EQ(gToggles, 0);
  gApp().fullScreen = 0;
  Menu::SetScreenModeToggle(&RequestScreenModeToggle);
}

// From the main menu: a drag of the sound slider clicks at its start and its
// end only; OK keeps the changes for the next start. From the in-game menu:
// Escape cancels and the menu stays open.
TEST_F(Options, OpenedFromTheMenusAndKeptForTheNextStart) {
  Start();
  PlayAsStoredPlayer();
  UIMainMenu* menu = ShowMenu();
  ASSERT_NE(menu, nullptr);
  MenuButton(sample_menu::kOptionsY);
  ASSERT_EQ(menu->DialogKindOpen(), UIMainMenu::kOptions);
  RecordingGameSoundOutput sounds;
  const int y = sample_options::kSoundY + sample_options::kSliderH / 2;
  const int left = sample_options::kSliderX;
  Move(left + 200, y);
  UIDispatchKeyDown(platform::kKeyMouseLeft, hud_test::At(left + 200, y));
  for (int x = left + 170; x >= left + 50; x -= 30)
    UIDispatchMessage(512, platform::kMkLButton, hud_test::At(x, y));
  UIDispatchMessage(257, platform::kKeyMouseLeft, hud_test::At(left + 50, y));
  EXPECT_EQ(sounds.Names(), (std::vector<std::string>{"menu_click", "menu_click"}));
  const float sound = Profile().sound;
  EXPECT_NEAR(sound, 50.0f / sample_options::kSliderW, 0.02f);
  ClickCentre(sample_options::kSwitchX, sample_options::kVoicesY, 36, 36);
  EXPECT_FALSE(Profile().voices);
  Key(platform::kKeyReturn);
  EXPECT_TRUE(DrawnUntil([&] { return menu->Dialog() == nullptr; }, 40));
  StopGame();

  // What the next start reads.
  ClearIniCache();
  PlayerProfile stored;
  stored.name = "Ann";
  ASSERT_TRUE(stored.ProfileLoad(kProfileAll));
  EXPECT_NEAR(stored.sound, sound, 1e-5f);
  EXPECT_FALSE(stored.voices);

  // The in-game menu's Options.
  Flags();
  EnterLevel();
  Hud()->OpenGameMenu();
  auto* gameMenu = dynamic_cast<Menu::UIGameMenu*>(Hud()->FindChild("GameMenu"));
  ASSERT_NE(gameMenu, nullptr);
  ClickCentre(sample_menu::kGameMenuX + sample_menu::kGameMenuButtonX,
              sample_menu::kGameMenuY + sample_menu::kGameOptionsY, sample_menu::kGameMenuButtonW,
              sample_menu::kGameMenuButtonH);
  auto* options = dynamic_cast<UIOptions*>(gameMenu->Dialog());
  ASSERT_NE(options, nullptr);
  EXPECT_EQ(options->profile, &GetPlayerProfile());
  Key(platform::kKeyEscape);
  EXPECT_EQ(gameMenu->Dialog(), nullptr);
  EXPECT_TRUE(Hud()->IsGameMenuOpen());
}

// The high scores.

std::vector<ScoreEntry> Defaults() {
  return {{u"Hildur", 48000}, {u"Osk", 41500},     {u"Brandur", 36200}, {u"Yrsa", 30000},
          {u"Tumi", 24750},   {u"Solveig", 18000}, {u"Kari", 12500},    {u"Edda", 6000}};
}

// The table is the user's scores.ini: the run plays on as a player of the
// user's list, since the developers' road keeps out of the user's files.
class Scores : public Dialogs {
 protected:
  void Start() {
    Dialogs::Start();
    PlayAsStoredPlayer();
  }
};

TEST_F(Scores, AScoreEntersAboveTheFirstItReachesAndTheLastFallsOff) {
  Start();
  const struct {
    const char16_t* name;
    int score;
    int at;  // -1: not entered
  } table[] = {{u"Ann", 36200, 2},   {u"Ann", 50000, 0}, {u"Ann", 6000, 7},
               {u"Ann", 5999, -1},   {u"Ann", 0, -1},    {u"", 40000, -1},
               {nullptr, 40000, -1}, {u"Ann", -5, -1},   {u"Ann", kScoreValueMax, 0},
               {u"Ann", INT_MAX, 0}};
  for (const auto& row : table) {
    SCOPED_TRACE(row.score);
    ScoreTable scores;
    scores.LoadDefaults();
    ASSERT_EQ(scores.Entries(), Defaults());
    EXPECT_EQ(scores.Insert(row.name, row.score), row.at >= 0);
    std::vector<ScoreEntry> expected = Defaults();
    if (row.at >= 0) {
      // Past the most a row holds, the score enters as that most.
      expected.insert(expected.begin() + row.at, {row.name, std::min(row.score, kScoreValueMax)});
      expected.pop_back();
    }
    EXPECT_EQ(scores.Entries(), expected);
    // The table saved reads back as it is.
    ASSERT_TRUE(scores.Save());
    ClearIniCache();
    ScoreTable read;
    read.Load();
    EXPECT_EQ(read.Entries(), expected);
  }
}

TEST(ScoreNames, AreCutAtNineOnAWholeCharacterAndReadBackAsTheyAre) {
  const struct {
    std::u16string in, out;
  } table[] = {
      {u"Ann", u"Ann"},
      {u"ABCDEFGHIJKL", u"ABCDEFGHI"},
      {u"ABCDEFGH\U0001F600", u"ABCDEFGH"},
      {u"ABCDEFG\U0001F600", u"ABCDEFG\U0001F600"},
      {u"  =\"Bob  ", u"Bob"},
      {u"Al\nBo", u"Al Bo"},
      {std::u16string(u"A") + char16_t(0xD800) + u"B", u"A\uFFFDB"},
      {u"ABCDEFGH I", u"ABCDEFGH"},
      {u" \t ", u""},
      // Control characters go: a zero would end the name a save writes.
      {std::u16string{u'A', 0, u'B', 0x01, u'C', 0x7F, 0x85, u'D'}, u"ABCD"},
      {std::u16string{0, 0, u'=', u'B', u'o', u'b'}, u"Bob"},
  };
  for (const auto& row : table) EXPECT_EQ(ScoreTable::FitName(row.in), row.out);
}

TEST_F(Scores, AnIncompleteFileGivesTheDefaultsWrittenBackAndLongNamesAreCut) {
  Start();
  std::string rows;
  for (int i = 0; i < 4; ++i)
    rows += "[Score" + std::to_string(i) + "]\nname=P" + std::to_string(i) + "\nvalue=9\n";
  ASSERT_TRUE(testing_support::WriteFile(UserFile("scores.ini"), rows));
  ClearIniCache();
  UIScores* scores = Hold(UIScores::Create(u"Test", 0));
  EXPECT_TRUE(scores->saved);
  EXPECT_EQ(scores->table.Entries(), Defaults());
  EXPECT_EQ(scores->GetName(), "MenuScores");
  // The four rows it held are kept aside before the defaults replace them.
  EXPECT_EQ(testing_support::ReadFile(UserFile("scores.ini") + ".damaged"), rows);
  ClearIniCache();
  ScoreTable read;
  read.Load();
  EXPECT_EQ(read.Entries(), Defaults());
  EXPECT_NE(testing_support::ReadFile(UserFile("scores.ini")).find("Edda"), std::string::npos);

  // A whole file is kept; its long names are cut.
  rows.clear();
  for (int i = 0; i < 8; ++i) {
    rows += "[Score" + std::to_string(i) + "]\nname=Longername" + std::to_string(i) +
            "\nvalue=" + std::to_string(100 - i) + "\n";
  }
  ASSERT_TRUE(testing_support::WriteFile(UserFile("scores.ini"), rows));
  ClearIniCache();
  read.Load();
  ASSERT_EQ(read.Entries().size(), 8u);
  EXPECT_EQ(read.Entries()[3], (ScoreEntry{u"Longernam", 97}));
}

// Rows a save never writes: each value that is not a score a game gives
// reads as 0 and each name cut to fit its row, with a line naming the row,
// the key, what it held and what is used; the table as it was is kept
// aside, since the next save writes the repaired rows.
TEST_F(Scores, DamagedValuesAndNamesTooLongAreSaidRowByRow) {
  Start();
  const char* values[] = {"nan", "inf", "0x10", "1e999", "12abc", "-5", "", "7"};
  std::string rows;
  for (int i = 0; i < 8; ++i) {
    rows += "[Score" + std::to_string(i) +
            "]\nname=" + (i == 7 ? std::string(100000, 'N') : "P" + std::to_string(i)) + "\n";
    if (*values[i]) rows += std::string("value=") + values[i] + "\n";
  }
  ASSERT_TRUE(testing_support::WriteFile(UserFile("scores.ini"), rows));
  ClearIniCache();
  const std::string logPath = platform::NativePath(GetTempFolder() + "/gerr.log");
  LogClose();
  fs::remove(logPath);
  ScoreTable read;
  read.Load();
  LogClose();
  const std::string log = testing_support::ReadFile(logPath);
  ASSERT_EQ(read.Entries().size(), 8u);
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(read.Entries()[i].score, 0) << values[i];
    const std::string line = "scores.ini [Score" + std::to_string(i) + "] value \"" + values[i] +
                             "\" is not a score a game gives: 0 is used";
    EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
  }
  EXPECT_EQ(read.Entries()[7], (ScoreEntry{u"NNNNNNNNN", 7}));
  EXPECT_NE(log.find("scores.ini [Score7] name \"" + std::string(40, 'N') +
                     "...\" (100000 characters) does not fit a row: \"NNNNNNNNN\" is used"),
            std::string::npos)
      << log;
  EXPECT_EQ(log.find("[Score7] value"), std::string::npos);
  const std::string aside = platform::NativePath(UserFile("scores.ini") + ".damaged");
  EXPECT_TRUE(testing_support::ReadFile(aside) == rows) << "the copy is not the table as it was";
  EXPECT_NE(log.find("0 is used; the file as it was is kept as " + aside), std::string::npos)
      << log;
  EXPECT_NE(log.find("\"NNNNNNNNN\" is used; the file as it was is kept as " + aside),
            std::string::npos)
      << log;
}

// Two tables merged by hand or by a sync tool: a row given twice is its last
// header's row, and the earlier header's score enters where it ranks, saved
// at once; a table merged with itself is the table. The file as it was is
// kept aside.
TEST_F(Scores, ARowGivenTwiceLosesNoScore) {
  Start();
  std::string rows;
  std::vector<ScoreEntry> table;
  for (int i = 0; i < 8; ++i) {
    const std::u16string name = u"P" + std::u16string(1, static_cast<char16_t>(u'0' + i));
    rows += "[Score" + std::to_string(i) + "]\nname=P" + std::to_string(i) +
            "\nvalue=" + std::to_string(800 - 100 * i) + "\n";
    table.push_back({name, 800 - 100 * i});
  }
  std::vector<ScoreEntry> merged = table;
  merged[2] = {u"Ann", 650};
  merged.insert(merged.begin() + 3, {u"P2", 600});
  merged.pop_back();
  // Three tables: the last one's row, then the earlier two where they rank.
  std::vector<ScoreEntry> thrice = table;
  thrice[2] = {u"Bob", 620};
  thrice.insert(thrice.begin() + 2, {u"Ann", 650});
  thrice.insert(thrice.begin() + 4, {u"P2", 600});
  thrice.resize(8);
  const struct {
    std::string text;
    std::vector<ScoreEntry> entries;
    const char* logged;  // null: no row enters
  } cases[] = {
      {rows + "[Score2]\nname=Ann\nvalue=650\n", merged,
       "scores.ini 1 rows of headers given more than once enter the table where their scores rank "
       "(Score2 \"P2\" 600); the file as it was is kept as "},
      {rows + rows, table, nullptr},
      {rows + "[Score2]\nname=Ann\nvalue=650\n[Score2]\nname=Bob\nvalue=620\n", thrice,
       "scores.ini 2 rows of headers given more than once enter the table where their scores rank "
       "(Score2 \"P2\" 600; Score2 \"Ann\" 650); the file as it was is kept as "},
  };
  const std::string logPath = platform::NativePath(GetTempFolder() + "/gerr.log");
  for (const auto& c : cases) {
    for (const char* name : {"scores.ini.damaged", "scores.ini.damaged2"})
      fs::remove(UserFile(name));
    ASSERT_TRUE(testing_support::WriteFile(UserFile("scores.ini"), c.text));
    ClearIniCache();
    LogClose();
    fs::remove(logPath);
    ScoreTable read;
    read.Load();
    LogClose();
    const std::string log = testing_support::ReadFile(logPath);
    EXPECT_EQ(read.Entries(), c.entries);
    EXPECT_EQ(testing_support::ReadFile(UserFile("scores.ini") + ".damaged"), c.text);
    EXPECT_FALSE(testing_support::FileExists(UserFile("scores.ini") + ".damaged2"));
    EXPECT_EQ(log.find("enter the table") != std::string::npos, c.logged != nullptr) << log;
    if (c.logged) {
      EXPECT_NE(log.find(c.logged + platform::NativePath(UserFile("scores.ini") + ".damaged")),
                std::string::npos)
          << log;
    }
    // The next start reads the same table, with nothing to repair.
    ClearIniCache();
    LogClose();
    fs::remove(logPath);
    ScoreTable again;
    again.Load();
    LogClose();
    EXPECT_EQ(again.Entries(), c.entries);
    EXPECT_EQ(testing_support::ReadFile(logPath).find("scores.ini"), std::string::npos);
  }
}

TEST_F(Scores, RowsShowFiftyMillisecondsApartFromEightHundred) {
  Start();
  UIScores* scores = Hold(UIScores::Create(u"Test", 0));
  ASSERT_EQ(scores->nameRows.size(), 8u);
  ASSERT_EQ(scores->scoreRows.size(), 8u);
  EXPECT_EQ(scores->nameRows[0]->Text(), u"Hildur");
  EXPECT_EQ(scores->scoreRows[0]->Text(), u"48000");
  EXPECT_EQ(scores->scoreRows[0]->colour, UIScores::kScoreColour);
  EXPECT_EQ(scores->nameRows[1]->y - scores->nameRows[0]->y, sample_options::kScoreRowStep);
  auto shown = [&](int row) {
    auto* name = dynamic_cast<Core::UIColorText*>(scores->nameRows[row]);
    auto* score = dynamic_cast<Core::UIColorText*>(scores->scoreRows[row]);
    EXPECT_EQ(name->phase, score->phase);
    return name->phase != Core::UIColorText::kWaiting;
  };
  int elapsed = 0;
  for (int row = 0; row < 8; ++row) {
    const int due = UIScores::kFirstRowDelay + UIScores::kRowDelay * row;
    for (; elapsed + 25 < due; elapsed += 25) scores->Update(25);
    EXPECT_FALSE(shown(row)) << row;
    if (row > 0) {
      EXPECT_TRUE(shown(row - 1)) << row;
    }
    scores->Update(25);
    elapsed += 25;
    EXPECT_TRUE(shown(row)) << row;
  }
  // Enter presses "ScoresOk", which goes to the opener at once.
  scores->OnKeyDown(platform::kKeyReturn, 0);
  EXPECT_EQ(opener.heard, std::vector<std::string>{"ScoresOk"});
}

// A run killed while the table saves leaves the old table or the new one.
TEST_F(Scores, AKilledSaveLeavesOneWholeTable) {
  Start();
  ScoreTable first, second;
  first.LoadDefaults();
  second.LoadDefaults();
  second.Insert(u"Zed", 99999);
  second.Insert(u"Ygg", 45000);
  ASSERT_TRUE(first.Save());
  for (int delayMs : {5, 20, 60}) {
    SCOPED_TRACE(delayMs);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (int i = 0;; ++i) (i % 2 ? first : second).Save();
    }
    usleep(static_cast<useconds_t>(delayMs) * 1000);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ClearIniCache();
    ScoreTable read;
    read.Load();
    EXPECT_TRUE(read.Entries() == first.Entries() || read.Entries() == second.Entries());
  }
}

TEST_F(Scores, AFailedSaveIsReported) {
  Start();
  ClearIniCache();
  fs::remove(UserFile("scores.ini"));
  fs::create_directories(UserFile("scores.ini"));
  ForgetIniSaveFailureBoxes();
  const size_t boxes = boxes_.Requests().size();
  ScoreTable scores;
  scores.LoadDefaults();
  EXPECT_FALSE(scores.Save());
  EXPECT_EQ(boxes_.Requests().size(), boxes + 1);
  ClearIniCache();
  fs::remove_all(UserFile("scores.ini"));
}

TEST_F(Scores, TheMenuAfterTheWinShowsThePlayersTotalInItsPlace) {
  Start();
  fs::remove(UserFile("scores.ini"));
  ClearIniCache();
  Profile().Current().sl[0] = 30000;
  Profile().Current().sl[4] = 1000;
  ShowMainMenuWithScores();
  auto* menu = dynamic_cast<UIMainMenu*>(UIGetRootWindow()->ActiveChild());
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->DialogKindOpen(), UIMainMenu::kScores);
  auto* scores = dynamic_cast<UIScores*>(menu->Dialog());
  ASSERT_NE(scores, nullptr);
  EXPECT_EQ(scores->table.Entries()[3], (ScoreEntry{u"Ann", 31000}));
  EXPECT_EQ(scores->table.Entries()[4], (ScoreEntry{u"Yrsa", 30000}));
  ClearIniCache();
  ScoreTable read;
  read.Load();
  EXPECT_EQ(read.Entries(), scores->table.Entries());
}

// The book.

using Book = Dialogs;

std::vector<UIWnd*> Pads(UIBook* book) {
  std::vector<UIWnd*> pads;
  for (int i = 0; i < book->scrollFrame->GetChildCount(); ++i)
    pads.push_back(book->scrollFrame->PeekChild(i));
  return pads;
}

TEST_F(Book, ListsTheLatestEarnedFirstThenTheRestInTableOrder) {
  Start();
  AchievementTable* table = GetAchievementTable();
  ASSERT_NE(table, nullptr);
  {
    UIBook* book = Hold(UIBook::Create());
    EXPECT_EQ(book->GetName(), "Book");
    EXPECT_EQ(book->FindChild("Count")->Text(), u"0/64");
    EXPECT_FLOAT_EQ(book->FindChild("ProgressBar")->GetValue(), 0.0f);
    ASSERT_NE(book->scrollFrame, nullptr);
    const std::vector<UIWnd*> pads = Pads(book);
    ASSERT_EQ(pads.size(), 64u);
    for (int m = 0; m < 64; ++m) {
      EXPECT_EQ(pads[m]->GetName(), "AchPadGray") << m;
      EXPECT_EQ(book->shown.entries[m].index, m);
    }
    EXPECT_EQ(pads[1]->x - pads[0]->x, sample_options::kPadW);
    EXPECT_EQ(pads[2]->y - pads[0]->y, sample_options::kPadH);
    EXPECT_EQ(book->scrollFrame->padYS, Menu::kBookContentMargin + 32 * sample_options::kPadH);
    UIDestroyWindow(std::exchange(dialog, nullptr));
  }
  for (int n : {5, 2, 9}) table->AddProgress(n, sample_options::AchievementTarget(n));
  UIBook* book = Hold(UIBook::Create());
  EXPECT_EQ(book->FindChild("Count")->Text(), u"3/64");
  EXPECT_FLOAT_EQ(book->FindChild("ProgressBar")->GetValue(), 3.0f / 64.0f);
  std::vector<int> order;
  for (const AchievementEntry& entry : book->shown.entries) order.push_back(entry.index);
  std::vector<int> expected = {9, 2, 5};
  for (int n = 0; n < 64; ++n) {
    if (n != 9 && n != 2 && n != 5) expected.push_back(n);
  }
  EXPECT_EQ(order, expected);
  const std::vector<UIWnd*> pads = Pads(book);
  for (int m = 0; m < 64; ++m) EXPECT_EQ(pads[m]->GetName(), m < 3 ? "AchPad" : "AchPadGray");
  const std::string ninth = sample_options::AchievementText(9);
  EXPECT_EQ(pads[0]->FindChild("AchText")->Text(), std::u16string(ninth.begin(), ninth.end()));
  // A hidden achievement not yet earned shows the hidden text.
  EXPECT_EQ(pads[15]->FindChild("AchText")->Text(), u"Keep playing to find out");
}

TEST_F(Book, TheScrollBarAndThePadsMoveTogether) {
  Start();
  UIBook* book = Hold(UIBook::Create());
  ASSERT_NE(book->scrollBar, nullptr);
  EXPECT_FLOAT_EQ(book->scrollBar->GetValue(), 1.0f);
  UIWnd* first = Pads(book)[0];
  const int top = first->y;
  // The bar dragged to its middle scrolls the pads half-way.
  const int x = sample_options::kBarX + sample_options::kBarW / 2;
  const int middle = sample_options::kBarY + sample_options::kBarH / 2;
  book->OnMouseMove(0, hud_test::At(x, middle));
  book->OnKeyDown(platform::kKeyMouseLeft, hud_test::At(x, middle));
  book->OnKeyUp(platform::kKeyMouseLeft, hud_test::At(x, middle));
  EXPECT_NEAR(book->scrollBar->GetValue(), 0.5f, 0.01f);
  const int length = book->scrollFrame->padYS - book->scrollFrame->ys;
  EXPECT_NEAR(top - first->y, length / 2, 2);
  EXPECT_NEAR(book->scrollFrame->GetValue(), 0.5f, 0.01f);
  // The pads scrolled to the end move the bar to the bottom.
  book->scrollFrame->ScrollBy(0, -length);
  EXPECT_NEAR(book->scrollBar->GetValue(), 0.0f, 0.01f);
  EXPECT_EQ(top - first->y, length);
  // "AchClose" closes and tells the opener at once.
  Press("AchClose");
  EXPECT_EQ(book->state, Menu::UIDialog::kClosing);
  EXPECT_EQ(opener.heard.back(), "AchClose");
}

// The road from the logos into the menu and through the three dialogs: the
// same game log with the dialogs drawn or not.
class DialogRoad : public Dialogs {
 protected:
  std::string RunLog(bool dialogsDrawn) {
    ForgetPlayers();
    fs::remove(UserFile("scores.ini"));
    Put("data/test.ini", "[main]\nGame_Log_On_Playback=1\nGame_Random_Seed=7\n");
    StartGame();
    EXPECT_TRUE(DrawnUntil(
        [&] {
          auto* menu = dynamic_cast<UIMainMenu*>(UIGetRootWindow()->ActiveChild());
          if (!menu) Key(' ');
          return menu && menu->fadeState == Core::UIMenuWithFade::kShown;
        },
        600));
    auto* menu = dynamic_cast<UIMainMenu*>(UIGetRootWindow()->ActiveChild());
    if (!menu) return {};
    for (char16_t c : std::u16string(u"Ann")) UIDispatchChar(c, 0);
    Key(platform::kKeyReturn);
    EXPECT_TRUE(DrawnUntil([&] { return menu->Dialog() == nullptr; }, 40));
    draw = dialogsDrawn;
    MenuButton(sample_menu::kOptionsY);
    EXPECT_EQ(menu->DialogKindOpen(), UIMainMenu::kOptions);
    ClickCentre(sample_options::kSwitchX, sample_options::kTipsY, 36, 36);
    Steps(30);
    Key(platform::kKeyReturn);
    MenuButton(sample_menu::kScoresY);
    EXPECT_EQ(menu->DialogKindOpen(), UIMainMenu::kScores);
    Steps(60);
    Key(platform::kKeyEscape);
    MenuButton(sample_menu::kAchievementsY);
    EXPECT_EQ(menu->DialogKindOpen(), UIMainMenu::kAchievements);
    Steps(30);
    ClickCentre(sample_options::kAchCloseX, sample_options::kAchCloseY, 140, 44);
    EXPECT_EQ(menu->Dialog(), nullptr);
    Steps(200);
    draw = false;
    StopGame();
    return testing_support::ReadFile(Path("log.txt"));
  }
};

TEST_F(DialogRoad, TheSameRunWritesTheSameGameLogWithTheDialogsDrawnOrNot) {
  const std::string first = RunLog(false);
  const std::string second = RunLog(false);
  const std::string drawn = RunLog(true);
  EXPECT_NE(first.find("[Random - getPeriod ]"), std::string::npos);
  EXPECT_TRUE(first == second);
  EXPECT_TRUE(first == drawn);
}

// The three dialogs from the main menu, drawn.
TEST_F(Dialogs, PicturesOfTheOptionsTheScoresAndTheBook) {
  KeepPicturesForReadBack();
  Start();
  Profile().Current().sl[0] = 27000;
  for (int n : {3, 17, 40}) GetAchievementTable()->AddProgress(n, 1000);
  UIMainMenu* menu = ShowMenu();
  ASSERT_NE(menu, nullptr);
  const std::vector<uint32_t> bare = FrameNow();
  MenuButton(sample_menu::kOptionsY);
  ASSERT_EQ(menu->DialogKindOpen(), UIMainMenu::kOptions);
  DrawnUntil([] { return false; }, 20);
  Shoot("options_dialog.png", bare, menu->Dialog());
  Key(platform::kKeyEscape);
  ASSERT_TRUE(DrawnUntil([&] { return menu->Dialog() == nullptr; }, 40));

  MenuButton(sample_menu::kScoresY);
  ASSERT_EQ(menu->DialogKindOpen(), UIMainMenu::kScores);
  DrawnUntil([] { return false; }, 60);
  Shoot("score_table.png", bare, menu->Dialog());
  Key(platform::kKeyReturn);
  ASSERT_TRUE(DrawnUntil([&] { return menu->Dialog() == nullptr; }, 40));

  MenuButton(sample_menu::kAchievementsY);
  auto* book = dynamic_cast<UIBook*>(menu->Dialog());
  ASSERT_NE(book, nullptr);
  book->scrollBar->SetValue(0.5f);
  book->OnValueChange(book->scrollBar, kValueChange);
  DrawnUntil([] { return false; }, 20);
  Shoot("achievements_book.png", bare, book);
}

}  // namespace
