#pragma once
// Icon::cUpgradeTrumpets (type "icon", subType "UpgradeTrumpets"): the
// fanfare over a building that has just been upgraded. Its parent shows it
// when the upgrade is done: it fades in over 300 ms with the trumpets'
// effect and as many marks as the building's new level, stays 2000 ms from
// the show, then fades out over 300 ms and hides. Clicks give no order.
// Held by its parent's id. Main thread only.
#include <cstdint>

#include "engine/anim/period_timer.h"
#include "engine/core/base/int_pair.h"
#include "game/objects/icons/icon.h"
#include "game/objects/subject_object.h"

namespace Icon {

class cUpgradeTrumpets : public Map::cIcon {
 public:
  static constexpr const char* kEffectName = "UpgradeTrumpets";
  static constexpr int32_t kFadeMs = 300;
  static constexpr int32_t kShowMs = 2000;
  // Mark offsets from the trumpets' point, by the number of marks (1..3;
  // more use the three-mark row) and mark.
  static IntPair MarkOffset(int32_t count, int32_t mark);

  // Hidden, not clickable, the effect bound.
  cUpgradeTrumpets();

  // Show: the marks of the parent's level, the fade in, the 2000 ms, the
  // effect started at the icon, the trumpets' animation from its start.
  // Hide: hidden, the effect stops softly.
  void SetHidden(bool hidden) override;
  // The point is clamped to the screen before it is taken.
  void SetPositionFromPoint(IntPair point) override;
  // The trumpets' animation (slot 1) steps and loops.
  bool Animate(int32_t dt) override;
  // The fades, the stay, the effect, then the base icon's timers.
  bool Update(int32_t dt) override;
  void Draw(const MapDrawContext& context) override;
  // No order: false.
  bool RequestOperation(bool byPlayer) override;
  Map::ObjectPtr Clone() const override;

  int32_t MarkCount() const { return markCount_; }
  const cPeriodTimer& FadeTimer() const { return fade_; }
  const cPeriodTimer& ShowTimer() const { return showTimer_; }
  // The alpha the icon is drawn with now.
  int DrawAlpha() const;

 protected:
  cUpgradeTrumpets(const cUpgradeTrumpets& source);
  void StartFade(float from, float to);

  cPeriodTimer fade_;
  float alpha_ = 0.0f;
  float fadeFrom_ = 0.0f;
  float fadeTo_ = 255.0f;
  float fadeRate_ = 0.0f;
  cPeriodTimer showTimer_;
  Map::OwnedEffect trumpetsFx_;
  int32_t markCount_ = 0;
};

}  // namespace Icon
