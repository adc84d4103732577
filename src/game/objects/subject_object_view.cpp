// What a worked-on object shows: its look with the removal fade, its work
// effects, the signs over them, the hint and focus-marker children while it is
// selected, and the hint texts that explain a refused order.
#include <algorithm>

#include "engine/render/draw/draw_calls.h"
#include "game/map/map.h"
#include "game/map/map_math.h"
#include "game/objects/subject_object.h"
#include "game/rules/game_names.h"
#include "game/rules/progress/player_list.h"

namespace Map {

namespace {

constexpr char kFocusMarker[] = "focusMarker";
// The hint icon lingers this long before it fades after refusals.
constexpr int32_t kHintFadeDelayMs = 100;

void SetChildShown(cObject* child, bool shown) {
  if (child) child->SetHidden(!shown);
}

}  // namespace

// ---------------------------------------------------------------------------
// Drawing and effects

int32_t FadeOutAlpha(const cPeriodTimer& timer) {
  // The clamp holds the result within range when the timer reads past its ends. A quarter of the
  // way through, 63.75 truncates to 63 and the alpha is 192.
  const float progress = std::clamp(timer.GetProgress(), 0.0f, 1.0f);
  return 255 - TruncToInt(255.0f * progress);
}

bool cSubjectObject::Animate(int32_t dt) {
  for (OwnedEffect& effect : effects)
    if (effect) effect->Update(static_cast<float>(dt));
  // The timer ClearObstacle starts runs out here. The base animate still runs after Delete in the
  // same step, so the object must stay usable until this call returns.
  if (removalTimer.Update(dt)) Delete();
  return cObject::Animate(dt);
}

void cSubjectObject::Draw(const MapDrawContext& context) {
  if (!context.target) return;
  MapDrawContext own = context;
  // The fade replaces the caller's alpha in a copy of the context, which only the base draw gets;
  // the effects and signs are drawn without it. 125 ms into the 500 ms fade it is 191 (0.75 of
  // 255, rounded).
  if (!removalTimer.IsFinished())
    own.alpha = RoundToInt((1.0f - removalTimer.GetProgress()) * 255.0f);
  cObject::Draw(own);
  // The signs go over the object's own smoke and sparkles, where a person
  // sees the answer to a click.
  for (OwnedEffect& effect : effects)
    if (effect) effect->Draw();
  DrawSigns({ClampedSum(RoundToInt(x_), context.dx, boundX_),
             ClampedSum(RoundToInt(y_), context.dy, boundY_)});
}

void cSubjectObject::DrawSigns(IntPair point) {
  const ScreenPoint at{point.x, point.y};
  switch (GetSignToDraw()) {
    case Sign::kForbidden:
      forbiddenSign.DrawFrame(at, forbiddenSign.GetFrameCount() - 1);
      break;
    case Sign::kYesAnimated:
      yesSign.Draw(at);
      break;
    case Sign::kYesHeld:
      yesSign.DrawFrame(at, yesSign.GetFrameCount());
      break;
    case Sign::kNoAnimated:
      noSign.Draw(at);
      break;
    case Sign::kNoHeld:
      noSign.DrawFrame(at, noSign.GetFrameCount());
      break;
    case Sign::kNone:
      break;
  }
}

void cSubjectObject::PlaceEffect(int slot) {
  if (slot < 0 || slot > 1 || !effects[slot]) return;
  const IntPair at = GetIntPosition();
  effects[slot]->SetPosition(static_cast<float>(at.x), static_cast<float>(at.y));
  effects[slot]->Start();
}

void cSubjectObject::StopEffect(int slot) {
  if (slot < 0 || slot > 1 || !effects[slot]) return;
  effects[slot]->Stop(false);
}

void cSubjectObject::ClearObstacle() {
  SetObstacle(false);
  // Only starts the fade: Draw takes the alpha from this timer, and Animate deletes the object
  // when it ends.
  removalTimer.StartPeriod(kClearObstacleFadeMs);
}

// ---------------------------------------------------------------------------
// Selection and the hint child

cObject* cSubjectObject::FindHintChild() {
  return FindChildBySubType(GetHintSubType());
}

bool cSubjectObject::OnSelect(int32_t) {
  const int32_t state = operation.state;
  if (finished || state == Game::PersonOperation::kRequested ||
      state == Game::PersonOperation::kAssigned)
    return false;
  // While its workers work the object can be selected but its hint is not shown; OnOperationDone
  // shows it when the work ends, if the object is still selected and not finished.
  if (state != Game::PersonOperation::kWorking) SetChildShown(FindHintChild(), true);
  if (IsWorkerOperation()) SetChildShown(FindChildBySubType(kFocusMarker), true);
  // In this class this clears hintShown, so GetCantStartHint gives no reason until the sign is
  // shown again.
  ShowSign(false);
  return true;
}

void cSubjectObject::OnDeselect(int32_t) {
  if (cObject* hint = FindHintChild()) {
    IObjectInfoHint* info = hint->As<IObjectInfoHint>();
    // After refusals the player is still reading why: let it fade.
    if (refusalCount > 0 && info) {
      info->FadeOut(kHintFadeDelayMs);
    } else {
      hint->SetHidden(true);
    }
  }
  SetChildShown(FindChildBySubType(kFocusMarker), false);
  // Reset last, because the choice between fading and hiding above reads it.
  refusalCount = 0;
}

bool cSubjectObject::OnOperationDone() {
  if (IsSelected() && !finished) SetChildShown(FindHintChild(), true);
  return true;
}

// ---------------------------------------------------------------------------
// Hint texts

const char* cSubjectObject::GetCantStartHint() {
  if (!hintShown) return nullptr;
  // With no persons to send, a missing path is the only reason given; workers and store are not
  // asked about.
  if (!IsWorkerOperation()) return HasPathForWorkers(true, false) ? nullptr : "#OBJECT_HINT_NOPATH";
  // Busy persons count here too, so a failure means there are too few of the type altogether. With
  // 3 needed, 3 present and 2 free this test passes, and the busy text below is reached if there
  // is a path and the store lacks nothing.
  if (!HasEnoughWorkers(true)) {
    switch (workerType) {
      case kNameWarrior:
        return "#OBJECT_HINT_YOUNEEDWARRIORHUT";
      case kNameExorcist:
        return "#OBJECT_HINT_YOUNEEDEXORCISTHUT";
      case kNameCracksman:
        return "#OBJECT_HINT_YOUNEEDCRACKSMANHUT";
      default:
        return "#OBJECT_HINT_NOTENOUGHWORKERS";
    }
  }
  if (!HasPathForWorkers(true, false)) return "#OBJECT_HINT_NOPATH";
  // A shortage in the store goes before busy workers and gives no text here.
  if (HasEnoughWorkers(false) || LacksResources()) return nullptr;
  switch (workerType) {
    case kNameWarrior:
      return "#OBJECT_HINT_WARRIORISBUSY";
    case kNameExorcist:
      return "#OBJECT_HINT_EXORCISTISBUSY";
    case kNameCracksman:
      return "#OBJECT_HINT_CRACKSMANISBUSY";
    default:
      return GetPlayerProfile().mode == kGameModeNormal ? "#OBJECT_HINT_NOFREEWORKER" : nullptr;
  }
}

}  // namespace Map
