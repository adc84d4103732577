#pragma once
// Trees and things on the water.
//
// Map::cTree (type "simple", subType "tree"): a trunk (slot 1) and a crown
// (slot 0) drawn as one quadrilateral whose top edge sways on a sine,
// tinted between a dead and a live colour pair and shifted by a colour and
// a size offset of its own. Under the fog a tree stands dead (dead colours,
// first frames, no sway); once the fog lifts from it, it comes to life (its
// looks play forward while the colours blend to the live ones and the sway
// starts) or, with DeleteOutsideFog, it fades out in 200 ms and goes. Each
// uncovering sends event 56. The fog is tested in the logic step, so trees
// live and die alike whether frames are drawn or not.
//
// Map::cReflection (type "simple", subType "reflection"): its look at a
// fixed alpha, started at a random point of the visual stream.
//
// Map::cMagicTree (type "MagicTree"): a plain object carrying the particle
// effect "MagicTree". Main thread only.
#include <cstdint>
#include <memory>

#include "engine/anim/interpolators.h"
#include "engine/anim/period_timer.h"
#include "game/map/map_object.h"

namespace FxManager {
class cSimplePyro;
}

namespace Map {

// The trees' own generator: state = state x 214013 + 2531011 (mod 2^32),
// yielding (state >> 16) & 0x7FFF. Each tree seeds one of its own, so no
// other user of a shared generator changes its look.
struct TreeRandom {
  uint32_t state = 0;
  explicit TreeRandom(int32_t seed) : state(static_cast<uint32_t>(seed)) {}
  int32_t Next() {
    state = state * 214013u + 2531011u;
    return static_cast<int32_t>((state >> 16) & 0x7FFF);
  }
};

class cTree : public cObject {
 public:
  static constexpr int32_t kFadeMs = 200;
  static constexpr float kSwayTurn = 6.28f;
  // Ranges beyond which the offsets' arithmetic would overflow; the draws
  // give the same kind of look well inside them.
  static constexpr int32_t kRandomMaxLimit = 1 << 20;
  static constexpr int32_t kScaleRandomMaxLimit = 10000;

  cTree();

  bool LoadBinary(BinReader& reader) override;
  bool LoadFromIni(const char* file, const char* section) override;
  void SaveBinary(BinWriter& writer) override;
  void SaveToIni(const char* file) override;
  // The base step; scale 0 becomes 1; a tree under the fog stands dead.
  void AfterLoad() override;
  // The crown's look (base), the trunk's, the sway.
  bool Animate(int32_t dt) override;
  // The fog test (life or death, event 56), the fade before removal, the
  // base's removal fade.
  bool Update(int32_t dt) override;
  void Draw(const MapDrawContext& context) override;

  // The colours of this moment with their shift and alphas: leaves, trunk.
  void CurrentColours(uint32_t& leaves, uint32_t& trunk) const;
  float SizeOffset() const { return sizeOffset; }
  bool InFog() const { return inFog; }
  float SwayAngle() const { return sway.value; }

  uint32_t leavesLive = 0xFF000000u;
  uint32_t trunkLive = 0xFF000000u;
  uint32_t leavesDead = 0xFF000000u;
  uint32_t trunkDead = 0xFF000000u;
  int32_t shift[3] = {};  // red, green, blue
  int32_t randomSeed = 0;
  int32_t randomMax = 10;
  int32_t blendSlot = 1;
  int32_t scaleRandomSeed = 0;
  float scaleRandomMax = 0.0f;
  float sizeOffset = 0.0f;
  bool inFog = false;
  float phase = 0.0f;
  cRampTimer sway;
  float ampl = 0.0f;
  float scale = 1.0f;
  bool deleteOutsideFog = false;
  // The 200 ms before a DeleteOutsideFog tree goes (not the base's removal
  // fade); built finished.
  cPeriodTimer vanishTimer;

 private:
  // After either loader: the looks held on their last frame, the blend
  // slot, the offsets and the sway.
  void SetUp(int32_t period);
  // Both looks play from time 0, backwards when `reverse`.
  void RestartLooks(bool reverse);
  // The fog lifted from the tree or covered it.
  void TestFog();
};

class cReflection : public cObject {
 public:
  bool LoadBinary(BinReader& reader) override;
  bool LoadFromIni(const char* file, const char* section) override;
  void SaveBinary(BinWriter& writer) override;
  void SaveToIni(const char* file) override;
  // Not the base step: the look starts at a random point (visual stream).
  void AfterLoad() override;
  void Draw(const MapDrawContext& context) override;

  // Above 255: 255; otherwise the low byte.
  int32_t DrawAlpha() const;

  int32_t alpha = 255;
};

class cMagicTree : public cObject {
 public:
  cMagicTree();
  ~cMagicTree() override;

  // The base step, then the effect at the tree's position.
  bool Animate(int32_t dt) override;
  void Draw(const MapDrawContext& context) override;

  FxManager::cSimplePyro* Effect() const { return effect.get(); }

  std::unique_ptr<FxManager::cSimplePyro> effect;
};

}  // namespace Map
