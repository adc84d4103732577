#pragma once
// The info icons over worked-on objects, which show the shared hint window
// (hint_window.h) for their parent.
//
// Icon::cObjectInfo (type "icon", subType "hint"): shown by its parent when
// the parent is selected, hidden when it loses the selection. A show waits
// 200 ms, then fades the window in over 300 ms; a hide after a show hides at
// once, so a quick pass over an object shows nothing. While it shows it
// fills the window from the parent every frame (name, status, costs, gains,
// why the work cannot start, the work's progress) and draws it with its
// bottom at the icon.
//
// Icon::cUpgradeInfo (type "icon", subType "upgradeHint"): the same window
// for a building's next upgrade: its title, its cost and what the next
// level adds. The upgrade level icon shows and hides it.
//
// Both hold their parent by id; the window is the object factory's. Main
// thread only.
#include <cstdint>

#include "engine/anim/period_timer.h"
#include "engine/core/base/int_pair.h"
#include "game/objects/icons/icon.h"
#include "game/objects/subject_object.h"

class cObjectFactory;
class cArenaAllocator;

namespace Icon {

class cHintInfo;

class cObjectInfo : public Map::cIcon, public Map::IObjectInfoHint {
 public:
  static constexpr int32_t kShowDelayMs = 200;
  static constexpr int32_t kFadeMs = 300;
  // A fade that ends below this alpha hides the icon.
  static constexpr float kHiddenAlpha = 10.0f;

  // Hidden, not clickable, no window.
  cObjectInfo();

  // The factory's maker: the icon with the factory's hint window.
  static Map::ObjectPtr Make(cArenaAllocator* arena, cObjectFactory& factory);

  void SetHintWindow(cHintInfo* window) { hintWindow_ = window; }
  cHintInfo* HintWindow() const { return hintWindow_; }

  // The delay restarts, the fade-in is set up (alpha 0) but waits for it,
  // the icon shows.
  void Show();
  // Right after a show (the usual case) the icon hides at once; a hidden
  // icon stays hidden. `delayed` is the parent's "after refusals" hide.
  void Hide(bool delayed);

  // Show: when hidden or fading out, Show(); hide: Hide without delay.
  void SetHidden(bool hidden) override;
  // The delay, then the fade; the base icon's timers. Never removed: false.
  bool Update(int32_t dt) override;
  // After the delay: the window filled for the parent at the icon's point,
  // then drawn.
  void Draw(const MapDrawContext& context) override;
  Map::ObjectPtr Clone() const override;
  void* FindInterface(NameId interfaceId) override;
  // IObjectInfoHint: the parent's hide after refusals.
  void FadeOut(int32_t delayMs) override;

  // Fills the window for the parent at the point with the alpha.
  virtual void FillHint(IntPair point, int alpha);

  const cPeriodTimer& DelayTimer() const { return delayTimer_; }
  const cPeriodTimer& FadeTimer() const { return fade_; }
  float Alpha() const { return alpha_; }
  bool IsShowPending() const { return showPending_; }
  // The alpha the window is drawn with now.
  int DrawAlpha() const;

 protected:
  cObjectInfo(const cObjectInfo& source) = default;
  // The parent as a worked-on object, or null.
  Map::cSubjectObject* ParentSubject() const;
  // The reason form of the fill: when the parent's signs show and it names
  // why its work cannot start, the window shows only that. True when it
  // applied.
  bool FillReason(Map::cSubjectObject& parent, IntPair point, int alpha);
  // The window's half size: the click box's half width, and the height
  // of the window as last drawn (so the window stands on the icon's point;
  // the click box's half height before the first draw).
  IntPair HalfSize() const;
  // The work's progress into the window's bar.
  void FillProgress(Map::cSubjectObject& parent);

  cHintInfo* hintWindow_ = nullptr;
  cPeriodTimer delayTimer_;
  cPeriodTimer fade_;
  float alpha_ = 0.0f;
  float fadeFrom_ = 0.0f;
  float fadeTo_ = 255.0f;
  float fadeRate_ = 0.0f;
  bool hiding_ = false;
  bool showPending_ = false;
  // The window's height at the last draw: the window stands on the icon's
  // point. Drawing only; no rule reads it.
  int32_t drawnHeight_ = 0;
};

class cUpgradeInfo : public cObjectInfo {
 public:
  cUpgradeInfo() = default;
  static Map::ObjectPtr Make(cArenaAllocator* arena, cObjectFactory& factory);

  // A show first takes the parent's signs away.
  void SetHidden(bool hidden) override;
  // The upgrade's title, cost and what the next level adds; the reason
  // form when the parent names one; the upgrade's progress while it runs.
  void FillHint(IntPair point, int alpha) override;
  // Always taken.
  bool OnSelect(int32_t argument) override;
  Map::ObjectPtr Clone() const override;

 protected:
  cUpgradeInfo(const cUpgradeInfo& source) = default;
};

}  // namespace Icon
