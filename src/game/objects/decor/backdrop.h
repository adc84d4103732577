#pragma once
// Whole-screen decor.
//
// Map::cBack (type "simple", subType "back"): the level's background, a
// picture with up to 21 states (slots); each state may come with a caustic
// object tagged "BackCaustic" + (slot + 1), shown only with its state.
//
// Map::cColdEffect (type "coldeffect"): a frost over the whole screen that
// grows while the time for the gold mark runs out, then stays full.
//
// Map::cFlyingWitch (no type word; AddFlyingWitch makes it when a level is
// lost): a witch crossing the screen, a keyframed animation played forward
// and back at the screen's centre. Main thread only.
#include <cstdint>
#include <memory>

#include "engine/anim/period_timer.h"
#include "game/map/map_object.h"

class N_Animation;

namespace Map {

inline constexpr char kFlyingWitchFile[] = "data/flyingwitch/flyingwitch.ini";
inline constexpr char kFlyingWitchSection[] = "FlyingWitch";
inline constexpr char kBackCausticTag[] = "BackCaustic";

class cBack : public cObject {
 public:
  // The cross-fade time the background keeps (nothing starts it).
  static constexpr int32_t kTransitionMs = 1000;

  // The base step; every state's caustic hidden in turn, then the last
  // state with a look before the first empty slot above 0 is shown.
  void AfterLoad() override;
  bool Update(int32_t dt) override;
  // A new state hides the old state's caustic and shows its own. Slots are
  // held within 0..20.
  void SetCurrentAnimation(int32_t index, bool randomStart) override;

  // The caustic of the state, or null.
  static cObject* FindCaustic(int32_t slot);

  cPeriodTimer transitionTimer;
};

class cColdEffect : public cObject {
 public:
  cColdEffect();

  // The frost grows over the level's gold time.
  void AfterLoad() override;
  // The base's removal fade; the frost is full once the gold time passed.
  bool Update(int32_t dt) override;
  // Slot 0 centred on the screen, at the frost's alpha.
  void Draw(const MapDrawContext& context) override;

  // 255 once full, else the share of the gold time gone, truncated.
  int32_t FrostAlpha() const;

  cPeriodTimer coldTimer;
  bool full = false;
};

class cFlyingWitch : public cObject {
 public:
  static constexpr int32_t kCentreX = 512;
  static constexpr int32_t kCentreY = 384;

  cFlyingWitch();
  ~cFlyingWitch() override;

  // The base keys, then "animationDirectory" and "anim"; the animation is
  // loaded when "anim" names one.
  bool LoadFromIni(const char* file, const char* section) override;
  // The base step; the first flight turns at the animation's end.
  void AfterLoad() override;
  // The play time moves on; past the turn the witch flies the other way
  // along the "normal" track.
  bool Animate(int32_t dt) override;
  void Draw(const MapDrawContext& context) override;

  N_Animation* Animation() const { return animation.get(); }

  // Only varies the look (the animation's spreads): from the visual stream.
  uint32_t seed = 0;
  std::unique_ptr<N_Animation> animation;
  FixedText<100> anim;
  FixedText<100> animationDirectory;
  float playTime = 0.0f;  // seconds
  float turnTime = 0.5f;
  float direction = 1.0f;
};

// Makes the witch from its ini section, adds it to the level's map and
// links it (it keeps id -1). Nothing without a map. The game model's adder.
void AddFlyingWitch();

}  // namespace Map
