#pragma once
// The structures the brothers' spells and the ice stones bring down.
//
// The stone wall goes when the stone brother casts (event 207), the snow
// wall when the air brother does (event 205): each plays its dust or its
// melting and fades out over 2000 ms, then leaves the map, opening the way
// it blocked. No worker can take a wall down; the player can still point at
// one and read its hint.
//
// The dome shields the dragon. Every ice stone thawed is a hit on it (event
// 208); the sixth breaks it: its light goes out, event 209 tells the dragon
// and the water brother, and it fades out over 2000 ms and goes. It never
// takes an order. Main thread only.
#include <cstdint>

#include "engine/anim/period_timer.h"
#include "game/objects/subject_object.h"
#include "game/rules/object_sound_set.h"

namespace Map {

inline constexpr int32_t kStructureFadeMs = 2000;
inline constexpr char kStructureChildScript[] = "data/bonus/icons.ini";

// A fading structure: drawn unshaken at the alpha its fade gives, removed
// when the fade ends.
class cFadingStructure : public cSubjectObject {
 public:
  void SaveToIni(const char* file) override;
  const char* GetChildScriptFile() override { return kStructureChildScript; }
  // True once the fade has run out (the map removes the structure).
  bool Update(int32_t dt) override;

  cPeriodTimer fadeTimer;

 protected:
  // The current look at the position, without the screen shake.
  void DrawStill(const MapDrawContext& context, int32_t alpha);
  // Starts the 2000 ms fade-out.
  void StartFade();
};

class cBrotherWall : public cFadingStructure {
 public:
  cBrotherWall();

  void RegisterInModel(GameEventManager& events) override;
  void OnEvent(const GameEvent& event) override;
  void Draw(const MapDrawContext& context) override;
  bool IsWorkerOperation() override { return false; }
  void GetHintKeys(const char*& gain, const char*& spend, const char*& third) override;
  const char* GetWaitingHint() override { return ""; }

  bool removing = false;

 protected:
  virtual int RemovingEvent() const = 0;
  virtual const char* RemovingEffect() const = 0;
  // The effect's lifetime; 0 or less: until it ends by itself.
  virtual int32_t RemovingEffectMs() const = 0;
};

class cStoneWall : public cBrotherWall {
 protected:
  int RemovingEvent() const override;
  const char* RemovingEffect() const override { return "RepairDust_big"; }
  int32_t RemovingEffectMs() const override { return 1500; }
};

class cSnowWall : public cBrotherWall {
 protected:
  int RemovingEvent() const override;
  const char* RemovingEffect() const override { return "Unsnow"; }
  int32_t RemovingEffectMs() const override { return -1; }
};

class cDome : public cFadingStructure {
 public:
  static constexpr int32_t kHits = 6;
  static constexpr int32_t kAlpha = 128;

  cDome();

  bool LoadBinary(BinReader& reader) override;
  bool LoadFromIni(const char* file, const char* section) override;
  void RegisterInModel(GameEventManager& events) override;
  // A hit (event 208); the last one breaks it, and so does every later
  // one while it still fades.
  void OnEvent(const GameEvent& event) override;
  // The worked-on object's link, then its light.
  void AfterLoad() override;
  bool Update(int32_t dt) override;
  // Half transparent, fading from there once broken; then its light.
  void Draw(const MapDrawContext& context) override;

  // The alpha it is drawn with now.
  int32_t Alpha() const;

  int32_t hitsLeft = kHits;
  bool broken = false;
  ObjectSoundSet sounds;
};

}  // namespace Map
