#pragma once
// Map::cFog, the fog of war: a grey picture of the level laid over the map
// with a density per vertex of a 10-unit grid (0 clear, 255 full fog).
// Objects reveal their fog areas through event 34, a totem thickens the fog
// through event 35, others ask whether a point is fogged; once every fog area
// of the level has been revealed and a reveal ends, the rest fades away.
//
// The grid: 78 rows of 104 columns over the 1024 x 768 map; column j of row
// i has an upper vertex at (10 j, 10 i) and a lower one 10 below; each row is
// drawn as one strip through its 208 vertices, upper then lower by column.
//
// One fog lives for the whole run (map_load.h makes it) and joins each
// level's map; the map neither frees nor subscribes it (the level build
// subscribes it to events 34, 35 and 38). Main thread only.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/anim/period_timer.h"
#include "engine/core/base/int_pair.h"
#include "game/map/map_interfaces.h"
#include "game/map/map_object.h"

class BinReader;
class CSprite;

namespace Map {

class cFog : public cObject, public IMapFogMesh {
 public:
  static constexpr int32_t kColumns = 104;
  static constexpr int32_t kRows = 78;
  static constexpr int32_t kRowVertices = 2 * kColumns;
  static constexpr int32_t kCellSize = 10;
  static constexpr int32_t kId = 10000;
  static constexpr int32_t kLayer = -50;
  static constexpr float kFullValue = 255.0f;
  // The block of map.bin: two float32 per column and row.
  static constexpr int32_t kFileBytes = kRows * kColumns * 2 * 4;

  // Id 10,000, layer -50, never clicked, saved with the map or freed by it.
  cFog();
  ~cFog() override;

  // The vertex positions and texture coordinates. The grid is made for the
  // 1024 x 768 map; another size is logged and gets the same grid.
  // Densities stay.
  void Init(int32_t mapWidth, int32_t mapHeight);
  // A level's start: the picture data/maps/<level>/backgray.jpg (alpha from
  // _backgray.png) when it exists, the densities from the stream (each float
  // times 255, to the nearest, held to 0..255, those held counted in one log
  // line) or, without one, a clear fog; the reveals and counters start over.
  // A stream that runs short clears the fog too.
  void LoadFromStream(int32_t level, BinReader* densities);
  // Follows the screen shake.
  void SetDrawOffset(int32_t dx, int32_t dy) override;

  // Changes the densities inside the ellipse at once (see the .cpp).
  void RevealEllipse(bool reveal, IntPair centre, int32_t radius1, int32_t radius2);
  // Whether the point's cell is fogged (upper vertex 246 or more); points
  // outside the grid never are.
  bool IsPointFogged(IntPair point) const;
  // An animated change: after `delay` ms the ellipse grows from nothing to
  // the radii over `duration` ms (a negative duration shrinks it from the
  // radii), changing the densities at the current radii in every step.
  void StartReveal(IntPair centre, int32_t radius1, int32_t radius2, int32_t duration,
                   int32_t delay, bool removeWhenDone);
  void StartThicken(IntPair centre, int32_t radius1, int32_t radius2, int32_t duration,
                    int32_t delay);
  // Events 35, 34 and 38 of the level's bus, in that order.
  void SubscribeToLevel(GameEventManager& events);

  // Event 34 reveals a fog area (counted when its first radius is not 0),
  // at once for a duration of 0; event 35 thickens.
  void OnEvent(const GameEvent& event) override;
  // Starts the final fade once every fog area has been revealed; while it
  // runs, every density shrinks by 5 % (truncated) each step. Nothing more
  // while hidden.
  bool Animate(int32_t dt) override;
  // Advances the animated changes; never asks to be removed.
  bool Update(int32_t dt) override;
  // The fogged stretches of every row over the picture.
  void Draw(const MapDrawContext& context) override;
  // The fog block of map.bin.
  void SaveBinary(BinWriter& writer) override;
  void* FindInterface(NameId interfaceId) override;

  uint8_t Density(int32_t row, int32_t column, int32_t lower) const;
  void SetDensity(int32_t row, int32_t column, int32_t lower, uint8_t density);
  void Fill(uint8_t density);
  // Whether any vertex holds fog.
  bool HasFog() const;
  void SetFogAreaCount(int32_t count) { fogAreaCount_ = count; }
  int32_t FogAreaCount() const { return fogAreaCount_; }
  int32_t RevealedCount() const { return revealedCount_; }
  bool IsFading() const { return fading_; }
  bool AllAreasRevealed() const { return allAreasRevealed_; }
  int32_t RunningReveals() const { return static_cast<int32_t>(reveals_.size()); }
  CSprite* Background() const { return background_; }

  // The runs in which a row is drawn, given its vertex colours (alpha the
  // density): a triangle of the row's strip is drawn when one of its three
  // vertices is fogged, so a run goes from two vertices before its first
  // fogged vertex to two after its last, within the row; three clear
  // vertices in a row end a run, and clear stretches cost nothing. Calls
  // run(first, last) for each, left to right.
  template <class Run>
  static void ForEachFoggedRun(const uint32_t* colours, int32_t count, Run&& run) {
    int32_t first = -1, last = -1;
    for (int32_t v = 0; v < count; ++v) {
      if ((colours[v] >> 24) == 0) continue;
      if (first >= 0 && v - last > 3) {
        run(std::max(first - 2, 0), std::min(last + 2, count - 1));
        first = -1;
      }
      if (first < 0) first = v;
      last = v;
    }
    if (first >= 0) run(std::max(first - 2, 0), std::min(last + 2, count - 1));
  }

 private:
  // A radius that grows (or shrinks) over the change's duration.
  struct Ramp {
    cPeriodTimer timer;
    float value = 0.0f;
    float start = 0.0f;
    float end = 0.0f;
    float perMs = 0.0f;
    void Set(int32_t duration, int32_t radius);
    void Restart();
    // One step; true when the period completed.
    bool Step(int32_t dt);
  };
  struct FogReveal {
    cPeriodTimer delay;
    Ramp radius1;
    Ramp radius2;
    IntPair centre;
    bool removeWhenDone = false;
    bool reveal = true;
  };
  void Start(bool reveal, IntPair centre, int32_t radius1, int32_t radius2, int32_t duration,
             int32_t delay, bool removeWhenDone);
  void ReleaseBackground();
  size_t Vertex(int32_t row, int32_t column, int32_t lower) const {
    return static_cast<size_t>(row) * kRowVertices + static_cast<size_t>(2 * column + lower);
  }
  // One triangle strip through vertices first .. last of the row.
  void DrawRun(int32_t row, int32_t first, int32_t last);

  // Per vertex, row by row: position (x, y), texture coordinates (u, v) and
  // colour (white, alpha the density).
  std::vector<float> positions_;
  std::vector<float> texCoords_;
  std::vector<uint32_t> colours_;
  CSprite* background_ = nullptr;
  bool fading_ = false;
  bool allAreasRevealed_ = false;
  int32_t fogAreaCount_ = 0;
  int32_t revealedCount_ = 0;
  std::vector<FogReveal> reveals_;
};

}  // namespace Map
