/*
 * Holds the small calculations and the order start that the stones share; the functions keep no
 * state of their own.
 */
#include "game/objects/stones/stones_common.h"

#include <algorithm>
#include <string_view>

#include "engine/core/base/utf.h"
#include "game/map/map_math.h"
#include "game/rules/game_event_ids.h"
#include "game/rules/random.h"

namespace Map::stones {

int32_t WorkTime(const cSubjectObject& subject, int kind) {
  // With a time of 1001 and a factor of 2 the quotient 500.5 becomes 500.
  return TruncToInt(static_cast<float>(subject.operationTimes.GetTime(kind)) /
                    subject.operationTimes.speedFactor);
}

int32_t ClampAlpha(int64_t alpha) {
  // Clamping in 64 bits comes before the narrowing: 300 gives 255 and -36 gives 0.
  return static_cast<int32_t>(std::clamp<int64_t>(alpha, 0, 255));
}

int StartStoneOrder(cSubjectObject& subject, int baseAnswer, bool byPlayer, int kind, int work) {
  if (baseAnswer != 2 || !byPlayer) return baseAnswer;
  // The price is checked before the animation kinds are set, so an order that cannot be paid
  // leaves the operation untouched.
  if (!subject.CanAffordOperation(kind)) return 1;
  subject.operation.SetAnimationKinds(2, work, 2);
  subject.StartOperation(kind);
  return 0;
}

void SendWorkStarted(const cSubjectObject& subject, int32_t workTime, NameId type) {
  GameEvent started(kEventProgressWorkStarted);
  started.objectId = subject.GetId();
  started.otherId = subject.GetId();
  started.type = type;
  started.value1 = workTime;
  SendGameEvent(started);
}

std::string CutText(const std::string& text, size_t bytes) {
  const std::string_view view(text);
  return std::string(view.substr(0, UTF8CutLength(view, bytes)));
}

int32_t FlickerPeriod() {
  return Random::getPeriod(200, 500);
}

}  // namespace Map::stones
