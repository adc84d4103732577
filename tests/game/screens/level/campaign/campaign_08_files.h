#pragma once
// Levels 8 and 9 of the campaign (sample/data/maps/8/, 9/), the end of the
// first episode.
//
//   Level 8, "the witch's fires" (a story level): the flying witch comes in
//     as the level starts and throws her two fireballs into the village,
//     each lighting four fires where it lands; the broken well, once
//     repaired, gives the water that puts them out one by one; a farm to
//     build besides.
//   Level 9, "all together": the farm, the gold mine and the warehouse of
//     the earlier levels and gold to collect. The witch comes back: she
//     wakes an old totem with a fireball and lays an evil smoke on the road
//     out; the totem is knocked down, and the smoke clears once every task
//     is done. The episode's comics
//     follow.
//
// The shared pieces are campaign_03_files.h's; the witch, the well and the
// fires look as on their catalogue levels (47 and 25). The test
// SampleCampaign08.FilesAreTheMakersOwn checks the files; QV_UPDATE_SAMPLE=1
// writes them.
#include <string>
#include <vector>

#include "campaign_03_files.h"

namespace campaign_levels {

// --- Level 8: the witch's fires ---

namespace level8 {
inline constexpr int kLevel = 8;
inline constexpr int kWellX = 380, kWellY = 360;
inline constexpr int kFarmX = 560, kFarmY = 220;
inline constexpr int kWellRepairFood = 3, kPutOutFood = 1, kPutOutMs = 1000;
inline constexpr int kFires = 8;
// Where the fires burn: around the two places the witch's fireballs land
// ((590, 639) and (688, 534)), clear of the HUD along the bottom.
inline constexpr int kFirePlaces[8][2] = {{650, 500}, {730, 520}, {530, 600}, {600, 660},
                                          {640, 610}, {700, 580}, {760, 560}, {560, 650}};
inline int FireX(int i) {
  return kFirePlaces[i][0];
}
inline int FireY(int i) {
  return kFirePlaces[i][1];
}

inline Level Make() {
  Level level;
  level.number = kLevel;
  IniText ini("Level 8: the witch's fires. One section per object, named by its tag.");
  Back(ini, kLevel);
  Barn(ini);
  ini.Object("Witch", "Witch_8lvl", "witch").At(150, 90).Key("layer", 6);
  ini.Object("Well", "well", "well").At(kWellX, kWellY);
  ini.Key("boundXS", 35).Key("boundYS", 40).Key("supportsAmount", 1);
  ini.Key("supportX", 0).Key("supportY", 50);
  ini.Key("anim0", "fire_well_broken").Key("anim1", "fire_well");
  ini.Key("Person_Repair_Time", 2000).Key("Person_Repair_Time_Food", kWellRepairFood);
  ini.Key("Person_Get_Resource_Time", 800);
  // The fires carry the tags the witch's fireballs name: each burns from
  // the moment its fireball lands.
  for (int i = 0; i < kFires; ++i) {
    ini.Object("Fire" + std::to_string(i + 1), "fireforwell", "fire").At(FireX(i), FireY(i));
    ini.Key("startOnEffect", 1);
    // Its flames, and no more: 18 each way, 20 up to 27 down of its place
    // (two fires side by side take each its own clicks).
    ini.Key("boundY", 4).Key("boundXS", 18).Key("boundYS", 24).Key("supportsAmount", 1);
    ini.Key("supportX", 0).Key("supportY", 34);
    ini.Key("isObstacle", 1).Key("obstacleXS", 18).Key("obstacleYS", 12);
    ini.Key("anim0", "fire_burning").Key("anim1", "fire_ash");
    ini.Key("Person_Repair_Time", kPutOutMs).Key("Person_Repair_Time_Food", kPutOutFood);
  }
  Farm(ini, "Farm1", kFarmX, kFarmY);
  level.mapIni = ini.Text();
  // The fires' row shows once the mended well can bring them water: the
  // fires burn only from the witch's fireballs, and a row shown at the start
  // would send a person looking for fires not yet there.
  Task fires = OfType("PutOutFires", "PutOutFire", "fire", "#OBJ_FIRES", kFires);
  fires.appearTag = "Well";
  level.taskIni = TaskIni({OfTag("RepairWell", "repair", "Well", "#OBJ_WELL"),
                           OfTag("BuildFarm", "build", "Farm1", "#OBJ_FARM"), fires});
  level.balance.levelTimeMs = 240000;
  level.balance.goldTimeMs = 130000;
  level.balance.silverTimeMs = 180000;
  // 3 + 8 + 5 food of work, 4 to spare.
  level.balance.start = {3, 20, 0, 0};
  level.ground.base = 0xFF8A9A6A;
  level.ground.speckle = 0xFF6E7A52;
  level.ground.stops = {{kWellX, kWellY}, {kFarmX, kFarmY}, {640, 640}};
  level.storyLines[0] = "Chief: The witch! She has set the village on fire!";
  level.storyLines[1] = "Chief: Mend the well and bring water to every fire.";
  return level;
}

// A fire takes water only from the repaired well: in reverse order the
// well is mended after the farm, before the fires. The fires are clicked
// once the witch's second fireball has lit the last of them (waited for
// after the first order, given before it lands).
inline campaign::LevelPlan Plan() {
  using campaign::ClickUntil;
  using campaign::WaitEvent;
  campaign::LevelPlan plan;
  plan.level = kLevel;
  const auto well = ClickUntil("Well", kEventActionCompleted, "Well");
  const auto farm = ClickUntil("Farm1", kEventBuildingBuilt, "Farm1");
  const auto lit = WaitEvent(kEventEvilSmokeCast, "Fire7");
  std::vector<campaign::Move> fires;
  for (int i = 0; i < kFires; ++i)
    fires.push_back(campaign::Click("Fire" + std::to_string(i + 1), 2));
  fires.push_back(WaitEvent(kEventTaskCompleted, "", 6000));
  plan.taskOrder = {well, lit};
  plan.taskOrder.insert(plan.taskOrder.end(), fires.begin(), fires.end());
  plan.taskOrder.push_back(farm);
  plan.taskOrder.push_back(WaitEvent(kEventAllTasksDone));
  plan.reverseOrder = {farm, lit, well};
  plan.reverseOrder.insert(plan.reverseOrder.end(), fires.begin(), fires.end());
  plan.reverseOrder.push_back(WaitEvent(kEventAllTasksDone, "", 6000));
  return plan;
}
}  // namespace level8

// --- Level 9: all together ---

namespace level9 {
inline constexpr int kLevel = 9;
inline constexpr int kFarmX = 460, kFarmY = 240;
inline constexpr int kGoldMineX = 780, kGoldMineY = 230;
inline constexpr int kWarehouseX = 560, kWarehouseY = 560;
inline constexpr int kExitX = 960, kExitY = 690;
inline constexpr int kGold = 6;
// The witch of the totem's scene hovers east of the ruin; her fireball
// leaves her left hand.
inline constexpr int kWitchX = 920, kWitchY = 330;
inline constexpr int kTotemX = 780, kTotemY = 470;
inline constexpr int kTotemFood = 2;

inline Level Make() {
  Level level;
  level.number = kLevel;
  IniText ini("Level 9: all together. One section per object, named by its tag.");
  Back(ini, kLevel);
  Barn(ini, 1, 3);
  Farm(ini, "Farm1", kFarmX, kFarmY);
  GoldMine(ini, "GoldMine1", kGoldMineX, kGoldMineY);
  WarehouseObject(ini, "Warehouse1", kWarehouseX, kWarehouseY, 3);
  // The witch's scene: her fireball wakes the old totem (it rises anew from
  // its ruin); her smoke, the level's way out, starts with her spell and
  // clears when every task is done (the workers then leave through it).
  ini.Object("Witch", "Witch_1lvl", "witch").At(kWitchX, kWitchY).Key("layer", 6);
  ini.Object("Totem11", "totem", "totem").At(kTotemX, kTotemY);
  ini.Key("boundXS", 30).Key("boundYS", 70).Key("supportsAmount", 1);
  ini.Key("supportX", -60).Key("supportY", 50);
  ini.Key("anim0", "stones_totem").Key("anim1", "stones_totem_crumble");
  ini.Key("animDelta2x", 0).Key("animDelta2y", 50);
  ini.Key("effectName", "EvilStone").Key("effectName2", "");
  ini.Key("Person_Repair_Time", 2000).Key("Person_Repair_Time_Food", kTotemFood);
  ini.Object("EvilSmoke1", "fx", "evilsmoke").At(kExitX, kExitY).Key("layer", 5);
  ini.Key("supportsAmount", 1).Key("supportX", -40).Key("supportY", 0);
  ini.Key("effectname", "EvilSmoke").Key("startOnEffect", 1);
  level.mapIni = ini.Text();
  // The task panel holds four rows: the gold mine's repair is no task of
  // its own, the gold asks for it.
  level.taskIni = TaskIni({OfTag("BuildFarm", "build", "Farm1", "#OBJ_FARM"),
                           OfTag("RepairWarehouse", "repair", "Warehouse1", "#OBJ_WAREHOUSE"),
                           Collect("CollectGold", "Gold", kGold),
                           OfTag("KnockDownTotem", "remove", "Totem11", "#OBJ_C9_TOTEM")});
  level.balance.levelTimeMs = 180000;
  level.balance.goldTimeMs = 100000;
  level.balance.silverTimeMs = 140000;
  // 5 + 4 + 3 + 2 food of work (and 3 for the barn's floor), 3 to spare.
  level.balance.start = {2, 20, 0, 0};
  level.ground.base = 0xFF7E9E70;
  level.ground.speckle = 0xFF6C8A60;
  level.ground.stops = {{kFarmX, kFarmY},
                        {kGoldMineX, kGoldMineY},
                        {kWarehouseX, kWarehouseY},
                        {kTotemX, kTotemY},
                        {kExitX, kExitY}};
  level.ground.ponds = {{320, 160}};
  level.texts = "#OBJ_C9_TOTEM=the witch's totem\n";
  return level;
}

// The gold comes once the gold mine works: it is waited for last. A totem
// knocked down before the witch's fireball lands would stand again for
// good: in reverse order the plan waits for the hit (long past when the
// task order comes to the totem).
inline campaign::LevelPlan Plan() {
  using campaign::ClickUntil;
  using campaign::WaitEvent;
  using campaign::WaitResource;
  campaign::LevelPlan plan;
  plan.level = kLevel;
  const auto farm = ClickUntil("Farm1", kEventBuildingBuilt, "Farm1");
  const auto gold = ClickUntil("GoldMine1", kEventActionCompleted, "GoldMine1");
  const auto warehouse = ClickUntil("Warehouse1", kEventActionCompleted, "Warehouse1");
  const auto raised = WaitEvent(kEventEvilSmokeCast, "Totem11");
  const auto totem = ClickUntil("Totem11", kEventActionCompleted, "Totem11");
  plan.taskOrder = {farm, warehouse, gold, totem, WaitEvent(kEventAllTasksDone)};
  plan.reverseOrder = {
      raised, totem, gold, WaitResource(3, kGold), warehouse, farm, WaitEvent(kEventAllTasksDone)};
  return plan;
}
}  // namespace level9

namespace episode1_08 {
inline std::vector<Level> Levels() {
  return {level8::Make(), level9::Make()};
}
inline std::vector<SampleFile> MakeFiles() {
  std::vector<SampleFile> files;
  for (const Level& level : Levels())
    for (SampleFile& file : LevelFiles(level)) files.push_back(std::move(file));
  return files;
}
inline std::vector<SampleBlock> MakeBlocks() {
  std::vector<SampleBlock> blocks;
  for (const Level& level : Levels())
    for (SampleBlock& block : LevelBlocks(level)) blocks.push_back(std::move(block));
  return blocks;
}
}  // namespace episode1_08

}  // namespace campaign_levels
