#pragma once
// The level's sounds controller: it plays a named sound for certain game
// events (a task done, a star lost, an upgrade ordered, a bonus picked, ...)
// and the level's ambient sounds, each again after a random period. One per
// level, from the build's sound stage to the level's teardown. Main thread
// only.
#include <cstdint>

#include "engine/anim/period_timer.h"
#include "game/rules/game_event.h"
#include "game/rules/small_array.h"
#include "game/rules/text_buffers.h"

struct AmbientSound {
  LineBuffer section;  // the ini section it came from
  LineBuffer sound;
  int32_t periodMin = 0;  // ms
  int32_t periodMax = 0;
  cPeriodTimer timer;  // up to the current period
};

namespace Game {

class cSoundsController : public cObserver {
 public:
  // Appends one ambient sound per section of the file and of the files its
  // [Include] names: "sound", "periodMin", "periodMax" (ms); each waits a
  // first period drawn between its two from the visual random stream. A
  // missing file adds nothing.
  void LoadAmbientSounds(const char* file);

  // One step of dt ms: every ambient sound whose period ends plays and draws
  // its next period.
  void Update(int32_t dt);

  // Plays the sound of the event (see the .cpp for the table).
  void OnEvent(const GameEvent& event) override;

  int AmbientCount() const { return ambient_.Count(); }
  // The entry, or null outside the list.
  const AmbientSound* Ambient(int index) const;

 private:
  SmallArray<AmbientSound, 10> ambient_;
};

}  // namespace Game

// The level's controller: null while no level exists.
Game::cSoundsController* GetSoundsController();
// Makes the level's controller (replacing any earlier one) and returns it.
Game::cSoundsController* CreateSoundsController();
void DestroySoundsController();
