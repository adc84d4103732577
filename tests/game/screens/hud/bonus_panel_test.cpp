// The bonus panel and the achievement pop-ups on the running sample level:
// where the buttons stand on the bar, the bar's fill, a button lighting up,
// a click starting its bonus, a run counted down on the button, the hint
// box's fades; the pads in turn, a click sending one away, a hidden panel;
// and one scripted run through the game's entry in which the Worker bonus
// lights, is clicked and brings a worker out and an achievement pops up,
// nothing of the HUD drawn over another part of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/draw/draw_capture.h"
#include "engine/render/graphics/graphics.h"
#include "engine/ui/ui_root.h"
#include "game/levels/model/bonus_controller.h"
#include "game/levels/workers/workers_controller.h"
#include "game/rules/game_log.h"
#include "game/rules/game_sound_recorder.h"
#include "game/rules/level_balance.h"
#include "game/rules/progress/achievements.h"
#include "game/rules/progress/game_modes.h"
#include "game/rules/progress/player_list.h"
#include "game/screens/hud/achievement_interface.h"
#include "game/screens/hud/bonus_interface.h"
#include "game/screens/hud/task_interface.h"
#include "game/screens/hud/task_rows.h"
#include "game/screens/level/sample/sample_level_files.h"
#include "hud_fixture.h"
#include "sample_bonus_files.h"
#include "support/png_image.h"
#include "window_sight.h"

namespace {

namespace fs = std::filesystem;
using hud_test::HudLevel;
using Interface::UIAchievementInterface;
using Interface::UIAchPad;
using Interface::UIBonusInterface;
using Interface::UIBonusOnLevel;

TEST(SampleBonusFiles, AreTheMakersOwn) {
  sample_files::CheckSample(QV_SAMPLE_DIR, sample_bonus::MakeSampleBonusFiles(),
                            sample_bonus::MakeSampleBonusBlocks());
}

int Count(const RecordingGameSoundOutput& sounds, const std::string& name) {
  int n = 0;
  for (const auto& played : sounds.played) n += played.name == name ? 1 : 0;
  return n;
}

class BonusPanel : public HudLevel {
 protected:
  void SetUp() override {
    HudLevel::SetUp();
    Flags();
    EnterLevel({23, 120, 134, 135, 137, 139, 140, 143, 145, 147});
    panel = dynamic_cast<UIBonusInterface*>(Hud()->FindChild("BonusInterface"));
    bonuses = Game::GetLevelBonusController();
    balance = GetLevelBalance();
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(bonuses, nullptr);
    ASSERT_NE(balance, nullptr);
  }
  void TearDown() override {
    GetPlayerProfile().mode = kGameModeNormal;
    HudLevel::TearDown();
  }
  // The level offers these WaitPeriods (all others 0); the panel is made
  // anew and slid into place.
  void Offer(const std::vector<std::pair<int, int>>& waits) {
    for (int i = 0; i < kBonusKindCount; ++i) balance->waitPeriod[i] = 0;
    for (const auto& [index, wait] : waits) balance->waitPeriod[index] = wait;
    panel->Reset();
    for (int i = 0; i < 12; ++i) panel->Update(25);
  }
  void Charge(int ms) {
    bonuses->chargeTimer.current = ms;
    panel->Update(0);
  }
  int BarPixels() {
    UIWnd* bar = panel->FindChild("Bar");
    return static_cast<int>(std::lround(bar->GetValue() * static_cast<float>(bar->xs)));
  }
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (UIBonusOnLevel* button : panel->buttons) names.push_back(button->GetName());
    return names;
  }

  UIBonusInterface* panel = nullptr;
  Game::cBonusController* bonuses = nullptr;
  LevelBalance* balance = nullptr;
  RecordingGameSoundOutput sounds;
};

TEST_F(BonusPanel, ButtonsStandOnTheBarAtTheChargeTheyCost) {
  // The bar is 380 wide at x 320; each button (48 wide) has a 54-pixel
  // cell, and the rest of the bar is the charge scale.
  const struct {
    std::vector<std::pair<int, int>> waits;
    bool noTime;
    std::vector<std::string> names;
    std::vector<int> xs;
  } cases[] = {
      {{{0, 8000}}, false, {"Worker"}, {431}},
      {{{0, 8000}, {3, 24000}}, false, {"Worker", "TimeStop"}, {413, 649}},
      {{{0, 8000}, {1, 16000}, {3, 24000}},
       false,
       {"Worker", "Speed", "TimeStop"},
       {395, 522, 649}},
      // Smallest cost first, whatever the bonus.
      {{{0, 20000}, {1, 4000}}, false, {"Speed", "Worker"}, {3 + 320 + 45, 57 + 320 + 226}},
      // No TimeStop in the NoTime mode.
      {{{0, 8000}, {1, 16000}, {3, 24000}}, true, {"Worker", "Speed"}, {413, 57 + 320 + 181}},
      // A fourth bonus gets its own place on the same scale.
      {{{0, 6000}, {1, 12000}, {3, 18000}, {7, 24000}},
       false,
       {"Worker", "Speed", "TimeStop", "Gift"},
       {364, 459, 554, 649}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.names.front() + " and " + std::to_string(c.names.size() - 1) + " more");
    GetPlayerProfile().mode = c.noTime ? kGameModeNoTime : kGameModeNormal;
    Offer(c.waits);
    EXPECT_EQ(Names(), c.names);
    ASSERT_EQ(panel->ButtonCount(), static_cast<int>(c.xs.size()));
    for (int j = 0; j < panel->ButtonCount(); ++j) {
      EXPECT_EQ(panel->Button(j)->x, c.xs[j]) << j;
      // Slid in: centred on the bar.
      EXPECT_EQ(panel->Button(j)->y, sample_bonus::kBarY + 12 - 24) << j;
    }
    EXPECT_EQ(panel->y, 700);
    EXPECT_FALSE(panel->IsHidden());
  }
  // No bonus at all: no panel.
  Offer({});
  EXPECT_TRUE(panel->IsHidden());
}

TEST_F(BonusPanel, TheBarSlidesUpIntoPlaceAndALevelClosedMidSlideLeavesNoDrift) {
  Offer({{0, 8000}});
  panel->Reset();
  EXPECT_EQ(panel->y, 760);
  panel->Update(25);
  EXPECT_EQ(panel->y, 755);
  panel->Clear();
  panel->Reset();
  for (int i = 0; i < 20; ++i) panel->Update(25);
  EXPECT_EQ(panel->y, 700);
  EXPECT_EQ(panel->FindChild("Bar")->y, sample_bonus::kBarY);
}

TEST_F(BonusPanel, TheFillJumpsACellEachTimeTheChargePassesAButton) {
  Offer({{0, 8000}, {1, 16000}, {3, 24000}});
  // Three cells of 54 and a scale of 218 pixels.
  const struct {
    int charge;
    int pixels;
  } cases[] = {{0, 0},
               {7999, 72},
               {8000, 72},
               {8001, 54 + 72},
               {16001, 108 + 145},
               {23999, 108 + 217},
               {24000, 108 + 218}};
  for (const auto& c : cases) {
    Charge(c.charge);
    EXPECT_EQ(BarPixels(), c.pixels) << c.charge;
  }
  // No charge period: the bar reads empty and nothing lights up.
  journal.seen.clear();
  balance->BonusMaxTime = 0;
  bonuses->ResetChargePeriod();
  Charge(30000);
  EXPECT_EQ(BarPixels(), 0);
  for (UIBonusOnLevel* button : panel->buttons) EXPECT_FALSE(button->available);
  EXPECT_EQ(journal.Count(23), 0);
  // A bar of no width reads empty too.
  balance->BonusMaxTime = 24000;
  bonuses->ResetChargePeriod();
  panel->FindChild("Bar")->xs = 0;
  Charge(12000);
  EXPECT_EQ(panel->FindChild("Bar")->GetValue(), 0.0f);
}

TEST_F(BonusPanel, AButtonLightsUpOnceWithItsSoundAndEvent23) {
  Offer({{0, 8000}, {1, 16000}});
  UIBonusOnLevel* worker = panel->ButtonOf(0);
  ASSERT_NE(worker, nullptr);
  Charge(7975);
  EXPECT_FALSE(worker->available);
  Charge(8000);
  Charge(8025);
  EXPECT_TRUE(worker->available);
  EXPECT_FALSE(panel->ButtonOf(1)->available);
  EXPECT_EQ(journal.Count(23), 1);
  EXPECT_EQ(Count(sounds, "BonusAvailable"), 1);
  const auto& played = sounds.played.back();
  EXPECT_TRUE(played.placed);
  EXPECT_FLOAT_EQ(played.volume, 1.0f);
  EXPECT_FLOAT_EQ(played.pan, GetSoundPan(worker->CentreX()));
  EXPECT_EQ(worker->availableFx->GetState(), FxManager::cSimplePyro::kRunning);
  // Out and lit again: a second time.
  Charge(0);
  EXPECT_FALSE(worker->available);
  Charge(8000);
  EXPECT_EQ(journal.Count(23), 2);
}

TEST_F(BonusPanel, AClickStartsACharedIdleBonusAndShowsItWhereItRuns) {
  // All eight offered, all charged.
  std::vector<std::pair<int, int>> all;
  for (int i = 0; i < kBonusKindCount; ++i) all.push_back({i, 1000 * (i + 1)});
  Offer(all);
  ASSERT_EQ(panel->ButtonCount(), 8);
  const struct {
    int index;
    int charge;
    bool running;
    int event;  // 0: nothing sent
    bool sound;
  } cases[] = {
      {0, 24000, false, 134, true},  {0, 500, false, 0, false},     {0, 24000, true, 0, false},
      {1, 24000, false, 135, true},  {2, 24000, false, 139, false}, {3, 24000, false, 140, true},
      {4, 24000, false, 137, true},  {5, 24000, false, 143, true},  {6, 24000, false, 145, true},
      {7, 24000, false, 147, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    for (cPeriodTimer& timer : bonuses->bonusTimers) timer.SetFlags(cPeriodTimer::kFinished, true);
    if (c.running) bonuses->bonusTimers[c.index].Restart();
    bonuses->chargeTimer.current = c.charge;
    journal.seen.clear();
    sounds.Clear();
    UIBonusOnLevel* button = panel->ButtonOf(c.index);
    button->scaleX = button->scaleY = 0.9f;
    panel->OnClick(button);
    std::vector<int> expected;
    if (c.event) expected.push_back(c.event);
    std::vector<int> sent;
    for (int id : journal.Ids())
      if (id != 23) sent.push_back(id);
    EXPECT_EQ(sent, expected);
    EXPECT_EQ(Count(sounds, "BonusActivate"), c.sound ? 1 : 0);
    if (c.sound) {
      EXPECT_EQ(button->scaleX, 1.0f);
    }
    // Started, it is no longer lit.
    if (c.event) {
      EXPECT_FALSE(button->available);
    }
  }
}

TEST_F(BonusPanel, PressingAnUnlitButtonLeavesItsSizeAndTheReleaseIsRefused) {
  Offer({{0, 8000}});
  UIBonusOnLevel* worker = panel->ButtonOf(0);
  const int cx = worker->CentreX(), cy = worker->CentreY();
  Move(cx, cy);
  EXPECT_EQ(worker->state, kWndStateActive);
  UIDispatchKeyDown(1, hud_test::At(cx, cy));
  EXPECT_EQ(worker->state, kWndStatePress);
  EXPECT_EQ(worker->scaleX, 1.0f);
  UIDispatchMessage(257, 1, hud_test::At(cx, cy));
  EXPECT_EQ(journal.Count(134), 0);
  // Lit, the press shrinks it and the release starts the bonus.
  Charge(8000);
  UIDispatchKeyDown(1, hud_test::At(cx, cy));
  EXPECT_FLOAT_EQ(worker->scaleX, 0.9f);
  UIDispatchMessage(257, 1, hud_test::At(cx, cy));
  EXPECT_EQ(journal.Count(134), 1);
  EXPECT_EQ(worker->scaleX, 1.0f);
}

TEST_F(BonusPanel, ARunningBonusCountsDownOnItsLightAndEndsOnce) {
  Offer({{1, 8000}});
  UIBonusOnLevel* speed = panel->ButtonOf(1);
  const int frames = speed->anim1.GetFrameCount();
  ASSERT_EQ(frames, sample_bonus::kLightFrames);
  // Idle from the start: nothing ends.
  EXPECT_EQ(speed->lastFrame, frames);
  bonuses->bonusTimers[1].SetPeriod(800);
  UntilReady();
  Click(sample_level::kFarmX, sample_level::kFarmY);
  Charge(8000);
  panel->OnClick(speed);
  ASSERT_EQ(journal.Count(135), 1);
  std::vector<int> seen;
  int ends = 0;
  int previous = FxManager::cSimplePyro::kIdle;
  for (int i = 0; i < 60; ++i) {
    Steps(1);
    if (seen.empty() || seen.back() != speed->lastFrame) seen.push_back(speed->lastFrame);
    const int now = speed->endFx->GetState();
    if (previous == FxManager::cSimplePyro::kIdle && now == FxManager::cSimplePyro::kRunning)
      ++ends;
    previous = now;
  }
  std::vector<int> all;
  for (int k = 0; k <= frames; ++k) all.push_back(k);
  EXPECT_EQ(seen, all);
  EXPECT_EQ(ends, 1);
}

TEST_F(BonusPanel, TheHintFadesInAndAHideReversesFromWhereItGot) {
  Offer({{0, 8000}, {1, 16000}});
  Interface::UIBonusInfo* info = panel->info;
  UIBonusOnLevel* worker = panel->ButtonOf(0);
  UIBonusOnLevel* speed = panel->ButtonOf(1);
  Move(worker->CentreX(), worker->CentreY());
  EXPECT_FALSE(info->IsHidden());
  EXPECT_EQ(info->FindChild("Text")->Text(), u"One more worker");
  EXPECT_EQ(info->y, worker->y - info->ys - 10);
  EXPECT_EQ(info->x, worker->CentreX() - info->xs / 2);
  EXPECT_EQ(info->colour >> 24, 0u);
  for (int i = 0; i < 10; ++i) info->Update(25);
  EXPECT_NEAR(info->alpha, 127.5f, 0.01f);
  // Straight onto the other button: the new text from nothing.
  Move(speed->CentreX(), speed->CentreY());
  EXPECT_EQ(info->FindChild("Text")->Text(), u"Faster workers");
  EXPECT_EQ(info->alpha, 0.0f);
  for (int i = 0; i < 8; ++i) info->Update(25);
  const float reached = info->alpha;
  EXPECT_NEAR(reached, 102.0f, 0.01f);
  // Off the buttons: back down from there over the 200 ms it took.
  Move(100, 400);
  EXPECT_EQ(info->fadeFrom, reached);
  for (int i = 0; i < 7; ++i) info->Update(25);
  EXPECT_FALSE(info->IsHidden());
  info->Update(25);
  EXPECT_TRUE(info->IsHidden());
  // Shown fully, a hide takes the whole 500 ms; blocking the HUD hides it.
  Move(worker->CentreX(), worker->CentreY());
  for (int i = 0; i < 20; ++i) info->Update(25);
  EXPECT_FALSE(info->Fading());
  EXPECT_EQ(info->colour >> 24, 255u);
  Hud()->SetBlocked(true, false);
  EXPECT_EQ(info->fadeTo, 0.0f);
  for (int i = 0; i < 20; ++i) info->Update(25);
  EXPECT_TRUE(info->IsHidden());
  Hud()->SetBlocked(false, false);
  // A bonus without a hint shows none.
  info->ShowFor("NoSuchBonus", 300, 300);
  EXPECT_TRUE(info->IsHidden());
}

// The player's input on the HUD reaches the game log as user actions, as
// the map's clicks and hovers do: a click on a lit bonus button, a click on
// an achievement's pad, and the pointer coming onto a collect task's row.
// Two runs that differ by one of them log differently.
class HudActions : public HudLevel {
 protected:
  void SetUp() override {
    HudLevel::SetUp();
    Put("data/maps/1/task.ini",
        "[A]\ntype=collectResource\norder=1\nresource=Food\nresourceValue=50\n"
        "[B]\ntype=repair\norder=2\nobjectTag=Mine1\nobjectsMax=1\nobjectsName=#OBJ_MINE\n");
    Flags("Game_Log_On_Playback=1\n");
    EnterLevel();
    UntilReady();
    Click(sample_level::kFarmX, sample_level::kFarmY);
    Steps(60);
  }
  // The game log's action lines still in its buffer.
  static std::vector<std::string> Actions() {
    std::vector<std::string> lines;
    const std::string log = GameLogBuffered();
    for (size_t at = log.find("[Action]"); at != std::string::npos;
         at = log.find("[Action]", at + 1)) {
      lines.push_back(log.substr(at, log.find('\n', at) - at));
    }
    return lines;
  }
  static std::string Kind(const std::string& line) { return line.substr(line.rfind(' ') + 1); }
};

TEST_F(HudActions, BonusPadAndTaskRowInputsAreLoggedAsUserActions) {
  auto* bonuses = dynamic_cast<UIBonusInterface*>(Hud()->FindChild("BonusInterface"));
  auto* pops = dynamic_cast<UIAchievementInterface*>(Hud()->FindChild("AchievementInterface"));
  ASSERT_NE(bonuses, nullptr);
  ASSERT_NE(pops, nullptr);
  struct Input {
    const char* name;
    std::function<void()> give;
    int kind;
  };
  const Input inputs[] = {
      {"a click on the lit Worker button",
       [&] {
         Game::GetLevelBonusController()->chargeTimer.current = 24000;
         bonuses->Update(0);
         UIBonusOnLevel* worker = bonuses->ButtonOf(0);
         ASSERT_NE(worker, nullptr);
         ASSERT_TRUE(worker->available);
         Move(worker->CentreX(), worker->CentreY());
         Click(worker->CentreX(), worker->CentreY());
       },
       Game::kActionBonus},
      {"a click on an achievement's pad",
       [&] {
         ASSERT_TRUE(GetAchievementTable()->AddProgress(5, 100000));
         Steps(30);
         UIAchPad* pad = pops->Front();
         ASSERT_NE(pad, nullptr);
         Move(pad->x + 20, pad->y + 20);
         Click(pad->x + 20, pad->y + 20);
       },
       Game::kActionAchievementPad},
      {"the pointer onto the collect task's row",
       [&] {
         Task::UILevelTask* row = Tasks()->Row(0);
         ASSERT_NE(row, nullptr);
         ASSERT_FALSE(row->IsHidden());
         // A row answers the pointer on a band about its top edge.
         Move(row->x + row->xs / 2, row->y + 2);
         Move(row->x + row->xs / 2 + 2, row->y + 2);
       },
       Game::kActionTaskRowHover},
  };
  for (const Input& input : inputs) {
    SCOPED_TRACE(input.name);
    Move(500, 420);
    GameLogFlush();
    input.give();
    const std::vector<std::string> lines = Actions();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(Kind(lines[0]), std::to_string(input.kind));
  }
}

class AchievementPopups : public HudLevel {
 protected:
  void SetUp() override {
    HudLevel::SetUp();
    Flags();
    EnterLevel({120});
    panel = dynamic_cast<UIAchievementInterface*>(Hud()->FindChild("AchievementInterface"));
    table = GetAchievementTable();
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(table, nullptr);
  }
  UIAchievementInterface* panel = nullptr;
  AchievementTable* table = nullptr;
  RecordingGameSoundOutput sounds;
};

TEST_F(AchievementPopups, ThreeReachedAtOnceShowInTurnThreeSecondsEach) {
  for (int n = 0; n < 3; ++n) ASSERT_TRUE(table->AddProgress(n, 100000));
  ASSERT_EQ(panel->pads.size(), 3u);
  EXPECT_EQ(Count(sounds, "AchievementGet"), 1);
  EXPECT_EQ(panel->Front()->FindChild("Message")->Text(), table->At(0).entry.text);
  const int top = UIAchPad::kScreenBottom - (sample_bonus::kPadH + UIAchPad::kMargin);
  for (int pad = 0; pad < 3; ++pad) {
    SCOPED_TRACE(pad);
    UIAchPad* front = panel->Front();
    EXPECT_EQ(front->FindChild("Message")->Text(), table->At(pad).entry.text);
    EXPECT_EQ(front->y, UIAchPad::kScreenBottom);
    for (int i = 0; i < 20; ++i) panel->Update(25);
    EXPECT_EQ(front->y, top);
    EXPECT_EQ(front->FindChild("Pad")->y, top);
    // 3000 ms on screen in all.
    for (int i = 0; i < 99; ++i) panel->Update(25);
    EXPECT_EQ(panel->Front(), front);
    EXPECT_EQ(Count(sounds, "AchievementGet"), pad + 1);
    panel->Update(25);
    EXPECT_EQ(panel->pads.size(), static_cast<size_t>(2 - pad));
  }
  EXPECT_EQ(Count(sounds, "AchievementGet"), 3);
}

TEST_F(AchievementPopups, AClickOnThePadSendsItAwayAndOneElsewhereDoesNothing) {
  ASSERT_TRUE(table->AddProgress(5, 100000));
  UIAchPad* pad = panel->Front();
  Steps(30);
  ASSERT_EQ(pad->padState, UIAchPad::kStaying);
  Move(500, 300);
  Click(500, 300);
  EXPECT_EQ(pad->padState, UIAchPad::kStaying);
  EXPECT_EQ(journal.Count(120), 0);
  Move(pad->x + 20, pad->y + 20);
  Click(pad->x + 20, pad->y + 20);
  EXPECT_EQ(pad->padState, UIAchPad::kSinking);
  EXPECT_EQ(journal.Count(120), 1);
  // On its way down it is not sent again.
  Click(pad->x + 20, pad->y + 5);
  EXPECT_EQ(journal.Count(120), 1);
  Steps(21);
  // Gone (the start of play may have reached an achievement of its own,
  // whose pad comes next).
  EXPECT_EQ(std::find(panel->pads.begin(), panel->pads.end(), pad), panel->pads.end());
}

TEST_F(AchievementPopups, WhileHiddenNoPadComesAndQueuedOnesStandStill) {
  ASSERT_TRUE(table->AddProgress(1, 100000));
  Steps(5);
  UIAchPad* pad = panel->Front();
  const int y = pad->y;
  // The view's letterbox pause hides the panel.
  GameEvent bars(kEventCinematicBarsBegin);
  bars.value1 = 1000;
  SendGameEvent(bars);
  ASSERT_TRUE(panel->IsHidden());
  ASSERT_TRUE(table->AddProgress(2, 100000));
  EXPECT_EQ(panel->pads.size(), 1u);
  EXPECT_FALSE(Hud()->HitTest(pad->x + 5, pad->y + 5));
  Steps(10);
  EXPECT_EQ(pad->y, y);
  // The pause ends: it shows again and the pad goes on.
  ASSERT_TRUE(StepUntil([&] { return !panel->IsHidden(); }, 200));
  Steps(1);
  EXPECT_LT(pad->y, y);
}

// One scripted run through the game's entry: the level started, the Worker
// bonus charges and lights, the pointer rests on it (its hint shows) and a
// click brings one more worker out of the barn; the activation reaches an
// achievement (made easy here), whose pad rises. The game log it wrote.
class BonusRun : public HudLevel {
 protected:
  std::string ScriptedRun(bool drawn, bool pictures) {
    draw = drawn;
    steps = 0;
    journal.seen.clear();
    Flags("Game_Log_On_Playback=1\n");
    EnterLevel({23, 120, 134});
    auto* panel = dynamic_cast<UIBonusInterface*>(Hud()->FindChild("BonusInterface"));
    auto* pops = dynamic_cast<UIAchievementInterface*>(Hud()->FindChild("AchievementInterface"));
    auto* workers = Game::GetLevelWorkers();
    EXPECT_TRUE(panel && pops && workers);
    if (!panel || !pops || !workers) return "";
    UntilReady();
    EXPECT_EQ(panel->ButtonCount(), 3);
    UIBonusOnLevel* worker = panel->ButtonOf(0);
    EXPECT_NE(worker, nullptr);
    if (!worker) return "";
    // The level runs from the first order; the charge fills from then.
    Click(sample_level::kFarmX, sample_level::kFarmY);
    EXPECT_TRUE(StepUntil([&] { return worker->available != 0; }, 8000 / 25 + 40));
    EXPECT_EQ(journal.Count(23), 1);
    EXPECT_FALSE(panel->ButtonOf(1)->available);
    Move(worker->CentreX(), worker->CentreY());
    Steps(20);
    if (pictures) {
      Save("bonus_panel_lit.png");
      LookAtHud("the Worker button lit, its hint shown");
    }
    const int before = workers->Persons().Count();
    Click(worker->CentreX(), worker->CentreY());
    EXPECT_EQ(journal.Count(134), 1);
    EXPECT_EQ(workers->Persons().Count(), before + 1);
    Steps(1);
    // The activation counted achievement 40, reached at once.
    EXPECT_NE(pops->Front(), nullptr);
    if (UIAchPad* pad = pops->Front()) {
      EXPECT_EQ(pad->FindChild("Message")->Text(), GetAchievementTable()->At(40).entry.text);
      StepUntil([&] { return pad->padState == UIAchPad::kStaying; }, 100);
      if (pictures) {
        Save("achievement_pad.png");
        LookAtHud("the achievement's pad up");
      }
    }
    Steps(200);
    StopGame();
    return testing_support::ReadFile(Path("log.txt"));
  }
  // Achievement 40 (bonuses used) is reached with the first bonus.
  void EasyAchievement() {
    std::string achievements = testing_support::ReadFile(Path("data/interface/achievements.ini"));
    const std::string from = "[ach40]\ntext=#ACH_40\nvalueToAchieve=250\n";
    const size_t at = achievements.find(from);
    ASSERT_NE(at, std::string::npos);
    achievements.replace(at, from.size(), "[ach40]\ntext=#ACH_40\nvalueToAchieve=1\n");
    Put("data/interface/achievements.ini", achievements);
  }
  // Nothing of the HUD covers a button or a text of it, nor lies partly on
  // another of its panels, on the frame the pass draws now.
  void LookAtHud(const char* when) {
    DrawCapture capture;
    ASSERT_TRUE(window_sight::CaptureFrame(&capture));
    for (const std::string& fault : window_sight::WindowFaults(capture, *Hud()))
      ADD_FAILURE() << when << ": " << fault;
  }
  void Save(const char* name) {
    std::vector<uint32_t> pixels = SaveFrame(QV_ARTIFACT_DIR, name);
    ASSERT_FALSE(pixels.empty()) << name;
    shots.push_back(std::move(pixels));
  }
  std::vector<std::vector<uint32_t>> shots;
};

TEST_F(BonusRun, TheWorkerBonusBringsAWorkerOutTheSameDrawnOrNot) {
  EasyAchievement();
  const std::string first = ScriptedRun(false, false);
  ForgetPlayers();
  const std::string second = ScriptedRun(false, false);
  ForgetPlayers();
  KeepPicturesForReadBack();
  const std::string drawn = ScriptedRun(true, true);
  EXPECT_NE(first.find("[Event] 134"), std::string::npos);
  EXPECT_GT(first.size(), 2000u);
  EXPECT_TRUE(first == second);
  EXPECT_TRUE(first == drawn);
  ASSERT_EQ(shots.size(), 2u);
  {
    auto at = [](const std::vector<uint32_t>& pixels, int x, int y) {
      return pixels[static_cast<size_t>(y) * 1024 + x] & 0xFFFFFF;
    };
    // The lit Worker button's ring at the top of its circle; the Speed
    // button's back where its ring would be; the pad's face beside its star.
    EXPECT_EQ(at(shots[0], 522 + 24, 704 + 2), 0x3A2A1Au);
    EXPECT_NE(at(shots[0], 395 + 24, 704 + 2), 0x3A2A1Au);
    EXPECT_EQ(
        at(shots[1], sample_bonus::kPadX + 150, 768 - sample_bonus::kPadH - UIAchPad::kMargin + 8),
        sample_bonus::kPadFace & 0xFFFFFF);
  }
}

}  // namespace
