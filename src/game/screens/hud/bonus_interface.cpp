/*
 * Turns the level's bonus charge into a bar with buttons and sends the player's clicks on as
 * activation events. Reset builds the buttons the bonus controller offers; Clear takes them away
 * again, while the hint box made in Load stays. While shown, Update polls the controller, sets the
 * bar's fill and the buttons' light, then lets the children step. A click goes from a button's
 * OnKeyUp to the panel's OnClick, which checks the charge again before it sends the event. The
 * layout in Reset and the fill in UpdateBar share one formula and must change together.
 */
#include "game/screens/hud/bonus_interface.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animation_manager.h"
#include "engine/core/base/text.h"
#include "engine/core/files/ini_cache.h"
#include "engine/render/draw/draw_state.h"
#include "engine/render/draw/sprite.h"
#include "engine/ui/screen_layout.h"
#include "engine/ui/ui_input.h"
#include "game/levels/model/bonus_controller.h"
#include "game/levels/model/game_model.h"
#include "game/rules/game_event.h"
#include "game/rules/game_sounds.h"
#include "game/rules/level_balance.h"
#include "game/rules/text_helpers.h"
#include "game/screens/hud/hud_root.h"
#include "platform/window/input_codes.h"

namespace Interface {

namespace {

// By bonus index, in step with kActivationShown below. A new kind needs an entry in both tables: a
// missing one is filled with 0 or false without a compile error.
constexpr int kActivationEvents[kBonusKindCount] = {
    kEventActivateWorkerBonus,         kEventActivateSpeedBonus,   kEventActivateRespawnBonus,
    kEventActivateTimeStopBonus,       kEventActivateFastGenBonus, kEventActivateMoreResourcesBonus,
    kEventActivateFastOperationsBonus, kEventActivateGiftBonus};
// The respawn of the bonus places and the gift happen at once: nothing runs
// on their buttons.
constexpr bool kActivationShown[kBonusKindCount] = {true, true, false, true,
                                                    true, true, true,  false};

constexpr char kAvailableName[] = "BonusAvailable";
constexpr char kActivateSound[] = "BonusActivate";
constexpr char kEndName[] = "BonusEnd";

bool ValidIndex(int index) {
  return index >= 0 && index < kBonusKindCount;
}

// Leaves the slot as it was when the key is missing or empty or the manager has no animation of
// that name.
void AssignAnimation(Core::cAnimation& slot, const char* file, const char* section,
                     const char* key) {
  const char* name = GetIniString(file, section, key, "");
  if (!name || !*name) return;
  if (Core::cAnimation* shared = Core::GetAnimationManager()->Get(name)) slot.Assign(*shared);
}

}  // namespace

int BonusActivationEvent(int index) {
  return ValidIndex(index) ? kActivationEvents[index] : 0;
}

bool BonusActivationShown(int index) {
  return ValidIndex(index) && kActivationShown[index];
}

// --- the hint box ---

void UIBonusInfo::Load(const char* iniFile, const char* sectionName) {
  UIWnd::LoadFromIni(iniFile, sectionName, false);
  LoadChildWindow(this, iniFile, "Text", 1);
  if (const UIWnd* frame = LoadChildWindow(this, iniFile, "Frame", 0)) {
    xs = frame->xs;
    ys = frame->ys;
  }
  activeChild = -1;
}

void UIBonusInfo::StartFade(float from, float to, int ms) {
  fadeFrom = from;
  fadeTo = to;
  alpha = from;
  // Hide passes the time the fade-in has run, which can still be 0; the jump to the end value also
  // avoids dividing by it.
  if (ms <= 0) {
    fadeTimer.Stop();
    alpha = to;
    fadeRate = 0.0f;
    if (alpha < kHiddenAlpha) SetHidden(true);
  } else {
    // Signed change per millisecond: 0 to 255 over 500 ms is 0.51, the way back -0.51.
    fadeRate = (to - from) / static_cast<float>(ms);
    fadeTimer.StartPeriod(ms);
  }
  ApplyAlpha();
}

void UIBonusInfo::ApplyAlpha() {
  const float shown = Fading() ? std::clamp(alpha, 0.0f, 255.0f) : 255.0f;
  SetAlpha(static_cast<int>(std::lround(shown)));
}

void UIBonusInfo::ShowFor(const char* bonusName, int px, int py) {
  if (!bonusName) return;
  const std::string key = GetIniString(kBonusHintsFile, bonusName, "name", "");
  if (key.empty()) return;
  if (UIWnd* text = FindChild("Text")) text->SetText(GetTranslationText(key.c_str()));
  // With a box 220 wide and 40 high, px 100 and py 700 give max(5, -10) = 5 and 650, so the bottom
  // stands at 690.
  MoveTo(std::max(5, px - xs / 2), py - ys - 10);
  SetHidden(false);
  StartFade(0.0f, 255.0f, kFadeMs);
}

void UIBonusInfo::Hide() {
  if (IsHidden()) return;
  if (!Fading()) {
    StartFade(255.0f, 0.0f, kFadeMs);
  } else if (fadeTo > fadeFrom) {
    // Back the way it came, from where it got to.
    StartFade(alpha, 0.0f, fadeTimer.current);
  }
}

void UIBonusInfo::HideNow() {
  fadeTimer.Stop();
  alpha = 0.0f;
  SetHidden(true);
}

int UIBonusInfo::Update(int dt) {
  if (Fading()) {
    alpha += static_cast<float>(dt) * fadeRate;
    if (fadeTimer.Update(dt)) {
      alpha = fadeTo;
      if (alpha < kHiddenAlpha) SetHidden(true);
    }
    ApplyAlpha();
  }
  return UIWnd::Update(dt);
}

// --- a bonus's button ---

void UIBonusOnLevel::Load(const char* iniFile, const char* sectionName) {
  UIWnd::LoadFromIni(iniFile, "ActiveBonus", false);
  if (!sectionName) sectionName = "";
  // The name does double duty: the panel's OnClick finds the button by it, and ShowFor takes it as
  // the hint's section.
  SetName(sectionName);
  AssignAnimation(anim0, iniFile, sectionName, "anim0");
  AssignAnimation(anim1, iniFile, sectionName, "anim1");
  AssignAnimation(anim2, iniFile, sectionName, "anim2");
  radius = GetIniInt(iniFile, sectionName, "radius", 0);
  if (const CSprite* back = anim2.GetSprite()) {
    xs = back->GetWidth();
    ys = back->GetHeight();
  }
  availableFx = std::make_unique<FxManager::cSimplePyro>(kAvailableName);
  endFx = std::make_unique<FxManager::cSimplePyro>(kEndName);
  // Idle: the run is over, so a first look at it counts no end.
  lastFrame = anim1.GetFrameCount();
}

void UIBonusOnLevel::SetAvailable(bool flag) {
  // The panel calls this in every step it is shown, so the effect, sound and event are tied to the
  // change from dark to lit.
  if (!available && flag) {
    if (availableFx) {
      availableFx->SetPosition(static_cast<float>(CentreX()), static_cast<float>(CentreY()));
      availableFx->Start();
    }
    available = 1;
    PlaySoundAt(kAvailableName, CentreX(), 1.0f);
    SendGameEvent(GameEvent(kEventBonusAvailable));
  } else if (available && !flag) {
    available = 0;
  }
}

void UIBonusOnLevel::ShowActivation() {
  anim1.SetTime(0);
  scaleX = scaleY = 1.0f;
  PlaySoundAt(kActivateSound, CentreX(), 1.0f);
}

int UIBonusOnLevel::Update(int dt) {
  if (availableFx) availableFx->Update(static_cast<float>(dt));
  if (endFx) endFx->Update(static_cast<float>(dt));
  // The run is followed here rather than where it is drawn, so that the end
  // counts once whether or not a frame is drawn, also when the bonus lights
  // up again in the step its run ends.
  if (anim1.GetPeriod() > 0) {
    const int count = anim1.GetFrameCount();
    float fraction = 1.0f;
    if (const Game::cBonusController* bonuses = Game::GetLevelBonusController())
      fraction = bonuses->GetBonusTimeFraction(bonusIndex);
    // With 20 frames a fraction of 0.5 gives frame 10 and 1.0 gives 20, one past the last index,
    // which stands for a run that is over.
    const int frame = std::clamp(
        static_cast<int>(std::clamp(fraction, 0.0f, 1.0f) * static_cast<float>(count)), 0, count);
    // Only the step from a running frame to the end passes, so the effect does not start again
    // while the button is idle.
    if (frame == count && lastFrame < count && endFx) {
      endFx->SetPosition(static_cast<float>(CentreX()), static_cast<float>(CentreY()));
      endFx->Start();
    }
    lastFrame = frame;
  }
  return UIWnd::Update(dt);
}

int UIBonusOnLevel::Draw() {
  if (IsHidden()) return 0;
  const ScreenPoint centre{CentreX(), CentreY()};
  const FPoint scale{scaleX, scaleY};
  anim2.DrawFrameScaled(centre, scale, 0);
  anim0.DrawFrameScaled(centre, scale, 0);
  if (available) {
    anim1.DrawFrameScaled(centre, scale, 0);
    if (state == kWndStateActive || state == kWndStatePress) {
      Core::cAnimation::DrawExRecord glow;
      glow.point = &centre;
      glow.state = DrawState::Init(4, 4, 1, kBlendAdditive);
      // Half-transparent white: 128 in the top byte gives 0x80FFFFFF, added over the lit frame.
      glow.colour = static_cast<uint32_t>(kHoverAlpha) << 24 | 0x00FFFFFFu;
      glow.frame = 0;
      glow.scaleX = scaleX;
      glow.scaleY = scaleY;
      anim1.DrawEx(glow);
    }
  } else if (anim1.GetPeriod() > 0) {
    anim1.DrawFrameScaled(centre, scale, lastFrame);
  }
  if (availableFx) availableFx->Draw();
  if (endFx) endFx->Draw();
  return UIWnd::Draw();
}

bool UIBonusOnLevel::HitTest(int px, int py) {
  if (IsHidden()) return false;
  // Squares are compared in 64 bits, so no root is needed and large distances do not overflow the
  // product. With radius 25, a point 15 right of and 20 below the raised centre gives 225 + 400 =
  // 625 and still counts as inside.
  const int64_t dx = px - CentreX(), dy = py - (CentreY() - 5);
  return dx * dx + dy * dy <= int64_t{radius} * radius;
}

int UIBonusOnLevel::OnKeyDown(uint32_t key, int64_t lParam) {
  if (IsHidden() || state == kWndStateIgnore) return 0;
  if (key == platform::kKeyMouseLeft || key == platform::kKeyReturn) {
    if (available) scaleX = scaleY = kPressedScale;
    state = kWndStatePress;
    return 1;
  }
  return UIWnd::OnKeyDown(key, lParam);
}

int UIBonusOnLevel::OnKeyUp(uint32_t key, int64_t lParam) {
  if (IsHidden() || state != kWndStatePress) return UIWnd::OnKeyUp(key, lParam);
  if (key != platform::kKeyMouseLeft && key != platform::kKeyReturn) return 0;
  SetState(kWndStateActive);
  return OnClick(this);
}

void UIBonusOnLevel::SetState(int newState) {
  if (newState != kWndStatePress) scaleX = scaleY = 1.0f;
  UIWnd::SetState(newState);
}

// --- the panel ---

bool UIBonusInterface::Charged(int index) {
  const Game::cBonusController* bonuses = Game::GetLevelBonusController();
  const LevelBalance* balance = GetLevelBalance();
  return bonuses && balance && balance->BonusMaxTime > 0 && bonuses->CanActivate(index);
}

float UIBonusInterface::ChargeFraction(int index) {
  const LevelBalance* balance = GetLevelBalance();
  if (!balance || !ValidIndex(index) || balance->BonusMaxTime <= 0) return 0.0f;
  return static_cast<float>(balance->waitPeriod[index]) / static_cast<float>(balance->BonusMaxTime);
}

void UIBonusInterface::Load(const char*, const char*) {
  info = new UIBonusInfo;
  AddChild(info);
  info->Load(kBonusHintsFile, "Main");
  info->SetName("Info");
  info->HideNow();
  // The box sits over the buttons; it must never take the pointer from them.
  info->state = kWndStateIgnore;
  activeChild = -1;
  // Reset returns the panel to this height, so y must hold its final place when Load runs.
  homeY = y;
}

UIBonusOnLevel* UIBonusInterface::Button(int slot) const {
  return slot >= 0 && slot < ButtonCount() ? buttons[static_cast<size_t>(slot)] : nullptr;
}

UIBonusOnLevel* UIBonusInterface::ButtonOf(int index) const {
  for (UIBonusOnLevel* button : buttons) {
    if (button->bonusIndex == index) return button;
  }
  return nullptr;
}

void UIBonusInterface::Clear() {
  for (UIBonusOnLevel* button : buttons) RemoveChild(button);
  // The vector holds plain pointers to children, so it is emptied along with them.
  buttons.clear();
  RemoveChild(FindChild("Bar"));
  RemoveChild(FindChild("Board"));
  if (info) info->HideNow();
  activeChild = -1;
}

void UIBonusInterface::Reset() {
  Clear();
  // Back home first: a level closed while the panel slid leaves it where it
  // stopped.
  MoveBy(0, homeY - y);
  const Game::cBonusController* bonuses = Game::GetLevelBonusController();
  const LevelBalance* balance = GetLevelBalance();
  if (!bonuses || !balance) {
    slideTimer.Stop();
    SetHidden(true);
    return;
  }
  // One button for each bonus offered (up to all eight), not only three.
  for (int index = 0; index < kBonusKindCount; ++index) {
    if (!bonuses->IsOffered(index)) continue;
    auto* button = new UIBonusOnLevel;
    button->bonusIndex = index;
    AddChild(button);
    button->Load(kBonusesFile, GetBonusName(index));
    buttons.push_back(button);
  }
  // Equal costs keep the order of the bonus index. UpdateBar and the placement below rely on costs
  // that do not fall from left to right.
  std::stable_sort(buttons.begin(), buttons.end(),
                   [&](const UIBonusOnLevel* a, const UIBonusOnLevel* b) {
                     return balance->waitPeriod[a->bonusIndex] < balance->waitPeriod[b->bonusIndex];
                   });
  const UIWnd* bar = LoadChildWindow(this, kBonusesFile, "Bar", 0);
  LoadChildWindow(this, kBonusesFile, "Board", 0);
  if (bar) {
    const int n = ButtonCount();
    // The part of the bar left over once each button has its cell; the charge is spread over this
    // part only.
    const float scale = static_cast<float>(bar->xs - n * kCell);
    for (int j = 0; j < n; ++j) {
      UIBonusOnLevel* button = buttons[static_cast<size_t>(j)];
      const float f = ChargeFraction(button->bonusIndex);
      // Cells before the button plus its share of the free part. On a bar 594 wide with three
      // buttons the free part is 432, so the second button at 0.5 has its cell start at 54 + 216 =
      // 270 from the bar's left, and a button 44 wide stands 5 further in. As costs do not fall,
      // cells do not overlap on a bar wide enough for them.
      const int bx = (kCell - button->xs) / 2 + j * kCell +
                     static_cast<int>(scale * f + static_cast<float>(bar->x));
      const int by = bar->y + bar->ys / 2 - button->ys / 2;
      button->MoveTo(bx, by);
    }
  }
  activeChild = -1;
  MoveBy(0, kSlideDistance);
  slideTimer.StartPeriod(kSlideMs);
  SetHidden(buttons.empty());
}

void UIBonusInterface::UpdateBar() {
  UIWnd* bar = FindChild("Bar");
  const Game::cBonusController* bonuses = Game::GetLevelBonusController();
  if (!bar || !bonuses) return;
  const int width = bar->xs;
  const int period = bonuses->chargeTimer.period;
  float charge = period > 0
                     ? static_cast<float>(bonuses->chargeTimer.current) / static_cast<float>(period)
                     : 0.0f;
  charge = std::clamp(charge, 0.0f, 1.0f);
  // A passed button adds its whole cell to the fill. On the bar of 594 with costs 0.25, 0.5 and
  // 0.75, a charge of 0.5 passes one: 54 + 216 = 270, the left edge of the second button's cell.
  // The comparison is strict, so that cell fills once the charge exceeds its cost.
  int passed = 0;
  for (const UIBonusOnLevel* button : buttons) {
    if (ChargeFraction(button->bonusIndex) < charge) ++passed;
  }
  const int n = ButtonCount();
  float value = 0.0f;
  if (width > 0) {
    const int filled =
        passed * kCell + static_cast<int>(static_cast<float>(width - n * kCell) * charge);
    value = std::clamp(static_cast<float>(filled) / static_cast<float>(width), 0.0f, 1.0f);
  }
  bar->SetValue(value);
}

void UIBonusInterface::RefreshAvailability() {
  for (UIBonusOnLevel* button : buttons) button->SetAvailable(Charged(button->bonusIndex));
}

int UIBonusInterface::Update(int dt) {
  if (IsHidden()) return 0;
  if (Game::GetLevelBonusController()) {
    UpdateBar();
    RefreshAvailability();
  }
  if (!slideTimer.IsFinished()) {
    // The product comes first: 16 ms gives -960 / 300 = -3, while -60 / 300 alone would be 0 in
    // whole numbers.
    MoveBy(0, dt * -kSlideDistance / kSlideMs);
    slideTimer.Update(dt);
  }
  return UIWnd::Update(dt);
}

int UIBonusInterface::Draw() {
  if (IsHidden()) return 0;
  return UIWnd::Draw();
}

bool UIBonusInterface::HitTest(int px, int py) {
  if (IsHidden()) return false;
  return px >= x && px <= x + xs && py >= y + kHitTop && py <= y + ys;
}

int UIBonusInterface::OnMouseMove(uint64_t wParam, int64_t lParam) {
  const bool changed = SelectChildUnderMouse(this, lParam);
  const UIWnd* selected = ActiveChild();
  if (info) {
    if (!selected) {
      info->Hide();
    } else if (changed) {
      // Only on a change: each call starts the fade from nothing, so repeating it on every move
      // would keep the hint from appearing.
      info->ShowFor(selected->GetName().c_str(), selected->x + selected->xs / 2, selected->y);
    }
  }
  return UIWnd::OnMouseMove(wParam, lParam);
}

int UIBonusInterface::OnClick(UIWnd* sender) {
  UIBonusOnLevel* button = nullptr;
  // Matched by name, so a sender that is no button leaves this null and goes straight to the base.
  for (UIBonusOnLevel* candidate : buttons) {
    if (sender && CompareNoCase(sender->GetName().c_str(), candidate->GetName().c_str()) == 0)
      button = candidate;
  }
  if (button && Game::GetLevelBonusController() && GetGameEventManager()) {
    const int index = button->bonusIndex;
    // Asked afresh, as the button's light dates from the last poll.
    if (Charged(index)) {
      RecordHudAction(Game::kActionBonus, button->CentreX(), button->CentreY(), index);
      SendGameEvent(GameEvent(kActivationEvents[index]));
      if (kActivationShown[index]) button->ShowActivation();
    }
    RefreshAvailability();
  }
  return UIWnd::OnClick(sender);
}

void UIBonusInterface::SetState(int newState) {
  if ((newState == kWndStateNormal || newState == kWndStateIgnore) && info) info->Hide();
  UIWnd::SetState(newState);
}

}  // namespace Interface
