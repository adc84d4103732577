// The story's screens on the sample, through the game's entry: the comics'
// pages, their pace, buttons, sound keys and ways out; the win screen's wait
// and cheers, its title clear of the fireworks; the last pages on the way
// out of the game; and the story window of a level (keys, tracks, its end,
// the seed, a dialog with nothing to play, every dialog of the sample read
// page by page).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/anim/fx/fireworks.h"
#include "engine/anim/fx/fx_manager.h"
#include "engine/anim/keyframe/animation_node.h"
#include "engine/anim/keyframe/text_container.h"
#include "engine/core/files/ini_cache.h"
#include "engine/render/draw/draw_capture.h"
#include "engine/render/graphics/graphics.h"
#include "engine/ui/animated/new_anim_switch.h"
#include "engine/ui/ui_input.h"
#include "engine/ui/ui_root.h"
#include "frame_sight.h"
#include "game/levels/level_controllers.h"
#include "game/levels/view/game_view.h"
#include "game/rules/game_event.h"
#include "game/rules/game_event_ids.h"
#include "game/rules/progress/player_list.h"
#include "game/screens/flow/comics.h"
#include "game/screens/flow/final_screens.h"
#include "game/screens/flow/level_flow.h"
#include "game/screens/flow/level_menu.h"
#include "game/screens/flow/loading_screens.h"
#include "game/screens/flow/main_menu.h"
#include "game/screens/flow/screen_access.h"
#include "game/screens/flow/screen_flow.h"
#include "game/screens/hud/hud_fixture.h"
#include "game/screens/hud/quest_window.h"
#include "platform/window/input_codes.h"
#include "sample_story_files.h"
#include "support/picture_checks.h"
#include "support/png_image.h"
#include "window_sight.h"

namespace {

using flow_test::Screen;
using flow_test::ScreenAs;

namespace fs = std::filesystem;
using Core::UINewAnimSwitch;
using Interface::UIQuestWnd;
using Menu::UIComics;

TEST(SampleStoryFiles, AreTheMakersOwn) {
  sample_files::CheckSample(QV_SAMPLE_DIR, sample_story::MakeSampleStoryFiles(),
                            sample_story::MakeSampleStoryBlocks());
}

// Each chapter's comics tells its own chapter: no page of one shows what a
// page of another does (a fair share of every two pictures differs), so no
// happening of the story is shown twice. The pages side by side, a comics
// a row, are build/artifacts/comics_chapter_pages.png.
TEST(SampleStoryFiles, NoTwoComicsShowTheSamePage) {
  const auto& chapters = sample_story::ChapterComics();
  struct Page {
    size_t comics, page;
    sample_files::Picture picture;
  };
  std::vector<Page> pages;
  size_t widest = 0;
  for (size_t n = 1; n < chapters.size(); ++n) {
    widest = std::max(widest, chapters[n].size());
    for (size_t p = 0; p < chapters[n].size(); ++p)
      pages.push_back({n, p + 1, sample_story::ChapterPagePicture(chapters[n][p])});
  }
  ASSERT_FALSE(pages.empty());
  constexpr int kShrink = 4;
  const int w = pages[0].picture.width, h = pages[0].picture.height;
  const int cellW = w / kShrink, cellH = h / kShrink;
  sample_files::Picture sheet(static_cast<int>(widest) * cellW,
                              static_cast<int>(chapters.size() - 1) * cellH);
  for (const Page& page : pages) {
    for (int y = 0; y < cellH; ++y)
      for (int x = 0; x < cellW; ++x)
        sheet.argb[static_cast<size_t>((page.comics - 1) * cellH + y) * sheet.width +
                   (page.page - 1) * cellW + x] =
            page.picture.argb[static_cast<size_t>(y * kShrink) * w + x * kShrink];
  }
  fs::create_directories(QV_ARTIFACT_DIR);
  EXPECT_TRUE(sheet.Save(std::string(QV_ARTIFACT_DIR) + "/comics_chapter_pages.png"));
  for (size_t i = 0; i < pages.size(); ++i) {
    for (size_t j = i + 1; j < pages.size(); ++j) {
      if (pages[i].comics == pages[j].comics) continue;
      EXPECT_TRUE(picture_checks::Changed(pages[i].picture.argb, pages[j].picture.argb, w,
                                          picture_checks::BoxAt(0, 0, w, h), 0.1))
          << "comics " << pages[i].comics << " page " << pages[i].page << " and comics "
          << pages[j].comics << " page " << pages[j].page;
    }
  }
}

class Story : public hud_test::HudLevel {
 protected:
  // The developers' road into the sample's first level, which is then left:
  // the screens under test replace it.
  void Start(bool shots = false) {
    if (shots) {
      KeepPicturesForReadBack();
      pictures = true;
    }
    Flags();
    StartGame();
    CloseLevel();
  }
  void Key(uint32_t key) {
    UIDispatchKeyDown(key, 0);
    UIDispatchMessage(257, key, 0);
  }
  UIComics* OpenComics(int number) {
    EXPECT_TRUE(UIComics::Create(number));
    auto* comics = ScreenAs<UIComics>();
    EXPECT_NE(comics, nullptr);
    if (comics) {
      EXPECT_TRUE(DrawnUntil([&] { return comics->state == UIComics::kPlaying; }, 80));
    }
    return comics;
  }
  static int Look(UIComics* comics, const char* button) {
    auto* arrow = dynamic_cast<UINewAnimSwitch*>(comics->FindChild(button));
    return arrow ? arrow->track : -1;
  }
  // Pixels of the text's box unlike the page beside it: the text drawn
  // over the page's picture.
  int InkOfLastPageText() {
    GameRender();
    std::vector<uint32_t> pixels;
    int32_t width = 0, height = 0;
    if (!grDevice()->ReadBackBuffer(&pixels, &width, &height) || width != 1024 || height != 768)
      return -1;
    const uint32_t page = pixels[370 * 1024 + 150];
    int ink = 0;
    for (int y = 340; y < 400; ++y) {
      for (int x = 212; x < 812; ++x) ink += pixels[y * 1024 + x] != page ? 1 : 0;
    }
    return ink;
  }
  // With `pictures`, the frame as build/artifacts/<name>; its pixels.
  std::vector<uint32_t> Shoot(const char* name) {
    if (!pictures) return {};
    return SaveFrame(QV_ARTIFACT_DIR, name);
  }
  bool pictures = false;
};

TEST_F(Story, ThreePagesAdvanceAtLeastEightSecondsEachThenTheComicsFadesToTheLoading) {
  Start();
  UIComics* comics = OpenComics(0);
  ASSERT_NE(comics, nullptr);
  ASSERT_NE(comics->animation, nullptr);
  // The steps each page stands, and the buttons' looks on it.
  std::vector<int> steps(4, 0);
  std::vector<std::pair<int, int>> looks(4, {-1, -1});
  while (comics->state == UIComics::kPlaying && steps[comics->page] < 1000) {
    looks[comics->page] = {Look(comics, "Prev"), Look(comics, "Next")};
    ++steps[comics->page];
    ASSERT_TRUE(GameLogicStep());
  }
  EXPECT_EQ(comics->state, UIComics::kFadingOut);
  EXPECT_EQ(comics->page, 4);
  // 2 s and 3 s pages last 8 s, the 12 s page its own 12 s (one step more
  // or less for the float time).
  EXPECT_NEAR(steps[1], 320, 1);
  EXPECT_NEAR(steps[2], 320, 1);
  EXPECT_NEAR(steps[3], 480, 1);
  EXPECT_EQ(looks[1], std::make_pair(static_cast<int>(UINewAnimSwitch::kIgnore),
                                     static_cast<int>(UINewAnimSwitch::kNormal)));
  EXPECT_EQ(looks[2], std::make_pair(static_cast<int>(UINewAnimSwitch::kNormal),
                                     static_cast<int>(UINewAnimSwitch::kNormal)));
  EXPECT_EQ(looks[3], std::make_pair(static_cast<int>(UINewAnimSwitch::kNormal),
                                     static_cast<int>(UINewAnimSwitch::kIgnore)));
  ASSERT_TRUE(DrawnUntil([] { return ScreenAs<UIComics>() == nullptr; }, 80));
  EXPECT_NE(ScreenAs<Menu::UILevelLoading>(), nullptr);
}

TEST_F(Story, ButtonsTurnOnlyToPagesThatExistAndEscFreezesTheLastPage) {
  Start();
  UIComics* comics = OpenComics(0);
  ASSERT_NE(comics, nullptr);
  comics->OnClick(comics->FindChild("Prev"));
  EXPECT_EQ(comics->page, 1);
  comics->OnClick(comics->FindChild("Next"));
  comics->OnClick(comics->FindChild("Next"));
  comics->OnClick(comics->FindChild("Next"));
  EXPECT_EQ(comics->page, 3);
  comics->OnClick(comics->FindChild("Prev"));
  EXPECT_EQ(comics->page, 2);
  EXPECT_EQ(comics->state, UIComics::kPlaying);
  // Esc: the last page, standing still while the screen fades out.
  Key(platform::kKeyEscape);
  EXPECT_EQ(comics->page, 3);
  EXPECT_EQ(comics->state, UIComics::kFadingOut);
  const float frozen = comics->time;
  EXPECT_FLOAT_EQ(frozen, sample_story::kPageEnds[1]);
  DrawnUntil([] { return false; }, 20);
  EXPECT_EQ(comics->time, frozen);
}

TEST_F(Story, APageStartsSoundKeyPlaysOnceWhileTheTimeStandsStill) {
  Start();
  ASSERT_TRUE(UIComics::Create(0));
  auto* comics = ScreenAs<UIComics>();
  N_Animation* sound = comics->animation->FindChild("pageSound");
  ASSERT_NE(sound, nullptr);
  // Fading in, the time stands at the page's start: drawn again and again,
  // the key has played once.
  for (int i = 0; i < 3; ++i) GameRender();
  EXPECT_EQ(sound->sounds.size(), 1u);
  EXPECT_EQ(comics->state, UIComics::kFadingIn);
  // Page 2 from its start: its own key.
  comics->OnClick(comics->FindChild("Next"));
  EXPECT_TRUE(sound->sounds.empty());
  GameRender();
  GameRender();
  EXPECT_EQ(sound->sounds.size(), 1u);
}

TEST_F(Story, EachComicsLeadsWhereTheStoryGoesOn) {
  Start();
  const struct {
    int number;
    const char* next;
  } table[] = {{0, "loading"},    {1, "loading"},    {2, "level menu"},
               {4, "level menu"}, {6, "level menu"}, {7, "win"}};
  for (const auto& row : table) {
    SCOPED_TRACE(row.number);
    CloseLevel();
    UIComics* comics = OpenComics(row.number);
    ASSERT_NE(comics, nullptr);
    comics->OnClick(comics->FindChild("Skip"));
    EXPECT_EQ(comics->state, UIComics::kFadingOut);
    ASSERT_TRUE(DrawnUntil([] { return ScreenAs<UIComics>() == nullptr; }, 80));
    const std::string next = ScreenAs<Menu::UILevelLoading>() ? "loading"
                             : ScreenAs<Menu::UILevelMenu>()  ? "level menu"
                             : ScreenAs<Menu::UIWin>()        ? "win"
                                                              : "other";
    EXPECT_EQ(next, row.next);
  }
  // The win made level 52 the profile's.
  EXPECT_EQ(GetPlayerProfile().Current().level, 52);
}

TEST_F(Story, AWonLevel9ShowsComics2ThenTheLevelMenu) {
  Flags();
  EnterLevel();
  ShowComicsAfterLevel(9);
  EXPECT_FALSE(IsLevelRunning());
  auto* comics = ScreenAs<UIComics>();
  ASSERT_NE(comics, nullptr);
  EXPECT_EQ(comics->number, 2);
  ASSERT_TRUE(DrawnUntil([&] { return comics->state == UIComics::kPlaying; }, 80));
  // Turned to its last page, a short one slowed to 8 s, then the fade.
  const int pages = static_cast<int>(sample_story::ChapterComics()[2].size());
  for (int p = 1; p < pages; ++p) comics->OnClick(comics->FindChild("Next"));
  EXPECT_EQ(comics->page, pages);
  ASSERT_TRUE(DrawnUntil([] { return ScreenAs<UIComics>() == nullptr; }, 320 + 90));
  EXPECT_NE(ScreenAs<Menu::UILevelMenu>(), nullptr);
}

// Each comics after the first tells its own part of the story: its own
// animation, its pages each with a text of its own that the translation
// gives.
TEST_F(Story, EachComicsHasPagesOfItsOwn) {
  Start();
  std::vector<std::string> files;
  std::vector<std::u16string> texts;
  for (int n = 1; n < Menu::kComicsCount; ++n) {
    SCOPED_TRACE(n);
    CloseLevel();
    ASSERT_TRUE(UIComics::Create(n));
    auto* comics = ScreenAs<UIComics>();
    ASSERT_NE(comics, nullptr);
    ASSERT_NE(comics->animation, nullptr);
    files.push_back(comics->animFile);
    int pages = 0;
    while (comics->HasPage(pages + 1)) ++pages;
    EXPECT_GE(pages, 2);
    for (int p = 1; p <= pages; ++p) {
      const std::string id = "COMICS" + std::to_string(n) + "_PAGE" + std::to_string(p);
      N_Animation* text = comics->animation->FindChild(id.c_str());
      ASSERT_NE(text, nullptr) << id;
      const char16_t* words = CGlobalTextContainer::Current()->GetText(text->textIndex);
      ASSERT_TRUE(words && *words) << id;
      texts.push_back(words);
    }
  }
  std::sort(files.begin(), files.end());
  EXPECT_EQ(std::unique(files.begin(), files.end()), files.end());
  std::sort(texts.begin(), texts.end());
  EXPECT_EQ(std::unique(texts.begin(), texts.end()), texts.end());
}

TEST_F(Story, APageThatDoesNotLastEndsAtOnce) {
  Start();
  // Track 1 ends where it starts; track 2 is a page of 1 s.
  const auto [bytes, tracks] = sample_story::AnimationFiles(
      sample_story::Root("flat",
                         "  <track name=\"track1\" start=\"2\" end=\"2\"/>\n"
                         "  <track name=\"track2\" start=\"0\" end=\"1\"/>\n",
                         ""));
  Put("data/anim/flat.anm2", bytes);
  Put("data/anim/flat.apl", tracks);
  Put("data/menu/comics.ini",
      "[Main]\nxs=1024\nys=768\n[Comics3]\nanimationDirectory=data/anim\nanim=data/anim/"
      "flat.anm2\n");
  UIComics* comics = OpenComics(3);
  ASSERT_NE(comics, nullptr);
  ASSERT_TRUE(GameLogicStep());
  EXPECT_EQ(comics->page, 2);
  EXPECT_EQ(comics->state, UIComics::kPlaying);
}

TEST_F(Story, TheWinScreenCheersThreeTimesAndWaitsTenSecondsForAKey) {
  Start(true);
  const std::vector<uint32_t> before = pictures ? FrameNow() : std::vector<uint32_t>();
  ShowWinScreen();
  auto* win = ScreenAs<Menu::UIWin>();
  ASSERT_NE(win, nullptr);
  ASSERT_TRUE(DrawnUntil([&] { return win->fadeState == Menu::UIWin::kShown; }, 40));
  std::vector<int> cheerSteps;
  for (int step = 1; step <= 400; ++step) {
    const int cheers = win->cheers;
    ASSERT_TRUE(GameLogicStep());
    if (win->cheers != cheers) cheerSteps.push_back(step);
    if (step == 60 && pictures) {
      // The win screen took the place of the screen before it.
      const std::vector<uint32_t> shown = Shoot("story_win.png");
      EXPECT_TRUE(picture_checks::Changed(before, shown, 1024, {0, 0, 1024, 768}, 0.5));
    }
    if (step == 200 || step == 390) {
      Key(' ');
      Key(platform::kKeyMouseLeft);
      EXPECT_EQ(win->fadeState, Menu::UIWin::kShown) << step;
    }
  }
  EXPECT_EQ(cheerSteps, (std::vector<int>{40, 80, 120}));
  Steps(10);
  Key(' ');
  EXPECT_EQ(win->fadeState, Menu::UIWin::kFadingOut);
  ASSERT_TRUE(DrawnUntil([] { return ScreenAs<Menu::UIWin>() == nullptr; }, 40));
  EXPECT_NE(ScreenAs<Menu::UIMainMenu>(), nullptr);
}

// The fireworks over the finale's win screen, a look every eighth of a
// second through the whole show: nothing covers the title, nor does it lie
// partly on another part of the screen (build/artifacts/story_win_fireworks.png,
// a burst behind the title).
TEST_F(Story, TheFireworksNeverCoverTheWinScreensTitle) {
  Start(true);
  ShowWinScreen();
  auto* win = ScreenAs<Menu::UIWin>();
  ASSERT_NE(win, nullptr);
  ASSERT_TRUE(DrawnUntil([&] { return win->fadeState == Menu::UIWin::kShown; }, 40));
  FxManager::cFireWorks* fireWorks = FxManager::cFxManager::FireWorks();
  ASSERT_NE(fireWorks, nullptr);
  const UIWnd* title = win->FindChild("Fire");
  ASSERT_NE(title, nullptr);
  int looks = 0, burstsBehind = 0;
  bool shot = false;
  for (int step = 0; step < 400 && fireWorks->IsRunning(); step += 5, Steps(5)) {
    DrawCapture capture;
    ASSERT_TRUE(window_sight::CaptureFrame(&capture));
    ++looks;
    for (const std::string& fault : window_sight::WindowFaults(capture, *win))
      ADD_FAILURE() << "step " << step << ": " << fault;
    // Sparks behind the title's plate; the first big burst there pictured.
    int sparks = 0;
    for (const CapturedDraw& draw : capture.Draws())
      for (const sVertexXYZDST2& v : draw.vertices)
        sparks += draw.origin == DrawOrigin::kRaw && v.x >= title->x &&
                  v.x < title->x + title->xs && v.y >= title->y && v.y < title->y + title->ys;
    if (sparks > 0) ++burstsBehind;
    if (sparks >= 200 && !shot) shot = !Shoot("story_win_fireworks.png").empty();
  }
  EXPECT_GT(looks, 40);
  EXPECT_GT(burstsBehind, 0) << "no rocket flew by the title: nothing was looked at";
}

TEST_F(Story, ExitGoesThroughBothLastPagesWithTheirTextsAndTheProgramEndsWithItsFilesSaved) {
  Start(true);
  // A player of the user's list: the road's own is never stored.
  PlayAsStoredPlayer();
  ASSERT_TRUE(GetScreenMakers().lastPage(1));
  auto* last = ScreenAs<Menu::UILast>();
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->page, 1);
  EXPECT_NE(last->iniFile.find("last2.ini"), std::string::npos);
  // A key while it fades in does nothing; the page stands 5 s by itself.
  Key(' ');
  ASSERT_TRUE(DrawnUntil([&] { return last->fadeState == Menu::UILast::kShown; }, 40));
  EXPECT_GT(InkOfLastPageText(), 100);
  Shoot("last_page_credits.png");
  int shown = 0;
  while (ScreenAs<Menu::UILast>() == last && last->fadeState == Menu::UILast::kShown &&
         shown < 400) {
    ++shown;
    ASSERT_TRUE(GameLogicStep());
  }
  EXPECT_NEAR(shown, 200, 1);
  ASSERT_TRUE(DrawnUntil([&] { return ScreenAs<Menu::UILast>() != last; }, 40));
  last = ScreenAs<Menu::UILast>();
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->page, 0);
  EXPECT_NE(last->iniFile.find("last.ini"), std::string::npos);
  // Page 0 left with a key: the root window goes, which ends the program.
  ASSERT_TRUE(DrawnUntil([&] { return last->fadeState == Menu::UILast::kShown; }, 40));
  EXPECT_GT(InkOfLastPageText(), 100);
  Shoot("last_page_words.png");
  Key(' ');
  for (int i = 0; i < 40 && UIGetRootWindow(); ++i) {
    GameLogicStep();
    GameRender();
  }
  EXPECT_EQ(UIGetRootWindow(), nullptr);
  EXPECT_EQ(Frame(25), 1);
  StopGame();
  const fs::path home = fs::path(std::getenv("XDG_DATA_HOME")) / "Valley_Workers";
  EXPECT_TRUE(fs::exists(home / "profgame.ini"));
  EXPECT_TRUE(fs::exists(home / "profile.ini"));
}

// The story window over the sample's first level.
class Quest : public Story {
 protected:
  void SetUp() override {
    Story::SetUp();
    KeepPicturesForReadBack();
    pictures = true;
    Flags();
    EnterLevel();
    UntilReady();
    view = dynamic_cast<Game::cGameView*>(GetGameView());
    ASSERT_NE(view, nullptr);
    quest = dynamic_cast<UIQuestWnd*>(view->QuestWindow());
    ASSERT_NE(quest, nullptr);
  }
  void Open(int n) {
    GameEvent event(kEventOpenDialog);
    event.value1 = n;
    SendGameEvent(event);
  }
  int Track() const { return quest->animation ? quest->animation->GetSelectedTrack() : -2; }
  Game::cGameView* view = nullptr;
  UIQuestWnd* quest = nullptr;
};

TEST_F(Quest, KeysWaitOneAndAHalfSecondsThenMoveTheStoryOnAndTheWindowClosesAfterTheLast) {
  EXPECT_TRUE(quest->IsHidden());
  Open(sample_story::kSampleDialog);
  ASSERT_FALSE(quest->IsHidden());
  EXPECT_EQ(Track(), 0);
  const int32_t clock = view->Control().clock;
  Steps(40);
  Key(' ');
  EXPECT_EQ(Track(), 0);
  Steps(20);
  // While the window shows, the level stands still.
  EXPECT_EQ(view->Control().clock, clock);
  Key(' ');
  EXPECT_EQ(Track(), 1);
  EXPECT_FLOAT_EQ(quest->time, 2.0f);
  // The last track: keys do nothing, its end closes the window.
  Key(' ');
  EXPECT_EQ(Track(), 1);
  ASSERT_TRUE(StepUntil([&] { return quest->IsHidden(); }, 81));
  EXPECT_EQ(quest->animation, nullptr);
  Steps(2);
  EXPECT_GT(view->Control().clock, clock);
}

TEST_F(Quest, ATrackEndWaitsForAKeyWithTheSignBlinking) {
  const std::vector<uint32_t> level = FrameNow();
  Open(sample_story::kSampleDialog);
  ASSERT_TRUE(StepUntil([&] { return quest->waitingForKey != 0; }, 90));
  EXPECT_EQ(Track(), 0);
  UIWnd* sign = quest->FindChild("PressAnyKey");
  ASSERT_NE(sign, nullptr);
  std::vector<uint32_t> alphas;
  for (int i = 0; i < 40; ++i) {
    Steps(1);
    alphas.push_back(sign->colour >> 24);
  }
  EXPECT_EQ(*std::max_element(alphas.begin(), alphas.end()) > 200, true);
  EXPECT_EQ(quest->waitingForKey, 1);
  EXPECT_FALSE(quest->IsHidden());
  // The window stands drawn over the level.
  const std::vector<uint32_t> shown = Shoot("story_window.png");
  const picture_checks::Box box = picture_checks::BoxAt(quest->x, quest->y, quest->xs, quest->ys);
  EXPECT_TRUE(picture_checks::Varied(shown, 1024, box, 4));
  EXPECT_TRUE(picture_checks::Changed(level, shown, 1024, box, 0.1));
  Key(platform::kKeyMouseLeft);
  EXPECT_EQ(Track(), 1);
  EXPECT_EQ(quest->waitingForKey, 0);
}

TEST_F(Quest, TwoDialogsInARowContinueTheSeed) {
  Open(sample_story::kSampleDialog);
  const uint32_t first = quest->seed;
  ASSERT_TRUE(StepUntil([&] { return quest->waitingForKey != 0; }, 90));
  // The same animation prepared from the first dialog's seed.
  N_Animation same;
  ASSERT_TRUE(same.LoadFile("data/anim/story1.anm2", "data/anim/"));
  same.SelectTrack("1");
  uint32_t expected = first;
  same.Prepare(&expected);
  ASSERT_NE(expected, first);
  Open(sample_story::kSampleDialog);
  EXPECT_EQ(quest->seed, expected);
  EXPECT_EQ(Track(), 0);
}

// The numbers of the sample's story dialogs (sections dialog<n> of the
// story window's file).
std::vector<int> DialogNumbers() {
  std::vector<char> names(1 << 14);
  GetIniSectionNames(Interface::kIngameDialogsFile, names.data(), names.size());
  std::vector<int> numbers;
  for (const char* name = names.data(); *name; name += std::strlen(name) + 1)
    if (std::strncmp(name, "dialog", 6) == 0 && std::isdigit(static_cast<unsigned char>(name[6])))
      numbers.push_back(std::atoi(name + 6));
  return numbers;
}

// The sprites of the animation's pictures, copies and nested nodes too: what
// the story window draws besides them is text.
void PictureSprites(const N_Animation& node, std::set<const CSprite*>* sprites) {
  if (node.sprite) sprites->insert(node.sprite);
  for (const auto& child : node.children) PictureSprites(*child, sprites);
  for (const auto& copy : node.copies) PictureSprites(*copy, sprites);
}

// What a person reads of a story dialog on the finished frame: the text the
// story window draws (its lines, its pictures aside), composed, and whether
// most of it shows under what is drawn after it; and whether the prompt
// under it shows.
struct DialogPage {
  std::vector<uint32_t> text;
  bool textSeen = false;
  bool promptSeen = false;
  IntPair textMiddle{};
  bool HasText() const {
    return std::any_of(text.begin(), text.end(), [](uint32_t p) { return (p >> 24) != 0; });
  }
};

DialogPage ReadDialog(const UIQuestWnd& quest) {
  DialogPage page;
  std::set<const CSprite*> pictures;
  if (quest.animation) PictureSprites(*quest.animation, &pictures);
  const catalogue_test::FrameSight frame;
  const DrawOwner window{static_cast<const UIWnd*>(&quest), DrawOwnerKind::kWindow};
  const auto text = [&](size_t, const CapturedDraw& draw) {
    return draw.owner == window && draw.sprite && !pictures.count(draw.sprite);
  };
  const auto all = [](size_t, const CapturedDraw&) { return true; };
  page.text = frame.Capture().Compose(text, 0, 0, 1024, 768);
  const CapturedSight sight = frame.Capture().Sight(text, all, 1024, 768);
  page.textSeen = sight.seen > 0 && sight.seen * 2 >= sight.picture.pixels;
  page.textMiddle = {sight.picture.centreX, sight.picture.centreY};
  if (const UIWnd* prompt = quest.FindChild("PressAnyKey")) {
    const DrawOwner owner{prompt, DrawOwnerKind::kWindow};
    page.promptSeen =
        frame.Capture()
            .Sight([&](size_t, const CapturedDraw& draw) { return draw.owner == owner; }, all, 1024,
                   768)
            .seen > 0;
  }
  return page;
}

// Every story dialog of the sample as a person reads it: each line stays on
// the board with the prompt blinking under it until the click that moves on
// (a page on which the dialog waits never shows the next line, nor no line),
// and the click after the last line ends the dialog within the moment its
// board takes to go; a dialog whose last line is its last part closes at
// that line's end. The pages of dialog 11 are left in build/artifacts.
TEST_F(Quest, EveryDialogShowsEachLineWithThePromptUntilItsClick) {
  const std::vector<int> dialogs = DialogNumbers();
  ASSERT_GE(dialogs.size(), 19u);
  for (const int n : dialogs) {
    SCOPED_TRACE("dialog " + std::to_string(n));
    Open(n);
    ASSERT_FALSE(quest->IsHidden());
    int clicks = 0, lastClick = 0;
    bool lastPartHasText = false;
    for (int part = 1; !quest->IsHidden() && part <= 8; ++part) {
      SCOPED_TRACE("part " + std::to_string(part));
      const int track = Track();
      const float middle =
          (quest->animation->GetTrackStartTime() + quest->animation->GetTrackEndTime()) / 2;
      StepUntil([&] { return quest->IsHidden() || quest->time >= middle; }, 400);
      if (quest->IsHidden()) break;
      const DialogPage played = ReadDialog(*quest);
      lastPartHasText = played.HasText();
      StepUntil([&] { return quest->IsHidden() || quest->waitingForKey || Track() != track; }, 400);
      if (!quest->waitingForKey) continue;
      // The prompt at the top of its blink.
      UIWnd* prompt = quest->FindChild("PressAnyKey");
      ASSERT_NE(prompt, nullptr);
      ASSERT_TRUE(StepUntil([&] { return (prompt->colour >> 24) >= 200; }, 80));
      const DialogPage waiting = ReadDialog(*quest);
      EXPECT_TRUE(played.HasText() && played.textSeen) << "the part played showed no line";
      EXPECT_TRUE(waiting.text == played.text)
          << "the page that waits does not show the line just played"
          << (waiting.HasText() ? "" : ": it shows none");
      EXPECT_TRUE(waiting.textSeen);
      EXPECT_TRUE(waiting.promptSeen);
      if (n == 11)
        SaveFrame(QV_ARTIFACT_DIR, "story_dialog_11_page" + std::to_string(part) + ".png");
      Move(played.textMiddle.x, played.textMiddle.y);
      Click(played.textMiddle.x, played.textMiddle.y);
      ASSERT_EQ(Track(), track + 1) << "the click did not move the dialog on";
      ++clicks;
      lastClick = steps;
    }
    EXPECT_TRUE(quest->IsHidden());
    EXPECT_GE(clicks, 1);
    // After the last click: a short part without a line that ends the
    // dialog, or the last line, which closes the window at its end.
    if (!lastPartHasText) {
      EXPECT_LE((steps - lastClick) * 25, 500) << "ms after the last click";
    }
  }
}

TEST_F(Quest, ADialogWithNothingToPlayClosesAtOnceAndTheLevelStepsOn) {
  for (int n : {0, 99}) {
    SCOPED_TRACE(n);
    const int32_t clock = view->Control().clock;
    Open(n);
    EXPECT_TRUE(quest->IsHidden());
    Steps(2);
    EXPECT_GT(view->Control().clock, clock);
  }
}

}  // namespace
