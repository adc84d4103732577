#pragma once
// The sample's catalogue level 22 (sample/data/maps/22/) and the bonus data
// it uses, made here so that they can be made again: sacks of food and ore
// (the food fades in, the ore has a life time), a worker waiting to join, a
// place that grows a food sack back every five seconds and one that grows
// the "Gold" section of data/bonus/bonuses.ini, a respawn sphere that fills
// the bonus charge, and four ice statues, one of which hides a surprise.
// A story level of the campaign: the chief's dialog opens it, and finding
// the statues' surprise is its story task. Opened with the developer flag
// Game_Test_Level=22.
#include <cstdint>
#include <string>
#include <vector>

#include "campaign_level_kit.h"
#include "campaign_plan.h"
#include "engine/render/font_fixtures.h"
#include "game/entry/sample_start_files.h"
#include "game/rules/game_event_ids.h"
#include "support/map_bin_writer.h"

namespace catalogue_bonuses {

using font_fixtures::Picture;
using sample_start::Disc;

inline constexpr int kLevel = 22;
// Where things stand; the tests click here.
inline constexpr int kBarnX = 160, kBarnY = 420;
inline constexpr int kFoodX = 400, kFoodY = 320, kFoodValue = 5;
inline constexpr int kOreX = 470, kOreY = 430, kOreLifeMs = 120000;
inline constexpr int kWorkerX = 330, kWorkerY = 580;
inline constexpr int kFoodPlaceX = 640, kFoodPlaceY = 290, kFoodPlaceValue = 3;
inline constexpr int kPlacePeriodMs = 5000;
inline constexpr int kGoldPlaceX = 720, kGoldPlaceY = 470;
inline constexpr int kSphereX = 880, kSphereY = 250, kSphereGrowMs = 6000;
inline constexpr int kStatueY = 660;
inline constexpr int kStatueX[4] = {560, 660, 760, 860};
inline constexpr int kPickMs = 1500;
inline constexpr int kStartFood = 4;
inline constexpr int kBonusMaxTimeMs = 60000;
inline constexpr uint32_t kSnowyMeadow = 0xFF8FB59A;

// The meadow under a thin snow, a path from the barn along the things to
// fetch, and a frozen pond beside the statues.
inline Picture Ground() {
  Picture p(1024, 768);
  p.Fill(0, 0, 1024, 768, kSnowyMeadow);
  for (int i = 0; i < 80; ++i) {
    const int x = (i * 211) % 1000 + 10, y = (i * 97) % 740 + 10;
    p.Fill(x, y, 5, 3, 0xFFE8F0F2);
  }
  p.Fill(kBarnX + 60, kBarnY + 80, 880 - kBarnX - 60, 22, 0xFFC8B890);
  p.Fill(860, 270, 22, kBarnY + 102 - 270, 0xFFC8B890);
  Disc(p, 710, 720, 120, 0xFFB8D8EE);
  Disc(p, 690, 730, 60, 0xFFD2E8F6);
  return p;
}

inline Picture FoodSack() {
  Picture p(36, 32);
  Disc(p, 18, 20, 12, 0xFF9A6B36);
  p.Fill(12, 4, 12, 8, 0xFF9A6B36);
  p.Fill(11, 9, 14, 3, 0xFF5A3A1A);
  Disc(p, 18, 6, 4, 0xFFE8C860);
  return p;
}

inline Picture OreHeap() {
  Picture p(40, 28);
  Disc(p, 20, 28, 18, 0xFF7A7A86);
  Disc(p, 12, 22, 6, 0xFF9A9AA8);
  Disc(p, 26, 18, 5, 0xFF5E5E6A);
  p.Fill(18, 20, 4, 3, 0xFFB87333);
  return p;
}

inline Picture GoldCoins() {
  Picture p(36, 24);
  for (int i = 0; i < 4; ++i) Disc(p, 8 + i * 7, 16 - (i % 2) * 4, 6, 0xFFE8B820);
  Disc(p, 18, 12, 3, 0xFFFFE070);
  return p;
}

// A worker who waits to join: green shirt, arms up.
inline Picture WorkerBonus() {
  Picture p(28, 42);
  Disc(p, 14, 8, 6, 0xFFF2C9A0);
  p.Fill(8, 15, 12, 14, 0xFF3C9A4A);
  p.Fill(2, 6, 4, 12, 0xFF3C9A4A);
  p.Fill(22, 6, 4, 12, 0xFF3C9A4A);
  p.Fill(9, 29, 4, 13, 0xFF3A2A1A);
  p.Fill(15, 29, 4, 13, 0xFF3A2A1A);
  return p;
}

// A ring of stones where a place keeps its bonus.
inline Picture Place() {
  Picture p(56, 28);
  for (int i = 0; i < 10; ++i) {
    const int x = 28 + (i < 5 ? -1 : 1) * (4 + (i % 5) * 5);
    const int y = 14 + ((i % 5) - 2) * 3;
    Disc(p, x, y, 3, 0xFF6E6A64);
  }
  return p;
}

// Stacked frames: the sphere growing from a seed to full size.
inline Picture SphereGrowing(int frames) {
  Picture p(44, 44 * frames);
  for (int f = 0; f < frames; ++f) {
    const int r = 4 + f * 16 / (frames - 1);
    Disc(p, 22, 44 * f + 22, r, 0xFF4F7FE0);
    Disc(p, 22 - r / 3, 44 * f + 22 - r / 3, r / 3, 0xFFB8D0FF);
  }
  return p;
}

inline Picture Sphere() {
  Picture p(44, 44);
  Disc(p, 22, 22, 20, 0xFF4F7FE0);
  Disc(p, 16, 16, 7, 0xFFB8D0FF);
  return p;
}

// The sphere giving its light away: a glow ring that widens.
inline Picture SphereShine(int frames) {
  Picture p(60, 60 * frames);
  for (int f = 0; f < frames; ++f) {
    Disc(p, 30, 60 * f + 30, 20 + f * 3, 0x80FFF4B0);
    Disc(p, 30, 60 * f + 30, 20, 0xFF4F7FE0);
    Disc(p, 24, 60 * f + 24, 7, 0xFFFFFFFF);
  }
  return p;
}

// An ice statue; `crack` 0 whole to 3 in pieces.
inline Picture Statue(int crack) {
  Picture p(36, 60);
  const uint32_t ice = 0xFFBFE3F5, shade = 0xFF8FC3DF;
  p.Fill(8, 50, 20, 10, shade);
  if (crack < 3) {
    Disc(p, 18, 12, 8, ice);
    p.Fill(10, 20, 16, 30, ice);
    for (int c = 0; c < crack; ++c) p.Fill(12 + c * 5, 18 + c * 9, 2, 16, 0xFF5F93AF);
  } else {
    Disc(p, 10, 54, 5, ice);
    Disc(p, 26, 55, 4, ice);
    Disc(p, 18, 48, 3, shade);
  }
  return p;
}

inline Picture Frames(const std::vector<Picture>& frames) {
  Picture p(frames[0].width, frames[0].height * static_cast<int>(frames.size()));
  for (size_t f = 0; f < frames.size(); ++f)
    for (int y = 0; y < frames[f].height; ++y)
      for (int x = 0; x < frames[f].width; ++x)
        p.argb[(f * frames[f].height + y) * p.width + x] = frames[f].argb[y * frames[f].width + x];
  return p;
}

// The surprise: a girl in red freed from the ice.
inline Picture Freed() {
  Picture p = Statue(3);
  Disc(p, 18, 14, 6, 0xFFF2C9A0);
  p.Fill(12, 20, 12, 22, 0xFFC83A3A);
  p.Fill(13, 42, 4, 10, 0xFF3A2A1A);
  p.Fill(19, 42, 4, 10, 0xFF3A2A1A);
  return p;
}

// The catalogue's animations, in the sample's one catalogue file.
inline std::string AnimationEntries() {
  return R"(  <Animation id="catalogue22_ground" path="data/maps/22/ground.png" frames="1"/>
  <Animation id="catalogue_food" path="data/bonus/food.png" frames="1"/>
  <Animation id="catalogue_ore" path="data/bonus/ore.png" frames="1"/>
  <Animation id="catalogue_gold" path="data/bonus/gold.png" frames="1"/>
  <Animation id="catalogue_worker_bonus" path="data/bonus/worker.png" frames="1"/>
  <Animation id="catalogue_place" path="data/bonus/place.png" frames="1"/>
  <Animation id="catalogue_sphere" path="data/bonus/sphere.png" frames="1"/>
  <Animation id="catalogue_sphere_grow" path="data/bonus/sphere_grow.png" period="6000" frames="6" StickOnEnd="1"/>
  <Animation id="catalogue_sphere_shine" path="data/bonus/sphere_shine.png" period="1000" frames="4" StickOnEnd="1"/>
  <Animation id="catalogue_statue" path="data/bonus/statue.png" frames="1"/>
  <Animation id="catalogue_statue_surprise" path="data/bonus/statue_surprise.png" period="1200" frames="4" StickOnEnd="1"/>
  <Animation id="catalogue_statue_broken" path="data/bonus/statue_broken.png" frames="1"/>
  <Animation id="catalogue_statue_freed" path="data/bonus/statue_freed.png" frames="1"/>
)";
}

inline std::string At(int x, int y) {
  return "x=" + std::to_string(x) + "\ny=" + std::to_string(y) + "\n";
}

inline std::string BonusesIni() {
  const auto section = [](const char* name, const char* look, int halfWidth, int halfHeight) {
    return std::string("[") + name + "]\ntype=bonus\nsubType=" + name + "\nanim0=" + look +
           "\nresource=" + name + "\nresourceValue=1\nboundXS=" + std::to_string(halfWidth) +
           "\nboundYS=" + std::to_string(halfHeight) +
           "\nsupportY=26\nPerson_Get_Resource_Time=" + std::to_string(kPickMs) + "\n";
  };
  return "; The bonuses places and spawners make: one section per bonus, the bonus first.\n" +
         section("Worker", "catalogue_worker_bonus", 14, 21) +
         section("Food", "catalogue_food", 18, 16) + section("Ore", "catalogue_ore", 20, 14) +
         section("Gold", "catalogue_gold", 18, 12);
}

inline std::string MapIni() {
  std::string text =
      "; Catalogue level 22: bonuses, bonus places, the respawn sphere and ice statues.\n"
      "[Ground]\ntype=simple\nsubType=back\nlayer=-10\n" +
      At(512, 384) + "anim0=catalogue22_ground\n" + "[Barn1]\ntype=building\nsubType=barn\n" +
      At(kBarnX, kBarnY) +
      "boundXS=80\nboundYS=65\nsupportsAmount=1\nsupportX=0\nsupportY=80\nanim0=sample_barn\n";
  const auto bonus = [](const char* tag, const char* subType, int x, int y, const char* look,
                        const char* kind, int value, const std::string& extra) {
    return std::string("[") + tag + "]\ntype=bonus\nsubType=" + subType + "\n" + At(x, y) +
           "anim0=" + look + "\nresource=" + kind + "\nresourceValue=" + std::to_string(value) +
           "\nboundXS=20\nboundYS=18\nsupportY=26\nPerson_Get_Resource_Time=" +
           std::to_string(kPickMs) + "\n" + extra;
  };
  text += bonus("FoodSack", "food", kFoodX, kFoodY, "catalogue_food", "Food", kFoodValue,
                "isSmoothAppear=1\n");
  text += bonus("OreSack", "ore", kOreX, kOreY, "catalogue_ore", "Ore", 4,
                "lifeTime=" + std::to_string(kOreLifeMs) + "\n");
  text +=
      bonus("NewWorker", "worker", kWorkerX, kWorkerY, "catalogue_worker_bonus", "Worker", 1, "");
  text += "[FoodPlace]\ntype=bonusPlace\nsubType=bonusPlace\n" + At(kFoodPlaceX, kFoodPlaceY) +
          "anim0=catalogue_place\nsupportY=26\nresource=Food\nresourceValue=" +
          std::to_string(kFoodPlaceValue) + "\nperiod=" + std::to_string(kPlacePeriodMs) + "\n";
  text += "[GoldPlace]\ntype=bonusPlace\nsubType=bonusPlace\n" + At(kGoldPlaceX, kGoldPlaceY) +
          "anim0=catalogue_place\nsupportY=26\nscoreBonus=Gold\nperiod=8000\n";
  text += "[Sphere]\ntype=bonusrespawn\nsubType=sphere\n" + At(kSphereX, kSphereY) +
          "anim0=catalogue_sphere\nanim1=catalogue_sphere_grow\nanim2=catalogue_sphere_shine\n"
          "boundXS=22\nboundYS=22\nsupportY=34\nPerson_Get_Resource_Time=1000\ngrowingPeriod=" +
          std::to_string(kSphereGrowMs) + "\n";
  for (int i = 0; i < 4; ++i) {
    text += "[Statue" + std::to_string(i + 1) + "]\ntype=bonusicestatue\nsubType=icestatue\n" +
            At(kStatueX[i], kStatueY) +
            "anim0=catalogue_statue\nanim1=catalogue_statue_surprise\n"
            "anim2=catalogue_statue_broken\nanim3=catalogue_statue_freed\n"
            "boundXS=18\nboundYS=30\nsupportY=40\nPerson_Repair_Time=2000\n";
  }
  return text;
}

inline std::string TaskIni() {
  return "; Catalogue level 22's tasks.\n"
         "[FindTheSurprise]\ntype=FindWinterDaughter\norder=1\nobjectsMax=1\n"
         "[CollectFood]\ntype=collectResource\norder=2\nresource=Food\nresourceValue=25\n";
}

inline std::string BalanceIni() {
  return "[Main]\ntLevelTime=600000\ntGoldTime=300000\ntSilverTime=450000\n"
         "iEpisode=3\nbIsFog=0\niWorkersSkin=0\nMinuteTime=12000\n"
         "[Resources]\nWorker=2\nFood=" +
         std::to_string(kStartFood) +
         "\nOre=0\nGold=0\n"
         "[ResourcesMax]\nWorker=10\nFood=30\nOre=30\nGold=30\n"
         "[ResourceHarvest]\nWorker=1\nFood=1\nOre=1\nGold=1\n"
         "[Bonuses]\nBonusMaxTime=" +
         std::to_string(kBonusMaxTimeMs) + "\nBonusStartTime=0\n";
}

// No objects of its own (they come from map.ini), a free path grid and a
// clear fog.
inline std::string MapBin() {
  testing_support::MapBinWriter writer;
  writer.FillFog(0.0f);
  const std::vector<uint8_t> bytes = writer.Bytes();
  return std::string(bytes.begin(), bytes.end());
}

struct File {
  std::string path;  // below the sample folder
  Picture picture = Picture(0, 0);
  std::string bytes;  // files that are no pictures
};

inline const campaign_kit::Dialog kDialog{
    kLevel, {"Chief: One of the ice statues hides a surprise. And we need food for winter!"}};

inline std::vector<File> MakeFiles() {
  const Picture none(0, 0);
  std::vector<File> dialog;
  for (const sample_files::SampleFile& file : campaign_kit::DialogFiles(kDialog))
    dialog.push_back({file.path, none, file.bytes});
  std::vector<File> files = {
      {"data/maps/22/map.ini", none, MapIni()},
      {"data/maps/22/task.ini", none, TaskIni()},
      {"data/maps/22/balance.ini", none, BalanceIni()},
      {"data/maps/22/map.bin", none, MapBin()},
      {"data/maps/22/ground.png", Ground(), {}},
      {"data/bonus/bonuses.ini", none, BonusesIni()},
      {"data/bonus/food.png", FoodSack(), {}},
      {"data/bonus/ore.png", OreHeap(), {}},
      {"data/bonus/gold.png", GoldCoins(), {}},
      {"data/bonus/worker.png", WorkerBonus(), {}},
      {"data/bonus/place.png", Place(), {}},
      {"data/bonus/sphere.png", Sphere(), {}},
      {"data/bonus/sphere_grow.png", SphereGrowing(6), {}},
      {"data/bonus/sphere_shine.png", SphereShine(4), {}},
      {"data/bonus/statue.png", Statue(0), {}},
      {"data/bonus/statue_surprise.png", Frames({Statue(1), Statue(2), Statue(3), Freed()}), {}},
      {"data/bonus/statue_broken.png", Statue(3), {}},
      {"data/bonus/statue_freed.png", Freed(), {}},
  };
  files.insert(files.end(), dialog.begin(), dialog.end());
  return files;
}

// Its blocks of the shared files: the dialog (the story task's title is the
// task panel's own for its type).
inline std::vector<sample_files::SampleBlock> MakeBlocks() {
  const std::string name = campaign_kit::BlockName(kLevel, "bonuses");
  std::vector<sample_files::SampleBlock> blocks;
  for (sample_files::SampleBlock& block : campaign_kit::DialogBlocks(name, {kDialog}))
    blocks.push_back(block);
  return blocks;
}

// A player's win: the worker waiting to join fetched first (in the
// normal mode an order waits for a free worker); the statues broken (the
// second or the third holds the surprise), the sack and the bonus place's
// food until the store holds 25, in either order.
inline campaign::LevelPlan Plan() {
  using campaign::Click;
  using campaign::ClickUntil;
  using campaign::WaitEvent;
  using campaign::WaitResource;
  campaign::LevelPlan plan;
  plan.level = kLevel;
  const campaign::Move worker = ClickUntil("NewWorker", kEventCargoStored);
  const std::vector<campaign::Move> statues = {Click("Statue1"), Click("Statue2"),
                                               ClickUntil("Statue3", kEventStatueSurprise)};
  // 4 + the sack's 5 + six of the place's 3: six pick-ups, each after the
  // place has grown its bonus back.
  std::vector<campaign::Move> food = {Click("FoodSack")};
  for (int i = 0; i < 5; ++i)
    food.push_back(campaign::ClickPlaceBonusUntil("FoodPlace", kEventBonusPlaceBonus));
  food.push_back(campaign::ClickPlaceBonus("FoodPlace"));
  food.push_back(WaitResource(kResourceFood, 25));
  plan.taskOrder = {worker};
  plan.taskOrder.insert(plan.taskOrder.end(), statues.begin(), statues.end());
  plan.taskOrder.insert(plan.taskOrder.end(), food.begin(), food.end());
  plan.taskOrder.push_back(WaitEvent(kEventAllTasksDone));
  plan.reverseOrder = {worker};
  plan.reverseOrder.insert(plan.reverseOrder.end(), food.begin(), food.end());
  plan.reverseOrder.insert(plan.reverseOrder.end(), statues.begin(), statues.end());
  plan.reverseOrder.push_back(WaitEvent(kEventAllTasksDone));
  return plan;
}

}  // namespace catalogue_bonuses
