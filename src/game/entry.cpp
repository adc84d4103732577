// The game's side of the engine contract. Until the game's own screens exist
// this entry keeps to the contract with the least: the version handshake,
// graphics and the root window at init, a frame that draws the window tree,
// input handed to the window tree, and done.
#include "engine/core/app_input.h"
#include "engine/core/app_state.h"
#include "engine/core/app_timer.h"
#include "engine/core/app_version.h"
#include "engine/core/game_contract.h"
#include "engine/render/font_hooks.h"
#include "engine/render/graphics.h"
#include "engine/render/render_batch.h"
#include "engine/render/shell_link.h"
#include "engine/render/sprite_registry.h"
#include "engine/render/texture_lib.h"
#include "engine/ui/core/core_widgets.h"
#include "engine/ui/ui_input.h"
#include "engine/ui/ui_modes.h"
#include "engine/ui/ui_root.h"
#include "engine/ui/ui_wnd.h"
#include "engine/ui/widgets/engine_widgets.h"
#include "game/game_icon.h"
#include "game/rules/game_sounds.h"

void GameInit() {
  appQVEngineInit(QVENGINE_VERSION);
  SetEngineOption(0);
  const std::vector<uint32_t> icon = DrawGameIcon();
  appRegisterIcon(kGameIconResource, kGameIconSize, kGameIconSize, icon.data());
  appSetIcon(kGameIconResource, 1);
  grLinkApplicationShell();
  GraphicsShellHooks shell = grShellHooks();
  shell.checkEngineInit = appCheckEngineInitCalled;
  grSetShellHooks(shell);
  InstallTextureHooks();
  InstallRenderBatchHooks();
  InstallSpriteHooks();
  InstallFontHooks();
  grInit(1024, 768, 32, (appIsFullScreen() & 1) != 0, 0, nullptr);
  UILinkApplicationShell();
  // The engine's widget keywords first: later layers may take one over.
  RegisterEngineWidgets();
  RegisterCoreWidgets();
  UISetRootWindow(new UIWnd);
}

int GameFrame() {
  GetFrameTimeMs();
  UIWnd* root = UIGetRootWindow();
  if (!root) return 1;
  // Screens replaced while drawing are deleted after the frame.
  UIDispatchScope frame;
  if (grBeginFrame()) {
    root->Draw();
    grEndFrame(nullptr, nullptr);
  }
  return 0;
}

void GameMessage(uint32_t message, uint64_t wParam, int64_t lParam) {
  if (UIGetRootWindow()) UIDispatchMessage(message, wParam, lParam);
}

void GameDone() {
  UIDestroyWindow(UIGetRootWindow());
  FreeGameSounds();
  grDone(false);
}

int GameSetupHook() {
  return 0;
}
