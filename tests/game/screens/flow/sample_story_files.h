#pragma once
// The files of the sample's story screens, made here so that they can be
// made again: the comics (each a keyframed animation from an animation
// description, its pages generated pictures with a text layer and a sound
// key at each page's start: comics 0 and 1 the start of the story, 2 to 6
// the end of each chapter, 7 the ending), the win
// screen, the two last pages, the story window with a two-track dialog,
// and the music: short generated loops for the six level tracks, the menu,
// the global map and the win. Their texts and sounds go into blocks of the
// shared translation.ini and sounds.ini.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "animation_description.h"
#include "engine/anim/keyframe/animation_node.h"
#include "engine/anim/keyframe/animation_writer.h"
#include "game/entry/sample_start_files.h"
#include "support/sample_files.h"
#include "support/sound_library_fixture.h"

namespace sample_story {

using sample_files::SampleBlock;
using sample_files::SampleFile;
using sample_start::Disc;
using sample_start::Picture;

inline constexpr char kFont[] = "data/menu/widgets_demo/sample";
// The comics' pictures and animations share the folder of the caption font.
inline constexpr char kAnimDir[] = "data/anim/";
inline constexpr char kMenuDir[] = "data/menu/story/";
// The comics' buttons (top left corners and sizes).
inline constexpr int kPrevX = 40, kNextX = 904, kArrowY = 660, kArrowW = 80, kArrowH = 60;
inline constexpr int kSkipX = 832, kSkipY = 20, kSkipW = 160, kSkipH = 44;
// Comics 0: three pages, 2 s, 3 s and 12 s long.
inline constexpr float kPageEnds[] = {2.0f, 5.0f, 17.0f};
inline constexpr char kPageSound[] = "comics_page";
// The story dialog of the sample: two tracks of 2 s.
inline constexpr int kSampleDialog = 1;

inline std::string Bytes(const std::vector<uint8_t>& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

inline std::string Num(float v) {
  std::string s = std::to_string(v);
  while (s.size() > 1 && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

inline std::string Channel(const char* name, const std::string& keys) {
  return std::string("    <channel name=\"") + name + "\">" + keys + "</channel>\n";
}
inline std::string Key(float t, float v, const char* kind = nullptr) {
  return "<key time=\"" + Num(t) + "\" value=\"" + Num(v) + "\"" +
         (kind ? std::string(" kind=\"") + kind + "\"" : "") + "/>";
}
// Opaque from `from` to `to`, hidden before and after.
inline std::string ShownBetween(float from, float to) {
  std::string keys;
  if (from > 0) keys += Key(0, 0, "hold");
  keys += Key(from, 1, "hold") + Key(to, 0, "hold");
  return Channel("Alpha", keys);
}
inline std::string Plain() {
  return Channel("ScaleX", Key(0, 1)) + Channel("ScaleY", Key(0, 1)) +
         "    <channel name=\"Colour\"><key time=\"0\" value=\"0\" colour=\"255 255 255\"/>"
         "</channel>\n";
}
inline std::string Size(int w, int h) {
  return Channel("Width", Key(0, static_cast<float>(w))) +
         Channel("Height", Key(0, static_cast<float>(h)));
}

// A page: its picture, its caption under it.
inline std::string PageNodes(const std::string& picture, const std::string& textId, float from,
                             float to) {
  return "  <node name=\"" + picture + "\" image=\"" + picture + "\">\n" + Size(800, 520) +
         Channel("PosY", Key(0, -60)) + ShownBetween(from, to) + Plain() + "  </node>\n" +
         "  <node name=\"" + textId + "\" textId=\"" + textId + "\" font=\"caption_font.fxml\">\n" +
         Size(800, 60) + Channel("PosY", Key(0, 250)) +
         // The whole text shows at once.
         Channel("Phase", Key(0, 1)) + ShownBetween(from, to) + Plain() + "  </node>\n";
}

inline std::string Root(const std::string& name, const std::string& tracks,
                        const std::string& nodes) {
  return "<?xml version=\"1.0\"?>\n<animation name=\"" + name + "\">\n" + tracks +
         Channel("Alpha", Key(0, 1)) + Plain() + nodes + "</animation>\n";
}

// Comics `number`: its pages one after the other, each ending at its entry
// of `pageEnds`, each with its picture (`picture` followed by the page
// number and ".png"), its text (COMICS<number>_PAGE<page>) and a sound key
// at its start.
inline std::string ComicsDescription(int number, const std::string& picture,
                                     const std::vector<float>& pageEnds) {
  std::string tracks, nodes, sounds;
  float start = 0;
  for (size_t p = 0; p < pageEnds.size(); ++p) {
    const std::string n = std::to_string(p + 1);
    tracks += "  <track name=\"track" + n + "\" start=\"" + Num(start) + "\" end=\"" +
              Num(pageEnds[p]) + "\"/>\n";
    nodes += PageNodes(picture + n + ".png", "COMICS" + std::to_string(number) + "_PAGE" + n, start,
                       pageEnds[p]);
    sounds += "<key time=\"" + Num(start) + "\" value=\"0\" text=\"" + kPageSound + "\"/>";
    start = pageEnds[p];
  }
  nodes += "  <node name=\"pageSound\" kind=\"1\">\n" + Channel("Sound", sounds) + "  </node>\n";
  return Root("comics" + std::to_string(number), tracks, nodes);
}

inline std::string ComicsDescription() {
  return ComicsDescription(0, "comics_page", {std::begin(kPageEnds), std::end(kPageEnds)});
}

// What a comics page shows beside the workers.
enum class Scene {
  kHome,        // the village: a barn and a farm
  kMines,       // broken mines by the road
  kTotem,       // the totem knocked down, the smoke gone
  kWitch,       // the witch flying off
  kGiant,       // a giant far off
  kBridge,      // the great bridge over the river
  kSnow,        // snow falling
  kFountain,    // the fountain playing
  kLake,        // a boat on the lake
  kIce,         // ice in the north, the hearts in it
  kCastle,      // the castle in the pass
  kMarsh,       // the marsh and its masks
  kTrolls,      // trolls in a pass
  kStronghold,  // the dark stronghold
  kLair,        // the witch's lair behind the ridge
  kPass,        // the warrior and the exorcist in the pass, the witch fled as bats
  kGold,        // the gold home
  kFires,       // fires on the hills at night
};

// A chapter's page: its sky, its ground, the sun's place (0 to 2) and its
// scene; `text` is what it says.
struct ComicsPage {
  uint32_t sky, ground;
  int sun;
  Scene scene;
  const char* text;
};

// The comics after comics 0, by number: 1 before the second level, 2 to 6
// after the last level of each chapter, 7 the ending before the win screen.
inline const std::vector<std::vector<ComicsPage>>& ChapterComics() {
  static const std::vector<std::vector<ComicsPage>> comics = {
      {},
      {{0xFF7FB2E0, 0xFF4E8F3A, 0, Scene::kHome,
        "The first farm feeds the village, and the mine gives ore again."},
       {0xFF9CC3E6, 0xFF5E9A48, 1, Scene::kMines, "Down the road, two more mines lie broken."}},
      {{0xFFE8A060, 0xFF4E8F3A, 2, Scene::kTotem,
        "The witch's totem falls, and the smoke clears from the road."},
       {0xFF6A5A8C, 0xFF3C6A2E, 2, Scene::kWitch,
        "The witch flies off over the mountains, swearing to come back."},
       {0xFF8CA8C0, 0xFF5A7A48, 1, Scene::kGiant,
        "Far in the east, the ground begins to shake..."}},
      {{0xFF9CC3E6, 0xFF5E9A48, 1, Scene::kBridge,
        "The great bridge stands again, and the fog has left the east."},
       {0xFFB8C4D0, 0xFFDDE6EE, 0, Scene::kSnow, "The first snow falls over the valley."},
       {0xFFA8B8C8, 0xFFE4ECF2, 1, Scene::kHome,
        "Winter is coming: the village must gather for it."}},
      {{0xFF9CC3E6, 0xFF6AA050, 1, Scene::kFountain,
        "The fountain plays again, and the long winter is over."},
       {0xFF7FB2E0, 0xFF4E8F3A, 2, Scene::kLake, "Rollo has taken the merman far across the lake."},
       {0xFF5A6E8C, 0xFFC8DCEC, 0, Scene::kIce,
        "But in the north the ice witch wakes, and the valley's hearts go cold."}},
      {{0xFFE8A060, 0xFF5E8A48, 2, Scene::kCastle, "The castle in the pass is whole again."},
       {0xFF6E7C6A, 0xFF3E5A3A, 1, Scene::kMarsh,
        "From its towers the workers see the marsh of the Unfaced."},
       {0xFF5E6A74, 0xFF4A5A3A, 0, Scene::kTrolls,
        "His masks, his hydras and his trolls bar the last valley."}},
      {{0xFF7C7488, 0xFF4A5040, 2, Scene::kStronghold,
        "The Unfaced's stronghold falls silent at last."},
       {0xFFC89060, 0xFF5A6A40, 1, Scene::kPass,
        "In the pass the warrior and the exorcist beat the witch; she fled as bats."},
       {0xFF4A3A5E, 0xFF3A4A38, 0, Scene::kLair,
        "The merman slips back into the lake; the witch gathers her last strength."}},
      {{0xFF6A5A8C, 0xFF4E7A48, 2, Scene::kWitch, "The witch is beaten, and flies off for good."},
       {0xFFE8B060, 0xFF5E9A48, 1, Scene::kGold,
        "The last gold of the valley is the workers' again."},
       {0xFF1A2348, 0xFF23364A, 0, Scene::kFires,
        "Fires burn on every hill: the valley thanks its workers."}},
  };
  return comics;
}

// Each chapter page is 4 s long (it plays for 8 s).
inline constexpr float kChapterPageSeconds = 4.0f;

inline std::string ChapterComicsDescription(int number) {
  std::vector<float> ends;
  for (size_t p = 1; p <= ChapterComics()[number].size(); ++p)
    ends.push_back(kChapterPageSeconds * static_cast<float>(p));
  return ComicsDescription(number, "comics" + std::to_string(number) + "_page", ends);
}

// After a story dialog's last line, a short track with nothing on it: the
// story window waits for a key at the end of every track that has another
// after it, so the last line waits for its key as the others do and the
// window goes the moment this track has played. Without it the board stays
// up to the last line's end taking no key, and a person who has read the
// line and clicks on the map loses the click.
inline constexpr float kDialogClosingSeconds = 0.25f;
inline std::string ClosingTrack(size_t lines, float length) {
  return "  <track name=\"" + std::to_string(lines + 1) + "\" start=\"" + Num(length) +
         "\" end=\"" + Num(length + kDialogClosingSeconds) + "\"/>\n";
}

// A story dialog: the board, then its two lines (PREFIX_LINE1, _LINE2) of
// 2 s each, and the closing track (the board gone in it). The story
// window's own tests keep a dialog without one (`closing` false), whose
// last track closes the window at its end.
inline std::string StoryDialogDescription(const std::string& name, const std::string& prefix,
                                          bool closing = true) {
  return Root(
      name,
      "  <track name=\"1\" start=\"0\" end=\"2\"/>\n"
      "  <track name=\"2\" start=\"2\" end=\"4\"/>\n" +
          (closing ? ClosingTrack(2, 4.0f) : std::string()),
      "  <node name=\"board\" image=\"story_board.png\">\n" + Size(640, 200) +
          Channel("PosY", Key(0, 200)) +
          // A spread, so that each dialog draws from the window's seed.
          Channel("PosX", "<key time=\"0\" value=\"0\" spread=\"12\"/>") +
          // Gone with the last line.
          (closing ? ShownBetween(0, 4.05f) : Channel("Alpha", Key(0, 1))) + Plain() +
          "  </node>\n" + [&prefix] {
            std::string lines;
            for (int t = 0; t < 2; ++t) {
              const std::string id = prefix + "_LINE" + std::to_string(t + 1);
              lines += "  <node name=\"" + id + "\" textId=\"" + id +
                       "\" font=\"caption_font.fxml\">\n" + Size(560, 60) +
                       Channel("PosY", Key(0, 190)) + Channel("Phase", Key(0, 1)) +
                       ShownBetween(t * 2.05f, t * 2.0f + 2.05f) + Plain() + "  </node>\n";
            }
            return lines;
          }());
}

inline std::string DialogDescription() {
  return StoryDialogDescription("story1", "STORY1", false);
}

// The dialogs the levels' own characters open (by their numbers): the
// merman striking his bargain, a freed brother, the giant, Rollo; each with
// its two lines.
struct CharacterDialog {
  int number;
  const char* line1;
  const char* line2;
};
inline constexpr CharacterDialog kCharacterDialogs[] = {
    {26, "Merman: This water is mine!", "Merman: Only Rollo may take me from it."},
    {44, "Brother: You set me free!", "Brother: My brothers still wait for you."},
    {101, "Giant: Who walks on my road?", "Giant: Mend the great bridge, then pass."},
    {262, "Rollo: Leave the merman to me.", "Rollo: Clear my way and I will take him."},
};

// The arrows: "normal" bright, "ignore" dim (the unavailable look).
// Next's arrow points right, Prev's (the back arrow, its own picture) left.
inline std::string ArrowDescription(const std::string& image = "comics_arrow.png") {
  return Root("arrow",
              "  <track name=\"normal\" start=\"0\" end=\"0.5\"/>\n"
              "  <track name=\"ignore\" start=\"1\" end=\"1.5\"/>\n",
              "  <node name=\"face\" image=\"" + image + "\">\n" + Size(kArrowW, kArrowH) +
                  Channel("Alpha", Key(0, 1, "hold") + Key(1, 0.3f, "hold")) + Plain() +
                  "  </node>\n");
}

// The .anm2 and .apl of a description; empty texts when it does not read.
inline std::pair<std::string, std::string> AnimationFiles(const std::string& description) {
  N_Animation root;
  std::string error;
  if (!ReadAnimationDescription(description, &root, &error)) return {};
  return {Bytes(WriteAnimation(root)), Bytes(WriteTrackList(root.tracks))};
}

inline Picture PagePicture(uint32_t sky, uint32_t ground, int sun) {
  Picture p(800, 520);
  p.Fill(0, 0, 800, 520, 0xFF2A1E12);
  p.Fill(8, 8, 784, 504, sky);
  p.Fill(8, 360, 784, 152, ground);
  Disc(p, 120 + sun * 260, 120, 50, 0xFFFFD35C);
  // Three workers walking further with each page.
  for (int w = 0; w < 3; ++w) {
    const int x = 120 + sun * 150 + w * 70;
    Disc(p, x, 318, 14, 0xFFF2D9A0);
    p.Fill(x - 12, 332, 24, 30, 0xFF3060C0 + static_cast<uint32_t>(w) * 0x200000);
  }
  return p;
}

// A box cut to the picture.
inline void Box(Picture& p, int x, int y, int w, int h, uint32_t colour) {
  const int x0 = std::max(x, 0), y0 = std::max(y, 0);
  const int x1 = std::min(x + w, p.width), y1 = std::min(y + h, p.height);
  if (x1 > x0 && y1 > y0) p.Fill(x0, y0, x1 - x0, y1 - y0, colour);
}
// A triangle standing on its base: its tip at (cx, top), `half` wide on
// each side at its base, `h` high.
inline void Peak(Picture& p, int cx, int top, int half, int h, uint32_t colour) {
  for (int row = 0; row < h; ++row) {
    const int w = half * row / h;
    Box(p, cx - w, top + row, 2 * w + 1, 1, colour);
  }
}
inline void Figure(Picture& p, int x, int y, int size, uint32_t body, uint32_t head) {
  Box(p, x - size, y - 2 * size, 2 * size, 3 * size, body);
  Disc(p, x, y - 3 * size, size, head);
}

// What the scene adds to a chapter page, under the workers.
inline void DrawScene(Picture& p, Scene scene) {
  constexpr int kGround = 360;
  switch (scene) {
    case Scene::kHome:
      Box(p, 520, 270, 140, 90, 0xFF8C5A2E);
      Peak(p, 590, 220, 80, 50, 0xFF6A3A1E);
      for (int row = 0; row < 4; ++row) Box(p, 80, 400 + row * 24, 300, 10, 0xFFE0C050);
      break;
    case Scene::kMines:
      for (int m = 0; m < 2; ++m) {
        Disc(p, 480 + m * 180, kGround, 70, 0xFF7A7468);
        Box(p, 460 + m * 180, 320, 40, 40, 0xFF2A241E);
        Box(p, 450 + m * 180, 318, 60, 6, 0xFF8C5A2E);
      }
      break;
    case Scene::kTotem:
      Box(p, 430, 330, 260, 36, 0xFF7A4E2A);
      for (int f = 0; f < 3; ++f) Disc(p, 470 + f * 80, 348, 12, 0xFFC89A60);
      for (int c = 0; c < 4; ++c) Disc(p, 560 + c * 50, 200 - c * 30, 18 + c * 6, 0xFFB0B4B8);
      break;
    case Scene::kWitch:
      Box(p, 480, 150, 150, 6, 0xFF8C5A2E);
      Figure(p, 560, 148, 14, 0xFF3A2050, 0xFF9CC080);
      Peak(p, 560, 90, 20, 34, 0xFF2A1438);
      Disc(p, 150, 260, 120, 0xFF4A5A7A);
      break;
    case Scene::kGiant:
      Figure(p, 640, 300, 50, 0xFF6E7480, 0xFF8A909C);
      Disc(p, 400, kGround + 40, 160, 0xFF4A6A3A);
      break;
    case Scene::kBridge:
      Box(p, 380, kGround, 120, 152, 0xFF3C78B4);
      Box(p, 340, 340, 200, 20, 0xFF8C5A2E);
      for (int post = 0; post < 4; ++post) Box(p, 350 + post * 60, 360, 10, 40, 0xFF6A3A1E);
      break;
    case Scene::kSnow:
      for (int f = 0; f < 120; ++f)
        Disc(p, 20 + (f * 97) % 760, 20 + (f * 53) % 480, 4, 0xFFFFFFFF);
      break;
    case Scene::kFountain:
      Box(p, 520, 320, 160, 40, 0xFF8A8A8A);
      for (int j = 0; j < 6; ++j) Disc(p, 600 + (j % 3 - 1) * 30, 300 - j * 22, 10, 0xFF6AB0E8);
      break;
    case Scene::kLake:
      Disc(p, 560, kGround + 40, 200, 0xFF3C78B4);
      Box(p, 520, 330, 90, 20, 0xFF6A3A1E);
      Figure(p, 545, 328, 10, 0xFF8A3A2A, 0xFFF2D9A0);
      Figure(p, 585, 328, 10, 0xFF3A8A7A, 0xFF6AB0A0);
      break;
    case Scene::kIce:
      for (int spike = 0; spike < 5; ++spike)
        Peak(p, 420 + spike * 80, 160 + (spike % 2) * 40, 40, 200, 0xFFBCE0F4);
      for (int heart = 0; heart < 3; ++heart) Disc(p, 460 + heart * 120, 320, 14, 0xFFC83040);
      break;
    case Scene::kCastle:
      Peak(p, 380, 120, 140, 240, 0xFF6A6058);
      Peak(p, 760, 120, 140, 240, 0xFF6A6058);
      Box(p, 500, 200, 160, 160, 0xFF9A9490);
      for (int tower = 0; tower < 2; ++tower) Box(p, 490 + tower * 150, 160, 30, 200, 0xFF8A8480);
      Box(p, 560, 300, 40, 60, 0xFF3A2A1E);
      break;
    case Scene::kMarsh:
      for (int pool = 0; pool < 3; ++pool) Disc(p, 450 + pool * 110, 440, 44, 0xFF2E4A3A);
      for (int mask = 0; mask < 3; ++mask) {
        Disc(p, 460 + mask * 110, 250, 24, 0xFFE8E0D0);
        Box(p, 450 + mask * 110, 244, 6, 6, 0xFF202020);
        Box(p, 466 + mask * 110, 244, 6, 6, 0xFF202020);
      }
      break;
    case Scene::kTrolls:
      Peak(p, 360, 100, 120, 260, 0xFF5A524A);
      Peak(p, 760, 100, 120, 260, 0xFF5A524A);
      Figure(p, 540, 320, 26, 0xFF5E7A4A, 0xFF7A9A60);
      Figure(p, 610, 320, 26, 0xFF5E7A4A, 0xFF7A9A60);
      break;
    case Scene::kStronghold:
      Box(p, 520, 120, 110, 240, 0xFF3A3440);
      Box(p, 520, 100, 30, 20, 0xFF3A3440);
      Box(p, 600, 110, 30, 10, 0xFF3A3440);
      Box(p, 560, 300, 30, 60, 0xFF1A1620);
      break;
    case Scene::kPass:
      Peak(p, 300, 100, 170, 260, 0xFF6A5E50);
      Peak(p, 720, 100, 170, 260, 0xFF6A5E50);
      Figure(p, 480, 340, 14, 0xFFB03A2A, 0xFFF2D9A0);
      Figure(p, 540, 340, 14, 0xFF7A4AA0, 0xFFF2D9A0);
      for (int bat = 0; bat < 24; ++bat)
        Disc(p, 560 + (bat * 47) % 180 + bat * 4, 200 - (bat * 29) % 90 - bat * 3, 6, 0xFF2A2030);
      break;
    case Scene::kLair:
      Peak(p, 560, 120, 300, 240, 0xFF3A2E24);
      Disc(p, 560, 170, 30, 0xFF9A50C8);
      break;
    case Scene::kGold:
      Box(p, 520, 270, 140, 90, 0xFF8C5A2E);
      Peak(p, 590, 220, 80, 50, 0xFF6A3A1E);
      for (int heap = 0; heap < 4; ++heap) Disc(p, 470 + heap * 60, 380, 20, 0xFFF5C518);
      break;
    case Scene::kFires:
      Disc(p, 200, kGround + 60, 180, 0xFF2A3A4A);
      Disc(p, 620, kGround + 60, 200, 0xFF2A3A4A);
      for (int fire = 0; fire < 3; ++fire) {
        Disc(p, 200 + fire * 210, 300 - (fire % 2) * 20, 16, 0xFFF08020);
        Disc(p, 200 + fire * 210, 292 - (fire % 2) * 20, 9, 0xFFFFE060);
      }
      for (int spark = 0; spark < 40; ++spark)
        Disc(p, 420 + (spark * 37) % 340, 40 + (spark * 61) % 160, 3,
             spark % 3 == 0   ? 0xFFFF6060
             : spark % 3 == 1 ? 0xFF60FF90
                              : 0xFFFFE060);
      break;
  }
}

// A chapter's page: its sky, ground and sun, its scene, the three workers.
inline Picture ChapterPagePicture(const ComicsPage& page) {
  Picture p(800, 520);
  p.Fill(0, 0, 800, 520, 0xFF2A1E12);
  p.Fill(8, 8, 784, 504, page.sky);
  p.Fill(8, 360, 784, 152, page.ground);
  if (page.scene != Scene::kFires) Disc(p, 120 + page.sun * 260, 80, 40, 0xFFFFD35C);
  DrawScene(p, page.scene);
  // The frame stays whole over what the scene drew.
  for (const auto& [x, y, w, h] :
       {std::array<int, 4>{0, 0, 800, 8}, {0, 512, 800, 8}, {0, 0, 8, 520}, {792, 0, 8, 520}})
    p.Fill(x, y, w, h, 0xFF2A1E12);
  for (int w = 0; w < 3; ++w) {
    const int x = 100 + w * 60;
    Disc(p, x, 398, 14, 0xFFF2D9A0);
    p.Fill(x - 12, 412, 24, 30, 0xFF3060C0 + static_cast<uint32_t>(w) * 0x200000);
  }
  return p;
}

// The win screen's picture fills the screen (the window draws a picture
// at its own size): a night over the valley, the three workers home.
inline Picture WinPicture() {
  Picture p(1024, 768);
  p.Fill(0, 0, 1024, 768, 0xFF2A1E12);
  p.Fill(8, 8, 1008, 752, 0xFF1A2348);
  p.Fill(8, 540, 1008, 220, 0xFF23364A);
  Disc(p, 260, 190, 60, 0xFFFFD35C);
  for (int w = 0; w < 3; ++w) {
    const int x = 432 + w * 80;
    Disc(p, x, 494, 16, 0xFFF2D9A0);
    p.Fill(x - 14, 510, 28, 34, 0xFF3060C0 + static_cast<uint32_t>(w) * 0x200000);
  }
  return p;
}

inline Picture Plate(int w, int h, uint32_t edge, uint32_t face) {
  Picture p(w, h);
  p.Fill(0, 0, w, h, edge);
  p.Fill(4, 4, w - 8, h - 8, face);
  return p;
}

inline Picture Arrow(bool back = false) {
  Picture p(kArrowW, kArrowH);
  for (int y = 0; y < kArrowH; ++y) {
    const int half = kArrowH / 2, reach = half - std::abs(y - half);
    const int w = reach * (kArrowW - 20) / half;
    p.Fill(back ? kArrowW - 10 - w : 10, y, w, 1, 0xFFE0B040);
  }
  return p;
}

// A mono 16-bit tone of a few notes, looped by the music.
inline std::string Tune(std::vector<double> notes, double seconds) {
  constexpr uint32_t kRate = 11025;
  std::string data;
  const uint32_t frames = static_cast<uint32_t>(kRate * seconds);
  for (uint32_t i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const size_t note = static_cast<size_t>(t / seconds * notes.size()) % notes.size();
    const double v = 0.25 * std::sin(2 * 3.14159265358979 * notes[note] * t);
    sound_library_fixture::PutU16(
        data, static_cast<uint16_t>(static_cast<int16_t>(std::lround(v * 32767.0))));
  }
  return sound_library_fixture::MonoWav16(kRate, data);
}

inline std::string Text(const std::string& name, int x, int y, int w, int h,
                        const std::string& text) {
  return "[" + name + "]\ntype=text\nx=" + std::to_string(x) + "\ny=" + std::to_string(y) +
         "\nxs=" + std::to_string(w) + "\nys=" + std::to_string(h) +
         "\nxalign=0\nyalign=0\nstage=0\nselect=1\nname=" + text + "\n\n";
}
inline std::string Sprite(const std::string& name, int x, int y, int w, int h,
                          const std::string& picture, int stage, const std::string& text = "") {
  return "[" + name + "]\ntype=sprite\nx=" + std::to_string(x) + "\ny=" + std::to_string(y) +
         "\nxs=" + std::to_string(w) + "\nys=" + std::to_string(h) +
         "\nstage=" + std::to_string(stage) + "\nnormal=" + picture + "\nignore=" + picture +
         "\nactive=" + picture + "\npress=" + picture +
         (text.empty() ? "" : "\nxalign=0\nyalign=0\nname=" + text) + "\n\n";
}
inline std::string Screen() {
  return "[Main]\nx=0\ny=0\nxs=1024\nys=768\nfont=" + std::string(kFont) + "\n\n";
}

inline std::string ComicsIni() {
  const std::string dir = kMenuDir;
  std::string ini =
      "; The comics: the buttons over the pages of one animation per comics\n"
      "; (section Comics<n>: its tracks track1, track2, ... are the pages).\n\n" +
      Screen();
  for (const auto& [name, x] : {std::pair<const char*, int>{"Prev", kPrevX}, {"Next", kNextX}}) {
    ini += "[" + std::string(name) + "]\ntype=newAnimBtn\nx=" + std::to_string(x) +
           "\ny=" + std::to_string(kArrowY) + "\nxs=" + std::to_string(kArrowW) +
           "\nys=" + std::to_string(kArrowH) + "\nstage=1\nanimationDirectory=" + kAnimDir +
           "\nanim=" + kAnimDir + (x == kPrevX ? "comics_arrow_back.anm2" : "comics_arrow.anm2") +
           "\nanimX=" + std::to_string(x + kArrowW / 2) +
           "\nanimY=" + std::to_string(kArrowY + kArrowH / 2) + "\n\n";
  }
  ini += Sprite("Skip", kSkipX, kSkipY, kSkipW, kSkipH, dir + "button.png", 1, "#COMICS_SKIP");
  for (int n = 0; n < 8; ++n) {
    ini += "[Comics" + std::to_string(n) + "]\nanimationDirectory=" + kAnimDir +
           "\nanim=" + kAnimDir + "comics" + std::to_string(n) + ".anm2\n\n";
  }
  return ini;
}

// The win screen's title stands on a plate of its own (its picture at its
// own size), over the fireworks that burst behind it.
inline constexpr int kWinTitleX = 332, kWinTitleY = 84, kWinTitleW = 360, kWinTitleH = 52;

inline std::string WinIni() {
  const std::string dir = kMenuDir;
  std::string title = Text("Fire", kWinTitleX, kWinTitleY, kWinTitleW, kWinTitleH, "#WIN_TITLE");
  title.insert(title.size() - 1, "ignore=" + dir + "win_title.png\n");
  return "; The win screen: after ten seconds any key leads to the main menu. The\n"
         "; fireworks burst over its picture, under the title on its plate.\n\n" +
         Screen() + title + Text("Thanks", 212, 620, 600, 40, "#WIN_THANKS") +
         Sprite("Back", 0, 0, 1024, 768, dir + "win.png", 0);
}

inline std::string LastIni(const std::string& picture, const std::string& text) {
  return "; A last page: five seconds or a key.\n\n" + Screen() +
         Text("Words", 212, 340, 600, 60, text) +
         Sprite("Back", 0, 0, 1024, 768, std::string(kMenuDir) + picture, 0);
}

// The window's part of data/menu/ingameDialogs.ini (each story level adds
// its dialog's section in a block of its own), with the dialogs the levels'
// characters open.
inline std::string DialogsIni() {
  return "; The story window: the sign under the dialogs' animations, and the\n"
         "; dialogs by number (dialog<n>: animationDirectory, anim).\n\n"
         "[Main]\nx=0\ny=0\nxs=1024\nys=768\nfont=" +
         std::string(kFont) + "\n\n" + Text("PressAnyKey", 312, 680, 400, 30, "#PRESS_ANY_KEY") +
         "[dialog" + std::to_string(kSampleDialog) + "]\nanimationDirectory=" + kAnimDir +
         "\nanim=" + kAnimDir + "story1.anm2\n\n" + [] {
           std::string entries;
           for (const CharacterDialog& dialog : kCharacterDialogs) {
             const std::string n = std::to_string(dialog.number);
             entries += "[dialog" + n + "]\nanimationDirectory=" + kAnimDir + "\nanim=" + kAnimDir +
                        "story" + n + ".anm2\n\n";
           }
           return entries;
         }();
}

// The third sound script the game loads beside data/snd/sounds.ini and the
// music's. Present, though empty, so that a start finds every script it reads.
inline std::string OldSoundsIni() {
  return "; Sounds of their own script, loaded and freed with data/snd/sounds.ini.\n"
         "; The sample's sounds are all in data/snd/sounds.ini.\n[main]\n";
}

inline std::string MusicIni() {
  std::string ini =
      "; The music: the six level tracks of the playlists, the menu's, the\n"
      "; global map's after a won level, the win screen's, a level's when its\n"
      "; tasks are done and when it is lost.\n[main]\nmode=1\n";
  for (const char* name : {"music1", "music2", "music3", "music4", "music5", "music6", "menu",
                           "globalmap", "OnGameWin", "OnLevelDone", "musicWitch"}) {
    ini += "[" + std::string(name) + "]\nmusic=data/snd/music/" + name + ".wav\n";
  }
  return ini;
}

inline SampleBlock TranslationBlock() {
  return sample_files::IniBlock(
      "data/translation.ini", "story",
      "#COMICS_SKIP=Skip\n#WIN_TITLE=The valley is saved!\n"
      "#WIN_THANKS=Thank you for playing\n#LAST_WORDS=See you in the valley\n"
      "#LAST_CREDITS=Made by the valley's workers\n",
      true);
}

// The texts of the animations' text layers, in section Comics (the file's
// last section).
inline SampleBlock ComicsTextBlock() {
  std::string text =
      "COMICS0_PAGE1=The workers wake before the sun.\n"
      "COMICS0_PAGE2=The road to the valley is long.\n"
      "COMICS0_PAGE3=But the valley waits for them.\n";
  for (size_t n = 1; n < ChapterComics().size(); ++n)
    for (size_t p = 0; p < ChapterComics()[n].size(); ++p)
      text += "COMICS" + std::to_string(n) + "_PAGE" + std::to_string(p + 1) + "=" +
              ChapterComics()[n][p].text + "\n";
  text +=
      "STORY1_LINE1=Chief: The bridge is down!\n"
      "STORY1_LINE2=Chief: Find wood and mend it.\n";
  for (const CharacterDialog& dialog : kCharacterDialogs) {
    const std::string prefix = "STORY" + std::to_string(dialog.number);
    text += prefix + "_LINE1=" + dialog.line1 + "\n" + prefix + "_LINE2=" + dialog.line2 + "\n";
  }
  return sample_files::IniBlock("data/translation.ini", "story comics", text);
}

inline SampleBlock SoundsBlock() {
  return sample_files::IniBlock("data/snd/sounds.ini", "story",
                                "[WorkerJoy]\nsound=data/snd/worker_joy.wav\n\n"
                                "[ShowQuest]\nsound=data/snd/show_quest.wav\n\n"
                                "[comics_page]\nsound=data/snd/comics_page.wav\n");
}

// A level's opening story dialog <n> (the sample dialog's board): its
// animation files, and its entry in the story window's file and its two
// lines (in the translation's Comics section, after the "story comics"
// block), each a block named by the level's own block name.
inline std::vector<SampleFile> DialogFiles(int dialog) {
  const std::string name = "story" + std::to_string(dialog);
  const auto [bytes, tracks] =
      AnimationFiles(StoryDialogDescription(name, "STORY" + std::to_string(dialog)));
  const std::string path = std::string(kAnimDir) + name;
  return {{path + ".anm2", Picture(0, 0), bytes}, {path + ".apl", Picture(0, 0), tracks}};
}
inline std::vector<SampleBlock> LevelDialogBlocks(int dialog, const std::string& blockName,
                                                  const std::string& line1,
                                                  const std::string& line2) {
  const std::string n = std::to_string(dialog);
  return {sample_files::IniBlock("data/menu/ingameDialogs.ini", blockName,
                                 "[dialog" + n + "]\nanimationDirectory=" + kAnimDir +
                                     "\nanim=" + kAnimDir + "story" + n + ".anm2\n"),
          sample_files::IniBlock(
              "data/translation.ini", blockName + " (dialog)",
              "STORY" + n + "_LINE1=" + line1 + "\nSTORY" + n + "_LINE2=" + line2 + "\n")};
}

inline std::vector<SampleBlock> MakeSampleStoryBlocks() {
  return {TranslationBlock(), ComicsTextBlock(), SoundsBlock(),
          sample_files::IniBlock("data/menu/ingameDialogs.ini", "story", DialogsIni(), true)};
}

inline std::vector<SampleFile> MakeSampleStoryFiles() {
  std::vector<SampleFile> files;
  const Picture none(0, 0);
  const std::string anim = kAnimDir, dir = kMenuDir;
  files.push_back({"data/menu/comics.ini", none, ComicsIni()});
  files.push_back({"data/menu/win.ini", none, WinIni()});
  files.push_back({"data/menu/last2.ini", none, LastIni("last2.png", "#LAST_CREDITS")});
  files.push_back({"data/menu/last.ini", none, LastIni("last.png", "#LAST_WORDS")});
  std::vector<std::pair<std::string, std::string>> animations = {
      {"comics0", ComicsDescription()},
      {"comics_arrow", ArrowDescription()},
      {"comics_arrow_back", ArrowDescription("comics_arrow_back.png")},
      {"story1", DialogDescription()}};
  for (const CharacterDialog& dialog : kCharacterDialogs) {
    const std::string n = std::to_string(dialog.number);
    animations.push_back({"story" + n, StoryDialogDescription("story" + n, "STORY" + n)});
  }
  for (int n = 1; n < static_cast<int>(ChapterComics().size()); ++n)
    animations.push_back({"comics" + std::to_string(n), ChapterComicsDescription(n)});
  for (const auto& [name, description] : animations) {
    const auto [bytes, tracks] = AnimationFiles(description);
    files.push_back({anim + name + ".anm2", none, bytes});
    files.push_back({anim + name + ".apl", none, tracks});
  }
  files.push_back({anim + "comics_page1.png", PagePicture(0xFF5B8FC7, 0xFF4E8F3A, 0), {}});
  files.push_back({anim + "comics_page2.png", PagePicture(0xFFE89A50, 0xFF3C7A2E, 1), {}});
  files.push_back({anim + "comics_page3.png", PagePicture(0xFF86B5E0, 0xFF2F5F24, 2), {}});
  for (size_t n = 1; n < ChapterComics().size(); ++n)
    for (size_t p = 0; p < ChapterComics()[n].size(); ++p)
      files.push_back(
          {anim + "comics" + std::to_string(n) + "_page" + std::to_string(p + 1) + ".png",
           ChapterPagePicture(ChapterComics()[n][p]),
           {}});
  files.push_back({anim + "comics_arrow.png", Arrow(), {}});
  files.push_back({anim + "comics_arrow_back.png", Arrow(true), {}});
  files.push_back({anim + "story_board.png", Plate(640, 200, 0xFFC8A060, 0xFF302418), {}});
  files.push_back({dir + "button.png", Plate(kSkipW, kSkipH, 0xFFC8A060, 0xFF8C6239), {}});
  files.push_back({dir + "win.png", WinPicture(), {}});
  files.push_back(
      {dir + "win_title.png", Plate(kWinTitleW, kWinTitleH, 0xFFC8A060, 0xFF101A38), {}});
  files.push_back({dir + "last2.png", Plate(1024, 768, 0xFF101010, 0xFF2A1E12), {}});
  files.push_back({dir + "last.png", Plate(1024, 768, 0xFF101010, 0xFF23364A), {}});
  files.push_back({"data/snd/music.ini", none, MusicIni()});
  files.push_back({"data/sound.ini", none, OldSoundsIni()});
  const std::pair<const char*, std::vector<double>> tunes[] = {
      {"music1", {262, 330, 392, 330}},     {"music2", {294, 370, 440, 370}},
      {"music3", {330, 415, 494, 415}},     {"music4", {349, 440, 523, 440}},
      {"music5", {392, 494, 587, 494}},     {"music6", {440, 554, 659, 554}},
      {"menu", {262, 392, 523, 392}},       {"globalmap", {220, 277, 330, 277}},
      {"OnGameWin", {523, 659, 784, 1047}}, {"OnLevelDone", {392, 523, 659}},
      {"musicWitch", {220, 208, 196, 185}}};
  for (const auto& [name, notes] : tunes)
    files.push_back({std::string("data/snd/music/") + name + ".wav", none, Tune(notes, 1.6)});
  files.push_back({"data/snd/worker_joy.wav", none, Tune({523, 784}, 0.4)});
  files.push_back({"data/snd/show_quest.wav", none, Tune({392, 523}, 0.3)});
  files.push_back({"data/snd/comics_page.wav", none, Tune({660}, 0.15)});
  return files;
}

}  // namespace sample_story
