#pragma once
// Campaign level 40, "the torches" (sample/data/maps/40/): three magic
// torches burn on a heath at dusk. Only the exorcist puts them out: he
// comes from his hut, mends the old well beside it, draws its water for
// each torch in turn (the well serves one torch at a time, as the fires of
// level 25) and puts the torch out with a spell. The ghost by his hut is his
// to drive away too (the witch's level 47 showed both), and a farm site by
// the barn is the workers' own work. Tasks: put out the three torches,
// drive the ghost away, build the farm; the exorcist and the workers never
// wait for each other, and the farm's food is there from the start.
//
// Made with the shared sample helpers (support/sample_files.h): the level's
// own files and its block in the shared translation.ini (the torches burn
// with the sample's "FireTorch" effect and go out under "ExorcistSpell");
// its animations are the block AnimationsXmlBlock() (joined in
// sample_level_files.h). The test Campaign40Files.AreTheMakersOwn checks
// them; QV_UPDATE_SAMPLE=1 writes them.
#include <cstdint>
#include <string>
#include <vector>

#include "campaign_plan.h"
#include "catalogue_fire_files.h"
#include "game/entry/sample_start_files.h"
#include "game/rules/game_event_ids.h"
#include "support/sample_files.h"

namespace campaign_40 {

using catalogue_fire::Box;
using sample_files::IniText;
using sample_files::Picture;
using sample_files::SampleBlock;
using sample_files::SampleFile;
using sample_start::Disc;

inline constexpr int kLevel = 40;
inline constexpr const char* kBlockName = "campaign level 40: the torches";

// Where things stand; the tests click and probe here.
inline constexpr int kBarnX = 150, kBarnY = 600;
inline constexpr int kHutX = 150, kHutY = 330;
inline constexpr int kGhostX = 330, kGhostY = 160;
inline constexpr int kTorchX[3] = {500, 660, 840}, kTorchY[3] = {260, 440, 300};
inline constexpr int kFarmX = 700, kFarmY = 620;
inline constexpr int kWellX = 330, kWellY = 400;
inline constexpr int kWellMs = 1500, kDrawMs = 800;
inline constexpr int kSpellMs = 1500, kGhostMs = 1500;
inline constexpr int kFarmMs = 3000, kFarmFood = 5, kStartFood = 8;
inline constexpr uint32_t kHeath = 0xFF6E5A78;  // the heath at dusk

// --- Pictures ---

// A heath at dusk: heather tufts, a sandy track from the barn and the hut
// past the torches.
inline Picture Ground() {
  Picture p(1024, 768);
  p.Fill(0, 0, 1024, 768, kHeath);
  for (int i = 0; i < 110; ++i)
    Disc(p, (i * 223) % 1000 + 12, (i * 149) % 740 + 14, 3, i % 2 ? 0xFF8A5A8C : 0xFF5E4A66);
  const uint32_t track = 0xFFA8927A;
  Box(p, kBarnX - 10, kHutY + 40, 20, kBarnY - kHutY, track);
  Box(p, kBarnX, kBarnY + 60, kFarmX - kBarnX, 20, track);
  Box(p, kBarnX + 60, kHutY + 20, kTorchX[2] - kBarnX - 60, 20, track);
  return p;
}

// --- The level's files ---

inline std::string MapIni() {
  IniText ini("Campaign level 40: the torches. One section per object, named by its tag.");
  ini.Object("Back", "simple", "back").Key("layer", -60).At(512, 384);
  ini.Key("anim0", "campaign40_ground");
  ini.Object("Barn1", "building", "barn").At(kBarnX, kBarnY);
  ini.Key("boundXS", 80).Key("boundYS", 65).Key("supportsAmount", 1);
  ini.Key("supportX", 0).Key("supportY", 80).Key("anim0", "sample_barn");
  ini.Object("ExorcistHut1", "building", "ExorcistHut").At(kHutX, kHutY);
  ini.Key("hunter", "Exorcist").Key("boundXS", 60).Key("boundYS", 50);
  ini.Key("supportsAmount", 1).Key("supportX", 70).Key("supportY", 20);
  ini.Key("anim0", "campaign_exorcist_hut").Key("anim6", "campaign_exorcist_hut_broken");
  // The exorcist's well: he mends it and draws the torches' water.
  ini.Object("Well1", "well", "well").At(kWellX, kWellY);
  ini.Key("boundXS", 35).Key("boundYS", 40).Key("supportsAmount", 1);
  ini.Key("supportX", 0).Key("supportY", 50).Key("workerType", "Exorcist");
  ini.Key("anim0", "fire_well_broken").Key("anim1", "fire_well");
  ini.Key("Person_Repair_Time", kWellMs).Key("Person_Get_Resource_Time", kDrawMs);
  for (int i = 0; i < 3; ++i) {
    ini.Object("Torch" + std::to_string(i + 1), "firetorch", "torch").At(kTorchX[i], kTorchY[i]);
    ini.Key("boundXS", 24).Key("boundYS", 28).Key("supportsAmount", 1);
    ini.Key("supportX", -40).Key("supportY", 20);
    ini.Key("anim0", "fire_burning").Key("anim1", "fire_ash");
    ini.Key("workerType", "Exorcist").Key("Person_Repair_Time", kSpellMs);
  }
  ini.Object("Ghost1", "bonus", "ghost").At(kGhostX, kGhostY).Key("layer", 3);
  ini.Key("boundXS", 18).Key("boundYS", 24).Key("supportX", 40).Key("supportY", 0);
  ini.Key("anim0", "creatures_ghost").Key("workerType", "Exorcist");
  ini.Key("Person_Get_Resource_Time", kGhostMs);
  ini.Object("Farm1", "building", "FoodGenerator").At(kFarmX, kFarmY);
  ini.Key("state", 1).Key("resource", "Food").Key("resourceValue", 2);
  ini.Key("boundXS", 70).Key("boundYS", 60).Key("supportsAmount", 1);
  ini.Key("supportX", 0).Key("supportY", 70);
  ini.Key("anim0", "sample_farm").Key("anim7", "sample_farm_site");
  ini.Key("childScript", "data/buildings/icons.ini");
  ini.Key("Person_Build_Time", kFarmMs).Key("Person_Build_Time_Food", kFarmFood);
  return ini.Text();
}

inline sample_files::LevelBalance Balance() {
  sample_files::LevelBalance balance;
  balance.levelTimeMs = 180000;
  balance.goldTimeMs = 80000;
  balance.silverTimeMs = 120000;
  balance.episode = 4;
  balance.start = {3, kStartFood, 0, 0};
  return balance;
}

inline std::string TaskIni() {
  IniText ini("The level's tasks, in the order of the task panel.");
  ini.Section("PutOutTheTorches").Key("type", "PutOutFire").Key("order", 1);
  ini.Key("objectType", "firetorch").Key("objectsMax", 3).Key("objectsName", "#OBJ_C40_TORCHES");
  ini.Section("DriveTheGhost").Key("type", "pick").Key("order", 2).Key("isRemove", 1);
  ini.Key("objectTag", "Ghost1").Key("objectsMax", 1).Key("objectsName", "#OBJ_C40_GHOST");
  ini.Section("BuildFarm").Key("type", "build").Key("order", 3);
  ini.Key("objectTag", "Farm1").Key("objectsMax", 1).Key("objectsName", "#OBJ_C40_FARM");
  return ini.Text();
}

// A player's win: the exorcist mends the well and puts out each torch (he
// takes one order at a time), then drives the ghost away while the workers
// build the farm; in reverse, the farm ordered first, the ghost, the well
// and the torches from the last.
inline campaign::LevelPlan Plan() {
  using namespace campaign;
  const Move well = ClickUntil("Well1", kEventActionCompleted, "Well1");
  std::vector<Move> torches = {well}, reversed = {well};
  for (int i = 0; i < 3; ++i) {
    const std::string tag = "Torch" + std::to_string(i + 1);
    torches.push_back(ClickUntil(tag, kEventActionCompleted, tag));
    const std::string last = "Torch" + std::to_string(3 - i);
    reversed.push_back(ClickUntil(last, kEventActionCompleted, last));
  }
  const Move ghost = Click("Ghost1", 4);
  const Move farm = Click("Farm1", 4);
  LevelPlan plan;
  plan.level = kLevel;
  plan.taskOrder = Joined({torches,
                           {WaitTask("PutOutTheTorches"), ClickUntilTask("Ghost1", "DriveTheGhost"),
                            ClickUntilTask("Farm1", "BuildFarm"), WaitEvent(kEventAllTasksDone)}});
  plan.reverseOrder = Joined({{farm, ClickUntilTask("Ghost1", "DriveTheGhost"),
                               // Until the exorcist is back in his hut.
                               Wait(200)},
                              reversed,
                              {WaitTask("PutOutTheTorches"), WaitEvent(kEventAllTasksDone)}});
  return plan;
}

inline std::vector<SampleFile> MakeFiles() {
  const Picture none(0, 0);
  const std::string dir = "data/maps/" + std::to_string(kLevel) + "/";
  return {
      {dir + "map.ini", none, MapIni()},
      {dir + "task.ini", none, TaskIni()},
      {dir + "balance.ini", none, Balance().Text()},
      {dir + "map.bin", none, sample_files::MapBinOfIniLevel(0.0f)},
      {dir + "ground.png", Ground(), {}},
  };
}

// --- Its parts of the shared files ---

inline std::string AnimationsXmlBlock() {
  return "  <!-- campaign level 40: the torches -->\n"
         "  <Animation id=\"campaign40_ground\" path=\"data/maps/40/ground.png\" frames=\"1\"/>\n";
}

inline std::vector<SampleBlock> MakeBlocks() {
  return {sample_files::IniBlock(
      "data/translation.ini", kBlockName,
      "#OBJ_C40_TORCHES=torch\n#OBJ_C40_TORCHES4=torches\n#OBJ_C40_TORCHES5=torches\n"
      "#OBJ_C40_GHOST=the ghost\n"
      "#OBJ_C40_FARM=the farm\n",
      true)};
}

}  // namespace campaign_40
