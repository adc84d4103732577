#pragma once
// Levels 52 and 51 of the campaign (sample/data/maps/52/, 51/), the sixth
// episode and the story's end, both story levels that open with their
// dialog; made with the kit of campaign_44_files.h. On the global map they
// are the last two story buttons, 52 before 51.
//
//   Level 52, "Rollo's bargain": Rollo has come back for the merman of the
//     lake in the east. A worker strikes the merman's bargain; then
//     Rollo, sent a worker, walks round to the merman behind the cut-scene's
//     bars, takes him (the merman beaten) and leaves by the road out in the
//     south-east. A farm to build and a gold mine whose gold is collected
//     besides.
//   Level 51, "the witch's last stand", the story's finale (the ending's
//     comics and the win screen follow): the witch's necromancers hold the
//     gap of the ridge before her lair and the gold; once both are driven
//     away she flies down into the gap and closes it herself until the
//     warrior and the exorcist beat her. On the meadow she has frozen a
//     block of ice that three workers break together (it shatters with the
//     keyframed maps/52/ice_destroy.anm2 that level 27 shares).
//
// The test SampleCampaign51.FilesAreTheMakersOwn checks the files;
// QV_UPDATE_SAMPLE=1 writes them.
#include <string>
#include <vector>

#include "campaign_44_files.h"
#include "catalogue_witches_files.h"
#include "game/objects/level/witches/witch_47.h"

namespace campaign_levels {

// --- Level 52: Rollo's bargain ---

namespace level52 {
inline constexpr int kLevel = 52;
// The lake of the east: its water is drawn to kLakeR, and the path grid is
// closed within kLakeR - 20 of its centre.
inline constexpr int kLakeX = 1060, kLakeY = 340, kLakeR = 230;
inline constexpr uint32_t kLakeWater = 0xFF3C78B4, kLakeShine = 0xFF5A94CC;
inline constexpr int kMermanX = 900, kMermanY = 330;
inline constexpr int kShoreX = 800, kShoreY = 390;
inline constexpr int kRolloX = 470, kRolloY = 400;
inline constexpr int kExitX = 840, kExitY = 680;
inline constexpr int kFarmX = 300, kFarmY = 250;
inline constexpr int kGoldMineX = 620, kGoldMineY = 600;
inline constexpr int kMermanFood = 4, kRolloFood = 3, kGold = 4;

inline Level Make() {
  Level level;
  level.number = kLevel;
  IniText ini("Level 52: Rollo's bargain. One section per object, named by its tag.");
  Back(ini, kLevel);
  Barn(ini);
  // As on the catalogue's level 29, with the bargain still to strike.
  ini.Object("Merman", "merman", "merman").At(kMermanX, kMermanY);
  ini.Key("boundXS", 45).Key("boundYS", 35).Key("supportsAmount", 1);
  ini.Key("supportX", kShoreX - kMermanX).Key("supportY", kShoreY - kMermanY);
  ini.Key("anim0", "rollo_merman").Key("anim1", "rollo_merman_done");
  ini.Key("Person_Repair_Time", 1500).Key("Person_Repair_Time_Food", kMermanFood);
  ini.Object("Rollo", "rollo_25", "rollo").At(kRolloX, kRolloY).Key("layer", 1);
  // His picture is centred on where he stands; so is where a click finds him.
  ini.Key("boundXS", 30).Key("boundYS", 40).Key("supportsAmount", 1);
  ini.Key("supportX", 0).Key("supportY", 20);
  ini.Key("anim0", "rollo_idle").Key("anim1", "rollo_gesture");
  for (int d = 0; d < 8; ++d)
    ini.Key("anim" + std::to_string(d + 2), "rollo_walk" + std::to_string(d));
  ini.Key("anim10", "rollo_taking");
  ini.Key("Person_Repair_Time", 1200).Key("Person_Repair_Time_Food", kRolloFood);
  // The road out Rollo leaves by: a signpost.
  ini.Object("Exit", "creature", "simple").At(kExitX, kExitY).Key("layer", 1);
  ini.Key("boundXS", 20).Key("boundYS", 30).Key("anim0", "rollo_exit");
  ini.Key("idlePeriodMin", 4000).Key("idlePeriodMax", 8000);
  Farm(ini, "Farm1", kFarmX, kFarmY);
  GoldMine(ini, "GoldMine1", kGoldMineX, kGoldMineY);
  level.mapIni = ini.Text();
  level.taskIni = TaskIni({OfTag("DefeatMerman", "DefeatMerman", "", "#OBJ_MERMAN"),
                           OfTag("BuildFarm", "build", "Farm1", "#OBJ_FARM"),
                           OfTag("RepairGoldMine", "repair", "GoldMine1", "#OBJ_GOLD_MINE"),
                           Collect("CollectGold", "Gold", kGold)});
  level.balance.episode = 6;
  level.balance.levelTimeMs = 180000;
  level.balance.goldTimeMs = 100000;
  level.balance.silverTimeMs = 140000;
  // 4 + 3 for the merman and Rollo, 5 + 4 of work, 4 to spare.
  level.balance.start = {3, 20, 0, 0};
  level.ground.base = 0xFF7CA458;
  level.ground.speckle = 0xFF6A9048;
  level.ground.stops = {{kFarmX, kFarmY}, {kRolloX, kRolloY}, {kShoreX, kShoreY}, {kExitX, 640}};
  level.storyLines[0] = "Chief: Rollo has come back across the lake for the merman.";
  level.storyLines[1] = "Chief: Strike the merman's bargain, then let Rollo take him away.";
  return level;
}

inline Picture Ground(const Level& level) {
  Picture p = campaign_levels::Ground(level.ground);
  Disc(p, kLakeX, kLakeY, kLakeR, kLakeWater);
  Disc(p, kLakeX - 60, kLakeY + 40, 90, kLakeShine);
  return p;
}

// The lake: terrain a search never crosses.
inline std::vector<sample_files::GridCell> LakeCells() {
  std::vector<sample_files::GridCell> cells;
  const int r = kLakeR - 20;
  for (int y = 0; y < 77; ++y)
    for (int x = 0; x < 103; ++x) {
      const int dx = x * 10 + 5 - kLakeX, dy = y * 10 + 5 - kLakeY;
      if (dx * dx + dy * dy <= r * r) cells.push_back({x, y, 0, 1});
    }
  return cells;
}

inline std::vector<SampleFile> Files() {
  const Level level = Make();
  std::vector<SampleFile> files = LevelFiles(level);
  for (SampleFile& file : files) {
    if (file.path == Dir(kLevel) + "ground.png") file.picture = Ground(level);
    if (file.path == Dir(kLevel) + "map.bin")
      file.bytes = sample_files::MapBinOfIniLevel(0.0f, LakeCells());
  }
  return files;
}

// The merman's bargain first, then Rollo: he is clicked once the merman
// has acted, and his walk halts the clock (and the workers) until the
// level runs again after he has taken the merman.
inline campaign::LevelPlan Plan() {
  using campaign::ClickUntil;
  using campaign::WaitEvent;
  using campaign::WaitResource;
  campaign::LevelPlan plan;
  plan.level = kLevel;
  const std::vector<campaign::Move> merman = {ClickUntil("Merman", kEventMermanActs),
                                              ClickUntil("Rollo", kEventRolloAtExit),
                                              WaitEvent(kEventResume)};
  const auto farm = ClickUntil("Farm1", kEventBuildingBuilt, "Farm1");
  const auto mine = ClickUntil("GoldMine1", kEventActionCompleted, "GoldMine1");
  plan.taskOrder = merman;
  plan.taskOrder.insert(plan.taskOrder.end(),
                        {farm, mine, WaitResource(3, kGold), WaitEvent(kEventAllTasksDone)});
  plan.reverseOrder = {mine, WaitResource(3, kGold), farm};
  plan.reverseOrder.insert(plan.reverseOrder.end(), merman.begin(), merman.end());
  plan.reverseOrder.push_back(WaitEvent(kEventAllTasksDone));
  return plan;
}
}  // namespace level52

// --- Level 51: the witch's last stand ---

namespace level51 {
inline constexpr int kLevel = 51;
inline constexpr int kWarriorHutX = 330, kWarriorHutY = 300;
inline constexpr int kExorcistHutX = 520, kExorcistHutY = 170;
// The ridge down the map, its one gap; the necromancers close the gap
// between them, the witch at her fighting place in it.
inline constexpr episode5::Cliff kRidge = {660, 700, 390, 450};
inline constexpr int kNecroX = 680, kNecro1Y = 405, kNecro2Y = 435;
inline constexpr int kFightX = 680, kFightY = 420;
inline constexpr int kWitchX = 860, kWitchY = 170;
inline constexpr int kGoldX = 860, kGoldY = 430;
inline constexpr int kIceX = 430, kIceY = 600;
inline constexpr int kFightGold = 2, kIceFood = 3, kStartGold = 5, kGoldSack = 5;

inline Level Make() {
  Level level;
  level.number = kLevel;
  IniText ini("Level 51: the witch's last stand. One section per object, named by its tag.");
  Back(ini, kLevel);
  Barn(ini);
  episode5::Hut(ini, "WarriorHut1", "WarriorHut", "Warrior", kWarriorHutX, kWarriorHutY, 0);
  episode5::Hut(ini, "ExorcistHut1", "ExorcistHut", "Exorcist", kExorcistHutX, kExorcistHutY, 0);
  // As on the catalogue's level 47.
  ini.Object("Witch", "Witch_47lvl", "witch").At(kWitchX, kWitchY).Key("layer", 6);
  ini.Key("boundXS", 30).Key("boundYS", 40).Key("supportsAmount", 1);
  ini.Key("supportX", -70).Key("supportY", 0);
  ini.Key("isObstacle", 1).Key("obstacleXS", 30).Key("obstacleYS", 40);
  ini.Key("workerType", "Warrior").Key("name", "#OBJ_WITCH");
  ini.Key("Person_Get_Resource_Time", 2500).Key("Person_Get_Resource_Time_Gold", kFightGold);
  ini.Key("targetX", kFightX).Key("targetY", kFightY);
  const char* const slots[] = {"Witch_idle_w", "Witch_laugh_w", "Witch_cast_w", "FlyingWitch_move",
                               "Witch_idle_w", "Witch_laugh_w", "Witch_cast_w"};
  for (int i = 0; i < 7; ++i) ini.Key("anim" + std::to_string(i), slots[i]);
  ini.Key("childScript", "data/obstacles/icons.ini");
  for (int i = 0; i < 2; ++i) {
    ini.Object(i == 0 ? "Necro_SE1" : "Necro_SE2", "bonus", "necro")
        .At(kNecroX, i == 0 ? kNecro1Y : kNecro2Y)
        .Key("layer", 3);
    catalogue_witches::NecroBounds(ini);
    ini.Key("supportsAmount", 1);
    ini.Key("supportX", -50).Key("supportY", 0);
    ini.Key("isObstacle", 1).Key("obstacleXS", 20).Key("obstacleYS", 15);
    ini.Key("anim0", "witches_necro").Key("anim1", "witches_necro_raise");
    ini.Key("idlePeriodMin", 1500).Key("idlePeriodMax", 3000);
    ini.Key("Person_Get_Resource_Time", 800);
  }
  ini.Object("Gold1", "bonus", "gold").At(kGoldX, kGoldY).Key("layer", 2);
  ini.Key("boundXS", 18).Key("boundYS", 14).Key("supportX", -30).Key("supportY", 0);
  ini.Key("anim0", "witches_gold").Key("resource", "Gold").Key("resourceValue", kGoldSack);
  ini.Key("Person_Get_Resource_Time", 800);
  // The big ice of level 27: a worker at each of its three sides.
  ini.Object("Ice1", "bigice", "bigice").At(kIceX, kIceY).Key("layer", 1);
  ini.Key("boundXS", 55).Key("boundYS", 40).Key("isObstacle", 1);
  ini.Key("obstacleXS", 50).Key("obstacleYS", 35).Key("supportsAmount", 3);
  ini.Key("supportX", -80).Key("supportY", 20).Key("support1X", 80).Key("support1Y", 20);
  ini.Key("support2X", 0).Key("support2Y", 70).Key("anim0", "together_ice");
  ini.Key("Person_Repair_Time", 2000).Key("Person_Repair_Time_Food", kIceFood);
  level.mapIni = ini.Text();
  level.taskIni = TaskIni({OfTag("BreakTheIce", "remove", "Ice1", "#OBJ_WITCH_ICE"),
                           OfType("DriveTheNecromancers", "pick", "necro", "#OBJ_NECROS", 2),
                           OfTag("FetchTheGold", "pick", "Gold1", "#OBJ_WITCH_GOLD")});
  level.taskIni = episode5::WithKey(level.taskIni, "DriveTheNecromancers", "isRemove=1");
  level.balance.episode = 6;
  level.balance.levelTimeMs = 180000;
  level.balance.goldTimeMs = 100000;
  level.balance.silverTimeMs = 140000;
  // 3 food for the ice, 2 gold for the fight.
  level.balance.start = {3, 8, 0, kStartGold};
  level.ground.base = 0xFF5A7A58;
  level.ground.speckle = 0xFF4A6848;
  level.ground.stops = {{kWarriorHutX, kWarriorHutY}, {kIceX - 80, kIceY}, {600, kFightY}};
  level.texts = "#OBJ_WITCH_ICE=the witch's ice\n";
  level.storyLines[0] = "Chief: The witch is back, and her necromancers hold the pass.";
  level.storyLines[1] = "Chief: Break her ice and beat her for good: the last gold is ours!";
  return level;
}

// The gold lies beyond the gap, which the necromancers and then the witch
// close: it is fetched after her fight in either order; the ice is broken
// first in task order, last in the other, once the gold is home (its three
// workers must be free at once).
inline campaign::LevelPlan Plan() {
  using campaign::Click;
  using campaign::ClickUntil;
  using campaign::Wait;
  using campaign::WaitEvent;
  campaign::LevelPlan plan;
  plan.level = kLevel;
  const auto ice = ClickUntil("Ice1", kEventActionCompleted, "Ice1");
  const std::vector<campaign::Move> witch = {
      Click("Necro_SE1", 2), ClickUntil("Necro_SE2", kEventWitch47Acts),
      // Her flight into the gap.
      Wait(Map::cWitch_47lvl::kFlightMs / 25 + 4), ClickUntil("Witch", kEventWitchFlewAway),
      // Beaten, she stands in the gap a second before she leaves it.
      Wait(Map::cWitch_47lvl::kBeatenMs / 25 + 4),
      ClickUntil("Gold1", kEventSourceHarvested, "Gold1")};
  plan.taskOrder = {ice};
  plan.taskOrder.insert(plan.taskOrder.end(), witch.begin(), witch.end());
  plan.taskOrder.push_back(WaitEvent(kEventAllTasksDone));
  plan.reverseOrder = witch;
  plan.reverseOrder.insert(plan.reverseOrder.end(),
                           {campaign::WaitResource(3, kStartGold - kFightGold + kGoldSack), ice,
                            WaitEvent(kEventAllTasksDone)});
  return plan;
}
}  // namespace level51

namespace episode6_51 {
inline std::vector<Level> Levels() {
  return {level52::Make(), level51::Make()};
}
inline std::vector<SampleFile> MakeFiles() {
  std::vector<SampleFile> files = level52::Files();
  for (SampleFile& file : episode5::FilesWithCliff(level51::Make(), level51::kRidge))
    files.push_back(std::move(file));
  return files;
}
inline std::vector<SampleBlock> MakeBlocks() {
  return episode5::Blocks(Levels());
}
}  // namespace episode6_51

}  // namespace campaign_levels
