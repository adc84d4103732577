// A decor frame on the OpenGL device of the software driver: 300 trees
// (trunk and crown, each one quadrilateral with its corner colours and its
// sway), the caustic light tiled over the screen and a falling rain (its
// particles and overlay), drawn by the decor's own Draw through the map;
// beside it the same sprites drawn as plain rectangles of one colour
// (grDrawSpriteRect), the same caustic tiles and the same rain. The sides
// take turns round by round; the figure is the ratio of their times per
// finished frame (min and median over the rounds).
//
// Uses SDL's offscreen video driver unless SDL_VIDEODRIVER says otherwise.
// Usage: bench_decor_frame [rounds] [frames per side per round]
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/anim/animation_manager.h"
#include "engine/anim/fx/fx_manager.h"
#include "engine/anim/fx/pyro_manager.h"
#include "engine/anim/fx/simple_pyro.h"
#include "engine/core/files/ini_cache.h"
#include "engine/render/draw/draw_calls.h"
#include "engine/render/draw/render_batch.h"
#include "engine/render/draw/sprite.h"
#include "engine/render/graphics/graphics.h"
#include "engine/render/graphics/graphics_hooks.h"
#include "engine/render/graphics/texture_lib.h"
#include "engine/render/image/image_tga.h"
#include "engine/render/pyro/pyro_library.h"
#include "engine/render/sprites/sprite_registry.h"
#include "game/map/map.h"
#include "game/objects/decor/light.h"
#include "game/objects/decor/trees.h"
#include "game/objects/decor/weather.h"
#include "game/rules/game_event.h"
#include "platform/graphics/graphics_device.h"
#include "platform/system/paths.h"
#include "rounds.h"

namespace {

// The window, the device, the caustic tiling and the rain overlay follow these two constants, but
// the tree positions written in Prepare are plain numbers fitted to 1024 x 768 and do not.
constexpr int kScreenW = 1024, kScreenH = 768;
// Object ids are built on this count: trees take 1 to 300, the caustic 301 and the rain 302. The
// "300 trees" in the report's label is plain text and must be changed along with it.
constexpr int kTrees = 300;
constexpr int kWarmUpFrames = 5;

void WriteText(const std::string& path, const std::string& text) {
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  // A bare name such as "map.ini" has an empty parent path, and there is no folder to create for
  // it.
  if (!folder.empty()) std::filesystem::create_directories(folder);
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// An image of `frames` frames of w x h stacked from the top, each frame
// drawn by `texel` (x, y, frame) as 0xAARRGGBB, written as a TGA.
template <class Texel>
bool WriteImage(const std::string& path, int w, int h, int frames, Texel texel) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::vector<uint32_t> pixels;
  // With the frame as the outermost loop the frames lie one below another: texel (x, y) of frame f
  // ends up at index (f * h + y) * w + x.
  for (int f = 0; f < frames; ++f)
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) pixels.push_back(texel(x, y, f));
  cTGAImage image;
  // The height covers the whole stack and is passed negative, the rows having been gathered from
  // the top: the four 48-row leaf frames give -192.
  return image.Save(path.c_str(), pixels.data(), 32, w, -(h * frames)) == 0;
}

bool Prepare() {
  // Static because mkdtemp writes the final name into this array and the exit handler, which
  // captures nothing, still reads it after Prepare has returned.
  static char name[] = "/tmp/bench_decor_frame.XXXXXX";
  if (!mkdtemp(name) || chdir(name) != 0) return false;
  std::atexit([] {
    // The error_code overload keeps a failed removal from throwing while the process exits.
    std::error_code ignored;
    std::filesystem::remove_all(name, ignored);
  });
  const bool images =
      WriteImage("data/leaves.tga", 64, 48, 4,
                 [](int x, int y, int f) {
                   // The crown is a disc around (32, 28) that grows with the frame, with radii 10,
                   // 15, 20 and 25. The last would reach row 53, so the frame's lower edge at row
                   // 47 cuts it off.
                   const int dx = x - 32, dy = y - 28, r = 10 + 5 * f;
                   return dx * dx + dy * dy <= r * r ? 0xFFE8E8E8u : 0u;
                 }) &&
      WriteImage("data/trunk.tga", 64, 48, 2,
                 [](int x, int, int) { return x >= 28 && x < 36 ? 0xFFFFFFFFu : 0u; }) &&
      WriteImage("data/caustic.tga", 64, 64, 1, [](int x, int y, int) {
        const int dx = x - 20, dy = y - 24;
        return dx * dx + dy * dy <= 144 ? 0x3090D0FFu : 0u;
      });
  WriteText("data/animations.xml",
            "<Animations>\n"
            "<Animation id=\"leaves\" path=\"data/leaves.tga\" period=\"1200\" frames=\"4\" "
            "isLoop=\"0\"/>\n"
            "<Animation id=\"trunk\" path=\"data/trunk.tga\" period=\"800\" frames=\"2\" "
            "isLoop=\"0\"/>\n"
            "<Animation id=\"caustic\" path=\"data/caustic.tga\" frames=\"1\" isAdd=\"1\"/>\n"
            "</Animations>\n");
  WriteText("data/fx/rain.pyro",
            "[effect]\nname = Rain\n\n[emitter Drops]\nduration = infinite\nrate = 160\n"
            "life = 0.6, 0.9\nspeed = 700, 900\nangle = 95, 4\nshape = rect 1024 4\n"
            "size = 0:3 1:3\ncolour = 0:C0A0C0FF 1:60A0C0FF\nsprite = disc 8\nblend = normal\n");
  WriteText("data/fx/pyroeffects.ini", "[Rain]\nname = data/fx/rain.pyro\n");
  std::string ini;
  uint32_t seed = 12345;
  for (int i = 0; i < kTrees; ++i) {
    // A fixed start value and wrapping 32-bit arithmetic give the same forest on every run. x
    // falls in 12 to 1011 and y in 60 to 759, so every tree's point is on the screen. The first
    // step gives 87628868, hence x = 868 + 12 = 880 and y = 85575 % 700 + 60 = 235.
    seed = seed * 1664525u + 1013904223u;
    ini += "[Tree" + std::to_string(i) + "]\nx=" + std::to_string(seed % 1000 + 12) +
           "\ny=" + std::to_string((seed >> 10) % 700 + 60) +
           "\nanim0=leaves\nanim1=trunk\nLeavesLiveG=170\nTrunkLiveR=120\nRandomSeed=" +
           std::to_string(i) + "\nRandomMax=18\nScaleRandomSeed=" + std::to_string(i * 7) +
           "\nScaleRandomMax=1\nampl=4\nperiod=2400\nphase=" + std::to_string(i % 6) +
           "\nscale=1.4\n";
  }
  ini +=
      "[Caustic]\nlayer=-45\nanim0=caustic\ncausticPeriod=9000\ncausticDir=0.6\nalpha=150\n"
      "AlphaAmplitude=90\nAlphaPeriod=5000\n"
      "[Rain]\nperiod=100000\nfadePeriod=0.01\ndarkOpacity=60\n";
  WriteText("map.ini", ini);
  // The working folder and its files are new, so paths and ini contents cached before this point
  // must not answer later lookups.
  platform::InvalidatePathCache();
  ClearIniCache();
  return images;
}

// The level's decor in the map, the rain falling and every object stepped
// for two seconds (the particles under way, the trees swaying).
struct Decor {
  std::vector<Map::cTree*> trees;
  Fx::cCaustic* caustic = nullptr;
  Fx::cRain* rain = nullptr;

  template <class T>
  T* Add(const char* section, int32_t id) {
    Map::ObjectPtr object = Map::MakeMapObject<T>(nullptr);
    // Taken before the pointer is moved into the map; afterwards the caller holds only this
    // unowned pointer, usable as long as the map keeps the object.
    T* raw = static_cast<T*>(object.get());
    raw->SetId(id);
    raw->LoadFromIni("map.ini", section);
    GetMap()->AddObject(std::move(object));
    raw->AfterLoad();
    return raw;
  }
  void Build() {
    // The event manager and the map come first, since Add already reaches for GetMap().
    CreateGameEventManager();
    CreateMapContainer();
    for (int i = 0; i < kTrees; ++i)
      trees.push_back(Add<Map::cTree>(("Tree" + std::to_string(i)).c_str(), i + 1));
    caustic = Add<Fx::cCaustic>("Caustic", kTrees + 1);
    rain = Add<Fx::cRain>("Rain", kTrees + 2);
    rain->StartFall(100000);
    // 80 steps of 25 ms make the two seconds. Neither frame function in main calls Animate or
    // Update, so the timed frames draw the state reached here.
    for (int step = 0; step < 80; ++step) {
      GetMap()->Animate(25);
      GetMap()->Update(25);
    }
  }

  // The same sprites as plain rectangles of one colour each.
  void DrawPlain() const {
    const DrawState state = DrawState::Init(4, 4, 1, kBlendAlpha);
    for (Map::cTree* tree : trees) {
      uint32_t leaves = 0, trunk = 0;
      tree->CurrentColours(leaves, trunk);
      const float s = tree->scale + tree->SizeOffset();
      // Slot 1, the trunk, is drawn before slot 0, the leaves, so that the crown lies over it.
      for (int slot : {1, 0}) {
        Core::cAnimation& look = tree->GetAnimation(slot);
        CSprite* sprite = look.GetSprite();
        if (!sprite) continue;
        sprite->EnsureLoaded();
        // Sizes are cut to whole pixels: at a total scale of 1.4 a 64 x 48 frame becomes 89 x 67.
        // The tree's point is the middle of the lower edge, so a tree at (880, 235) gets its
        // corner at (836, 168).
        const int w = static_cast<int>(sprite->GetWidth() * s);
        const int h = static_cast<int>(sprite->GetHeight() * s);
        grDrawSpriteRect(state, static_cast<int>(tree->GetX()) - w / 2,
                         static_cast<int>(tree->GetY()) - h, w, h, sprite, 0, 0, sprite->GetWidth(),
                         sprite->GetHeight(), slot == 1 ? trunk : leaves, look.GetDrawFrame());
      }
    }
    Core::cAnimation& tile = caustic->GetAnimation(0);
    CSprite* sprite = tile.GetSprite();
    if (sprite) {
      const DrawState additive = DrawState::Init(7, 4, 1, kBlendAdditive);
      const int w = sprite->GetWidth(), h = sprite->GetHeight();
      // The opacity goes into the top byte, the alpha of 0xAARRGGBB: 150 becomes 0x96000000.
      const uint32_t colour = static_cast<uint32_t>(caustic->Opacity()) << 24;
      // The tiling starts one tile before the screen and runs one past it. With 64 x 64 tiles that
      // is 18 columns from -64 to 1024 and 14 rows from -64 to 768, 252 rectangles in all.
      for (int x = -w; x < kScreenW + w; x += w)
        for (int y = -h; y < kScreenH + h; y += h)
          grDrawSpriteRect(additive, x, y, w, h, sprite, 0, 0, w, h, colour, 0);
    }
    // The rain is drawn through its own effect here too, so its particles cost both sides the same
    // and the ratio reflects the trees and the tiles.
    rain->Effect()->Draw();
    grFillRect(0, 0, kScreenW, kScreenH, static_cast<uint32_t>(rain->OverlayAlpha()) << 24);
  }
};

// At namespace scope so that the shell hook, a lambda without captures, can return it.
platform::DeviceWindow gWindow = nullptr;

}  // namespace

int main(int argc, char** argv) {
  // The final 0 leaves a value already in the environment alone; it has to be set before SDL picks
  // its video driver.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 15;
  const int framesPerSide = argc > 2 ? std::atoi(argv[2]) : 4;
  double load[3] = {};
  if (getloadavg(load, 3) > 0)
    std::printf("load average %.2f %.2f %.2f\n", load[0], load[1], load[2]);
  // Must precede all loading, because the animations, the effects and map.ini are opened by paths
  // relative to the folder it enters.
  if (!Prepare()) {
    std::printf("cannot write the working folder\n");
    return 1;
  }
  gWindow = platform::CreateGraphicsWindow("bench", kScreenW, kScreenH, false);
  if (!gWindow) {
    std::printf("no OpenGL window\n");
    return 1;
  }
  GraphicsShellHooks shell;
  shell.applicationWindow = [] { return gWindow; };
  grSetShellHooks(shell);
  InstallTextureHooks();
  InstallRenderBatchHooks();
  InstallSpriteHooks();
  InstallAnimationHooks();
  PresentOptions present;
  // Waiting for the display would round frame times up to its refresh interval and hide the
  // difference between the sides.
  present.waitForDisplay = false;
  grSetPresentOptions(present);
  if (grInit(kScreenW, kScreenH, 32, false, 0) != kGrInitOk) {
    std::printf("no OpenGL device\n");
    return 1;
  }
  Core::GetAnimationManager()->Load();
  LoadPyroLibrary();
  // A fixed seed keeps the random part of the particles repeatable between runs.
  if (GetPyroKitLibrary()) GetPyroKitLibrary()->SetSeed(7);
  FxManager::cPyroManager::Reset();
  FxManager::cPyroManager::BuildRegistry();
  Decor decor;
  decor.Build();

  const auto decorFrame = [] {
    grBeginFrame();
    GetMap()->Draw();
    grEndFrame(nullptr, nullptr);
    // Waits until the drawing is done, so that the clock measures finished frames and not merely
    // queued commands.
    grDevice()->Finish();
  };
  const auto plainFrame = [&] {
    grBeginFrame();
    decor.DrawPlain();
    grEndFrame(nullptr, nullptr);
    grDevice()->Finish();
  };
  // Both sides run untimed first, which keeps one-off costs such as first-use loading out of the
  // rounds.
  for (int i = 0; i < kWarmUpFrames; ++i) decorFrame(), plainFrame();
  const auto timed = [&](auto frame) {
    const double start = bench_rounds::NowSeconds();
    for (int i = 0; i < framesPerSide; ++i) frame();
    return (bench_rounds::NowSeconds() - start) / framesPerSide;
  };
  std::vector<bench_rounds::Side> sides = {
      {"decor", [&] { return timed(decorFrame); }, {}},
      {"plain", [&] { return timed(plainFrame); }, {}},
  };
  bench_rounds::RunRounds(sides, rounds);
  bench_rounds::Report("300 trees, caustic, rain: per finished frame", sides[0], sides[1]);

  // The map goes first, while the device still exists, and the window last, after the device and
  // the hook that returns it are gone. The pointers held by decor are dead from here on.
  DestroyMapContainer();
  DestroyGameEventManager();
  FxManager::DoneEffects();
  ReleasePyroLibrary();
  grDone(false);
  grSetShellHooks({});
  grSetPresentOptions({});
  platform::DestroyGraphicsWindow(gWindow);
  return 0;
}
