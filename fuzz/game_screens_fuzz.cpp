// The flow's screen files are outside data: any bytes must load as each of
// the flow's screens (the application and level loading screens, the hint,
// the global map with its buttons and panel), live through updates, draws
// and input on the recording device, and be destroyed without a fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/ini_cache.h"
#include "engine/core/sound.h"
#include "engine/render/transform.h"
#include "engine/ui/animated/animated_widgets.h"
#include "engine/ui/core/core_widgets.h"
#include "engine/ui/screen_layout.h"
#include "engine/ui/ui_input.h"
#include "engine/ui/ui_root.h"
#include "engine/ui/ui_wnd.h"
#include "engine/ui/widgets/engine_widgets.h"
#include "game/screens/flow/level_menu.h"
#include "game/screens/flow/loading_screens.h"
#include "platform/input_codes.h"
#include "recording_graphics_fuzz.h"

namespace {

using namespace fuzz_graphics;

void Step(uint32_t seed) {
  {
    UIDispatchScope step;
    if (UIWnd* root = UIGetRootWindow()) root->Update(25);
  }
  {
    UIDispatchScope frame;
    if (grBeginFrame()) {
      if (UIWnd* root = UIGetRootWindow()) root->Draw();
      grEndFrame(nullptr, nullptr);
    }
  }
  const int64_t point =
      platform::PackPoint(static_cast<int>(seed % 1100) - 40, static_cast<int>(seed % 768));
  UIDispatchMouseMove(1, point);
  UIDispatchKeyDown(platform::kKeyMouseLeft, point);
  UIDispatchKeyUp(platform::kKeyMouseLeft, point);
  UIDispatchKeyDown(platform::kKeyMouseLeft, point);
  UIDispatchKeyUp(platform::kKeyMouseLeft, point);
  UIDispatchKeyDown(platform::kKeyReturn, 0);
  UIDispatchKeyUp(platform::kKeyReturn, 0);
}

// The screen the input is loaded as, made current first as the flow does.
UIWnd* MakeScreen(uint32_t kind) {
  switch (kind % 4) {
    case 0: {
      auto* menu = new Menu::UILevelMenu;
      SetCurrentScreen(menu, 0);
      menu->Load(Menu::kLevelMenuFile, "Main");
      // Shown at once, so that clicks choose and scroll.
      menu->fadeState = Core::UIMenuWithFade::kShown;
      return menu;
    }
    case 1: {
      auto* screen = new Menu::UILevelLoading(static_cast<int>(kind >> 2 & 3), 1, 1);
      SetCurrentScreen(screen, 0);
      screen->Load(Menu::kLevelLoadingFile, "Main");
      return screen;
    }
    case 2: {
      auto* screen = new Menu::UIGameLoading;
      SetCurrentScreen(screen, 0);
      screen->Load(Menu::kApplicationLoadingFile, "Main");
      return screen;
    }
    default: {
      auto* screen = new UIWnd;
      SetCurrentScreen(screen, 0);
      screen->AddChild(Menu::UILoadingHint::Create(static_cast<int>(kind >> 2 & 3)));
      auto* info = new Menu::UIGlobalMapTotemInfo;
      screen->AddChild(info);
      info->Load(Menu::kTotemInfoFile, "Main");
      info->Show(static_cast<int>(kind % 53), 10, 70, static_cast<int>(kind % 1024), 50);
      auto* button = new Menu::UILevelMenuButton;
      button->stars = static_cast<int>(kind >> 4 & 3);
      screen->AddChild(button);
      button->Load(Menu::kLevelButtonFile, "Main");
      button->SetLevel(static_cast<int>(kind % 60) - 4, static_cast<int>(kind % 53));
      button->Start(static_cast<int>(kind >> 6 & 1), static_cast<int>(kind >> 7 & 3), 0);
      return screen;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  AnswerMessageBoxes();
  PutTga("a.tga", 16, 8);
  PutText("f.fh", "20 20\n2\n65 0 0 10\n97 10 0 1 8 1\n");
  PutTga("f.tga", 20, 40);
  StartRecordingGraphics(true);
  sndSetGroupVolume(0.0f, kSoundGroupSounds);
  RegisterEngineWidgets();
  RegisterCoreWidgets();
  RegisterAnimatedWidgets();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  uint32_t seed = 2166136261u;
  for (size_t i = 0; i < size; ++i) seed = (seed ^ data[i]) * 16777619u;
  // The same bytes are every file of the flow's screens.
  for (const char* file : {Menu::kLevelMenuFile, Menu::kLevelLoadingFile,
                           Menu::kApplicationLoadingFile, Menu::kLoadingHintsFile,
                           Menu::kTotemInfoFile, Menu::kLevelButtonFile, Menu::kBonusButtonFile}) {
    PutBytes(file, data, size);
  }
  ClearIniCache();
  UISetRootWindow(new UIWnd);
  MakeScreen(seed);
  for (int i = 0; i < 4; ++i) Step(seed >> (i * 5));
  UIDestroyWindow(UIGetRootWindow());
  if (UIGetRootWindow() || UIPendingDestroyCount() != 0 || grTransformDepth() != 0) std::abort();
  return 0;
}
