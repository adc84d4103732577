/*
 * Maps a level number to a function that builds that level's plan, so a test can go from a number
 * to the moves to play. The plans come from the included headers; here they are only gathered into
 * one table. A test looks a number up, checks that it was found, then calls the stored function to
 * get a LevelPlan of its own. No plan is built until that call.
 */
#pragma once
// Every level's plan by its number, for the tests that play the sample's
// levels one after another (the campaign run, the campaign at a person's
// paces, the sample's looks). A level's own test plays its plan from its
// generator.
#include <map>

#include "campaign_03_files.h"
#include "campaign_06_files.h"
#include "campaign_08_files.h"
#include "campaign_11_files.h"
#include "campaign_12_files.h"
#include "campaign_13_files.h"
#include "campaign_14_files.h"
#include "campaign_15_files.h"
#include "campaign_16_files.h"
#include "campaign_17_files.h"
#include "campaign_18_files.h"
#include "campaign_19_files.h"
#include "campaign_20_files.h"
#include "campaign_30_files.h"
#include "campaign_40_files.h"
#include "campaign_41_files.h"
#include "campaign_44_files.h"
#include "campaign_48_files.h"
#include "campaign_51_files.h"
#include "campaign_plan.h"
#include "catalogue_bonuses_files.h"
#include "catalogue_brothers_files.h"
#include "catalogue_builders_files.h"
#include "catalogue_captives_files.h"
#include "catalogue_creatures_files.h"
#include "catalogue_decor_files.h"
#include "catalogue_fire_files.h"
#include "catalogue_gathering_files.h"
#include "catalogue_giant_files.h"
#include "catalogue_hearts_files.h"
#include "catalogue_icons_files.h"
#include "catalogue_marks_files.h"
#include "catalogue_rollo_files.h"
#include "catalogue_stones_files.h"
#include "catalogue_structures_files.h"
#include "catalogue_together_files.h"
#include "catalogue_ways_files.h"
#include "catalogue_witches_files.h"
#include "game/screens/flow/sample_flow_files.h"
#include "sample_level_files.h"

namespace campaign {

// Being inline, the function shares one table among all the test sources that include this header.
// The map is const, so operator[] does not compile on it: look up with find and compare with end()
// before calling second().
inline const std::map<int, LevelPlan (*)()>& Plans() {
  namespace levels = campaign_levels;
  // Keys are level numbers, not map buttons: story button 21 starts level 22, so its plan is
  // catalogue_bonuses::Plan. Keep each key once, since a map built from a list keeps one entry per
  // key and drops a repeat without an error. The pace and campaign tests fail on a level that has
  // no entry here.
  static const std::map<int, LevelPlan (*)()> plans = {
      {1, sample_level::Plan},
      {2, sample_flow::Level2Plan},
      {3, levels::level3::Plan},
      {4, levels::level4::Plan},
      {5, levels::level5::Plan},
      {6, levels::level6::Plan},
      {7, levels::level7::Plan},
      {8, levels::level8::Plan},
      {9, levels::level9::Plan},
      {10, catalogue_giant::Plan},
      {11, campaign_11::Plan},
      {12, campaign_12::Plan},
      {13, campaign_13::Plan},
      {14, campaign_14::Plan},
      {15, campaign_15::Plan},
      {16, campaign_16::Plan},
      {17, campaign_17::Plan},
      {18, campaign_18::Plan},
      {19, campaign_19::Plan},
      {20, campaign_20::Plan},
      {21, catalogue_marks::Plan},
      {22, catalogue_bonuses::Plan},
      {23, catalogue_gathering::Plan},
      {24, catalogue_ways::Plan},
      {25, catalogue_fire::Plan},
      {26, catalogue_stones::Plan},
      {27, catalogue_together::Plan},
      {28, catalogue_structures::Plan},
      {29, catalogue_rollo::MermanPlan},
      {30, campaign_30::Plan},
      {31, catalogue_creatures::Plan},
      {32, catalogue_decor::Plan},
      {33, catalogue_witches::IcePlan},
      {34, catalogue_captives::Plan},
      {35, catalogue_hearts::Plan},
      {36, catalogue_brothers::Plan},
      {37, catalogue_witches::SnowslipPlan},
      {38, catalogue_icons::Plan},
      {39, catalogue_builders::Plan},
      {40, campaign_40::Plan},
      {41, campaign_41::Plan},
      {42, catalogue_rollo::UnfacedPlan},
      {43, catalogue_rollo::TrollPlan},
      {44, levels::level44::Plan},
      {45, levels::level45::Plan},
      {46, levels::level46::Plan},
      {47, catalogue_witches::Witch47Plan},
      {48, levels::level48::Plan},
      {49, levels::level49::Plan},
      {50, levels::level50::Plan},
      {51, levels::level51::Plan},
      {52, levels::level52::Plan},
  };
  // The static table is filled on the first call and lives until the program exits, so the
  // reference and iterators into it stay valid between calls.
  return plans;
}

}  // namespace campaign
