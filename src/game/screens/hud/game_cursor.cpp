#include "game/screens/hud/game_cursor.h"

#include "engine/anim/animation_manager.h"
#include "engine/core/app/app_input.h"
#include "engine/render/graphics/letterbox.h"
#include "game/rules/progress/player_profile.h"
#include "platform/window/input_codes.h"

namespace {

// Every cursor number has its own slot; the game's data gives them one look.
constexpr const char* kCursorAnimations[cGameCursor::kSlots] = {
    "Cursor_Normal", "Cursor_Normal", "Cursor_Normal", "Cursor_Normal", "Cursor_Normal"};

cGameCursor* gCursor = nullptr;

}  // namespace

cGameCursor::cGameCursor() {
  for (int i = 0; i < kSlots; ++i) {
    if (Core::cAnimation* shared = Core::GetAnimationManager()->Get(kCursorAnimations[i]))
      slots[i].Assign(*shared);
    slots[i].SetFlag(Core::cAnimation::centred, false);
    slots[i].SetTime(0);
  }
  // Drawn where the system pointer stands, not at the corner until it moves.
  int px = 0, py = 0;
  if (appGetPointer(px, py)) {
    x = px;
    y = py;
  }
  appShowCursor(0);
}

cGameCursor::~cGameCursor() {
  hidden = 1;
  appShowCursor(1);
}

int cGameCursor::SlotFor(int cursor) {
  return cursor >= 0 && cursor < kSlots ? cursor : 0;
}

void cGameCursor::Update() {
  Core::cAnimation& animation = Slot(state);
  // A looping animation restarts itself when its period completes.
  animation.Update(kStepMs);
}

void cGameCursor::Draw() {
  const bool drawn = !hidden && GetGameCursorSwitch();
  if (drawn) Slot(state).Draw(ScreenPoint{x - kHotSpot, y - kHotSpot});
  appShowCursor(drawn ? 0 : 1);
}

void cGameCursor::SetPointer(int64_t lParam) {
  x = platform::PointX(lParam);
  y = platform::PointY(lParam);
}

cGameCursor* GetGameCursor() {
  return gCursor;
}

void SetGameCursor(cGameCursor* cursor) {
  gCursor = cursor;
}
