#pragma once
// The sample's tutorial tips (data/tips/tips.ini): the window every tip
// opens, a panel with the tip's text, a check box that turns the tips off
// when the tip is closed with it ticked, and an OK button, on the menus' own
// pictures; the texts are in the shared translation.ini. Kept in the sample
// by SampleTipsFiles.
#include <string>
#include <vector>

#include "support/sample_files.h"

namespace sample_tips {

// Where the panel stands when a tip does not place it, the OK button and
// the check box (a tip that waits for a click on its object has no OK
// button and shows the box 50 pixels lower).
inline constexpr int kBackX = 312, kBackY = 259, kBackW = 400, kBackH = 250;
inline constexpr int kOkX = 442, kOkY = 420;
inline constexpr int kBoxX = 332, kBoxY = 392, kBoxSize = 20;

// The check box's two looks: empty, and ticked.
inline sample_files::Picture Box(bool ticked) {
  sample_files::Picture p(kBoxSize, kBoxSize);
  p.Fill(0, 0, kBoxSize, kBoxSize, 0xFFF0E0A0);
  p.Fill(2, 2, kBoxSize - 4, kBoxSize - 4, 0xFF302418);
  if (ticked) {
    for (int i = 0; i < 6; ++i) p.Fill(4 + i, 9 + i, 3, 2, 0xFFF0E0A0);
    for (int i = 0; i < 9; ++i) p.Fill(9 + i, 14 - i, 3, 2, 0xFFF0E0A0);
  }
  return p;
}

inline std::string Sprite(const char* section, int x, int y, int w, int h, int stage,
                          const std::string& picture, const char* name = nullptr) {
  std::string out = "[" + std::string(section) + "]\ntype=sprite\nx=" + std::to_string(x) +
                    "\ny=" + std::to_string(y) + "\nxs=" + std::to_string(w) +
                    "\nys=" + std::to_string(h) + "\nstage=" + std::to_string(stage) + "\n";
  for (const char* state : {"normal", "ignore", "active", "press"}) {
    out += std::string(state) + "=" + picture + "\n";
  }
  if (name) out += std::string("name=") + name + "\nxalign=0\nyalign=0\n";
  return out + "\n";
}

inline std::string Text(const std::string& section, int x, int y, int w, int h,
                        const std::string& name) {
  return "[" + section + "]\ntype=text\nx=" + std::to_string(x) + "\ny=" + std::to_string(y) +
         "\nxs=" + std::to_string(w) + "\nys=" + std::to_string(h) +
         "\nxalign=0\nyalign=0\nstage=0\nname=" + name + "\n\n";
}

inline std::string TipsIni() {
  const std::string pictures = "data/menu/mainMenu/";
  std::string ini =
      "; The tutorial tips of the first levels. [Main] is the tip window; its\n"
      "; children are the check box that turns the tips off (Tips) with its\n"
      "; label (TipsStr), the OK button, the text of tip N (TextN) and the\n"
      "; panel behind them (Back). [TipN] places tip N's panel at x, y;\n"
      "; MustClickOnObject=1 makes it close only by a click on its object.\n\n"
      "[Main]\nx=0\ny=0\nxs=1024\nys=768\nfont=data/menu/widgets_demo/sample\n\n";
  ini += "[Tips]\ntype=checkBox\nx=" + std::to_string(kBoxX) + "\ny=" + std::to_string(kBoxY) +
         "\nxs=" + std::to_string(kBoxSize) + "\nys=" + std::to_string(kBoxSize) +
         "\nstage=1\n0=TipsEmpty\n1=TipsTicked\n\n";
  ini += Sprite("TipsEmpty", 0, 0, kBoxSize, kBoxSize, 1, "data/tips/box.png");
  ini += Sprite("TipsTicked", 0, 0, kBoxSize, kBoxSize, 1, "data/tips/box_ticked.png");
  ini += "[TipsStr]\ntype=text\nx=" + std::to_string(kBoxX + kBoxSize + 8) +
         "\ny=" + std::to_string(kBoxY - 4) +
         "\nxs=300\nys=28\nxalign=-1\nyalign=0\nstage=0\nselect=1\nname=#TIPS_OFF\n\n";
  ini += Sprite("OK", kOkX, kOkY, 140, 44, 1, pictures + "small_button.png", "#DIALOG_OK");
  for (int n = 1; n <= 15; ++n) {
    ini += Text("Text" + std::to_string(n), 332, 279, 360, 110, "#TIP_" + std::to_string(n));
  }
  ini += Sprite("Back", kBackX, kBackY, kBackW, kBackH, 0, pictures + "frame.png");
  // The first tip points at the food and waits for the click on it.
  ini += "[Tip1]\nMustClickOnObject=1\n";
  return ini;
}

inline std::vector<sample_files::SampleFile> MakeFiles() {
  return {{"data/tips/tips.ini", sample_files::Picture(0, 0), TipsIni()},
          {"data/tips/box.png", Box(false), {}},
          {"data/tips/box_ticked.png", Box(true), {}}};
}

inline std::vector<sample_files::SampleBlock> MakeBlocks() {
  return {sample_files::IniBlock(
      "data/translation.ini", "tips",
      "#TIP_1=Click the berries: a worker goes for food.\n"
      "#TIP_2=The totem keeps the valley in fog. Send workers to it.\n"
      "#TIP_3=Your workers live in the barn. The more of them, the faster the work.\n"
      "#TIP_4=The tasks of the level are at the top. Finish them before the time runs out.\n"
      "#TIP_5=The quarry gives ore. Send a worker to it.\n"
      "#TIP_6=Well done! What the workers bring is counted at the top.\n"
      "#TIP_7=When the bonus place shines, click it for a bonus.\n"
      "#TIP_8=The farm grows food. Repair it for more.\n"
      "#TIP_9=Click the barn for one more worker.\n"
      "#TIP_10=The hut trains warriors against the valley's foes.\n"
      "#TIP_11=The gold mine gives gold.\n"
      "#TIP_12=Stones block the cave. Clear them to pass.\n"
      "#TIP_13=Ore lies about: pick it up.\n"
      "#TIP_14=The market trades resources for gold.\n"
      "#TIP_15=The bar at the left is the level's time. Finish early for more stars.\n"
      "#TIPS_OFF=No more tips\n",
      true)};
}

}  // namespace sample_tips
