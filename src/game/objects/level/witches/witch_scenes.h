#pragma once
// The scripted witches of single levels: each plays a short scene on the map
// that the player only watches, tells the level through the event bus what
// happened, and leaves the map. Nobody works on them and they take no
// clicks; the map file gives only the base fields (position, layer, tag,
// mirror and, for the level-37 witch, the look).
//
//  - Witch_1lvl, Witch_33lvl: appears (400 ms of the appear effect alone),
//    idles two loops, laughs, casts; 1000 ms into the cast the spell leaves
//    (the cast timer is advanced in the step that starts it: 975 ms) and
//    lands 2000 ms later on "Totem11" or "IceHeart1" (event 188 with that
//    tag); six idle loops later "EvilSmoke1" is set off (188), and 2000 ms
//    after that the witch goes (level 33 posts 100 in that step).
//  - Witch_8lvl: flies in, laughs, throws two fireballs that light the fires
//    "Fire3", "Fire4", "Fire5", "Fire8", then "Fire1", "Fire2", "Fire6",
//    "Fire7" (188 each), and flies off.
//  - Witch_37lvl: waits until "Wolf_SE1" leaves (event 104), sets off the
//    "Snowslip" effect, fades away and uncovers three hidden objects (path
//    patches fade in over 700 ms through their reveal; anything else is just
//    shown), then posts 57 and goes.
//
// Sounds come from data/flyingwitch/sounds.ini under the type word. The
// particle effects belong to the witch. Main thread only.
#include <cstdint>
#include <memory>

#include "engine/anim/bezier.h"
#include "engine/anim/fx/bezier_pyro.h"
#include "engine/anim/period_timer.h"
#include "game/map/map_object.h"
#include "game/rules/object_sound_set.h"

namespace Map {

inline constexpr char kWitchSoundsFile[] = "data/flyingwitch/sounds.ini";
// A spell flies this long from the throw to the hit.
inline constexpr int32_t kWitchFlightMs = 2000;
// From the start of a cast animation to the throw.
inline constexpr int32_t kWitchCastMs = 1000;

// The two knots of a thrown spell: from `launch` to `target` in one
// quadratic segment whose control point is the midpoint between the
// thrower's own position and the target, lifted 100 pixels.
void WitchSpellPath(BezierRecord (&path)[2], FPoint launch, FPoint own, FPoint target);

// The witches of levels 1 and 33: the same scene, another spell and target.
class cThrowingWitch : public cObject {
 public:
  enum State : int32_t {
    kAppear = 0,
    kIdle = 1,
    kLaugh = 2,
    kCast = 3,
    kIdleAfter = 4,
    kLeaving = 5,
  };
  static constexpr int kAnimIdle = 0;
  static constexpr int kAnimLaugh = 1;
  static constexpr int kAnimCast = 2;
  static constexpr int32_t kAppearMs = 400;
  static constexpr int32_t kLeaveMs = 2000;
  static constexpr int32_t kIdleLoopsBefore = 2;
  static constexpr int32_t kIdleLoopsAfter = 6;

  ~cThrowingWitch() override;

  bool Update(int32_t dt) override;
  void Draw(const MapDrawContext& context) override;
  void AfterLoad() override;

  cPeriodTimer stateTimer;
  int32_t state = kAppear;
  std::unique_ptr<FxManager::cSimplePyro> appearEffect;
  std::unique_ptr<FxManager::cBezierPyro> projectile;
  cPeriodTimer impactTimer;
  cPeriodTimer castTimer;
  float targetX = 0.0f, targetY = 0.0f;
  ObjectSoundSet soundSet;

 protected:
  // `typeWord` names the sound section, `spell` the projectile's effect.
  cThrowingWitch(const char* typeWord, const char* spell);

  // The tag the spell is thrown at.
  virtual const char* TargetTag() const = 0;
  // Where the spell leaves, beside the witch's hand.
  virtual float LaunchOffsetX() const = 0;
  // Mirrored while the map says so (level 33 only).
  virtual bool DrawsMirrored() const { return false; }
  // Called in the step the witch goes, before she is deleted.
  virtual void OnLeave() {}

 private:
  int32_t Period(int slot) { return GetAnimation(slot).GetPeriod(); }
  void Play(int slot);
};

class cWitch_1lvl : public cThrowingWitch {
 public:
  cWitch_1lvl();

 protected:
  const char* TargetTag() const override { return "Totem11"; }
  float LaunchOffsetX() const override { return -60.0f; }
};

class cWitch_33lvl : public cThrowingWitch {
 public:
  cWitch_33lvl();

 protected:
  const char* TargetTag() const override { return "IceHeart1"; }
  float LaunchOffsetX() const override { return 60.0f; }
  bool DrawsMirrored() const override { return true; }
  void OnLeave() override;
};

class cWitch_8lvl : public cObject {
 public:
  // The scene runs 0, 2, 1, 3, 4.
  enum State : int32_t {
    kFlyIn = 0,
    kFirstCast = 1,
    kLaugh = 2,
    kSecondCast = 3,
    kFlyAway = 4,
  };
  static constexpr int kAnimMove = 0;
  static constexpr int kAnimCast = 1;
  static constexpr int kAnimCastAgain = 2;
  static constexpr int kAnimLaugh = 3;
  static constexpr int32_t kFlightMs = 3000;
  // Where the two fireballs land, amid their fires.
  static constexpr float kFirstTargetX = 590.0f, kFirstTargetY = 639.0f;
  static constexpr float kSecondTargetX = 688.0f, kSecondTargetY = 534.0f;

  cWitch_8lvl();
  ~cWitch_8lvl() override;

  bool Update(int32_t dt) override;
  void Draw(const MapDrawContext& context) override;
  void AfterLoad() override;

  cPeriodTimer stateTimer;
  int32_t state = kFlyIn;
  std::unique_ptr<FxManager::cSimplePyro> areaSpell;
  std::unique_ptr<FxManager::cBezierPyro> projectileA;
  std::unique_ptr<FxManager::cBezierPyro> projectileB;
  std::unique_ptr<FxManager::cSimplePyro> airTrail;
  cPeriodTimer fireTimerA;
  cPeriodTimer fireTimerB;
  cPeriodTimer castTimer;
  float targetX = 0.0f, targetY = 0.0f;
  // Each witch keeps her own glide (a level could hold two).
  float vx = 0.0f, vy = 0.0f;
  ObjectSoundSet soundSet;

 private:
  void MakeEffects();
  // Event 188 to each fire of the group, the area spell, the sound.
  void BurnGroup(const int (&fires)[4]);
  void Throw();
  void Play(int slot, int32_t duration);
};

class cWitch_37lvl : public cObject {
 public:
  enum State : int32_t {
    kWaiting = 0,
    kCalled = 1,
    kSnowslip = 2,
    kFading = 3,
    kGone = 4,
    kDone = 5,
  };
  static constexpr int32_t kCalledMs = 3000;
  static constexpr int32_t kSnowslipMs = 2200;
  static constexpr int32_t kFadeMs = 1500;
  static constexpr int32_t kGoneMs = 3000;
  static constexpr int32_t kRevealMs = 700;
  // The objects uncovered once she has faded, in order.
  static constexpr const char* kUncovered[3] = {"StoneXXLSnow21", "StoneXXLSnow31",
                                                "StoneXXLSnow32"};

  cWitch_37lvl();

  void OnEvent(const GameEvent& event) override;
  bool Update(int32_t dt) override;
  void Draw(const MapDrawContext& context) override;
  void RegisterInModel(GameEventManager& events) override;

  cPeriodTimer stateTimer;
  int32_t state = kWaiting;
  ObjectSoundSet soundSet;

 private:
  void Uncover();
};

}  // namespace Map
