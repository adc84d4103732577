#include "game/screens/flow/final_screens.h"

#include "engine/anim/fx/fx_manager.h"
#include "engine/ui/screen_layout.h"
#include "engine/ui/ui_root.h"
#include "game/rules/game_sounds.h"
#include "game/screens/flow/comics.h"
#include "game/screens/flow/screen_flow.h"

namespace Menu {

namespace {

// A screen made current before it loads, so that its children find their
// parent's font as members of the tree.
template <class Screen>
bool MakeCurrent(Screen* screen, const char* file) {
  // Without a root window the screen is destroyed there.
  if (!SetCurrentScreen(screen, 0)) return false;
  screen->Load(file, "Main");
  return true;
}

// The fireworks as a layer of the win screen: drawn where it stands among
// the screen's windows, over the picture and under the title, which the
// bursts never wash out.
class UIFireWorksLayer : public UIWnd {
 public:
  int Draw() override {
    if (!IsHidden()) FxManager::DrawFireWorks();
    return 0;
  }
};

}  // namespace

// The win screen.

bool UIWin::Create() {
  return MakeCurrent(new UIWin, kWinFile);
}

void UIWin::Load(const char* iniFile, const char* sectionName) {
  UIMenuWithFade::Load(iniFile, sectionName);
  LoadChildWindow(this, iniFile, "Fire", 1);
  auto* fireWorks = new UIFireWorksLayer;
  fireWorks->SetName("FireWorks");
  AddChild(fireWorks);
  LoadChildWindow(this, iniFile, "Back", 0);
  waitTimer.SetPeriod(kWaitMs);
}

void UIWin::OnFadeInDone() {
  UIMenuWithFade::OnFadeInDone();
  waitTimer.Restart();
  cheerTimer.StartPeriod(kCheerMs);
  if (FxManager::cFireWorks* fireWorks = FxManager::cFxManager::FireWorks()) fireWorks->Start();
}

int UIWin::OnKeyDown(uint32_t, int64_t) {
  if (fadeState == kShown && waitTimer.IsFinished()) {
    StartFadeOut();
    if (FxManager::cFireWorks* fireWorks = FxManager::cFxManager::FireWorks())
      fireWorks->Stop(true);
  }
  return 1;
}

int UIWin::Update(int dt) {
  if (done) {
    // The menu replaces this screen: nothing of it may be touched after.
    ShowMainMenuWithScores();
    return 1;
  }
  waitTimer.Update(dt);
  // The fireworks step with the game's other effects, once per logic step.
  if (cheerTimer.Update(dt)) {
    PlayGameSound(kCheerSound);
    if (++cheers < kCheers) cheerTimer.Restart();
  }
  return UIWnd::Update(dt);
}

int UIWin::Draw() {
  if (IsHidden()) return 0;
  return UIWnd::Draw();
}

// The last pages.

bool UILast::Create(int lastPage) {
  auto* screen = new UILast(lastPage);
  // Without a root window the screen is destroyed there.
  if (!SetCurrentScreen(screen, 0)) return false;
  // The page's picture and every text or picture its file adds to it, the
  // first section on top.
  LoadScreenFile(screen, lastPage == 1 ? kLastFirstFile : kLastFile, "Main");
  return true;
}

void UILast::Load(const char* iniFile, const char* sectionName) {
  UIMenuWithFade::Load(iniFile, sectionName);
  showTimer.SetPeriod(kShowMs);
}

void UILast::OnFadeInDone() {
  UIMenuWithFade::OnFadeInDone();
  showTimer.Restart();
}

int UILast::OnKeyDown(uint32_t key, int64_t lParam) {
  if (fadeState == kShown && !showTimer.IsFinished()) {
    showTimer.Stop();
    StartFadeOut();
  }
  return UIWnd::OnKeyDown(key, lParam);
}

int UILast::Update(int dt) {
  const UIWnd* back = FindChild("Back");
  if (!back || !back->sprites[0]) done = 1;
  if (done) {
    // The next page, or the end: nothing of this screen may be touched after.
    if (page == 1) {
      Create(0);
    } else {
      SetCurrentScreen(nullptr, 1);
    }
    return 1;
  }
  if (fadeState == kShown && showTimer.Update(dt)) StartFadeOut();
  return UIWnd::Update(dt);
}

}  // namespace Menu

void InstallStoryScreens() {
  ScreenMakers makers = GetScreenMakers();
  makers.comics = &Menu::UIComics::Create;
  makers.winScreen = &Menu::UIWin::Create;
  makers.lastPage = &Menu::UILast::Create;
  SetScreenMakers(makers);
}
