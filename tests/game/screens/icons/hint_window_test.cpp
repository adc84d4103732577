// The object hint window and the info icons that fill it: which parts a
// show leaves visible (costs, gains, exchange, shortfall, blocked, the
// reason why a work cannot start), where the window and its frame stand,
// how much of the work bar is drawn in both styles, and when an info icon
// shows the window (its 200 ms wait, the fade in, a hide at once).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "buildings_fixture.h"
#include "engine/ui/core/core_widgets.h"
#include "engine/ui/widgets/engine_widgets.h"
#include "game/screens/icons/hint_window.h"
#include "game/screens/icons/object_info.h"

namespace {

using Icon::cHintInfo;
using Icon::cObjectInfo;

// The bar's frame is 40 x 10; both fills show one picture 32 x 6, so that
// the parts drawn of it compare.
const char kCatalogue[] =
    "<Animations>\n"
    "  <Animation id=\"OperationBar\" path=\"data/bar.png\" period=\"100\" frames=\"1\"/>\n"
    "  <Animation id=\"OperationBar_Full\" path=\"data/fill.png\" period=\"100\" frames=\"1\"/>\n"
    "  <Animation id=\"OperationBarGreen_Full\" path=\"data/fill.png\" period=\"100\" "
    "frames=\"1\"/>\n"
    "</Animations>\n";

// Texts without a font: every window has the size its section gives.
const char kHintIni[] =
    "[Main]\n"
    "distanceFromUpperEdgeToName=4\n"
    "distanceFromNameToStatus=2\n"
    "distanceFromStatusToRest=3\n"
    "[Name]\ntype=text\nxs=60\nys=14\n"
    "[Status]\ntype=text\nxs=40\nys=12\n"
    "[OperationStatus]\ntype=text\nxs=80\nys=16\n"
    "[ResourcesBox]\ntype=box\nx=7\nys=20\n"
    "[ResourcesBox2]\ntype=box\nys=20\n"
    "[ExchangeBox]\ntype=box\nys=24\n"
    "[ResourcesBox5]\ntype=box\nys=20\n"
    "[Spend]\ntype=text\nxs=30\nys=10\n"
    "[ShortFall]\ntype=text\nxs=50\nys=12\n"
    "[Get]\ntype=text\nxs=30\nys=11\n"
    "[WillGet]\ntype=text\nxs=30\nys=13\n"
    "[Arrow]\ntype=sprite\nxs=8\nys=8\n"
    "[Frame]\ntype=frame\n";

const char kResourcesIni[] =
    "[Worker]\ntype=sprite\nxs=16\nys=16\n"
    "[Food]\ntype=sprite\nxs=16\nys=16\n"
    "[Ore]\ntype=sprite\nxs=16\nys=16\n"
    "[Gold]\ntype=sprite\nxs=16\nys=16\n";

// A worked-on object whose hint answers the test sets.
class HintedObject : public Map::cSubjectObject {
 public:
  void GetHintKeys(const char*& get, const char*& spend, const char*& willGet) override {
    get = "#GET", spend = "#SPEND", willGet = "#WILLGET";
  }
  bool HasResourcesForOperation(ResourceAmounts& get, ResourceAmounts& spend,
                                ResourceAmounts& willGet) override {
    get = gets, spend = spends, willGet = willGets;
    return covered;
  }
  const char* GetWaitingHint() override { return waiting; }
  const char* GetCantStartHint() override { return cantStart; }
  bool IsOperationAvailable() override { return operationAvailable; }
  void GetProgress(int32_t& shown, float& fraction, int32_t& extra) override {
    shown = barShown, fraction = barFraction, extra = 0;
  }

  ResourceAmounts gets{{0, 2, 0, 0}}, spends{{1, 0, 3, 0}}, willGets{};
  bool covered = true;
  bool operationAvailable = true;
  const char* waiting = "";
  const char* cantStart = nullptr;
  int32_t barShown = 0;
  float barFraction = 0.0f;
};

// The map fixture with this test's catalogue (the map's own is not loaded:
// a catalogue loads once), the level's workers controller, which the info
// icons ask for, and the widgets of the hint files.
class HintWindowTest : public map_test::MapTest {
 protected:
  void SetUp() override {
    anim_test::AnimFixture::SetUp();
    ResetRules();
    WriteCatalogue(kCatalogue);
    anim_test::WriteStrip("data/bar.png", 40, 10);
    anim_test::WriteStrip("data/fill.png", 32, 6);
    Catalogue().Load();
    events_ = CreateGameEventManager();
    map_ = CreateMapContainer();
    auto makers = GetLevelControllerMakers();
    makers.workers = &buildings_test::MakeSpawningWorkers;
    previousMakers_ = SetLevelControllerMakers(makers);
    LoadLevelStage(1, 1);
    RegisterEngineWidgets();
    RegisterCoreWidgets();
    Write("data/translation.ini", "#OBJECT_HINT_NOPATH=No way there\n");
    WriteHintFiles("");
  }
  void TearDown() override {
    window.reset();
    DestroyMapContainer();
    DestroyLevel();
    SetLevelControllerMakers(previousMakers_);
    MapTest::TearDown();
  }
  static void Write(const std::string& name, const std::string& text) {
    ASSERT_TRUE(testing_support::WriteFile(name, text));
    platform::InvalidatePathCache();
    ClearIniCache();
  }
  void WriteHintFiles(const std::string& more) {
    Write(cObjectFactory::kHintFile, kHintIni + more);
    Write(cHintInfo::kResourcesFile, kResourcesIni);
    window = std::make_unique<cHintInfo>();
    window->Load(cObjectFactory::kHintFile, cObjectFactory::kHintSection);
  }
  UIWnd& Part(const char* name) {
    UIWnd* part = window->FindChild(name);
    EXPECT_NE(part, nullptr) << name;
    static UIWnd none;
    return part ? *part : none;
  }
  bool Shown(const char* name) { return !Part(name).IsHidden(); }
  // The names of the resource icons shown, in kind and group order.
  std::string ShownIcons() {
    std::string names;
    for (int group : {0, 1, 2, 3, 4}) {
      for (int kind = 0; kind < kResourceKindCount; ++kind) {
        const UIWnd* icon = window->ResourceIcon(kind, group);
        if (icon && !icon->IsHidden()) names += icon->GetName() + " ";
      }
    }
    return names;
  }
  // The quads of one draw of the window: (left, top, width, height, u0).
  struct Quad {
    float x, y, w, h, u0, u1;
  };
  std::vector<Quad> Draw() {
    const std::vector<sVertexXYZDST2> v = DrawnVertices([&] { window->Draw(); });
    std::vector<Quad> quads;
    for (size_t i = 0; i + 3 < v.size(); i += 4)
      quads.push_back(
          {v[i].x, v[i].y, v[i + 3].x - v[i].x, v[i + 3].y - v[i].y, v[i].u0, v[i + 3].u0});
    return quads;
  }

  std::unique_ptr<cHintInfo> window;

 private:
  LevelControllerMakers previousMakers_;
};

const IntPair kCentre{300, 200};
const IntPair kHalf{50, 30};  // left 250, top 170, 100 wide

TEST_F(HintWindowTest, AShowLeavesVisibleWhatTheObjectsStateCallsFor) {
  struct Case {
    const char* what;
    cHintInfo::Content content;
    const char* icons;   // shown resource icons
    const char* parts;   // shown parts among the labels, exchange and texts
    bool nameAfterDraw;  // blocked hides the name
    int frameState;
    int frameLeft, frameWidth;  // the shortfall widens by 25 on each side
  };
  cHintInfo::Content plain;
  plain.name = u"Mine";
  plain.spend = {{0, 0, 0, 0}};
  plain.get = {{0, 0, 2, 0}};
  plain.willGet = {{1, 0, 0, 0}};
  plain.spendLabelKey = "#SPEND";
  cHintInfo::Content costs = plain;
  costs.spend = {{1, 0, 3, 0}};
  cHintInfo::Content trader = plain;
  trader.isTrader = true;
  trader.spend = {{0, 0, 0, 4}};
  trader.get = {{0, 5, 0, 0}};
  cHintInfo::Content shortfall = costs;
  shortfall.isShortfall = true;
  cHintInfo::Content blocked = costs;
  blocked.isBlocked = true;
  cHintInfo::Content unavailable = costs;
  unavailable.isAvailable = false;
  cHintInfo::Content reason = costs;
  reason.operationStatusKey = "#OBJECT_HINT_NOPATH";
  cHintInfo::Content traderShort = trader;
  traderShort.isShortfall = true;
  const Case cases[] = {
      {"no spend icons when all are 0", plain, "Ore2 Worker5 ", "Get WillGet ", true, 0, 243, 115},
      {"costs and gains", costs, "Worker Ore Ore2 Worker5 ", "Spend Get WillGet ", true, 0, 243,
       115},
      {"the trader's exchange", trader, "Gold3 Food4 ", "ExchangeBox Arrow ", true, 0, 243, 115},
      {"a trader short of goods shows groups", traderShort, "Gold ", "ShortFall ", true, 0, 218,
       165},
      {"the shortfall over the costs", shortfall, "Worker Ore ", "ShortFall ", true, 0, 218, 165},
      {"blocked hides the name", blocked, "Worker Ore Ore2 Worker5 ", "Spend Get WillGet ", false,
       1, 243, 115},
      {"not available: costs only", unavailable, "Worker Ore ", "Spend ", true, 0, 243, 115},
      {"an operation status hides the groups", reason, "", "OperationStatus ", true, 0, 243, 115},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    window->Show(kCentre, kHalf, 255, c.content);
    Draw();
    EXPECT_EQ(ShownIcons(), c.icons);
    std::string parts;
    for (const char* name :
         {"Spend", "Get", "WillGet", "ShortFall", "ExchangeBox", "Arrow", "OperationStatus"})
      if (Shown(name)) parts += std::string(name) + " ";
    EXPECT_EQ(parts, c.parts);
    EXPECT_EQ(Shown("Name"), c.nameAfterDraw);
    EXPECT_EQ(Part("Frame").state, c.frameState);
    EXPECT_EQ(Part("Frame").x, c.frameLeft);
    EXPECT_EQ(Part("Frame").xs, c.frameWidth);
    EXPECT_EQ(Part("Frame").y, 170);
    // The window keeps its place; only its height follows the content.
    EXPECT_EQ(window->x, 250);
    EXPECT_EQ(window->xs, 100);
    EXPECT_EQ(Part("Frame").ys, window->ys);
  }
}

// A key the texts lack shows nothing for itself, and a window left with
// nothing to show is not drawn: no empty board.
TEST_F(HintWindowTest, KeysWithoutTextShowNothingAndAnEmptyBoardIsNotDrawn) {
  // A board of pictures, so that a drawn window leaves quads.
  std::string ini = kHintIni;
  const std::string plainFrame = "[Frame]\ntype=frame\n";
  std::string board = plainFrame;
  for (const char* piece : {"left", "top", "bottom", "center", "cornertop", "cornerbottom"})
    board += std::string(piece) + "=data/fill.png\n";
  ini.replace(ini.find(plainFrame), plainFrame.size(), board);
  Write(cObjectFactory::kHintFile, ini);
  window = std::make_unique<cHintInfo>();
  window->Load(cObjectFactory::kHintFile, cObjectFactory::kHintSection);
  cHintInfo::Content content;
  content.statusKey = "#NO_SUCH_TEXT";
  content.operationStatusKey = "#NO_SUCH_TEXT";
  window->Show(kCentre, kHalf, 255, content);
  EXPECT_FALSE(Shown("Status"));
  EXPECT_FALSE(Shown("OperationStatus"));
  EXPECT_TRUE(Draw().empty());
  // Anything on it brings the board back: a name, or a text the texts hold.
  content.operationStatusKey = "#OBJECT_HINT_NOPATH";
  window->Show(kCentre, kHalf, 255, content);
  EXPECT_EQ(Part("OperationStatus").Text(), u"No way there");
  EXPECT_FALSE(Draw().empty());
  content.operationStatusKey = nullptr;
  content.name = u"Mine";
  window->Show(kCentre, kHalf, 255, content);
  EXPECT_FALSE(Draw().empty());
}

TEST_F(HintWindowTest, TheNumbersAndTheNameReachTheirWindows) {
  cHintInfo::Content content;
  content.name = u"Ore mine";
  content.statusKey = "plain status";
  content.spend = {{0, 0, 12, 0}};
  window->Show(kCentre, kHalf, 128, content);
  EXPECT_EQ(window->ResourceIcon(kResourceOre, 0)->Text(), u"12");
  EXPECT_EQ(Part("Name").Text(), u"Ore mine");
  EXPECT_EQ(Part("Status").Text(), u"plain status");
  EXPECT_EQ(Part("Name").colour >> 24, 128u);
  // The status stands below the name: top 170 + 4, name 14 high + 2.
  Draw();
  EXPECT_EQ(Part("Name").y, 174);
  EXPECT_EQ(Part("Status").y, 190);
  EXPECT_EQ(Part("Name").x, 300 - 30);
  // A null name hides the name.
  content.name = nullptr;
  window->Show(kCentre, kHalf, 255, content);
  EXPECT_FALSE(Shown("Name"));
}

TEST_F(HintWindowTest, TheWorkBarDrawsAQuarterOfItsFillFromTheLeftOrThreeQuartersToTheRight) {
  cHintInfo::Content content;
  content.name = u"Mine";
  struct Case {
    bool fullStyle;
    float left, width;
  };
  // The bar's middle is x 300; the fill 32 wide starts at 284.
  std::vector<Quad> fills;
  for (const Case& c : {Case{false, 284, 8}, Case{true, 292, 24}}) {
    SCOPED_TRACE(c.fullStyle ? "full" : "green");
    window->SetBar(true, c.fullStyle, 0.25f);
    window->Show(kCentre, kHalf, 255, content);
    const std::vector<Quad> quads = Draw();
    ASSERT_TRUE(window->BarPlaced());
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_FLOAT_EQ(quads[0].w, 40);
    EXPECT_FLOAT_EQ(quads[1].x, c.left);
    EXPECT_FLOAT_EQ(quads[1].w, c.width);
    EXPECT_FLOAT_EQ(quads[1].h, 6);
    fills.push_back(quads[1]);
    EXPECT_FLOAT_EQ(quads[1].y, static_cast<float>(window->BarPoint().y - 3));
  }
  // The sprite's first quarter, then the rest of it (the sprite may lie
  // anywhere in its texture).
  ASSERT_EQ(fills.size(), 2u);
  EXPECT_NEAR(fills[1].u0, fills[0].u1, 1e-5);
  EXPECT_NEAR(fills[1].u1 - fills[1].u0, 3 * (fills[0].u1 - fills[0].u0), 1e-5);
  // Without the bar nothing is drawn of it; a fraction out of range is held.
  window->SetBar(true, false, 7.0f);
  EXPECT_FLOAT_EQ(window->barFraction, 1.0f);
  window->SetBar(true, false, std::nanf(""));
  EXPECT_FLOAT_EQ(window->barFraction, 0.0f);
  window->SetBar(false, false, 0.5f);
  window->Show(kCentre, kHalf, 255, content);
  EXPECT_TRUE(Draw().empty());
}

TEST_F(HintWindowTest, TheShortfallWideningComesFromTheFileAnd0Means25) {
  for (const auto& [key, widening] : std::vector<std::pair<std::string, int>>{
           {"", 25}, {"sizeIncrease=0\n", 25}, {"sizeIncrease=10\n", 10}}) {
    SCOPED_TRACE(key);
    // [ShortFall] is read from the first section of that name.
    std::string ini = kHintIni;
    ini.replace(ini.find("[ShortFall]\n") + 12, 0, key);
    Write(cObjectFactory::kHintFile, ini);
    window = std::make_unique<cHintInfo>();
    window->Load(cObjectFactory::kHintFile, cObjectFactory::kHintSection);
    EXPECT_EQ(window->shortfallWidening, widening);
    EXPECT_EQ(window->exchangeOffsetX, 7);
  }
}

TEST_F(HintWindowTest, MissingFilesGiveAnEmptyWindowThatStillShowsAndDraws) {
  Write(cObjectFactory::kHintFile, "");
  Write(cHintInfo::kResourcesFile, "");
  window = std::make_unique<cHintInfo>();
  window->Load(cObjectFactory::kHintFile, cObjectFactory::kHintSection);
  EXPECT_EQ(window->GetChildCount(), 0);
  EXPECT_EQ(window->shortfallWidening, 25);
  cHintInfo::Content content;
  content.isTrader = true;
  content.isShortfall = true;
  content.operationStatusKey = "#X";
  window->SetBar(true, true, 0.5f);
  window->Show(kCentre, kHalf, 300, content);
  window->Draw();
  EXPECT_FALSE(window->IsHidden());
}

// A box whose section makes a window that is no layout would own the labels
// and icons the window owns as well: they stay the window's alone, and the
// window is shown, drawn and destroyed whole.
TEST_F(HintWindowTest, ABoxThatIsNoLayoutTakesNoWindows) {
  for (const char* box :
       {"[ResourcesBox]", "[ResourcesBox2]", "[ExchangeBox]", "[ResourcesBox5]"}) {
    SCOPED_TRACE(box);
    std::string ini = kHintIni;
    const size_t at = ini.find(std::string(box) + "\ntype=box");
    ASSERT_NE(at, std::string::npos);
    ini.replace(at + std::string(box).size() + 6, 3, "sprite");
    Write(cObjectFactory::kHintFile, ini);
    window = std::make_unique<cHintInfo>();
    window->Load(cObjectFactory::kHintFile, cObjectFactory::kHintSection);
    const std::string name(box + 1, std::string(box).size() - 2);
    EXPECT_EQ(Part(name.c_str()).GetChildCount(), 0);
    cHintInfo::Content content;
    content.spend[kResourceFood] = 2;
    content.get[kResourceOre] = 1;
    content.willGet[kResourceGold] = 3;
    window->Show(kCentre, kHalf, 255, content);
    window->Draw();
    EXPECT_FALSE(window->ResourceIcon(kResourceFood, cHintInfo::kGroupSpend)->IsHidden());
    window.reset();
  }
}

// ---------------------------------------------------------------------------
// The info icon

class InfoIconTest : public HintWindowTest {
 protected:
  void SetUp() override {
    HintWindowTest::SetUp();
    auto parent = Map::MakeMapObject<HintedObject>(nullptr);
    object = static_cast<HintedObject*>(parent.get());
    object->SetId(10);
    object->SetPositionFromPoint({400, 300});
    map_->AddObject(std::move(parent));
    auto made = Map::MakeMapObject<cObjectInfo>(nullptr);
    icon = static_cast<cObjectInfo*>(made.get());
    icon->SetId(11);
    icon->SetParentId(10);
    icon->SetPositionFromPoint({400, 250});
    icon->SetBoundSize({60, 20});
    icon->SetHintWindow(window.get());
    map_->AddObject(std::move(made));
  }
  void Run(int32_t ms) {
    for (; ms > 0; ms -= 25) icon->Update(25);
  }
  void DrawIcon() {
    MapDrawContext context;
    context.target = map_;
    icon->Draw(context);
  }

  HintedObject* object = nullptr;
  cObjectInfo* icon = nullptr;
};

TEST_F(InfoIconTest, AShowWaits200MsFadesIn300MsAndAnyLaterHideIsAtOnce) {
  EXPECT_TRUE(icon->IsHidden());
  EXPECT_EQ(icon->As<Map::IObjectInfoHint>(), static_cast<Map::IObjectInfoHint*>(icon));
  struct Case {
    int32_t shownMs;
    bool windowDrawn;
    int alpha;  // while shown
  };
  for (const Case& c : {Case{150, false, 0}, Case{350, true, 128}, Case{800, true, 255}}) {
    SCOPED_TRACE(c.shownMs);
    window->SetHidden(true);
    icon->SetHidden(false);
    EXPECT_FALSE(icon->IsHidden());
    Run(c.shownMs);
    DrawIcon();
    EXPECT_EQ(!window->IsHidden(), c.windowDrawn);
    if (c.windowDrawn) {
      EXPECT_NEAR(icon->DrawAlpha(), c.alpha, 1);
      EXPECT_EQ(Part("Name").colour >> 24, static_cast<uint32_t>(icon->DrawAlpha()));
    }
    // The parent's hide, and its hide after refusals, both at once.
    if (c.shownMs == 800)
      icon->FadeOut(100);
    else
      icon->SetHidden(true);
    EXPECT_TRUE(icon->IsHidden());
    EXPECT_FALSE(icon->IsShowPending());
    Run(1000);
    EXPECT_TRUE(icon->IsHidden());
  }
}

TEST_F(InfoIconTest, TheFillTakesShortfallBlockedAndTheReasonFromTheParent) {
  struct Case {
    const char* what;
    bool signs, covered, available;
    const char* reason;
    const char* parts;
    bool name;
    int frameState;
  };
  const Case cases[] = {
      {"all well", true, true, true, nullptr, "Spend Get ", true, 0},
      {"short, signs shown", true, false, true, nullptr, "ShortFall ", false, 1},
      {"short, no signs", false, false, true, nullptr, "Spend Get ", true, 0},
      {"not available, signs shown", true, true, false, nullptr, "Spend Get ", false, 1},
      {"the reason alone", true, true, true, "#OBJECT_HINT_NOPATH", "OperationStatus ", false, 1},
      {"the reason without signs", false, true, true, "#OBJECT_HINT_NOPATH", "OperationStatus ",
       true, 0},
      {"a reason the texts lack is none", true, true, true, "#NO_SUCH_TEXT", "Spend Get ", true, 0},
  };
  icon->SetHidden(false);
  Run(600);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    object->hintShown = c.signs;
    object->covered = c.covered;
    object->operationAvailable = c.available;
    object->cantStart = c.reason;
    DrawIcon();
    std::string parts;
    for (const char* name : {"Spend", "Get", "WillGet", "ShortFall", "OperationStatus"})
      if (Shown(name)) parts += std::string(name) + " ";
    EXPECT_EQ(parts, c.parts);
    EXPECT_EQ(Shown("Name"), c.name);
    EXPECT_EQ(Part("Frame").state, c.frameState);
  }
  // The window stands on the icon's point: its bottom at y 250 once drawn.
  DrawIcon();
  EXPECT_EQ(window->y + window->ys, 250);
  EXPECT_EQ(window->x, 400 - 60);
}

TEST_F(InfoIconTest, NoParentOrNoWindowFillsNothingAndTheWorkGoesIntoTheBar) {
  object->barShown = 1;
  object->barFraction = 0.5f;
  icon->SetHidden(false);
  Run(600);
  DrawIcon();
  EXPECT_EQ(window->barShown, 1);
  EXPECT_FLOAT_EQ(window->barFraction, 0.5f);
  // A parent gone from the map: the window is drawn with what it has.
  icon->SetParentId(99);
  window->SetBar(false, false, 0);
  DrawIcon();
  EXPECT_EQ(window->barShown, 0);
  icon->SetHintWindow(nullptr);
  DrawIcon();
}

}  // namespace
