#pragma once
// The HUD's resource panel (the panel "ResourceInterface"): one value widget
// per kind of food, ore and gold, lined up by a box layout, each with its
// picture, its amount and, smaller beside it, the income of the producing
// buildings as "(+n)". The number swells when resources arrive (green below
// the kind's maximum, red at it), the picture pulses when the game points
// the player to that kind's sources, and hovering a value shows the kind's
// name. The panel reads the level's resource store whenever an event says
// something changed. Made once with the HUD from data/interface/resource.ini.
// Main thread only.
#include <cstdint>
#include <string>

#include "engine/anim/curve_timer.h"
#include "engine/anim/period_timer.h"
#include "engine/ui/ui_wnd.h"
#include "engine/ui/widgets/wnd_sprite.h"
#include "game/rules/game_event.h"
#include "game/rules/resource_values.h"

namespace Core {
class UIHint;
}

namespace Interface {

inline constexpr char kResourceFile[] = "data/interface/resource.ini";

// One kind's amount ("resourceValue" in layout files).
class UIResourceValue : public UIWndSprite {
 public:
  static constexpr uint32_t kBelowMaximum = 0xFF0F9202;  // the swell's green
  static constexpr uint32_t kAtMaximum = 0xFFFF4040;     // and red
  static constexpr float kIncomeScale = 0.8f;

  UIResourceValue();
  // The sprite window's keys, "numberX", "numberY", "imageX", "imageY", then
  // the hint child from the file's section "Hint", placed by the value.
  void Load(const char* iniFile, const char* section) override;
  // The number swells: 1.0 to 2.0 and back over 500 ms.
  void Reset() override;
  int Update(int dt) override;
  // The picture (pulsing), the number (swelling), the income, the hint.
  int Draw() override;
  const char* GetTypeName() const override { return "resourceValue"; }

  // The income swells: 0.75 to 2.0 and back over 500 ms.
  void BumpIncome();
  // The picture pulses three times.
  void PulseImage();
  Core::UIHint* Hint() const;
  // The swell's tint: green below the maximum (or without one), red at it.
  uint32_t SwellColour() const;

  int32_t numberX = 0, numberY = 0, imageX = 0, imageY = 0;
  cRepeatCurveTimer imagePulse;
  cCurveTimer numberBump;
  cCurveTimer incomeBump;
  // "(+n)", whole whatever its length; empty for the workers.
  std::u16string incomeText;
  int32_t value = 0;
  // The kind's maximum; -1 for none.
  int32_t maximum = 30;
};

class UIResourceInterface : public UIWnd, public Game::cObserver {
 public:
  static constexpr int kHiddenMs = 300, kFadeMs = 500;

  // ResourcesBox, then the values of Worker, Food, Ore and Gold, each also
  // arranged by the box. Without the box nothing else is loaded.
  void Load(const char* iniFile, const char* section) override;
  // The fade-in, then the children.
  int Update(int dt) override;
  int Draw() override;
  // Hover hints, then the value under the pointer takes the move.
  int OnMouseMove(uint64_t wParam, int64_t lParam) override;
  // Through the HUD root's forwarding (and 190 from its blocking).
  void OnEvent(const GameEvent& event) override;

  // Every level start: invisible for 300 ms, then fading in over 500 ms.
  void StartFadeIn();
  // The store's amounts, incomes and maxima into the values; the box
  // arranges them again.
  void Refresh();
  void HideHints();
  // The value of a kind 0..3; null for another kind or a missing value.
  UIResourceValue* Value(int kind) const;

  uint8_t active = 0;
  int32_t kindShown[kResourceKindCount] = {1, 1, 1, 1};
  int32_t kindHidesUntilShown[kResourceKindCount] = {0, 1, 1, 1};
  int32_t fadeInState = 0;
  cPeriodTimer fadeInTimer;
};

}  // namespace Interface
