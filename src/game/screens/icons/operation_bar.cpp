/*
 * Runs a timed progress bar over an object. The parent's start event sets the timer and shows the
 * icon, Update hides it in the step that ends the timer, and Draw turns the timer's progress into
 * a width in pixels.
 */
#include "game/screens/icons/operation_bar.h"

#include <algorithm>
#include <cmath>

#include "engine/render/draw/draw_calls.h"
#include "engine/render/draw/draw_state.h"
#include "engine/render/draw/sprite.h"
#include "game/map/map_math.h"
#include "game/rules/game_event_ids.h"

namespace Icon {

cBar::cBar() {
  SetFlag(Map::kFlagClickable, false);
  SetFlag(Map::kFlagHidden, true);
}

Map::ObjectPtr cBar::Clone() const {
  Map::ObjectPtr copy(new cBar(*this));
  copy->SetFlag(Map::kFlagHeapOwned, true);
  return copy;
}

void cBar::StartBar(int32_t periodMs) {
  barTimer_.StartPeriod(std::max(periodMs, 0));
  SetHidden(false);
}

void cBar::SetHidden(bool hidden) {
  SetFlag(Map::kFlagHidden, hidden);
}

bool cBar::Update(int32_t dt) {
  if (barTimer_.Update(dt)) SetHidden(true);
  return false;
}

int32_t cBar::FilledColumns(int32_t width) const {
  if (barTimer_.period <= 0) return 0;
  // With a quarter of the time gone, a fill 40 wide gets 10 columns.
  const float done = std::clamp(barTimer_.GetProgress(), 0.0f, 1.0f);
  return Map::RoundToInt(done * static_cast<float>(width));
}

void cBar::Draw(const MapDrawContext& context) {
  if (!context.target || barTimer_.IsFinished()) return;
  const IntPair at = GetIntPosition();
  const IntPair point =
      ClampToScreen(Map::ClampedSum(at.x, context.dx), Map::ClampedSum(at.y, context.dy));
  GetAnimation(0).DrawScaledXY({point.x, point.y}, context.alpha, 1.0f, 1.0f);
  Core::cAnimation& fill = GetAnimation(1);
  CSprite* sprite = fill.GetSprite();
  if (!sprite) return;
  const int32_t w = sprite->GetWidth();
  const int32_t h = sprite->GetHeight();
  const int32_t columns = FilledColumns(w);
  if (columns <= 0) return;
  // The alpha goes into the top byte over plain white: 128 gives 0x80FFFFFF.
  const uint32_t colour =
      (static_cast<uint32_t>(std::clamp(context.alpha, 0, 255)) << 24) | 0x00FFFFFFu;
  // The offset uses the full width, not the columns drawn, so the left edge stays put while the
  // fill grows.
  grDrawSpriteRegion(DrawState::Init(4, 4, 1, kBlendAlpha), point.x - w / 2, point.y - h / 2,
                     columns, h, sprite, 0, 0, colour, 0);
}

void cOperationBar::OnEvent(const GameEvent& event) {
  // The -1 test keeps a bar without a parent from answering an event whose object id is also -1.
  if (event.id == kEventProgressWorkStarted && parentId_ != -1 && event.objectId == parentId_) {
    StartBar(event.value1);
    return;
  }
  cBar::OnEvent(event);
}

Map::ObjectPtr cOperationBar::Clone() const {
  Map::ObjectPtr copy(new cOperationBar(*this));
  copy->SetFlag(Map::kFlagHeapOwned, true);
  return copy;
}

}  // namespace Icon
