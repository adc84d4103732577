// The promo page and the water backgrounds on the sample: the page opened
// and closed from the main menu, its hint's fade, its content files and
// entry limits, every link (the page's and the menu's web page) through the
// one checked opener; the water's fixed layers and the single layer's keys,
// their clamped alpha, the layers without a picture, and tiles drawn only
// where they meet the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/app/app_main.h"
#include "engine/core/app/app_state.h"
#include "engine/core/files/ini_cache.h"
#include "engine/render/graphics/graphics.h"
#include "engine/ui/screen_layout.h"
#include "engine/ui/ui_input.h"
#include "engine/ui/ui_root.h"
#include "game/screens/flow/level_flow.h"
#include "game/screens/flow/main_menu.h"
#include "game/screens/flow/promo_menu.h"
#include "game/screens/flow/screen_flow.h"
#include "game/screens/flow/water_menu.h"
#include "game/screens/hud/dialog.h"
#include "game/screens/hud/hud_fixture.h"
#include "platform/window/input_codes.h"
#include "platform/window/links.h"
#include "platform/window/window.h"
#include "sample_menu_files.h"
#include "sample_promo_files.h"
#include "support/picture_checks.h"
#include "support/png_image.h"

namespace {

namespace fs = std::filesystem;
using Core::UIMenuWithFade;
using Menu::UIMainMenu;
using Menu::UIPromoMenu;

TEST(SamplePromoFiles, AreTheMakersOwn) {
  sample_files::CheckSample(QV_SAMPLE_DIR, sample_promo::MakeSamplePromoFiles(),
                            sample_promo::MakeSamplePromoBlocks());
}

// What reached the opener, and whether the window was to be minimised then.
struct Opened {
  std::string link;
  bool minimised = false;
};
std::vector<Opened> gOpened;
bool Record(const std::string& link) {
  gOpened.push_back({link, gApp().window && gApp().window->MinimizeRequested()});
  return true;
}

class Promo : public hud_test::HudLevel {
 protected:
  void SetUp() override {
    HudLevel::SetUp();
    gOpened.clear();
    previousOpener_ = platform::SetUrlOpener(Record);
  }
  void TearDown() override {
    HudLevel::TearDown();
    platform::SetUrlOpener(previousOpener_);
  }
  void ClickCentre(int x, int y, int w, int h) {
    Move(x + w / 2, y + h / 2);
    Click(x + w / 2, y + h / 2);
  }
  UIMainMenu* OpenMenu() {
    Flags();
    StartGame();
    CloseLevel();
    ShowMainMenu();
    auto* menu = dynamic_cast<UIMainMenu*>(UIGetRootWindow()->ActiveChild());
    EXPECT_NE(menu, nullptr);
    if (menu) {
      EXPECT_TRUE(DrawnUntil([&] { return menu->fadeState == UIMenuWithFade::kShown; }, 40));
    }
    return menu;
  }
  // The page opened from the menu's button; shown when asked.
  UIPromoMenu* OpenPage(UIMainMenu* menu, bool shown = true) {
    if (!menu) return nullptr;
    ClickCentre(sample_promo::kPromoX, sample_promo::kPromoY, sample_promo::kPromoW,
                sample_promo::kPromoH);
    auto* page = dynamic_cast<UIPromoMenu*>(menu->Dialog());
    EXPECT_NE(page, nullptr);
    if (page && shown) {
      EXPECT_TRUE(DrawnUntil([&] { return page->fadeState == UIMenuWithFade::kShown; }, 40));
    }
    return page;
  }
  void HoverEntry(int i) {
    Move(sample_promo::kEntryX[i] + sample_promo::kEntryW / 2,
         sample_promo::kEntryY + sample_promo::kEntryH / 2);
  }
  void Unminimise() {
    if (gApp().window) gApp().window->RestoreAndRaise();
  }
  bool MinimiseAsked() const { return gApp().window && gApp().window->MinimizeRequested(); }
  // A content file of the test's own, its entries in a row from the left.
  void PutContent(const std::vector<std::string>& links) {
    std::string ini;
    for (size_t i = 0; i < links.size(); ++i) {
      const std::string n = std::to_string(i + 1);
      ini += "[Content" + n + "]\ntype=sprite\nx=" + std::to_string(10 + 34 * i) +
             "\ny=200\nxs=30\nys=30\nstage=1\nnormal=data/menu/promo/hint.png\n"
             "ignore=data/menu/promo/hint.png\nurl=" +
             links[i] + "\ntitle=#PROMO_GAME1\ninfo=#PROMO_GAME1_TEXT\n\n";
    }
    Put(Menu::kPromoContentFile, ini);
  }

  platform::UrlOpener previousOpener_ = nullptr;
};

TEST_F(Promo, TheMenuOpensThePageAndPromoExitActsOnceAndOnlyWhenShown) {
  UIMainMenu* menu = OpenMenu();
  UIPromoMenu* page = OpenPage(menu, false);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(menu->DialogKindOpen(), UIMainMenu::kPromo);
  EXPECT_TRUE(menu->IsHidden());
  EXPECT_EQ(page->GetName(), "PromoMenu");
  EXPECT_EQ(page->Entries().size(), 3u);
  // During the fade-in the exit does nothing.
  ASSERT_EQ(page->fadeState, UIMenuWithFade::kFadingIn);
  page->OnClick(page->FindChild("PromoExit"));
  EXPECT_EQ(page->fadeState, UIMenuWithFade::kFadingIn);
  ASSERT_TRUE(DrawnUntil([&] { return page->fadeState == UIMenuWithFade::kShown; }, 40));
  ClickCentre(sample_promo::kExitX, sample_promo::kExitY, sample_promo::kExitW,
              sample_promo::kExitH);
  EXPECT_EQ(page->fadeState, UIMenuWithFade::kFadingOut);
  // A second exit changes nothing: the page still fades out once.
  page->OnClick(page->FindChild("PromoExit"));
  EXPECT_EQ(menu->Dialog(), page);
  ASSERT_TRUE(DrawnUntil([&] { return menu->Dialog() == nullptr; }, 40));
  EXPECT_FALSE(menu->IsHidden());
  EXPECT_EQ(menu->DialogKindOpen(), UIMainMenu::kNoDialog);
  EXPECT_EQ(menu->fadeState, UIMenuWithFade::kShown);
  EXPECT_TRUE(gOpened.empty());
}

TEST_F(Promo, TheHintFadesInOverThreeHundredMsAndStartsAgainAtANewEntry) {
  UIPromoMenu* page = OpenPage(OpenMenu());
  ASSERT_NE(page, nullptr);
  HoverEntry(0);
  UIWnd* first = page->Entries()[0].window;
  EXPECT_EQ(page->hoveredEntry, first);
  EXPECT_FALSE(page->HintBack()->IsHidden());
  EXPECT_EQ(page->HintTitle()->Text(), u"Valley Builders");
  EXPECT_EQ(page->HintText()->Text(), u"Roads, farms and bridges");
  std::vector<int> alphas;
  for (int t = 0; t < 350; t += 25) {
    alphas.push_back(page->HintAlpha());
    page->Update(25);
  }
  EXPECT_EQ(alphas.front(), 0);
  EXPECT_NEAR(alphas[6], 128, 1);  // 150 ms
  EXPECT_LT(alphas[11], 255);      // 275 ms
  EXPECT_EQ(alphas[12], 255);      // 300 ms
  EXPECT_TRUE(std::is_sorted(alphas.begin(), alphas.end()));
  // Straight on to the next entry: from 0 again, under that entry.
  HoverEntry(1);
  UIWnd* second = page->Entries()[1].window;
  EXPECT_EQ(page->hoveredEntry, second);
  EXPECT_EQ(page->HintAlpha(), 0);
  EXPECT_EQ(page->HintBack()->x, second->x + second->xs / 2 - page->HintBack()->xs / 2);
  EXPECT_EQ(page->HintBack()->y, second->y + second->ys - 20);
  EXPECT_EQ(page->HintTitle()->x, page->HintBack()->x);
  EXPECT_EQ(page->HintText()->x, page->HintBack()->x + 15);
  EXPECT_EQ(page->HintText()->y, page->HintBack()->y + page->HintBack()->ys / 2 - 5);
  EXPECT_EQ(page->HintTitle()->Text(), u"Island Keepers");
  for (int t = 0; t < 300; t += 25) page->Update(25);
  EXPECT_EQ(page->HintAlpha(), 255);
  // Off the entries the hint fades out, and moving over the exit button
  // afterwards does not bring it back for a moment.
  Move(900, 100);
  EXPECT_EQ(page->hoveredEntry, nullptr);
  EXPECT_EQ(page->HintAlpha(), 255);
  for (int t = 0; t < 300; t += 25) page->Update(25);
  EXPECT_EQ(page->HintAlpha(), 0);
  for (int dx = 0; dx < 3; ++dx) {
    Move(sample_promo::kExitX + 10 + dx, sample_promo::kExitY + 10);
    page->Update(25);
    EXPECT_EQ(page->HintAlpha(), 0);
  }
}

TEST_F(Promo, OnlyCheckedLinksOpenAndMinimiseEvenDuringTheFadeOut) {
  const std::string longLink = "https://www.example.org/" + std::string(600, 'x');
  const struct {
    std::string link;
    bool opens;
  } table[] = {
      {"https://www.example.org/game1", true},
      {longLink, true},  // kept whole, not cut at a field's size
      {"mailto:shop@example.org", true},
      {"javascript:alert(1)", false},
      {"file:///etc/passwd", false},
      {"https://www.example.org/a b", false},
      {"https://www.example.org/\"", false},
      {"https://www.example.org/" + std::string(platform::kMaxLinkLength, 'x'), false},
      {"", false},
  };
  std::vector<std::string> links;
  for (const auto& row : table) links.push_back(row.link);
  PutContent(links);
  UIPromoMenu* page = OpenPage(OpenMenu());
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(page->Entries().size(), std::size(table));
  // A line's end never reaches an entry from its file; the opener refuses
  // it all the same.
  appShellOpen("https://www.example.org/a\nb");
  EXPECT_FALSE(MinimiseAsked());
  EXPECT_TRUE(gOpened.empty());
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass == 0 ? "shown" : "fading out");
    if (pass == 1) page->OnClick(page->FindChild("PromoExit"));
    for (size_t i = 0; i < std::size(table); ++i) {
      SCOPED_TRACE(i);
      gOpened.clear();
      Unminimise();
      page->OnClick(page->Entries()[i].window);
      EXPECT_EQ(MinimiseAsked(), table[i].opens);
      ASSERT_EQ(gOpened.size(), table[i].opens ? 1u : 0u);
      if (table[i].opens) {
        EXPECT_EQ(gOpened[0].link, table[i].link);
        EXPECT_TRUE(gOpened[0].minimised);
      }
    }
  }
}

TEST_F(Promo, TheMenusWebPageGoesThroughTheSameCheck) {
  const struct {
    std::string url;
    bool opens;
  } table[] = {
      {"https://www.example.org/", true},
      {"javascript:alert(1)", false},
      {"file:///home", false},
      {"https://www.example.org/a b", false},
      {"https://www.example.org/'x'", false},
      {"https://www.example.org/" + std::string(platform::kMaxLinkLength, 'y'), false},
      {"", false},
  };
  UIMainMenu* menu = OpenMenu();
  ASSERT_NE(menu, nullptr);
  for (const auto& row : table) {
    SCOPED_TRACE(row.url.substr(0, 40));
    gOpened.clear();
    Unminimise();
    Put("game.ini", "[main]\nname=Valley Workers\n[URL]\nurl=" + row.url + "\n");
    ClickCentre(sample_promo::kUrlX, sample_promo::kUrlY, sample_promo::kUrlW, sample_promo::kUrlH);
    ASSERT_EQ(menu->DialogKindOpen(), UIMainMenu::kLinkQuestion);
    menu->Dialog()->OnClick(menu->Dialog()->FindChild("DialogYes"));
    ASSERT_TRUE(DrawnUntil([&] { return menu->Dialog() == nullptr; }, 40));
    EXPECT_EQ(MinimiseAsked(), row.opens);
    ASSERT_EQ(gOpened.size(), row.opens ? 1u : 0u);
    if (row.opens) {
      EXPECT_EQ(gOpened[0].link, row.url);
    }
  }
}

TEST_F(Promo, PromoTwoTakesTheSecondContentFile) {
  const struct {
    const char* setting;
    size_t entries;
    std::string firstLink;
  } table[] = {
      {"", 3, sample_promo::Link(1, 1)},
      {"promo=1\n", 3, sample_promo::Link(1, 1)},
      {"promo=2\n", 2, sample_promo::Link(2, 1)},
      {"promo=3\n", 3, sample_promo::Link(1, 1)},
  };
  Flags();
  StartGame();
  for (const auto& row : table) {
    SCOPED_TRACE(row.setting);
    Put("game.ini", std::string("[main]\nname=Valley Workers\n") + row.setting);
    UIPromoMenu* page = UIPromoMenu::Create();
    ASSERT_EQ(page->Entries().size(), row.entries);
    EXPECT_EQ(page->Entries()[0].url, row.firstLink);
    UIDestroyWindow(page);
  }
}

TEST_F(Promo, ThirtyEntriesAtMostAndTheFirstWithoutIgnoreEndsTheList) {
  Flags();
  StartGame();
  std::vector<std::string> links;
  for (int i = 1; i <= 31; ++i) links.push_back("https://www.example.org/" + std::to_string(i));
  PutContent(links);
  UIPromoMenu* page = UIPromoMenu::Create();
  EXPECT_EQ(page->Entries().size(), 30u);
  EXPECT_EQ(page->Entries().back().url, "https://www.example.org/30");
  EXPECT_EQ(page->FindChild("Content31"), nullptr);
  UIDestroyWindow(page);
  // An empty "ignore" in the third section: two entries; none at all: the
  // page keeps only its fixed children.
  std::string ini = testing_support::ReadFile(Path(Menu::kPromoContentFile));
  const size_t third = ini.find("[Content3]");
  const size_t ignore = ini.find("ignore=", third);
  ini.replace(ignore, ini.find('\n', ignore) - ignore, "ignore=");
  Put(Menu::kPromoContentFile, ini);
  page = UIPromoMenu::Create();
  EXPECT_EQ(page->Entries().size(), 2u);
  UIDestroyWindow(page);
  Put(Menu::kPromoContentFile, "");
  page = UIPromoMenu::Create();
  EXPECT_TRUE(page->Entries().empty());
  EXPECT_NE(page->FindChild("PromoExit"), nullptr);
  UIDestroyWindow(page);
}

void Step(Menu::CausticLayer& layer, int ms) {
  for (int t = 0; t < ms; t += 25) layer.Update(25);
}

// The water widgets, loaded as a layout loads them, on the running engine.
class Water : public Promo {
 protected:
  void SetUp() override {
    Promo::SetUp();
    UseRecordingGraphics();
    Flags();
    StartGame();
    screen = SetCurrentScreen(new UIWnd, 0);
  }
  template <class T>
  T* Load(const char* file, const char* section) {
    return dynamic_cast<T*>(LoadChildWindow(screen, file, section, 0));
  }
  // One drawn frame; the widget's tiles in it.
  template <class T>
  int64_t DrawnTiles(T* widget) {
    if (grBeginFrame()) {
      widget->Draw();
      grEndFrame(nullptr, nullptr);
    }
    return widget->lastTiles;
  }
  UIWnd* screen = nullptr;
};

TEST_F(Water, ACausticWithoutPeriodDriftsAcrossOneTileInTenSeconds) {
  Put("data/menu/test_water.ini",
      "[Light]\ntype=fxcaustic\nx=0\ny=0\nsprite=data/menu/water/caustic1.png\n"
      "causticDir=0\nalpha=40\nright=1024\nbottom=768\n");
  auto* caustic = Load<Menu::UICaustic>("data/menu/test_water.ini", "Light");
  ASSERT_NE(caustic, nullptr);
  EXPECT_EQ(caustic->iniFile, Menu::kWaterFile);
  Menu::CausticLayer& layer = caustic->layer;
  EXPECT_EQ(layer.driftX.timer.period, Menu::kCausticDefaultPeriod);
  EXPECT_TRUE(layer.driftY.timer.IsFinished());
  for (int t = 0; t < 5000; t += 25) caustic->Update(25);
  EXPECT_NEAR(layer.driftX.value, 0.5f, 0.01f);
  EXPECT_EQ(layer.driftY.value, 0.0f);
  Step(layer, 4975);
  EXPECT_GT(layer.driftX.value, 0.99f);
  Step(layer, 25);
  EXPECT_LT(layer.driftX.value, 0.01f);
  EXPECT_EQ(layer.driftY.value, 0.0f);
  EXPECT_EQ(layer.Alpha(), 40);
}

TEST_F(Water, TheWatersLayersDriftAndPulseAsSet) {
  auto* water = Load<Menu::UIWaterMenu>(Menu::kWaterFile, "Water");
  ASSERT_NE(water, nullptr);
  ASSERT_NE(water->water, nullptr);
  auto& layers = water->layers;
  for (const auto& layer : layers) ASSERT_NE(layer.sprite, nullptr);
  // The first straight down (the offset falling from 1), its across share
  // too small for a period: still.
  EXPECT_TRUE(layers[0].driftX.timer.IsFinished());
  EXPECT_EQ(layers[0].driftY.timer.period, 60000);
  EXPECT_EQ(layers[0].driftY.start, 1.0f);
  // The diagonals: 84.85 s per tile on both axes.
  for (int i : {1, 2}) {
    EXPECT_NEAR(layers[i].driftX.timer.period, 84853, 2) << i;
    EXPECT_NEAR(layers[i].driftY.timer.period, 84853, 2) << i;
    EXPECT_EQ(layers[i].driftY.start, 1.0f) << i;
  }
  EXPECT_EQ(layers[1].driftX.start, 0.0f);
  EXPECT_EQ(layers[2].driftX.start, 1.0f);
  int low[3] = {255, 255, 255}, high[3] = {0, 0, 0};
  for (int t = 0; t < 3000; t += 25) {
    water->Update(25);
    for (int i = 0; i < 3; ++i) {
      low[i] = std::min(low[i], layers[i].Alpha());
      high[i] = std::max(high[i], layers[i].Alpha());
    }
    // Opposite phases: the two pulses add up to about twice their middle.
    EXPECT_NEAR(layers[1].Alpha() + layers[2].Alpha(), 70, 2);
  }
  EXPECT_EQ(low[0], 70);
  EXPECT_EQ(high[0], 70);
  for (int i : {1, 2}) {
    EXPECT_GE(low[i], 20);
    EXPECT_LE(low[i], 21);
    EXPECT_GE(high[i], 49);
    EXPECT_LE(high[i], 50);
  }
  EXPECT_GT(DrawnTiles(water), 0);
}

TEST(CausticLayer, AlphaClampsAndOddPeriodsStayDefined) {
  Menu::CausticLayer layer;
  const struct {
    float amplitude, angle;
    int base, alpha;
  } table[] = {
      {0.0f, 0.0f, 70, 70},       {15.0f, 1.5707964f, 36, 50}, {1e30f, 1.5707964f, 0, 255},
      {1e30f, -1.5707964f, 0, 0}, {-1e6f, 1.5707964f, 10, 0},  {INFINITY, 1.0f, 0, 255},
      {0.0f, 0.0f, 300, 255},     {0.0f, 0.0f, -5, 0},         {NAN, 1.0f, 35, 0},
      {5.0f, -1.5707964f, 7, 2},
  };
  for (const auto& row : table) {
    layer.amplitude = row.amplitude;
    layer.baseAlpha = row.base;
    layer.SetPhase(row.angle, 0);
    Step(layer, 100);  // a period of 0 keeps the start angle
    EXPECT_EQ(layer.Alpha(), row.alpha) << row.amplitude << " " << row.angle;
  }
  // A backwards pulse: the angle falls from one turn past the start.
  layer.SetPhase(1.0f, -2000);
  EXPECT_NEAR(layer.phase.value, 7.28318f, 1e-4f);
  Step(layer, 500);
  EXPECT_NEAR(layer.phase.value, 7.28318f - 6.28318f / 4, 0.01f);
  // Nearly straight down: the across period would not fit an int.
  for (int period : {10000, INT_MAX, INT_MIN + 1}) {
    layer.SetDrift(period, 1.5707964f);
    Step(layer, 1000);
    EXPECT_EQ(layer.driftX.value, 0.0f) << period;
    EXPECT_TRUE(layer.driftX.timer.IsFinished()) << period;
    EXPECT_FALSE(layer.driftY.timer.IsFinished()) << period;
  }
}

TEST(CausticTiles, OnlyTilesThatMeetTheScreenAreAsked) {
  const struct {
    float origin;
    int size, from, to;
    int64_t first, last;
  } table[] = {
      // The water's columns: 3000 / 128 + 1 + 2 = 26 asked, 9 meet 1024.
      {-64.0f, 128, 0, 3000, 0, 9},
      {0.0f, 128, 0, 3000, 0, 8},
      {0.0f, 128, 0, 100, 0, 3},  // 100 wide: 0 + 1 + 2 tiles
      {-300.0f, 128, 0, 3000, 2, 11},
      {0.0f, 0, 0, 3000, 0, 0},  // a picture of no width
      {0.0f, -4, 0, 3000, 0, 0},
      {0.0f, 1, 0, INT_MAX, 0, 1024},  // a huge right and a tiny picture
      {0.0f, 1, INT_MIN, INT_MAX, 0, 1024},
      {2000.0f, 128, 0, 3000, 0, 0},  // wholly off the screen
      {0.0f, 128, -300, 3000, 0, 8},  // left of 0: cut to the screen
      {NAN, 128, 0, 3000, 0, 0},
  };
  for (const auto& row : table) {
    const Menu::TileSpan span =
        Menu::CausticTileSpan(row.origin, row.size, row.from, row.to, 0, 1024);
    EXPECT_EQ(span.first, row.first) << row.origin << " " << row.size << " " << row.to;
    EXPECT_EQ(span.Count(), row.last - row.first) << row.origin << " " << row.size;
  }
}

TEST_F(Water, ALayerWithoutAPictureIsSkippedAndTilesStayWithinTheScreen) {
  Put("data/menu/test_water.ini",
      "[Full]\ntype=caustic\nx=0\ny=340\nCaustic1=data/menu/water/caustic1.png\n"
      "Caustic2=data/menu/water/caustic2.png\nCaustic3=data/menu/water/caustic3.png\n\n"
      "[Gap]\ntype=caustic\nx=0\ny=340\nCaustic1=data/menu/water/caustic1.png\n"
      "Caustic2=\nCaustic3=data/menu/water/caustic3.png\n\n"
      "[Huge]\ntype=fxcaustic\nx=0\ny=0\nsprite=data/menu/test_dot.png\n"
      "left=-2000000000\ntop=-2000000000\nright=2000000000\nbottom=2000000000\nalpha=60\n");
  testing_support::WritePng(Path("data/menu/test_dot.png"), std::vector<uint32_t>(4, 0xFFFFFFFF), 2,
                            2);
  auto* full = Load<Menu::UIWaterMenu>("data/menu/test_water.ini", "Full");
  auto* gap = Load<Menu::UIWaterMenu>("data/menu/test_water.ini", "Gap");
  auto* huge = Load<Menu::UICaustic>("data/menu/test_water.ini", "Huge");
  ASSERT_TRUE(full && gap && huge);
  EXPECT_EQ(gap->layers[1].sprite, nullptr);
  const int64_t all = DrawnTiles(full), some = DrawnTiles(gap);
  EXPECT_GT(some, 0);
  EXPECT_LT(some, all);
  // Each layer covers the 428 rows under y = 340 in 128-pixel tiles.
  EXPECT_LE(all, 3 * 9 * 5);
  // A 2 x 2 picture over a rectangle of 4e9 pixels a side: at most the
  // tiles that cover the screen, once or one more each way.
  const int64_t tiles = DrawnTiles(huge);
  EXPECT_GE(tiles, 512 * 384);
  EXPECT_LE(tiles, 513 * 385);
}

// Through the real entry from the logos: the name typed, the water under
// the menu at two moments, the promo page with its hint, an entry clicked,
// the page left. The menus drawn as a drawn run draws, on the recording
// device or the offscreen window: the same game log either way.
class PromoRun : public Promo {
 protected:
  // With `pictures`, the frame as build/artifacts/<name>, and in `keep`.
  void Shoot(const char* name, std::vector<uint32_t>* keep = nullptr) {
    if (!pictures) return;
    std::vector<uint32_t> pixels = SaveFrame(QV_ARTIFACT_DIR, name);
    if (keep) *keep = std::move(pixels);
  }
  void Key(uint32_t key) {
    UIDispatchKeyDown(key, 0);
    UIDispatchKeyUp(key, 0);
  }
  std::string RunLog() {
    ForgetPlayers();
    gOpened.clear();
    Put("data/test.ini", "[main]\nGame_Log_On_Playback=1\nGame_Random_Seed=11\n");
    steps = 0;
    StartGame();
    EXPECT_TRUE(DrawnUntil(
        [&] {
          if (!dynamic_cast<UIMainMenu*>(UIGetRootWindow()->ActiveChild())) Key(' ');
          return dynamic_cast<UIMainMenu*>(UIGetRootWindow()->ActiveChild()) != nullptr;
        },
        600));
    auto* menu = dynamic_cast<UIMainMenu*>(UIGetRootWindow()->ActiveChild());
    if (!menu) return {};
    EXPECT_TRUE(DrawnUntil([&] { return menu->fadeState == UIMenuWithFade::kShown; }, 40));
    for (char16_t c : std::u16string(u"Kim")) UIDispatchChar(c, 0);
    Key(platform::kKeyReturn);
    EXPECT_TRUE(DrawnUntil([&] { return menu->Dialog() == nullptr; }, 40));
    std::vector<uint32_t> early, later;
    Shoot("menu_water_1.png", &early);
    DrawnUntil([] { return false; }, 240);  // six seconds on
    Shoot("menu_water_2.png", &later);
    if (pictures) {
      // The light has moved and pulsed in the water, not above it.
      size_t changedWater = 0, changedSky = 0;
      for (size_t i = 0; i < early.size() && i < later.size(); ++i) {
        const size_t y = i / 1024;
        if (early[i] == later[i]) continue;
        if (y >= static_cast<size_t>(sample_promo::kWaterY) + 10) ++changedWater;
        if (y < 20) ++changedSky;
      }
      EXPECT_GT(changedWater, 10000u);
      EXPECT_EQ(changedSky, 0u);
    }
    UIPromoMenu* page = OpenPage(menu);
    if (!page) return {};
    std::vector<uint32_t> unhinted, hinted;
    if (pictures) unhinted = FrameNow();
    HoverEntry(2);
    DrawnUntil([] { return false; }, 16);
    Shoot("promo_page_hint.png", &hinted);
    if (pictures) {
      // The entry under the pointer shows its hint.
      EXPECT_TRUE(picture_checks::Changed(unhinted, hinted, 1024, {0, 0, 1024, 768}, 0.02));
    }
    ClickCentre(sample_promo::kEntryX[2], sample_promo::kEntryY, sample_promo::kEntryW,
                sample_promo::kEntryH);
    EXPECT_EQ(gOpened.size(), 1u);
    ClickCentre(sample_promo::kExitX, sample_promo::kExitY, sample_promo::kExitW,
                sample_promo::kExitH);
    EXPECT_TRUE(DrawnUntil([&] { return menu->Dialog() == nullptr; }, 40));
    DrawnUntil([] { return false; }, 200);
    StopGame();
    return testing_support::ReadFile(Path("log.txt"));
  }
  bool pictures = false;
};

TEST_F(PromoRun, TheSameRunWritesTheSameGameLogAndLeavesPictures) {
  UseRecordingGraphics();
  const std::string first = RunLog();
  const std::string second = RunLog();
  grSetDriverFactory(nullptr);
  KeepPicturesForReadBack();
  pictures = true;
  const std::string drawn = RunLog();
  EXPECT_NE(first.find("[Random - getPeriod ]"), std::string::npos);
  EXPECT_TRUE(first == second);
  EXPECT_TRUE(first == drawn);
}

}  // namespace
