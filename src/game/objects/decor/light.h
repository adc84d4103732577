#pragma once
// Light and small life over the map, both from the unlogged visual stream.
//
// Fx::cCaustic (type "fx", subType "caustic"): the whole screen tiled with
// its look (light under water), drifting along `causticDir` by one tile per
// `causticPeriod` ms and breathing: its opacity swings on a sine around
// `alpha`. The object's position plays no part.
//
// Fx::cFlies (type "fx", subType "flies"): up to 20 flies jittering inside
// the object's bounding box; the pointer hovering over them pushes them
// away, a push that fades by 0.7 each logic step. Main thread only.
#include <cstdint>

#include "engine/anim/interpolators.h"
#include "game/map/map_object.h"

namespace Fx {

class cCaustic : public Map::cObject {
 public:
  static constexpr int32_t kDefaultPeriod = 10000;
  static constexpr float kTurn = 6.28318f;
  // The most tiles drawn along one axis: a tiny scale from a map file must
  // not stall the frame.
  static constexpr int32_t kMaxTiles = 256;

  cCaustic();

  bool LoadBinary(BinReader& reader) override;
  bool LoadFromIni(const char* file, const char* section) override;
  void SaveBinary(BinWriter& writer) override;
  void SaveToIni(const char* file) override;
  // The base step, then the drifts and the breathing, looping.
  bool Animate(int32_t dt) override;
  void Draw(const MapDrawContext& context) override;

  // The drift over one tile along the direction: each axis whose cosine or
  // sine is not 0 runs over period / that value ms (from 1 to 0 when it is
  // negative), looping.
  void SetDrift(int32_t period);
  // alpha + AlphaAmplitude x sin(phase), held to 0..255.
  int32_t Opacity() const;

  float causticDir = 0.0f;
  int32_t causticPeriod = 100;
  cRampTimer driftX;
  cRampTimer driftY;
  cRampTimer alphaWave;
  float alphaAmplitude = 0.0f;
  float alphaPhase = 0.0f;
  int32_t alphaPeriod = 0;
  uint8_t alpha = 255;

 private:
  void SetUpWave();
};

class cFlies : public Map::cObject {
 public:
  static constexpr int32_t kFlies = 20;
  static constexpr float kPushDecay = 0.7f;
  // Flies past the 20 share the last record; drawing more than this many of
  // them would only stack the same square.
  static constexpr int32_t kMaxDrawn = 64;

  // Clickable, so that the pointer can hover over the swarm.
  cFlies();

  bool LoadBinary(BinReader& reader) override;
  bool LoadFromIni(const char* file, const char* section) override;
  void SaveBinary(BinWriter& writer) override;
  void SaveToIni(const char* file) override;
  // The push fades; the flies are pushed away from the pointer. Never
  // removed.
  bool Update(int32_t dt) override;
  // The base step, then every fly jitters within the box.
  bool Animate(int32_t dt) override;
  void Draw(const MapDrawContext& context) override;
  // Nothing to order.
  bool RequestOperation(bool byPlayer) override;
  // The box, then the flies scattered again.
  void SetBoundSize(IntPair halfSize) override;
  // The pointer (packed x low, y high) over the swarm: a full push from it.
  void OnSelectedAgain(int32_t argument) override;

  // Every fly somewhere in the box.
  void Scatter();
  // The record of fly i (flies past the last share the last record).
  FPoint& Fly(int32_t i) { return flies[i < kFlies ? i : kFlies - 1]; }

  int32_t amount = 0;
  uint32_t colour = 0;
  float push = 0.0f;
  IntPair pushPoint;
  FPoint flies[kFlies] = {};

 private:
  // The fly held within the box.
  void Hold(FPoint& fly) const;
};

}  // namespace Fx
