#pragma once
// The HUD's entries of the sample's animation catalogue
// (sample/data/animations.xml, made by sample_level_files.h).
namespace sample_hud {

// The game cursor's animation: one frame drawn from its top-left corner.
// Then the bonus buttons' animations (sample_bonus_files.h draws them): the
// back, each bonus's picture, and the light whose eight frames count a run
// down (the last one empty; a finished run stays on it).
inline constexpr char kAnimationsBlock[] =
    R"(  <Animation id="Cursor_Normal" path="data/interface/cursor.png" frames="1" isNoCenter="1"/>
  <Animation id="bonus_back" path="data/interface/bonus/back.png" frames="1"/>
  <Animation id="bonus_light" path="data/interface/bonus/light.png" period="800" frames="8" isLoop="0" StickOnEnd="1"/>
  <Animation id="bonus_worker" path="data/interface/bonus/worker.png" frames="1"/>
  <Animation id="bonus_speed" path="data/interface/bonus/speed.png" frames="1"/>
  <Animation id="bonus_respawn" path="data/interface/bonus/respawn.png" frames="1"/>
  <Animation id="bonus_timestop" path="data/interface/bonus/timestop.png" frames="1"/>
  <Animation id="bonus_fastgen" path="data/interface/bonus/fastgen.png" frames="1"/>
  <Animation id="bonus_resources" path="data/interface/bonus/resources.png" frames="1"/>
  <Animation id="bonus_operations" path="data/interface/bonus/operations.png" frames="1"/>
  <Animation id="bonus_gift" path="data/interface/bonus/gift.png" frames="1"/>
)";

// The sample levels' bonuses (their balance.ini): the charge fills in 24 s
// of play; the Worker bonus costs a third of it, Speed two thirds, TimeStop
// all of it.
inline constexpr char kBonusBalance[] =
    "[Bonuses]\nBonusMaxTime=24000\nBonusStartTime=0\n"
    "WaitPeriod_Worker=8000\nWaitPeriod_Speed=16000\nWaitPeriod_TimeStop=24000\n"
    "ActPeriod_Worker=30000\nActPeriod_Speed=15000\nActPeriod_TimeStop=10000\n";

}  // namespace sample_hud
