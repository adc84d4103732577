#pragma once
// Level 23, "the gathering" (sample/data/maps/23/), a story level (the
// chief's dialog opens it) and the catalogue of the objects workers gather
// from: a berry bush whose berries are ripe, a food bush that grows back, a
// fishing place on the lake with a stock of fish (drawn with a keyframed
// animation), an ice mask whose heart a spell frees once a worker breaks
// the ice, a rose bush under ice whose roses are gathered by themselves
// once it is broken open, a rose bush picked once, and a merchant who gives
// gold for food. The roses go home to the shrine, a ruin that the workers
// repair and then rebuild once two loads of roses are home. Tasks: free
// the heart from the ice mask, rebuild the shrine, collect five gold (the
// merchant's, paid with food from the bush and the lake).
//
// Made with the campaign's kit (campaign_level_kit.h); the test
// CatalogueGathering.FilesAreTheMakersOwn checks them and
// QV_UPDATE_SAMPLE=1 writes them.
#include <string>
#include <vector>

#include "campaign_level_kit.h"
#include "campaign_plan.h"
#include "game/rules/game_event_ids.h"

namespace catalogue_gathering {

using namespace campaign_kit;

inline constexpr int kLevel = 23;
inline const std::string kBlock = BlockName(kLevel, "the gathering");
inline constexpr char kDir[] = "data/gathering/";

// Where things stand; the plan and the tests click here.
inline constexpr int kBarnX = 150, kBarnY = 420;
inline constexpr int kBerryX = 300, kBerryY = 240;
inline constexpr int kBushX = 470, kBushY = 300;
inline constexpr int kFishX = 340, kFishY = 620;
inline constexpr int kMaskX = 650, kMaskY = 200;
inline constexpr int kIceRosesX = 840, kIceRosesY = 300;
inline constexpr int kRosesX = 700, kRosesY = 450;
inline constexpr int kMerchantX = 540, kMerchantY = 560;
inline constexpr int kShrineX = 870, kShrineY = 580;
inline constexpr int kBushValue = 4, kBushRegrowMs = 5000;
inline constexpr int kFishValue = 4, kFishStock = 12, kFishBackMs = 4000;
inline constexpr int kTradeFood = 6, kTradeGold = 5;
inline constexpr int kGatherMs = 1500;
inline constexpr int kStartFood = 2;
inline constexpr uint32_t kOrchard = 0xFF96A456;
inline constexpr uint32_t kLake = 0xFF4A86B8;

// --- Pictures ---

// An autumn orchard by a lake: the lake in the south-west, paths from the
// barn to each thing to gather.
inline Picture GroundPicture() {
  Picture p = Meadow(kOrchard, 0xFFC08A3A, kLevel);
  Disc(p, kFishX - 40, kFishY + 70, 120, kLake);
  Disc(p, kFishX - 80, kFishY + 90, 90, kLake);
  const uint32_t path = 0xFFC9B07C;
  Road(p, kBarnX, kBarnY + 90, kShrineX, kBarnY + 90, path);
  Road(p, kBerryX, kBarnY + 90, kBerryX, kBerryY + 30, path);
  Road(p, kBerryX, kBerryY + 30, kMaskX, kMaskY + 40, path);
  Road(p, kBushX, kBerryY + 30, kBushX, kBushY + 30, path);
  Road(p, kMaskX, kBerryY + 30, kIceRosesX, kIceRosesY + 30, path);
  Road(p, kMerchantX, kBarnY + 90, kMerchantX, kMerchantY + 30, path);
  Road(p, kFishX + 60, kBarnY + 90, kFishX + 60, kFishY, path);
  return p;
}

// A round bush of leaves.
inline Picture Bush(uint32_t leaves) {
  Picture p(64, 56);
  Disc(p, 32, 32, 22, leaves);
  Disc(p, 18, 38, 14, leaves);
  Disc(p, 46, 38, 14, leaves);
  p.Fill(29, 48, 6, 8, 0xFF6A4A2A);
  return p;
}

// Fruit on the bush's picture grid: dots of the colour.
inline Picture Fruit(uint32_t colour) {
  Picture p(64, 56);
  for (int i = 0; i < 9; ++i) Disc(p, 14 + (i * 17) % 38, 16 + (i * 11) % 26, 4, colour);
  return p;
}

// The merchant: `frame` 0 and 1 idle, 2 and 3 his gestures.
inline Picture Merchant(int frame) {
  Picture p(40, 64);
  Disc(p, 20, 10, 8, 0xFFF0C89C);
  p.Fill(8, 18, 24, 30, 0xFF7A3A8A);
  p.Fill(10, 48, 8, 16, 0xFF3A2A1A);
  p.Fill(22, 48, 8, 16, 0xFF3A2A1A);
  p.Fill(12, 0, 16, 4, 0xFF5A2A6A);
  const int armY = frame == 2 ? 8 : frame == 3 ? 14 : 22 + frame * 2;
  p.Fill(0, armY, 8, 6, 0xFF7A3A8A);
  p.Fill(32, frame == 3 ? 8 : 22, 8, 6, 0xFF7A3A8A);
  Disc(p, 36, 30, 5, 0xFFE8B820);
  return p;
}

inline Picture Frames(const std::vector<Picture>& frames) {
  return campaign_kit::Frames(
      frames[0].width, frames[0].height, static_cast<int>(frames.size()),
      [&](Picture& p, int f, int top) {
        for (int y = 0; y < frames[f].height; ++y)
          for (int x = 0; x < frames[f].width; ++x)
            p.argb[static_cast<size_t>(top + y) * p.width + x] =
                frames[f].argb[static_cast<size_t>(y) * frames[f].width + x];
      });
}

// A block of ice over `inside`, cracked in pieces once broken.
inline Picture UnderIce(const Picture& inside, bool broken) {
  Picture p = inside;
  if (broken) {
    for (int i = 0; i < 5; ++i) Disc(p, 8 + i * 12, p.height - 4, 5, 0xFFCFE9F6);
    return p;
  }
  for (int y = 4; y < p.height; ++y)
    for (int x = 4; x < p.width - 4; ++x) {
      uint32_t& c = p.argb[static_cast<size_t>(y) * p.width + x];
      const uint32_t r = ((c >> 16) & 0xFF) / 3 + 150, g = ((c >> 8) & 0xFF) / 3 + 160,
                     b = (c & 0xFF) / 3 + 170;
      c = 0xFF000000 | (r << 16) | (g << 8) | b;
    }
  return p;
}

inline Picture Mask() {
  Picture p(56, 64);
  Disc(p, 28, 30, 22, 0xFFE8E0C8);
  Disc(p, 19, 26, 5, 0xFF3A2A2A);
  Disc(p, 37, 26, 5, 0xFF3A2A2A);
  p.Fill(20, 42, 16, 4, 0xFF8A3A2A);
  Disc(p, 28, 56, 6, 0xFFD83A4A);
  return p;
}

inline Picture RoseBush(bool roses) {
  Picture p = Bush(0xFF3F6E34);
  if (roses)
    for (int i = 0; i < 6; ++i) Disc(p, 16 + (i * 13) % 34, 18 + (i * 7) % 22, 5, 0xFFD8344A);
  return p;
}

// The fishing place's pictures: the pond's ripples, a fish leaping, the
// ring that lights it up.
inline Picture Ripples() {
  Picture p(96, 48);
  for (int r = 0; r < 3; ++r)
    for (int a = 0; a < 64; ++a) {
      const double t = a * 6.2831853 / 64;
      const int x = 48 + static_cast<int>((14 + r * 12) * std::cos(t));
      const int y = 24 + static_cast<int>((6 + r * 5) * std::sin(t));
      if (x >= 0 && y >= 0 && x < 96 && y < 48)
        p.argb[static_cast<size_t>(y) * 96 + x] = 0xFFCFE6F6;
    }
  return p;
}

inline Picture Fish() {
  Picture p(48, 32);
  Disc(p, 22, 16, 10, 0xFFC0C8D0);
  Disc(p, 26, 16, 8, 0xFFC0C8D0);
  p.Fill(34, 10, 8, 12, 0xFFA0A8B0);
  Disc(p, 16, 14, 2, 0xFF202020);
  return p;
}

inline Picture Ring() {
  Picture p(96, 48);
  for (int a = 0; a < 128; ++a) {
    const double t = a * 6.2831853 / 128;
    for (int w = 0; w < 3; ++w) {
      const int x = 48 + static_cast<int>((44 - w) * std::cos(t));
      const int y = 24 + static_cast<int>((21 - w) * std::sin(t));
      if (x >= 0 && y >= 0 && x < 96 && y < 48)
        p.argb[static_cast<size_t>(y) * 96 + x] = 0xFFFFE070;
    }
  }
  return p;
}

// A worker fishing: a rod over the water.
inline Picture Rod() {
  Picture p(64, 64);
  for (int i = 0; i < 40; ++i) p.Fill(10 + i, 50 - i, 2, 2, 0xFF6A4A2A);
  p.Fill(50, 10, 1, 40, 0xFFE0E0E0);
  return p;
}

// --- The fishing place's keyframed animation ---

// A node of the picture and size, shown all along; `inner` its children.
inline std::string FishingNode(const std::string& name, const std::string& image, int w, int h,
                               const std::string& channels, const std::string& inner = "") {
  using namespace sample_story;
  return "  <node name=\"" + name + "\" image=\"" + image + "\">\n" + Size(w, h) + channels +
         Channel("Alpha", Key(0, 1)) + Plain() + inner + "  </node>\n";
}

// "fishing1": the ripples with a fish leaping over them (1.2 s); "fishing0":
// calm ripples while the fish come back. Each has its lit ring ("H").
inline std::string FishingDescription() {
  using namespace sample_story;
  const std::string leap = Channel("PosY", Key(0, 0) + Key(0.6f, -26) + Key(1.2f, 0)) +
                           Channel("PosX", Key(0, -16) + Key(1.2f, 16));
  const std::string fish = FishingNode("fish", "fish.png", 48, 32, leap);
  const std::string swell = Channel("ScaleX", Key(0, 1) + Key(0.6f, 1.1f) + Key(1.2f, 1));
  return Root("fishing", "",
              FishingNode("fishing0", "ripples.png", 96, 48, swell,
                          FishingNode("fishing0H", "ring.png", 96, 48, "")) +
                  FishingNode("fishing1", "ripples.png", 96, 48, swell,
                              FishingNode("fishing1H", "ring.png", 96, 48, "") + fish));
}

// --- The level's files ---

inline std::string MapIni() {
  IniText ini("Level 23: the gathering. One section per object, named by its tag.");
  Ground(ini, "gathering_ground");
  Barn(ini, kBarnX, kBarnY);
  const auto gathered = [&](int halfX, int halfY, int supportX, int supportY) {
    ini.Key("boundXS", halfX).Key("boundYS", halfY).Key("supportsAmount", 1);
    ini.Key("supportX", supportX).Key("supportY", supportY);
    ini.Key("Person_Get_Resource_Time", kGatherMs);
  };
  ini.Object("Berries", "berry", "berry").At(kBerryX, kBerryY).Key("layer", 1);
  gathered(30, 26, 0, 40);
  ini.Key("anim0", "gathering_berries").Key("anim1", "gathering_berry_bush");
  ini.Object("FoodBush", "FoodBush", "bush").At(kBushX, kBushY).Key("layer", 1);
  gathered(30, 26, 0, 40);
  ini.Key("anim0", "gathering_fruit").Key("anim1", "gathering_food_bush");
  ini.Key("growingPeriod", kBushRegrowMs).Key("gatherValue", kBushValue);
  ini.Object("Fishing", "FishingPlace", "lake").At(kFishX, kFishY).Key("layer", 1);
  gathered(44, 26, 60, -10);
  // The angler's spot and rod: 35 up to 17 down of its place.
  ini.Key("boundY", -9);
  ini.Key("anim0", "gathering_rod").Key("resourceMax", kFishStock);
  ini.Key("growingPeriod", kFishBackMs).Key("gatherValue", kFishValue);
  ini.Key("animationDirectory", std::string(kDir) + "fishing");
  ini.Key("newAnim", std::string(kDir) + "fishing/fishing.anm2");
  ini.Object("Mask", "mask", "mask").At(kMaskX, kMaskY).Key("layer", 1);
  gathered(28, 32, 0, 45);
  ini.Key("isObstacle", 1).Key("obstacleXS", 20).Key("obstacleYS", 10);
  ini.Key("anim0", "gathering_mask_frozen").Key("anim1", "gathering_mask");
  ini.Object("IceRoses", "roses_bush", "ice_roses_bush").At(kIceRosesX, kIceRosesY);
  gathered(30, 26, 0, 40);
  ini.Key("layer", 1).Key("Person_Repair_Time", kGatherMs);
  ini.Key("anim0", "gathering_roses_frozen").Key("anim1", "gathering_roses");
  ini.Key("anim2", "gathering_roses_picked");
  ini.Object("RoseBush", "simpleroses", "red").At(kRosesX, kRosesY).Key("layer", 1);
  gathered(30, 26, 0, 40);
  ini.Key("anim0", "gathering_roses").Key("anim1", "gathering_roses_picked");
  ini.Object("Merchant", "moneyChanger", "merchant").At(kMerchantX, kMerchantY).Key("layer", 1);
  gathered(20, 32, 40, 20);
  ini.Key("Person_Get_Resource_Time_Food", kTradeFood);
  ini.Key("resource", "Gold").Key("resourceValue", kTradeGold);
  ini.Key("anim0", "gathering_merchant").Key("anim1", "gathering_merchant_wave");
  ini.Key("anim2", "gathering_merchant_bow");
  // The shrine: the castle of the level structures.
  // Its hint window's first line says what it is for: a ruin's work costs
  // nothing here, and it waits for roses only once mended, so the window
  // shows no other line before (the task panel names it plainly).
  ini.Object("Shrine", "castle", "castle").At(kShrineX, kShrineY);
  ini.Key("name", "#OBJ_SHRINE_TO_MEND");
  ini.Key("boundXS", 80).Key("boundYS", 75).Key("supportsAmount", 1);
  ini.Key("supportX", -100).Key("supportY", 40);
  ini.Key("isObstacle", 1).Key("obstacleXS", 70).Key("obstacleYS", 30);
  ini.Key("anim0", "structures_castle_ruin").Key("anim1", "structures_castle");
  ini.Key("anim2", "structures_castle_rebuilt").Key("anim3", "structures_castle_glow");
  ini.Key("max_roses_count", 2);
  ini.Key("Person_Repair_Time", 2000).Key("Person_Uprade_Time", 2000);
  // Its hint window: repaired, it tells how many roses it still waits for.
  ini.Key("childScript", "data/obstacles/icons.ini");
  return ini.Text();
}

inline Level Files() {
  Level level;
  level.number = kLevel;
  level.mapIni = MapIni();
  level.tasks = {
      {"FreeTheHeart", "PickaMask", "", 1},
      {"RebuildShrine", "repair", "Shrine", 1, "", "#OBJ_SHRINE"},
      {"CollectGold", "collectResource", "", 1, "", "", "Gold", kTradeGold},
  };
  level.balance.levelTimeMs = 240000;
  level.balance.goldTimeMs = 100000;
  level.balance.silverTimeMs = 150000;
  level.balance.episode = 3;
  level.balance.start = {3, kStartFood, 0, 0};
  level.ground = GroundPicture();
  return level;
}

inline const Dialog kDialog{kLevel,
                            {"Chief: Winter is near. Gather what the valley gives us.",
                             "Chief: Free the heart from the ice, bring roses to the shrine,",
                             "Chief: and trade our food with the merchant for gold."}};

// A player's win. The merchant wants food the bush and the lake give; the
// shrine, once repaired, waits for two loads of roses before its rebuild.
// The berries are picked on the way, for no task.
inline campaign::LevelPlan Plan() {
  using campaign::Click;
  using campaign::ClickUntil;
  using campaign::WaitEvent;
  using campaign::WaitResource;
  campaign::LevelPlan plan;
  plan.level = kLevel;
  const campaign::Move berries = Click("Berries");
  const std::vector<campaign::Move> mask = {ClickUntil("Mask", kEventMaskDelivered)};
  const std::vector<campaign::Move> shrine = {
      Click("Shrine"), ClickUntil("RoseBush", kEventRosesCargoHome),
      ClickUntil("IceRoses", kEventRosesCargoHome),
      ClickUntil("Shrine", kEventActionCompleted, "Shrine")};
  const std::vector<campaign::Move> gold = {
      Click("Fishing"), Click("FoodBush"), WaitResource(kResourceFood, kTradeFood),
      Click("Merchant"), WaitResource(kResourceGold, kTradeGold)};
  for (const auto& part : {mask, shrine, gold})
    plan.taskOrder.insert(plan.taskOrder.end(), part.begin(), part.end());
  for (const auto& part : {gold, shrine, mask})
    plan.reverseOrder.insert(plan.reverseOrder.end(), part.begin(), part.end());
  for (auto* moves : {&plan.taskOrder, &plan.reverseOrder}) {
    moves->insert(moves->begin(), berries);
    moves->push_back(WaitEvent(kEventAllTasksDone));
  }
  return plan;
}

inline std::vector<SampleFile> MakeFiles() {
  std::vector<SampleFile> files = LevelFiles(Files());
  const std::string dir = kDir;
  const auto [anm2, apl] = sample_story::AnimationFiles(FishingDescription());
  files.push_back({dir + "fishing/fishing.anm2", Picture(0, 0), anm2});
  files.push_back({dir + "fishing/fishing.apl", Picture(0, 0), apl});
  files.push_back({dir + "fishing/ripples.png", Ripples(), {}});
  files.push_back({dir + "fishing/fish.png", Fish(), {}});
  files.push_back({dir + "fishing/ring.png", Ring(), {}});
  files.push_back({dir + "rod.png", Rod(), {}});
  files.push_back({dir + "berry_bush.png", Bush(0xFF2F6A3A), {}});
  files.push_back({dir + "berries.png", Fruit(0xFF3A2A8A), {}});
  files.push_back({dir + "food_bush.png", Bush(0xFF4A7A2A), {}});
  files.push_back({dir + "fruit.png", Fruit(0xFFE8882A), {}});
  files.push_back({dir + "mask_frozen.png", UnderIce(Mask(), false), {}});
  files.push_back({dir + "mask.png", UnderIce(Mask(), true), {}});
  files.push_back({dir + "roses_frozen.png", UnderIce(RoseBush(true), false), {}});
  files.push_back({dir + "roses.png", RoseBush(true), {}});
  files.push_back({dir + "roses_picked.png", RoseBush(false), {}});
  files.push_back({dir + "merchant.png", Frames({Merchant(0), Merchant(1)}), {}});
  files.push_back({dir + "merchant_wave.png", Frames({Merchant(2), Merchant(0)}), {}});
  files.push_back({dir + "merchant_bow.png", Frames({Merchant(3), Merchant(0)}), {}});
  for (SampleFile& file : DialogFiles(kDialog)) files.push_back(file);
  return files;
}

// The castle's hint window over the shrine (the castle's child script lists
// its children by the castle's type).
inline std::string ShrineIcons() {
  IniText ini;
  ini.Section("castle").Key("isList", 1).Key("1", "CastleHint");
  ini.Object("CastleHint", "icon", "hint").At(0, -140).Key("boundXS", 150).Key("boundYS", 40);
  ini.Key("layer", 200);
  return ini.Text();
}

inline std::vector<SampleBlock> MakeBlocks() {
  const std::string dir = kDir;
  const std::string loop = "period=\"1200\" isLoop=\"1\"";
  std::vector<SampleBlock> blocks = {
      AnimationsBlock(
          kBlock,
          Animation("gathering_ground", LevelDir(kLevel) + "ground.png") +
              Animation("gathering_berry_bush", dir + "berry_bush.png") +
              Animation("gathering_berries", dir + "berries.png") +
              Animation("gathering_food_bush", dir + "food_bush.png") +
              Animation("gathering_fruit", dir + "fruit.png") +
              Animation("gathering_rod", dir + "rod.png") +
              Animation("gathering_mask_frozen", dir + "mask_frozen.png") +
              Animation("gathering_mask", dir + "mask.png") +
              Animation("gathering_roses_frozen", dir + "roses_frozen.png") +
              Animation("gathering_roses", dir + "roses.png") +
              Animation("gathering_roses_picked", dir + "roses_picked.png") +
              Animation("gathering_merchant", dir + "merchant.png", 2, loop) +
              Animation("gathering_merchant_wave", dir + "merchant_wave.png", 2, "period=\"800\"") +
              Animation("gathering_merchant_bow", dir + "merchant_bow.png", 2, "period=\"800\"")),
      TextsBlock(kBlock,
                 "#OBJ_SHRINE=the shrine\n#OBJ_SHRINE_TO_MEND=the shrine, to mend with roses\n"),
      // The effects of the mask and the rose bushes that the sample lacks
      // (the pickers' bags have theirs beside the castle in the pass').
      sample_files::IniBlock("data/fx/pyroeffects.ini", kBlock,
                             "[Mask]\nname = data/fx/ice_sparkles.pyro\n\n"
                             "[RoseBush]\nname = data/fx/sparkle.pyro\n"),
      sample_files::IniBlock("data/obstacles/icons.ini", kBlock, ShrineIcons())};
  for (SampleBlock& block : DialogBlocks(kBlock, {kDialog})) blocks.push_back(block);
  return blocks;
}

}  // namespace catalogue_gathering
