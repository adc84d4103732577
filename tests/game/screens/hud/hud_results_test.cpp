// The level's result windows and the HUD's messages: the statistics count
// moment by moment with its stars and sounds, skipping and the buttons, the
// lose screen's phrase from the logged stream with data texts kept as
// texts, the blinking start prompt and the falling win letters; and on the
// sample level, a win counted and continued, a loss restarted, the same
// game log twice.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/files/ini_cache.h"
#include "engine/core/files/localisation.h"
#include "engine/render/draw/draw_capture.h"
#include "engine/render/graphics/graphics.h"
#include "engine/ui/ui_root.h"
#include "game/levels/view/game_view.h"
#include "game/rules/game_log.h"
#include "game/rules/game_sound_recorder.h"
#include "game/rules/progress/player_list.h"
#include "game/rules/random.h"
#include "game/rules/text_helpers.h"
#include "game/screens/flow/level_menu.h"
#include "game/screens/hud/hud_messages.h"
#include "game/screens/hud/level_statistics.h"
#include "game/screens/hud/lose_screen.h"
#include "game/screens/hud/start_board_place.h"
#include "game/screens/level/sample/sample_level_files.h"
#include "hud_fixture.h"
#include "sample_result_files.h"
#include "support/picture_checks.h"
#include "support/png_image.h"
#include "window_sight.h"

namespace {

namespace fs = std::filesystem;
using hud_test::HudLevel;
using Interface::UILevelStatistics;

// A parent that keeps the names of the clicks that reach it.
class Listener : public UIWnd {
 public:
  int OnClick(UIWnd* sender) override {
    clicks.push_back(sender ? sender->GetName() : "");
    return 1;
  }
  std::vector<std::string> clicks;
};

// A statistics window of the sample's layout in a parent of its own, on a
// running game (fonts, sprites, sounds).
class Statistics : public HudLevel {
 protected:
  void SetUp() override {
    HudLevel::SetUp();
    Flags();
    EnterLevel();
    window = new UILevelStatistics;
    parent.AddChild(window);
    window->Load(Interface::kStatisticsFile, "Main");
  }
  void Show(int stars, int timeBonus = 300) {
    LevelStatistics result;
    result.won = 1;
    result.levelScore = 800;
    result.resourceBonus = 120;
    result.timeBonus = timeBonus;
    result.stars = stars;
    window->SetResults("Anna", result);
  }
  std::u16string Number(const char* name) { return window->FindChild(name)->Text(); }
  bool Shown(const char* name) { return !window->FindChild(name)->IsHidden(); }
  int Seals() const {
    int n = 0;
    for (const auto& p : sounds.played) n += p.name == "StatisticsSeal" ? 1 : 0;
    return n;
  }
  // Steps the window alone until its state is `state`; the steps taken.
  int Until(int state, int limit = 400) {
    int n = 0;
    while (window->state != state && n < limit) {
      window->Update(25);
      ++n;
    }
    return n;
  }

  RecordingGameSoundOutput sounds;
  Listener parent;
  UILevelStatistics* window = nullptr;
};

TEST_F(Statistics, FadesInPausesThenCountsEachScoreForASecondWithTheStars) {
  Show(3);
  EXPECT_EQ(window->GetName(), "Statistics");
  EXPECT_FALSE(Shown("LevelScoreNum"));
  EXPECT_TRUE(Shown("StatisticsOK"));
  // The moments, in 25 ms steps from the start: the state entered, the
  // number shown when it is entered, the stars launched by then.
  const struct {
    int state;
    int steps;
    int launched;
  } moments[] = {
      {UILevelStatistics::kPause, 40, 1},          {UILevelStatistics::kLevelScore, 40, 2},
      {UILevelStatistics::kResourcesScore, 40, 3}, {UILevelStatistics::kTimeScore, 40, 3},
      {UILevelStatistics::kTotal, 40, 3},          {UILevelStatistics::kCounted, 40, 3},
  };
  for (const auto& m : moments) {
    EXPECT_EQ(Until(m.state), m.steps) << m.state;
    int launched = 0;
    for (int i = 0; i < 3; ++i) launched += window->Star(i).state != 0 ? 1 : 0;
    EXPECT_EQ(launched, m.launched) << m.state;
  }
  EXPECT_TRUE(Shown("PlayerName"));
  EXPECT_EQ(window->FindChild("PlayerName")->Text(), u"Anna");
  EXPECT_EQ(Number("LevelScoreNum"), u"800");
  EXPECT_EQ(Number("ResourcesScoreNum"), u"120");
  EXPECT_EQ(Number("TimeScoreNum"), u"300");
  EXPECT_EQ(Number("TotalScoreNum"), u"1220");
  // Each star landed with one seal, and rests on its place.
  EXPECT_EQ(Seals(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(window->Star(i).state, Interface::StatisticsStar::kAtRest);
    EXPECT_EQ(window->Star(i).x.value, sample_result::kStarX + i * sample_result::kStarDX);
    EXPECT_EQ(window->Star(i).y.value, sample_result::kStarY);
  }
}

TEST_F(Statistics, HalfWayThroughACountTheNumberIsHalfWay) {
  Show(1);
  Until(UILevelStatistics::kLevelScore);
  for (int i = 0; i < 20; ++i) window->Update(25);
  EXPECT_EQ(Number("LevelScoreNum"), u"400");
  Until(UILevelStatistics::kResourcesScore);
  EXPECT_EQ(Number("LevelScoreNum"), u"800");
}

TEST_F(Statistics, AKeyDuringACountShowsTheEndAndLandsTheStarsSilently) {
  Show(2);
  Until(UILevelStatistics::kLevelScore);
  window->Update(25);
  sounds.Clear();
  window->OnKeyDown(32, 0);
  EXPECT_EQ(window->state, UILevelStatistics::kSkipped);
  EXPECT_EQ(Number("TotalScoreNum"), u"1220");
  EXPECT_TRUE(Shown("TimeScore"));
  EXPECT_EQ(window->Star(0).state, Interface::StatisticsStar::kAtRest);
  EXPECT_EQ(window->Star(1).state, Interface::StatisticsStar::kAtRest);
  EXPECT_EQ(window->Star(2).state, 0);
  EXPECT_EQ(Seals(), 0);
  // Enter now presses the continue button.
  window->OnKeyDown(13, 0);
  EXPECT_EQ(parent.clicks, (std::vector<std::string>{"StatisticsOK"}));
  EXPECT_TRUE(window->IsHidden());
}

TEST_F(Statistics, ContinueCountsOnlyOnceCountedAndRestartAfterTheFadeIn) {
  UIWnd* ok = window->FindChild("StatisticsOK");
  UIWnd* restart = window->FindChild("StatisticsRestart");
  // state, continue accepted, restart accepted
  const struct {
    int state;
    bool ok, restart;
  } rows[] = {
      {UILevelStatistics::kFadeIn, false, false}, {UILevelStatistics::kPause, false, true},
      {UILevelStatistics::kTotal, false, true},   {UILevelStatistics::kCounted, true, true},
      {UILevelStatistics::kSkipped, true, true},
  };
  for (const auto& row : rows) {
    for (UIWnd* button : {ok, restart}) {
      Show(0);
      window->state = row.state;
      parent.clicks.clear();
      window->OnClick(button);
      const bool accepted = button == ok ? row.ok : row.restart;
      EXPECT_EQ(parent.clicks.size(), accepted ? 1u : 0u) << row.state << button->GetName();
      EXPECT_EQ(window->IsHidden(), accepted);
    }
  }
}

TEST_F(Statistics, ATimeScoreOfNothingShowsZeroAndMovesOnWithoutStars) {
  Show(0, 0);
  Until(UILevelStatistics::kTimeScore);
  EXPECT_EQ(Until(UILevelStatistics::kTotal), 1);
  EXPECT_EQ(Number("TimeScoreNum"), u"0");
  Until(UILevelStatistics::kCounted);
  EXPECT_EQ(Number("TotalScoreNum"), u"920");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(window->Star(i).state, 0);
  EXPECT_EQ(Seals(), 0);
  // More stars than the window has show three.
  Show(7);
  EXPECT_EQ(window->StarCount(), 3);
}

class LoseScreen : public HudLevel {
 protected:
  void SetUp() override {
    HudLevel::SetUp();
    Flags();
    EnterLevel();
  }
  std::u16string Phrase() {
    Interface::UILoseScreen screen;
    screen.Load(Interface::kLoseScreenFile, "Main");
    screen.Show("Anna");
    return screen.FindChild("text")->Text();
  }
};

TEST_F(LoseScreen, DataTextsAreNeverFormats) {
  const struct {
    const char* phrase;
    const char16_t* shown;
  } rows[] = {
      {"Bad luck %s %n", u"Bad luck Anna %n"},
      {"%s%s", u"Anna%s"},
      {"100%% sure, %s", u"100%% sure, Anna"},
      {"%x %d", u"%x %d"},
  };
  for (const auto& row : rows) {
    // The keys stand before the file's first section.
    std::string keys;
    for (int n = 1; n <= 3; ++n)
      keys += "#INTERFACE_LOSE_PHRASE" + std::to_string(n) + "=" + row.phrase + "\n";
    Put("data/translation.ini", keys + "[Other]\n");
    EXPECT_EQ(Phrase(), row.shown) << row.phrase;
  }
}

TEST_F(LoseScreen, APhraseIsOneLoggedDrawAndNoTextWindowDrawsNone) {
  const int32_t before = Random::LogicState();
  Phrase();
  EXPECT_NE(Random::LogicState(), before);
  Put("data/interface/losescreen.ini", "[Main]\nx=0\n[Frame]\ntype=sprite\n");
  const int32_t again = Random::LogicState();
  Interface::UILoseScreen screen;
  screen.Load(Interface::kLoseScreenFile, "Main");
  screen.Show("Anna");
  EXPECT_EQ(Random::LogicState(), again);
  EXPECT_FALSE(screen.IsHidden());
  // Enter presses "StatisticsOK" only when there is one; hidden, the
  // window takes nothing.
  EXPECT_EQ(screen.OnKeyDown(13, 0), 0);
  screen.SetHidden(true);
  EXPECT_EQ(screen.OnMouseMove(0, 0), 0);
}

TEST(GameMessage, ThePromptBlinksASecondAndRestsHalfASecond) {
  Interface::UIGameMessage message;
  message.blink.Start();
  std::vector<bool> seen;
  for (int step = 0; step < 120; ++step) {
    message.Update(25);
    seen.push_back(!message.blink.timer.IsFinished() && message.blink.GetValue() > 0.5f);
  }
  // Steps 1..39 of a blink show (the first and last ends are 0), the next
  // 20 steps are dark, then it starts again.
  auto count = [&](int from, int to) {
    int n = 0;
    for (int i = from; i < to; ++i) n += seen[i] ? 1 : 0;
    return n;
  };
  EXPECT_EQ(count(0, 39), 39);
  EXPECT_EQ(count(40, 60), 0);
  EXPECT_GT(count(60, 100), 30);
}

// The board's place on a 1024 x 768 screen, its own place (312, 640): kept
// when clear; else the clear place nearest it, sideways along the foot
// before higher up, never on a panel; where every place covers something,
// the one that covers least.
TEST(GameMessage, TheBoardStandsAtTheClearPlaceNearestItsOwn) {
  using Interface::ScreenRect;
  const IntPair home{312, 640}, size{400, 44}, screen{1024, 768};
  const std::vector<ScreenRect> bar = {{300, 700, 720, 764}};
  struct Case {
    const char* what;
    std::vector<ScreenRect> panels, keepClear;
    IntPair place;
  };
  const Case cases[] = {
      {"clear", bar, {{0, 0, 100, 100}}, home},
      {"its own place on a panel", {{300, 600, 720, 700}}, {}, {312, 704}},
      {"a farm under its right end", bar, {{650, 620, 780, 690}}, {248, 640}},
      {"the whole foot taken", bar, {{0, 560, 1024, 700}}, {312, 512}},
      {"no panel beside it",
       {{0, 600, 312, 700}, {712, 600, 1024, 700}},
       {{600, 620, 700, 690}},
       {312, 696}},
      {"everything taken but a corner", {}, {{0, 0, 1024, 768}, {0, 0, 1024, 768}}, home},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const IntPair place = Interface::ChooseBoardPlace(home, size, screen, c.panels, c.keepClear);
    EXPECT_EQ(place, c.place);
  }
}

TEST(FlyingMessage, ALetterFallsBouncesRestsAndFades) {
  Interface::UIFlyingMessage::Letter letter;
  letter.y = Interface::UIFlyingMessage::kStartY;
  letter.speed = Interface::UIFlyingMessage::kSpeed;
  letter.letterState = Interface::UIFlyingMessage::kFalling;
  float before = 0.0f;
  int steps = 0;
  while (letter.y <= letter.floorY && steps < 200) {
    before = letter.speed;
    Interface::UIFlyingMessage::StepLetter(letter, 25);
    if (letter.speed < 0) break;
    ++steps;
  }
  // The first bounce: the move taken back and 30 % of the speed upwards.
  ASSERT_LT(letter.speed, 0.0f);
  EXPECT_NEAR(letter.speed, -0.3f * (before + 98.0f * 25 / 100), 0.01f);
  EXPECT_LE(letter.y, 374.0f);
  for (int i = 0; i < 400 && letter.letterState == 1; ++i)
    Interface::UIFlyingMessage::StepLetter(letter, 25);
  ASSERT_EQ(letter.letterState, Interface::UIFlyingMessage::kResting);
  EXPECT_NEAR(letter.y, 374.0f, 5.0f);
  // 600 ms at rest, then it speeds up out of sight: gone when its alpha is.
  for (int i = 0; i < 23; ++i) Interface::UIFlyingMessage::StepLetter(letter, 25);
  EXPECT_EQ(letter.speed, 0.0f);
  Interface::UIFlyingMessage::StepLetter(letter, 25);
  EXPECT_EQ(letter.speed, 98.0f);
  int fading = 0;
  while (letter.letterState == Interface::UIFlyingMessage::kResting && fading < 200) {
    Interface::UIFlyingMessage::StepLetter(letter, 25);
    ++fading;
  }
  EXPECT_EQ(letter.letterState, Interface::UIFlyingMessage::kGone);
  EXPECT_EQ(fading, 78);
}

TEST_F(HudLevel, TheWinLettersStartFromAboveInACentredRowAndALongTextIsCut) {
  Flags();
  EnterLevel();
  auto* letters = dynamic_cast<Interface::UIFlyingMessage*>(Hud()->FindChild("LevelUp"));
  ASSERT_NE(letters, nullptr);
  EXPECT_TRUE(letters->IsHidden());
  Hud()->ShowLevelUp();
  EXPECT_FALSE(letters->IsHidden());
  ASSERT_EQ(letters->count, 15);  // "Level complete!"
  EXPECT_EQ(letters->letters[0].y, -50.0f);
  EXPECT_EQ(letters->letters[0].character[0], u'L');
  const auto& last = letters->letters[letters->count - 1];
  const int right = static_cast<int>(last.x) + last.width;
  EXPECT_NEAR((static_cast<int>(letters->letters[0].x) + right) / 2, 512, 3);
  // 200 letters keep 127; a pair at the cut is one letter, never halved.
  std::u16string text(126, u'a');
  text += u"\U0001F600";
  text += std::u16string(73, u'b');
  letters->StartLetters(text.c_str());
  EXPECT_EQ(letters->count, 127);
  EXPECT_EQ(letters->letters[126].character[0], 0xD83D);
  EXPECT_EQ(letters->letters[126].character[1], 0xDE00);
  // The next level hides them.
  Hud()->StartLevel();
  EXPECT_TRUE(letters->IsHidden());
}

// The sample level through the game's entry, to its result windows.
class SampleResults : public HudLevel {
 protected:
  void Flags() { HudLevel::Flags("Game_Log_On_Playback=1\n"); }
  Game::cGameView* View() { return dynamic_cast<Game::cGameView*>(GetGameView()); }
  UIWnd* Child(const char* name) { return Hud()->FindChild(name); }
  // Farm and mine ordered: the level is won with three stars and its
  // statistics are up.
  void Win() {
    UntilReady();
    Click(sample_level::kFarmX, sample_level::kFarmY);
    ASSERT_TRUE(StepUntil([&] { return journal.Count(30) > 0; }, 2000));
    Click(sample_level::kMineX, sample_level::kMineY);
    ASSERT_TRUE(StepUntil([&] { return Hud()->resultShown != 0; }, 4000));
  }
  // A click on the meadow starts the level; it runs out of time (the clock
  // tip closed by a click on the meadow beside its panel when it shows) and
  // the lose screen is up.
  void Lose() {
    UntilReady();
    Click(500, 400);
    ASSERT_TRUE(StepUntil(
        [&] {
          if (View() && View()->Tips().IsShown()) Click(1000, 300);
          return Hud()->resultShown != 0;
        },
        sample_level::kLevelTimeMs / 25 + 400));
  }
  void Press(int x, int y) {
    Move(x, y);
    Click(x, y);
  }
};

TEST_F(SampleResults, AWonLevelIsCountedAndContinueLeavesForTheLevelMenu) {
  Flags();
  EnterLevel({30});
  Win();
  auto* statistics = dynamic_cast<UILevelStatistics*>(Child("Statistics"));
  ASSERT_NE(statistics, nullptr);
  EXPECT_FALSE(statistics->IsHidden());
  EXPECT_EQ(statistics->StarCount(), 3);
  EXPECT_TRUE(Child("LoseScreen")->IsHidden());
  // The win letters are falling.
  EXPECT_FALSE(Child("LevelUp")->IsHidden());
  ASSERT_TRUE(StepUntil([&] { return statistics->state == UILevelStatistics::kCounted; }, 400));
  Press(sample_result::kOkX + 80, sample_result::kOkY + 22);
  EXPECT_TRUE(statistics->IsHidden());
  EXPECT_EQ(Hud()->resultShown, 0);
  // The level is left for the global map, the next level the profile's.
  ASSERT_TRUE(StepUntil(
      [&] { return dynamic_cast<Menu::UILevelMenu*>(UIGetRootWindow()->ActiveChild()); }, 10));
  EXPECT_FALSE(IsLevelRunning());
  EXPECT_EQ(GetPlayerProfile().Current().level, 2);
  EXPECT_EQ(GetPlayerProfile().Current().lp[0], 3);
}

TEST_F(SampleResults, ALostLevelShowsItsPhraseAndRestartBuildsItAgain) {
  Flags();
  EnterLevel();
  Lose();
  auto* lose = dynamic_cast<Interface::UILoseScreen*>(Child("LoseScreen"));
  ASSERT_NE(lose, nullptr);
  EXPECT_FALSE(lose->IsHidden());
  // One of the three phrases, with the player's name in it.
  const std::u16string phrase = lose->FindChild("text")->Text();
  const std::string name = GetPlayerProfile().name;
  bool known = false;
  for (const char* key :
       {"#INTERFACE_LOSE_PHRASE1", "#INTERFACE_LOSE_PHRASE2", "#INTERFACE_LOSE_PHRASE3"}) {
    const std::string text = FillName(Translate(key, ""), name.c_str());
    known |= phrase == std::u16string(text.begin(), text.end());
  }
  EXPECT_TRUE(known) << std::string(phrase.begin(), phrase.end());
  const Game::cGameView* lost = View();
  Press(sample_result::kLoseX + 60 + 80, sample_result::kLoseY + 220 + 22);
  EXPECT_TRUE(lose->IsHidden());
  ASSERT_TRUE(IsLevelRunning());
  EXPECT_NE(View(), lost);
  EXPECT_EQ(Game::GetLevelModel()->state, Game::kLevelStarted);
  UntilReady();
}

TEST_F(SampleResults, TwoRunsFromOneSeedWriteTheSameLogWithTheSamePhrase) {
  std::string logs[2];
  std::u16string phrases[2];
  for (int run = 0; run < 2; ++run) {
    Flags();
    EnterLevel();
    Lose();
    phrases[run] = Child("LoseScreen")->FindChild("text")->Text();
    StopGame();
    logs[run] = testing_support::ReadFile(Path("log.txt"));
    // The second run starts as new: the player's tips were shown once.
    ForgetPlayers();
  }
  EXPECT_EQ(phrases[0], phrases[1]);
  EXPECT_NE(logs[0].find("[Random - getPeriod ]"), std::string::npos);
  EXPECT_TRUE(logs[0] == logs[1]);
}

// Pictures for people to look at: the statistics at the end of the count
// with three stars, the win letters falling, the lose screen.
// Nothing of the HUD covers a button or a text of it, nor lies partly on
// another of its parts, on the frame the pass draws now.
void ExpectNothingCovered(const char* when) {
  DrawCapture capture;
  ASSERT_TRUE(window_sight::CaptureFrame(&capture));
  for (const std::string& fault : window_sight::WindowFaults(capture, *GetGameInterface()))
    ADD_FAILURE() << when << ": " << fault;
}

TEST_F(SampleResults, PicturesOfTheResultsAndTheLetters) {
  Flags();
  KeepPicturesForReadBack();
  EnterLevel({30});
  std::vector<uint32_t> pixels;
  auto save = [&](const char* name) {
    pixels = SaveFrame(QV_ARTIFACT_DIR, name);
    ASSERT_FALSE(pixels.empty()) << name;
  };
  auto at = [&](int x, int y) { return pixels[static_cast<size_t>(y) * 1024 + x] & 0xFFFFFF; };
  UntilReady();
  Click(sample_level::kFarmX, sample_level::kFarmY);
  ASSERT_TRUE(StepUntil([&] { return journal.Count(30) > 0; }, 2000));
  Click(sample_level::kMineX, sample_level::kMineY);
  auto* letters = dynamic_cast<Interface::UIFlyingMessage*>(Child("LevelUp"));
  ASSERT_TRUE(StepUntil([&] { return letters->messageState != 0; }, 4000));
  Steps(12);
  save("hud_win_letters.png");
  // The letters fall over the level: the same moment drawn without them
  // differs.
  letters->SetHidden(true);
  const std::vector<uint32_t> without = FrameNow();
  letters->SetHidden(false);
  EXPECT_TRUE(picture_checks::Changed(without, pixels, 1024, {0, 0, 1024, 768}, 0.0002));
  auto* statistics = dynamic_cast<UILevelStatistics*>(Child("Statistics"));
  ASSERT_TRUE(StepUntil(
      [&] {
        return statistics->state == UILevelStatistics::kCounted &&
               statistics->Star(2).state == Interface::StatisticsStar::kAtRest;
      },
      800));
  save("hud_statistics.png");
  ExpectNothingCovered("the statistics counted");
  // The third star rests on its place.
  const uint32_t star =
      at(sample_result::kStarX + 2 * sample_result::kStarDX, sample_result::kStarY);
  EXPECT_GT(star >> 16, 0xC0u);
  EXPECT_LT(star & 0xFF, 0x60u);
  // "Again" plays the level once more, to be lost this time.
  const std::vector<uint32_t> counted = pixels;
  Press(sample_result::kStatsX + 60 + 80, sample_result::kOkY + 22);
  Steps(1);
  Lose();
  Steps(20);
  save("hud_lose_screen.png");
  ExpectNothingCovered("the lose screen");
  // The lose screen, not the statistics, stands in its place.
  const picture_checks::Box lose =
      picture_checks::BoxAt(sample_result::kLoseX, sample_result::kLoseY, 500, 300);
  EXPECT_TRUE(picture_checks::Varied(pixels, 1024, lose, 4));
  EXPECT_TRUE(picture_checks::Changed(counted, pixels, 1024, lose, 0.1));
}

}  // namespace
