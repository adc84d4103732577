/*
 * Carries a loading screen from its fade-in to the next screen. Each update of a shown screen runs
 * one LoadStep of the derived class until it returns true. OnLoadingDone then begins the wait,
 * which a key press or the wait timer ends through Leave. The fade child reports its end as a
 * click, and in the leaving phase that click calls OnLeft, which replaces the screen. Derived
 * classes supply the steps and the next screen, while the base keeps phase, stepsDone and
 * waitTimer.
 */
#include "game/screens/flow/loading_screens.h"

#include <string>

#include "engine/anim/keyframe/animation_node.h"
#include "engine/core/app/app_start_check.h"
#include "engine/core/base/text.h"
#include "engine/core/files/ini_cache.h"
#include "engine/core/files/localisation.h"
#include "engine/ui/screen_layout.h"
#include "engine/ui/ui_input.h"
#include "game/rules/game_sounds.h"
#include "game/rules/progress/game_modes.h"
#include "game/screens/flow/flow_common.h"
#include "game/screens/flow/level_flow.h"
#include "game/screens/flow/screen_flow.h"

namespace Menu {

using flow::kAnimX;
using flow::kAnimY;
using flow::kClickSound;
using flow::kFadeName;

namespace {

bool IsFade(const UIWnd* sender) {
  return sender && CompareNoCase(sender->GetName().c_str(), kFadeName) == 0;
}

}  // namespace

// Loading and waiting advance only while the screen is fully shown, so Leave, which sets
// kFadingOut, also stops the timer from calling Leave again.
int UILoadingMenu::Update(int dt) {
  if (fadeState == kShown) {
    if (phase == kLoading) {
      if (LoadStep()) OnLoadingDone();
    } else if (phase == kWaiting) {
      if (waitTimer.Update(dt)) Leave();
    }
  }
  return UIWnd::Update(dt);
}

// Leave moves the phase on at once, so a second key during the fade-out neither repeats the sound
// nor restarts the fade.
int UILoadingMenu::OnKeyDown(uint32_t key, int64_t lParam) {
  if (phase == kWaiting) {
    PlayGameSound(kClickSound);
    Leave();
  }
  return UIWnd::OnKeyDown(key, lParam);
}

int UILoadingMenu::OnMouseMove(uint64_t wParam, int64_t lParam) {
  SelectChildAt(lParam);
  return UIWnd::OnMouseMove(wParam, lParam);
}

// The phase decides what a fade's report means: while leaving it ends the screen, in any other
// phase it belongs to the base class.
int UILoadingMenu::OnClick(UIWnd* sender) {
  if (IsFade(sender) && phase == kLeaving) {
    // The next screen replaces this one: nothing of it may be touched after.
    OnLeft();
    return 1;
  }
  return UIMenuWithFade::OnClick(sender);
}

void UILoadingMenu::OnLoadingDone() {
  if (UIWnd* press = FindChild("PressAnyKey")) {
    press->SetHidden(false);
  } else {
    waitTimer.Restart();
  }
  phase = kWaiting;
}

void UILoadingMenu::Leave() {
  if (UIWnd* fade = FindChild(kFadeName)) fade->Start(0, 1, 0);
  phase = kLeaving;
  fadeState = kFadingOut;
}

void UIGameLoading::Load(const char* iniFile, const char* sectionName) {
  UIMenuWithFade::Load(iniFile, sectionName);
  if (UIWnd* press = LoadChildWindow(this, iniFile, "PressAnyKey", 0)) press->SetHidden(true);
  LoadChildWindow(this, iniFile, "Bar", 0);
  waitTimer.SetPeriod(GetIniInt(iniFile, sectionName, "waitPeriod", 0));
  LoadChildWindow(this, iniFile, "board", 0);
  LoadChildWindow(this, iniFile, "Back", 0);
  stepTotal = kStages;
}

bool UIGameLoading::LoadStep() {
  // The bar shows the count from before this stage: with nine stages it runs 0/8, 1/8 and so on,
  // and reaches 8/8 in the update that runs the last one.
  const int before = stepsDone;
  // A slow frame runs several updates, each a stage: a request to end the
  // game stops the loading between them (the main loop then closes it).
  if (appStartInterrupted()) return false;
  if (stepsDone < stepTotal) {
    RunStartupStage(stepsDone);
    ++stepsDone;
  }
  if (UIWnd* bar = FindChild("Bar"))
    bar->SetValue(stepTotal > 1 ? static_cast<float>(before) / static_cast<float>(stepTotal - 1)
                                : 1.0f);
  return stepsDone >= stepTotal;
}

void UIGameLoading::OnLeft() {
  ShowMainMenu();
}

UILevelLoading::UILevelLoading(int hintNumber, int levelNumber, int levelLabel)
    : hint(hintNumber), level(levelNumber), label(levelLabel) {}

UILevelLoading::~UILevelLoading() = default;

void UILevelLoading::Load(const char* iniFile, const char* sectionName) {
  UIMenuWithFade::Load(iniFile, sectionName);
  // The layout's own caption text is the prefix, followed by a space and the title; a null title
  // adds nothing.
  if (UIWnd* caption = LoadChildWindow(this, iniFile, "Level", 0)) {
    std::u16string text = caption->Text();
    text += u' ';
    if (const char16_t* title = GetLevelTitle(label)) text += title;
    caption->SetText(text.c_str());
  }
  if (UILoadingHint* hintWindow = UILoadingHint::Create(hint)) AddChild(hintWindow);
  // The names are kept whole, however long.
  animFolder = GetIniString(iniFile, "Anim", "animationDirectory", "");
  animFile = GetIniString(iniFile, "Anim", "anim", "");
  if (!animFile.empty()) {
    std::string folder = animFolder;
    if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
    animation = std::make_unique<N_Animation>();
    if (animation->LoadFile(animFile.c_str(), folder.c_str())) {
      animation->SetVisible(true);
    } else {
      // Dropping a node that failed to load lets Draw and LoadStep test the pointer alone.
      animation.reset();
    }
  }
  waitTimer.SetPeriod(0);
}

// The preparing call returns false whatever the step count, so a level with 0 steps completes on
// the second call.
bool UILevelLoading::LoadStep() {
  if (preparePending) {
    preparePending = 0;
    stepTotal = PrepareLevelLoad();
    return false;
  }
  if (stepsDone < stepTotal) {
    LoadLevelStep(stepsDone);
    ++stepsDone;
  }
  // The count after this step sets the time: 3 of 10 steps done in a 4 second animation give 1.2
  // seconds. The test of stepTotal keeps the division from 0.
  if (animation && stepTotal > 0)
    animTime =
        animation->GetLength() * static_cast<float>(stepsDone) / static_cast<float>(stepTotal);
  return stepsDone >= stepTotal;
}

int UILevelLoading::Draw() {
  // Drawn before the base class, so the child windows lie over the animation.
  if (animation) animation->Draw(animTime, kAnimX, kAnimY, 1.0f, 1.0f, 1.0f, 0.0f);
  return UIWnd::Draw();
}

void UILevelLoading::OnLeft() {
  ShowLoadedLevel();
}

UILoadingHint* UILoadingHint::Create(int number) {
  auto* hint = new UILoadingHint(number);
  hint->Load(kLoadingHintsFile, "Main");
  return hint;
}

void UILoadingHint::Load(const char* iniFile, const char* sectionName) {
  UIWnd::Load(iniFile, sectionName);
  // Hint 0 means no hint text; hint 7 looks up "#HINT7".
  if (hint != 0) {
    if (UIWnd* text = LoadChildWindow(this, iniFile, "text", 1)) {
      const std::string key = "#HINT" + std::to_string(hint);
      text->SetTextUtf8(Translate(key.c_str(), ""));
    }
  }
  SetName("Hint");
}

}  // namespace Menu
