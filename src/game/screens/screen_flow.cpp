#include "game/screens/screen_flow.h"

#include "engine/core/log.h"
#include "engine/core/sound.h"
#include "engine/core/sound_script.h"
#include "engine/ui/core/logo.h"
#include "engine/ui/core/menu_with_fade.h"
#include "engine/ui/screen_layout.h"
#include "engine/ui/widget_factory.h"
#include "game/rules/game_sounds.h"
#include "game/rules/progress/player_list.h"
#include "game/screens/hud/resource_interface.h"

const char* const kGameWidgetKeywords[] = {"resourceValue", "menuButton", "caustic",
                                           "fxcaustic",     "gameLogo",   nullptr};

namespace {

// A keyword whose class is not there yet: nothing is made, and the first
// time that is said.
template <int kIndex>
UIWnd* NotYetMade() {
  static bool told = false;
  if (!told) {
    DebugOutPrintf("Widget type \"%s\" makes no window yet", kGameWidgetKeywords[kIndex]);
    told = true;
  }
  return nullptr;
}

}  // namespace

void RegisterGameWidgets() {
  RegisterWidgetClass<Interface::UIResourceValue>(kGameWidgetKeywords[0]);
  RegisterWidgetType(kGameWidgetKeywords[1], &NotYetMade<1>);
  RegisterWidgetType(kGameWidgetKeywords[2], &NotYetMade<2>);
  RegisterWidgetType(kGameWidgetKeywords[3], &NotYetMade<3>);
  RegisterWidgetType(kGameWidgetKeywords[4], &NotYetMade<4>);
}

void ShowLogo() {
  GetPlayerList().Load();
  sndInit();
  sndLoadScript(kLogoSoundsScript);
  SetCurrentScreen(UILogo::Create(0), 0);
}

void ShowApplicationLoading() {
  // The logos are over; a logo sound still playing is a copy, which stays
  // until its screen goes.
  sndFreeScript(kLogoSoundsScript);
  // The screen joins the tree before it loads, so its children find their
  // parent's font and place as members of the tree.
  UIWnd* screen = SetCurrentScreen(new Core::UIMenuWithFade, 0);
  LoadScreenFile(screen, kApplicationLoadingFile, "Main");
  LoadSoundVolumes();
  GetPlayerProfile().ApplyAudio();
}
