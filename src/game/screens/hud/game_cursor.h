#pragma once
// The game cursor: an animated pointer drawn over everything, one animation
// per cursor number (the shape the map object under the pointer asks for).
// The frame callback updates it after every logic step of the root window and
// draws it last; the message callback gives it every pointer move; the game
// view writes the cursor number of the hovered object, which the HUD puts
// aside while it blocks. Made once with the HUD and destroyed with it. Main
// thread only.
#include <cstdint>

#include "engine/anim/animation.h"

class cGameCursor {
 public:
  static constexpr int kSlots = 5;
  // The drawn animation's top-left corner sits this far up and left of the
  // pointer.
  static constexpr int kHotSpot = 6;
  static constexpr int kStepMs = 25;

  // Each slot a copy of its catalogue animation, not centred, its timer
  // restarted; the pointer where the system's stands when it is over the
  // window; the system cursor is hidden.
  cGameCursor();
  ~cGameCursor();
  cGameCursor(const cGameCursor&) = delete;
  cGameCursor& operator=(const cGameCursor&) = delete;

  // One logic step of the animation the cursor number selects.
  void Update();
  // The animation at the pointer when the cursor lives and the game cursor
  // switch is on; then the system cursor is shown exactly when the game
  // cursor is not drawn.
  void Draw();
  // From the packed position of a pointer-move message.
  void SetPointer(int64_t lParam);
  // The slot a cursor number draws: the number for 0..4, else slot 0, so
  // that a shape without an animation still shows a pointer.
  static int SlotFor(int cursor);
  Core::cAnimation& Slot(int cursor) { return slots[SlotFor(cursor)]; }

  Core::cAnimation slots[kSlots];
  int32_t state = 0;
  int32_t savedState = 0;
  int32_t x = 0, y = 0;
  uint8_t hidden = 0;
};

// The run's cursor; null before CreateGameInterface and after
// DestroyGameInterface (hud_root.h).
cGameCursor* GetGameCursor();
void SetGameCursor(cGameCursor* cursor);
