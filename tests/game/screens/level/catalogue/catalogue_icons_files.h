#pragma once
// Catalogue level 38, "icons" (sample/data/maps/38/, opened with
// Game_Test_Level=38): the icons that stand over the buildings. Pointing at
// the broken mine shows its hint window (its name, "Broken" and the repair's
// cost) after a short wait, and its focus marker under it; ordering the
// repair puts the work bar over the mine; the signpost points the hint arrow
// at the mine; the farm shows its level on a tablet, and an upgrade ordered
// on it ends with the trumpets and the new level's marks; the barn shows
// one mark per free worker.
//
// Made here with the shared sample helpers (support/sample_files.h): the
// level's own files, the hint window's files (data/hint/, which every level
// uses) and its blocks in the files the sample's levels share
// (translation.ini, fx/pyroeffects.ini, buildings/icons.ini: the buildings
// of this level name their own child lists with `childsKey`); its
// animations are the block AnimationsXmlBlock() of the catalogue
// (sample_level_files.h). The resource icons of the hint window are the
// pictures of the flying messages (catalogue level 21). The test
// SampleCatalogueIcons.FilesAreTheMakersOwn checks them; QV_UPDATE_SAMPLE=1
// writes them.
#include <cstdint>
#include <string>
#include <vector>

#include "campaign_plan.h"
#include "game/entry/sample_start_files.h"
#include "game/rules/game_event_ids.h"
#include "support/sample_files.h"

namespace catalogue_icons {

using sample_files::IniText;
using sample_files::Picture;
using sample_files::SampleBlock;
using sample_files::SampleFile;
using sample_start::Disc;

inline constexpr int kLevel = 38;
inline constexpr const char* kBlockName = "catalogue level 38: icons";

// Where things stand; the tests point, click and probe here.
inline constexpr int kBarnX = 180, kBarnY = 520;
inline constexpr int kMineX = 520, kMineY = 430;
inline constexpr int kFarmX = 800, kFarmY = 540;
inline constexpr int kSignX = 330, kSignY = 660;
// The hint icons stand this far above their building; the window is
// centred on them.
inline constexpr int kHintDy = -130, kHintHalfWidth = 95, kHintHalfHeight = 40;
inline constexpr int kBarDy = -70;
inline constexpr int kMineRepairMs = 2000, kMineRepairFood = 3;
inline constexpr int kFarmUpgradeMs = 2000, kFarmUpgradeGold = 5;
inline constexpr int kStartFood = 10, kStartGold = 10;
inline constexpr uint32_t kGrass = 0xFF84A85E;
// The hint window: dark wood with a gold edge, under the font's light
// letters.
inline constexpr uint32_t kWood = 0xFF4A3520, kGoldEdge = 0xFFD8B060;
inline constexpr uint32_t kInk = 0xFF5A3A1A;
inline constexpr uint32_t kBarFill = 0xFF46C846;
// The focus marker's looks by the object's operation state: ready, workers
// busy, (unused), cannot start.
inline constexpr uint32_t kFocusColours[4] = {0xFF3CD23C, 0xFFE6D23C, 0xFFE68C32, 0xFFD23232};
inline constexpr const char* kFocusNames[4] = {"green", "yellow", "orange", "red"};
inline constexpr const char* kTextFont = "data/menu/widgets_demo/sample";

// --- Pictures ---

// A meadow with paths from the barn to the mine, the farm and the signpost.
inline Picture Ground() {
  Picture p(1024, 768);
  p.Fill(0, 0, 1024, 768, kGrass);
  for (int i = 0; i < 70; ++i) {
    const int x = (i * 197) % 1000 + 10, y = (i * 113) % 740 + 10;
    p.Fill(x, y, 5, 3, 0xFF6F9350);
  }
  const uint32_t path = 0xFFD2BC88;
  p.Fill(kBarnX - 12, kBarnY + 60, 24, 40, path);
  p.Fill(kBarnX - 12, kBarnY + 88, kFarmX - kBarnX, 24, path);
  p.Fill(kMineX - 82, kMineY + 18, 24, kBarnY + 112 - kMineY - 18, path);
  p.Fill(kFarmX - 12, kFarmY + 60, 24, 40, path);
  return p;
}

// The signpost: a post with one board pointing right.
inline Picture Sign() {
  Picture p(48, 64);
  p.Fill(21, 10, 6, 54, 0xFF6B4A2A);
  p.Fill(4, 12, 36, 14, 0xFFB88A50);
  for (int row = 0; row < 7; ++row) p.Fill(40, 12 + row, row + 1, 14 - 2 * row, 0xFFB88A50);
  return p;
}

// The hint arrow: a yellow arrow pointing left, outlined.
inline Picture HintArrow() {
  Picture p(48, 32);
  for (int row = 0; row < 32; ++row) {
    const int reach = row < 16 ? row : 31 - row;
    p.Fill(16 - reach, row, reach + 1, 1, kInk);
    if (reach > 1) p.Fill(18 - reach, row, reach - 1, 1, 0xFFF5D23C);
  }
  p.Fill(16, 9, 32, 14, kInk);
  p.Fill(16, 11, 30, 10, 0xFFF5D23C);
  return p;
}

// The work bar: a dark frame with room for the fill, and the fills.
inline Picture BarFrame() {
  Picture p(52, 14);
  p.Fill(0, 0, 52, 14, 0xFF2A1A0A);
  p.Fill(2, 2, 48, 10, 0x80000000);
  return p;
}
inline Picture BarFill(uint32_t colour) {
  Picture p(48, 10);
  p.Fill(0, 0, 48, 10, colour);
  p.Fill(0, 0, 48, 3, colour | 0x00303030);
  return p;
}

// A level mark (a gold coin) and the tablet the marks stand on.
inline Picture Mark() {
  Picture p(12, 12);
  Disc(p, 6, 6, 5, 0xFF8A5A10);
  Disc(p, 6, 6, 4, 0xFFF0C030);
  return p;
}
inline Picture Tablet() {
  Picture p(44, 26);
  p.Fill(0, 0, 44, 26, 0xFF6B4A2A);
  p.Fill(2, 2, 40, 22, 0xFFB88A50);
  return p;
}

// The trumpets' ribbon and the two trumpets, raised and lowered.
inline Picture TrumpetsBase() {
  Picture p(80, 24);
  p.Fill(0, 4, 80, 16, 0xFFB02828);
  p.Fill(4, 6, 72, 12, 0xFFD83C3C);
  return p;
}
inline Picture Trumpets() {
  constexpr int w = 64, h = 28;
  Picture p(w, h * 2);
  for (int f = 0; f < 2; ++f) {
    const int top = f * h + (f == 0 ? 0 : 4);
    for (int side : {0, 1}) {
      const int x = side == 0 ? 4 : w - 28;
      p.Fill(x, top + 10, 24, 5, 0xFFE8B828);
      const int bell = side == 0 ? x : x + 18;
      p.Fill(bell, top + 4, 6, 17, 0xFFF5D23C);
    }
  }
  return p;
}

// The focus marker: a ring on the ground in the look's colour.
inline Picture FocusRing(uint32_t colour) {
  Picture p(130, 44);
  for (int y = 0; y < 44; ++y) {
    for (int x = 0; x < 130; ++x) {
      const double dx = (x - 64.5) / 64.0, dy = (y - 21.5) / 21.0;
      const double d = dx * dx + dy * dy;
      if (d <= 1.0 && d >= 0.72) p.argb[static_cast<size_t>(y) * 130 + x] = colour;
    }
  }
  return p;
}

// The hint window's frame pieces: the plain set in wood, the blocked one in
// grey with a red edge.
struct FramePieces {
  Picture cornerTop{8, 8}, cornerBottom{8, 8}, top{4, 8}, bottom{4, 8}, left{8, 4}, center{4, 4};
};
inline FramePieces Frame(bool blocked) {
  const uint32_t fill = blocked ? 0xFF404040 : kWood;
  const uint32_t edge = blocked ? 0xFFC03828 : kGoldEdge;
  FramePieces f;
  for (Picture* p : {&f.cornerTop, &f.cornerBottom, &f.top, &f.bottom, &f.left, &f.center})
    p->Fill(0, 0, p->width, p->height, fill);
  f.cornerTop.Fill(0, 0, 8, 2, edge);
  f.cornerTop.Fill(0, 0, 2, 8, edge);
  f.cornerBottom.Fill(0, 6, 8, 2, edge);
  f.cornerBottom.Fill(0, 0, 2, 8, edge);
  f.top.Fill(0, 0, 4, 2, edge);
  f.bottom.Fill(0, 6, 4, 2, edge);
  f.left.Fill(0, 0, 2, 4, edge);
  return f;
}

// The exchange's arrow: right-pointing, gold.
inline Picture ExchangeArrow() {
  Picture p(16, 12);
  p.Fill(0, 5, 10, 2, kGoldEdge);
  for (int row = 0; row < 6; ++row) p.Fill(10, row, row + 1, 12 - 2 * row, kGoldEdge);
  return p;
}

// --- Particle file (the kit's text format) ---

inline std::string TrumpetsPyro() {
  return "; The trumpets' fanfare: gold sparks that burst up and fall.\n"
         "[effect]\nname = UpgradeTrumpets\n\n"
         "[emitter Sparks]\nduration = 1.2\nburst = 12\nrate = 16\nlife = 0.6, 1.0\n"
         "speed = 60, 110\nangle = -90, 70\ngravity = 0, 120\nshape = rect 60 6\n"
         "size = 0:6 1:2\ncolour = 0:FFF5D23C 1:00E8B828\nsprite = star 16\n"
         "blend = additive\n";
}

// --- The hint window's files (data/hint/) ---

inline std::string HintIni() {
  IniText ini(
      "The object hint window: the gaps of its layout, then its parts. Each text "
      "names its font (the window has none to hand down).");
  ini.Section("Main")
      .Key("distanceFromUpperEdgeToName", 8)
      .Key("distanceFromNameToStatus", 2)
      .Key("distanceFromStatusToRest", 16);
  const auto text = [&](const char* name, int width, int height) {
    ini.Section(name).Key("type", "text").Key("xs", width).Key("ys", height);
    ini.Key("xalign", 0).Key("yalign", 0).Key("stage", 1).Key("font", kTextFont);
  };
  // Each line as wide as a wide window's, on one line (its height is one
  // line's: a text that wraps runs out of the window's frame).
  text("Name", 300, 20);
  text("Status", 300, 18);
  text("OperationStatus", 300, 18);
  const auto box = [&](const char* name) {
    ini.Section(name).Key("type", "box").Key("ys", 24).Key("orient", 0).Key("layout", 0);
    ini.Key("step", 4);
  };
  box("ResourcesBox");
  box("ResourcesBox2");
  box("ExchangeBox");
  box("ResourcesBox5");
  text("Spend", 0, 22);
  text("ShortFall", 0, 22);
  ini.Key("name", "#ICONS_SHORTFALL").Key("sizeIncrease", 25);
  text("Get", 0, 22);
  text("WillGet", 0, 22);
  ini.Section("Arrow").Key("type", "sprite").Key("stage", 0);
  ini.Key("ignore", "data/hint/arrow.png");
  ini.Section("Frame").Key("type", "frame");
  for (const char* set : {"", "2"}) {
    for (const char* piece : {"left", "top", "bottom", "center", "cornertop", "cornerbottom"})
      ini.Key(std::string(piece) + set,
              std::string("data/hint/frame") + set + "_" + piece + ".png");
  }
  return ini.Text();
}

inline std::string HintResourcesIni() {
  IniText ini(
      "The hint window's resource icons, one per kind: the picture with the amount at "
      "its right, in the font's own colours.");
  for (const char* kind : {"Worker", "Food", "Ore", "Gold"}) {
    ini.Section(kind).Key("type", "iconWithNumber").Key("xs", 40).Key("ys", 22);
    ini.Key("stage", 0).Key("ignore", std::string("data/fx/flying/") + kind + ".png");
    ini.Key("numberX", 0).Key("numberY", 0).Key("font", kTextFont);
  }
  return ini.Text();
}

// --- The level's files ---

inline std::string MapIni() {
  IniText ini("Catalogue level 38: icons. One section per object, named by its tag.");
  ini.Object("Ground", "simple", "back")
      .Key("layer", -10)
      .At(512, 384)
      .Key("anim0", "icons_ground");
  ini.Object("Barn1", "building", "barn").At(kBarnX, kBarnY);
  ini.Key("boundXS", 80).Key("boundYS", 65).Key("supportsAmount", 1);
  ini.Key("supportX", 0).Key("supportY", 80).Key("anim0", "sample_barn");
  ini.Key("childScript", "data/buildings/icons.ini").Key("childsKey", "Icons38Barn");
  ini.Object("Mine1", "building", "OreGenerator").Key("state", 4).Key("isBreak", 1);
  ini.Key("name", "#ICONS_MINE");
  ini.At(kMineX, kMineY).Key("boundXS", 60).Key("boundYS", 50).Key("supportsAmount", 1);
  ini.Key("supportX", -70).Key("supportY", 30);
  ini.Key("anim0", "sample_mine").Key("anim6", "sample_mine_broken");
  ini.Key("Person_Repair_Time", kMineRepairMs).Key("Person_Repair_Time_Food", kMineRepairFood);
  ini.Key("resource", "Ore").Key("resourceValue", 2);
  ini.Key("childScript", "data/buildings/icons.ini").Key("childsKey", "Icons38Producer");
  ini.Object("Farm1", "building", "FoodGenerator").Key("state", 0).At(kFarmX, kFarmY);
  ini.Key("name", "#ICONS_FARM");
  ini.Key("boundXS", 70).Key("boundYS", 60).Key("supportsAmount", 1);
  ini.Key("supportX", 0).Key("supportY", 70);
  ini.Key("anim0", "sample_farm").Key("anim7", "sample_farm_site");
  ini.Key("upgradeLevelMax", 2).Key("upgradeTabletDeltaX", 56).Key("upgradeTabletDeltaY", -40);
  ini.Key("Person_Uprade_Time", kFarmUpgradeMs).Key("Person_Uprade_Time_Gold", kFarmUpgradeGold);
  ini.Key("resource", "Food").Key("resourceValue", 1).Key("resourceValue1", 2);
  ini.Key("childScript", "data/buildings/icons.ini").Key("childsKey", "Icons38Producer");
  ini.Section("Sign1").Key("type", "highlighter").At(kSignX, kSignY).Key("layer", 1);
  ini.Key("boundXS", 24).Key("boundYS", 32).Key("anim0", "icons_sign");
  ini.Key("target", "Mine1").Key("arrow", "Mine1");
  return ini.Text();
}

inline sample_files::LevelBalance Balance() {
  sample_files::LevelBalance balance;
  balance.episode = 4;
  balance.start = {2, kStartFood, 0, kStartGold};
  return balance;
}

inline std::vector<sample_files::LevelTask> Tasks() {
  return {{"RepairMine", "repair", "Mine1", 1, "", "#OBJ_C38_MINE"}};
}

// The level's own files and the hint window's.
inline std::vector<SampleFile> MakeFiles() {
  const Picture none(0, 0);
  const std::string dir = "data/maps/" + std::to_string(kLevel) + "/";
  std::vector<SampleFile> files = {
      {dir + "map.ini", none, MapIni()},
      {dir + "task.ini", none, sample_files::LevelTasks(Tasks())},
      {dir + "balance.ini", none, Balance().Text()},
      {dir + "map.bin", none, sample_files::MapBinOfIniLevel(0.0f)},
      {dir + "ground.png", Ground(), {}},
      {dir + "sign.png", Sign(), {}},
      {"data/hint/hint.ini", none, HintIni()},
      {"data/hint/hintResources.ini", none, HintResourcesIni()},
      {"data/hint/arrow.png", ExchangeArrow(), {}},
      {"data/buildings/icons/hint_arrow.png", HintArrow(), {}},
      {"data/buildings/icons/bar.png", BarFrame(), {}},
      {"data/buildings/icons/bar_full.png", BarFill(0xFFE6A032), {}},
      {"data/buildings/icons/bar_green.png", BarFill(kBarFill), {}},
      {"data/buildings/icons/mark.png", Mark(), {}},
      {"data/buildings/icons/tablet.png", Tablet(), {}},
      {"data/buildings/icons/trumpets_base.png", TrumpetsBase(), {}},
      {"data/buildings/icons/trumpets.png", Trumpets(), {}},
      {"data/fx/upgrade_trumpets.pyro", none, TrumpetsPyro()},
  };
  for (int look = 0; look < 4; ++look) {
    files.push_back({std::string("data/buildings/icons/focus_") + kFocusNames[look] + ".png",
                     FocusRing(kFocusColours[look]),
                     {}});
  }
  for (bool blocked : {false, true}) {
    const FramePieces f = Frame(blocked);
    const std::string stem = std::string("data/hint/frame") + (blocked ? "2" : "") + "_";
    files.push_back({stem + "left.png", f.left, {}});
    files.push_back({stem + "top.png", f.top, {}});
    files.push_back({stem + "bottom.png", f.bottom, {}});
    files.push_back({stem + "center.png", f.center, {}});
    files.push_back({stem + "cornertop.png", f.cornerTop, {}});
    files.push_back({stem + "cornerbottom.png", f.cornerBottom, {}});
  }
  return files;
}

// --- Its parts of the shared files ---

// The animations of the catalogue's block in data/animations.xml: the
// level's, and those the icons and the hint window name, which every level
// may use.
inline std::string AnimationsXmlBlock() {
  const auto one = [](const std::string& id, const std::string& path,
                      const std::string& more = "frames=\"1\"") {
    return "  <Animation id=\"" + id + "\" path=\"" + path + "\" " + more + "/>\n";
  };
  std::string xml = "  <!-- catalogue level 38: icons -->\n";
  xml += one("icons_ground", "data/maps/38/ground.png");
  xml += one("icons_sign", "data/maps/38/sign.png");
  xml += one("ObjectHint_Arrow", "data/buildings/icons/hint_arrow.png");
  xml += one("OperationBar", "data/buildings/icons/bar.png");
  xml += one("OperationBar_Full", "data/buildings/icons/bar_full.png");
  xml += one("OperationBarGreen_Full", "data/buildings/icons/bar_green.png");
  xml += one("icons_mark", "data/buildings/icons/mark.png");
  xml += one("icons_tablet", "data/buildings/icons/tablet.png");
  xml += one("icons_trumpets_base", "data/buildings/icons/trumpets_base.png");
  xml += one("icons_trumpets", "data/buildings/icons/trumpets.png",
             "period=\"400\" frames=\"2\" isLoop=\"1\"");
  for (const char* look : kFocusNames)
    xml += one(std::string("icons_focus_") + look,
               std::string("data/buildings/icons/focus_") + look + ".png");
  return xml;
}

// The names and the hint window's texts (keys before the first section).
inline SampleBlock TranslationBlock() {
  return sample_files::IniBlock("data/translation.ini", kBlockName,
                                "#ICONS_MINE=Old mine\n"
                                "#ICONS_FARM=Farm\n"
                                "#ICONS_SHORTFALL=Not enough!\n"
                                "#OBJECT_HINT_GET=Gives\n"
                                "#OBJECT_HINT_SPEND=Costs\n"
                                "#OBJECT_HINT_WILLGET=Needs\n"
                                "#OBJECT_HINT_BROKEN=Broken\n"
                                "#OBJECT_HINT_NOTBUILD=Not built yet\n"
                                "#OBJECT_HINT_BUILD=Build\n"
                                "#OBJECT_HINT_REPAIR=Repairing...\n"
                                "#OBJECT_HINT_UPGRADE=Upgrade\n"
                                "#OBJECT_HINT_BUILDING=Building...\n"
                                "#OBJECT_HINT_UPGRADING=Upgrading...\n"
                                "#OBJECT_HINT_HARVEST=Harvesting...\n"
                                "#OBJECT_HINT_MINE=Gives\n"
                                "#OBJECT_HINT_STOCK=In stock\n"
                                "#OBJECT_HINT_NOPATH=No way there\n"
                                "#OBJECT_HINT_NOFREEWORKER=No worker free\n"
                                "#OBJECT_HINT_NOTENOUGHWORKERS=Too few workers\n"
                                "#OBJECT_HINT_WARRIORISBUSY=The warrior is busy\n"
                                "#OBJECT_HINT_EXORCISTISBUSY=The exorcist is busy\n"
                                "#OBJECT_HINT_CRACKSMANISBUSY=The cracksman is busy\n"
                                "#OBJECT_HINT_YOUNEEDWARRIORHUT=Needs a warrior\n"
                                "#OBJECT_HINT_YOUNEEDEXORCISTHUT=Needs an exorcist\n"
                                "#OBJECT_HINT_YOUNEEDCRACKSMANHUT=Needs a cracksman\n"
                                "#OBJECT_HINT_CANT_HARVERST=Not ready yet\n"
                                "#OBJ_C38_MINE=the old mine\n",
                                true);
}

inline SampleBlock EffectsBlock() {
  return sample_files::IniBlock("data/fx/pyroeffects.ini", kBlockName,
                                "[UpgradeTrumpets]\nname = data/fx/upgrade_trumpets.pyro\n");
}

// The child lists of this level's buildings: the producers' bar, hint,
// level marks, upgrade hint, trumpets, focus marker and floating icons; the
// barn's marks of its free workers.
inline SampleBlock BuildingIconsBlock() {
  IniText ini;
  ini.Section("Icons38Producer").Key("isList", 1);
  ini.Key("1", "Icons38Bar").Key("2", "Icons38Hint").Key("3", "Icons38Level");
  ini.Key("4", "Icons38UpgradeHint").Key("5", "Icons38Trumpets").Key("6", "Icons38Focus");
  // The floating broken and upgrade icons every building wears (level 21's).
  ini.Key("7", "ProducerBrokenIcon").Key("8", "ProducerUpgradeIcon");
  ini.Section("Icons38Barn").Key("isList", 1).Key("1", "Icons38BarnLevel");
  ini.Object("Icons38Bar", "icon", "bar").At(0, kBarDy).Key("layer", 60);
  ini.Key("anim0", "OperationBar").Key("anim1", "OperationBarGreen_Full");
  for (const char* hint : {"Hint", "UpgradeHint"}) {
    ini.Object(std::string("Icons38") + hint, "icon", hint[0] == 'H' ? "hint" : "upgradeHint");
    ini.At(0, kHintDy).Key("boundXS", kHintHalfWidth).Key("boundYS", kHintHalfHeight);
    ini.Key("layer", 200);
  }
  ini.Object("Icons38Level", "icon", "upgradeLevel").At(0, 0).Key("layer", 55);
  ini.Key("boundXS", 22).Key("boundYS", 13);
  ini.Key("anim0", "icons_mark").Key("anim1", "icons_tablet");
  ini.Object("Icons38Trumpets", "icon", "UpgradeTrumpets").At(0, -90).Key("layer", 65);
  ini.Key("anim0", "icons_trumpets_base").Key("anim1", "icons_trumpets").Key("anim2", "icons_mark");
  ini.Object("Icons38Focus", "icon", "focusMarker").At(0, 45).Key("layer", -5);
  for (int look = 0; look < 4; ++look)
    ini.Key("anim" + std::to_string(look), std::string("icons_focus_") + kFocusNames[look]);
  ini.Object("Icons38BarnLevel", "icon", "upgradeLevel").At(0, -80).Key("layer", 55);
  ini.Key("isForBarn", 1).Key("boundXS", 40).Key("boundYS", 8).Key("anim0", "icons_mark");
  return sample_files::IniBlock("data/buildings/icons.ini", kBlockName, ini.Text());
}

inline std::vector<SampleBlock> MakeBlocks() {
  return {TranslationBlock(), EffectsBlock(), BuildingIconsBlock()};
}

// A player's win: the mine repaired (the level's one task).
inline campaign::LevelPlan Plan() {
  using namespace campaign;
  LevelPlan plan;
  plan.level = kLevel;
  plan.taskOrder = {ClickUntilTask("Mine1", "RepairMine"), WaitEvent(kEventAllTasksDone)};
  plan.reverseOrder = plan.taskOrder;
  return plan;
}

}  // namespace catalogue_icons
