#pragma once
// Icon::cOperationBar (type "icon", subType "bar" or "operation"): the
// progress bar over an object while workers work on it. The object's work
// start (event 50, with the work's length) restarts the bar from empty and
// shows it; the fill grows from the left over the work's length, and the
// bar hides when it is full. Icon::cBar is its timed bar without the event.
// Main thread only.
#include <cstdint>

#include "engine/anim/period_timer.h"
#include "game/objects/icons/icon.h"

namespace Icon {

class cBar : public Map::cIcon {
 public:
  // Hidden, not clickable, no bar running.
  cBar();

  // Restarts the bar over `periodMs` (a negative length counts as 0) and
  // shows it.
  void StartBar(int32_t periodMs);
  // The hidden flag only.
  void SetHidden(bool hidden) override;
  // The bar's time; the step that fills it hides the icon. Never removed:
  // false.
  bool Update(int32_t dt) override;
  // While the bar runs: the frame (slot 0) at the clamped point, then the
  // leftmost part of the fill's sprite (slot 1) as far as the work went.
  void Draw(const MapDrawContext& context) override;
  Map::ObjectPtr Clone() const override;

  const cPeriodTimer& BarTimer() const { return barTimer_; }
  // The columns of a fill `width` wide drawn now.
  int32_t FilledColumns(int32_t width) const;

 protected:
  cBar(const cBar& source) = default;

  cPeriodTimer barTimer_;
};

class cOperationBar : public cBar {
 public:
  cOperationBar() = default;
  // The parent's work start (event 50) restarts the bar over its length.
  void OnEvent(const GameEvent& event) override;
  Map::ObjectPtr Clone() const override;

 protected:
  cOperationBar(const cOperationBar& source) = default;
};

}  // namespace Icon
