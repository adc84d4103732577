#pragma once
// The files of the sample's bonus panel and achievement pop-ups
// (sample/data/interface/bonuses.ini, bonushints.ini,
// achievementsInterface.ini, their pictures and sounds) and their blocks of
// the shared files (texts, sound script, effects), made here so that they
// can be made again. The level's charge and the bonuses' costs are in the
// sample levels' balance.ini, and the buttons' animations in the catalogue
// (both from sample_hud_catalogue.h). The bar stands at the bottom centre;
// the pads rise at the bottom left.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "game/entry/sample_start_files.h"
#include "sample_result_files.h"
#include "support/sample_files.h"

namespace sample_bonus {

using font_fixtures::Picture;
using sample_files::SampleBlock;
using sample_files::SampleFile;
using sample_start::Disc;

// The bar (on the screen once the panel has slid in) and the buttons.
inline constexpr int kBarX = 320, kBarY = 716, kBarW = 380, kBarH = 24;
inline constexpr int kButton = 48, kRadius = 22;
inline constexpr int kLightFrames = 8;
// The pad, fully up, clear of the bonus panel's board (from x 300).
inline constexpr int kPadX = 16, kPadW = 276, kPadH = 60;
inline constexpr int kPadTextX = 62;
inline constexpr uint32_t kBarFill = 0xFFE8B830, kLight = 0xFFFFD040,
                          kPadFace = 0xFF302418;  // dark: the pad's light text reads on it

inline constexpr const char* kBonusNames[] = {"Worker",          "Speed",   "Respawn_bonus_places",
                                              "TimeStop",        "FastGen", "More_Resources",
                                              "Fast_Operations", "Gift"};
inline constexpr const char* kFileNames[] = {"worker",  "speed",     "respawn",    "timestop",
                                             "fastgen", "resources", "operations", "gift"};

// --- pictures ---

inline Picture Back() {
  Picture p(kButton, kButton);
  Disc(p, 24, 24, 23, 0xFF3A2A1A);
  Disc(p, 24, 24, 20, 0xFF6B4A2B);
  return p;
}

// Each bonus's picture: a shape of its own in the middle of the button.
inline Picture Icon(int index) {
  Picture p(kButton, kButton);
  switch (index) {
    case 0:  // a worker
      Disc(p, 24, 15, 6, 0xFFF2C9A0);
      p.Fill(17, 22, 14, 13, 0xFF2F6FB0);
      break;
    case 1:  // a boot with a wing
      p.Fill(18, 14, 8, 16, 0xFF8C5A2B);
      p.Fill(18, 28, 16, 6, 0xFF8C5A2B);
      p.Fill(28, 14, 8, 4, 0xFFF0F0F0);
      break;
    case 3:  // an hourglass
      for (int row = 0; row < 20; ++row) {
        const int half = row < 10 ? 10 - row : row - 9;
        p.Fill(24 - half, 14 + row, 2 * half, 1, 0xFF8FD0F0);
      }
      break;
    default:  // a coloured gem
      Disc(p, 24, 24, 9, 0xFF40A060 + static_cast<uint32_t>(index) * 0x00201008);
      break;
  }
  return p;
}

// The light: frame 0 a full golden ring (the lit button, and a run's
// start), each further frame a shorter arc, the last one empty (the run is
// over). Frames stand one under the other.
inline Picture Light() {
  Picture p(kButton, kButton * kLightFrames);
  constexpr double kPi = 3.14159265358979;
  for (int frame = 0; frame < kLightFrames; ++frame) {
    const double left = static_cast<double>(kLightFrames - 1 - frame) / (kLightFrames - 1);
    for (int y = 0; y < kButton; ++y) {
      for (int x = 0; x < kButton; ++x) {
        const double dx = x + 0.5 - 24, dy = y + 0.5 - 24;
        const double r = std::sqrt(dx * dx + dy * dy);
        if (r < 19.5 || r > 23.5) continue;
        // Clockwise from the top.
        const double turn = std::fmod(std::atan2(dx, -dy) / (2 * kPi) + 1.0, 1.0);
        if (turn < left) p.argb[static_cast<size_t>(frame * kButton + y) * kButton + x] = kLight;
      }
    }
  }
  return p;
}

inline Picture Board() {
  Picture p(420, 64);
  p.Fill(0, 0, 420, 64, 0xE05A3B1E);
  p.Fill(4, 4, 412, 56, 0xE08C6239);
  return p;
}

inline Picture Strip(int w, int h, uint32_t colour) {
  Picture p(w, h);
  p.Fill(0, 0, w, h, colour);
  return p;
}

inline Picture Pad() {
  Picture p(kPadW, kPadH);
  p.Fill(0, 0, kPadW, kPadH, 0xFF5A3B1E);
  p.Fill(3, 3, kPadW - 6, kPadH - 6, kPadFace);
  Disc(p, 32, 30, 20, 0xFFF5C518);
  Disc(p, 32, 30, 12, 0xFFE09010);
  return p;
}

// --- layout files ---

inline std::string BonusesIni() {
  std::string text =
      "; The bonus panel: the charge bar, the board behind it, and the look of\n"
      "; each bonus's button (anim2 its back, anim0 its picture, anim1 its light,\n"
      "; whose frames count a running bonus down). The panel's place is in\n"
      "; main.ini; the buttons stand on the bar at the charge they cost.\n"
      "[BonusInterface]\n\n"
      "[ActiveBonus]\n\n"
      "[Bar]\ntype=progress\nx=" +
      std::to_string(kBarX) + "\ny=" + std::to_string(kBarY) + "\nxs=" + std::to_string(kBarW) +
      "\nys=" + std::to_string(kBarH) +
      "\nstage=0\n0=BarBack\n1=BarFill\n\n"
      "[BarBack]\nignore=data/interface/bonus/bar_back.png\n"
      "[BarFill]\nignore=data/interface/bonus/bar_fill.png\n\n"
      "[Board]\ntype=sprite\nx=300\ny=700\nstage=0\nignore=data/interface/bonus/board.png\n";
  for (int i = 0; i < 8; ++i) {
    text += std::string("\n[") + kBonusNames[i] + "]\nanim0=bonus_" + kFileNames[i] +
            "\nanim1=bonus_light\nanim2=bonus_back\nradius=" + std::to_string(kRadius) + "\n";
  }
  return text;
}

inline std::string BonusHintsIni() {
  std::string text =
      "; The hint over a bonus's button: the box (its size is the frame's), its\n"
      "; text, and for each bonus the text key of its hint.\n"
      "[Main]\n\n"
      "[Text]\ntype=text\nx=0\ny=0\nxs=200\nys=30\nstage=0\nselect=1\nxalign=0\nyalign=0\n\n"
      "[Frame]\ntype=sprite\nx=0\ny=0\nstage=0\nignore=data/interface/bonus/hint.png\n";
  for (const char* name : kBonusNames)
    text += std::string("\n[") + name + "]\nname=#BONUS_HINT_" + name + "\n";
  return text;
}

inline std::string AchievementsInterfaceIni() {
  return "; The achievement pop-ups: the pad that rises with a reached achievement's\n"
         "; text (its picture and text placed from the pad).\n"
         "[Main]\n\n"
         "[Achieve]\nx=" +
         std::to_string(kPadX) + "\ny=768\nxs=" + std::to_string(kPadW) +
         "\nys=" + std::to_string(kPadH) +
         "\n\n"
         "[Message]\ntype=text\nx=" +
         std::to_string(kPadTextX) + "\ny=0\nxs=" + std::to_string(kPadW - kPadTextX - 8) +
         "\nys=60\nstage=0\nselect=1\nxalign=-1\nyalign=0\n\n"
         "[Pad]\ntype=sprite\nx=0\ny=0\nstage=0\nignore=data/interface/achievement/pad.png\n";
}

// --- blocks of shared files ---

inline std::vector<SampleBlock> MakeSampleBonusBlocks() {
  return {
      sample_files::IniBlock("data/translation.ini", "bonus panel",
                             "#BONUS_HINT_Worker=One more worker\n"
                             "#BONUS_HINT_Speed=Faster workers\n"
                             "#BONUS_HINT_Respawn_bonus_places=Bonuses grow back\n"
                             "#BONUS_HINT_TimeStop=Time stands still\n"
                             "#BONUS_HINT_FastGen=Faster production\n"
                             "#BONUS_HINT_More_Resources=More resources\n"
                             "#BONUS_HINT_Fast_Operations=Faster work\n"
                             "#BONUS_HINT_Gift=A gift\n",
                             true),
      sample_files::IniBlock("data/snd/sounds.ini", "bonus panel",
                             "[BonusAvailable]\nsound=data/snd/bonus_available.wav\n\n"
                             "[BonusActivate]\nsound=data/snd/bonus_activate.wav\n\n"
                             "[AchievementGet]\nsound=data/snd/achievement_get.wav\n"),
      sample_files::IniBlock("data/fx/pyroeffects.ini", "bonus panel",
                             "[BonusAvailable]\nname = data/fx/sparkle.pyro\n\n"
                             "[BonusEnd]\nname = data/fx/halo.pyro\n"),
  };
}

inline std::vector<SampleFile> MakeSampleBonusFiles() {
  const Picture none(0, 0);
  std::vector<SampleFile> files = {
      {"data/interface/bonuses.ini", none, BonusesIni()},
      {"data/interface/bonushints.ini", none, BonusHintsIni()},
      {"data/interface/achievementsInterface.ini", none, AchievementsInterfaceIni()},
      {"data/interface/bonus/back.png", Back(), {}},
      {"data/interface/bonus/light.png", Light(), {}},
      {"data/interface/bonus/board.png", Board(), {}},
      {"data/interface/bonus/bar_back.png", Strip(kBarW, kBarH, 0xFF2A2218), {}},
      {"data/interface/bonus/bar_fill.png", Strip(kBarW, kBarH, kBarFill), {}},
      {"data/interface/bonus/hint.png", Strip(200, 30, 0xE0302418), {}},
      {"data/interface/achievement/pad.png", Pad(), {}},
      {"data/snd/bonus_available.wav", none, sample_result::Tone(988.0, 0.25, 8.0)},
      {"data/snd/bonus_activate.wav", none, sample_result::Tone(660.0, 0.3, 6.0)},
      {"data/snd/achievement_get.wav", none, sample_result::Tone(1175.0, 0.4, 5.0)},
  };
  for (int i = 0; i < 8; ++i)
    files.push_back({std::string("data/interface/bonus/") + kFileNames[i] + ".png", Icon(i), {}});
  return files;
}

}  // namespace sample_bonus
