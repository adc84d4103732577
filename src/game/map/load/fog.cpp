#include "game/map/load/fog.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "engine/core/base/text.h"
#include "engine/core/files/file_manager.h"
#include "engine/core/files/log.h"
#include "engine/render/draw/draw_calls.h"
#include "engine/render/draw/draw_state.h"
#include "engine/render/sprites/sprite_registry.h"
#include "game/map/map_math.h"
#include "game/rules/bin_stream.h"
#include "game/rules/game_event.h"
#include "game/rules/profiler/profiler.h"

namespace Map {

namespace {

constexpr int32_t kVertexCount = cFog::kRows * cFog::kRowVertices;
constexpr float kTexelScale = 1.0f / 1024.0f;
// Inside this share of the normalised radius a reveal clears fully and a
// thickening fills fully; beyond it the change thins out to the rim.
constexpr double kCore = 0.2;
constexpr double kRimSlope = 1.25 * 0.9;
// The ellipse's cells are looked for in its bounding square plus this much.
constexpr int64_t kMargin = 50;
// A cell is fogged when its upper vertex is this close to full fog.
constexpr float kFoggedBelow = 10.0f;
// The final fade keeps this share of every density each step.
constexpr double kFadeKeep = 0.95;
constexpr int32_t kReservedReveals = 20;

constexpr uint32_t kWhite = 0x00FFFFFFu;

uint32_t Colour(uint8_t density) {
  return kWhite | static_cast<uint32_t>(density) << 24;
}

// To the nearest integer, halves to the even neighbour.
int32_t NearestEven(float v) {
  return TruncToInt(std::nearbyint(v));
}

// Division toward zero, with the cell size.
int64_t CellOf(int64_t v) {
  return v / cFog::kCellSize;
}

}  // namespace

cFog::cFog()
    : positions_(static_cast<size_t>(kVertexCount) * 2, 0.0f),
      texCoords_(static_cast<size_t>(kVertexCount) * 2, 0.0f),
      colours_(static_cast<size_t>(kVertexCount), Colour(0)) {
  SetId(kId);
  SetLayer(kLayer);
  SetFlag(kFlagClickable | kFlagSaveable | kFlagHeapOwned | kFlagDestroyInPlace, false);
  reveals_.reserve(kReservedReveals);
}

cFog::~cFog() {
  ReleaseBackground();
}

void* cFog::FindInterface(NameId interfaceId) {
  if (interfaceId == IMapFogMesh::kInterface) return static_cast<IMapFogMesh*>(this);
  return cObject::FindInterface(interfaceId);
}

void cFog::Init(int32_t mapWidth, int32_t mapHeight) {
  ProfilerScope scope(kProfileFog);
  if (mapWidth / kCellSize + 2 != kColumns || mapHeight / kCellSize + 2 != kRows)
    LogPrintf("[cFog] a map of %d x %d gets the fog grid of 1024 x 768", mapWidth, mapHeight);
  SetDrawOffset(0, 0);
  for (size_t i = 0; i < texCoords_.size(); ++i) texCoords_[i] = positions_[i] * kTexelScale;
}

void cFog::SetDrawOffset(int32_t dx, int32_t dy) {
  for (int32_t i = 0; i < kRows; ++i) {
    for (int32_t j = 0; j < kColumns; ++j) {
      for (int32_t k = 0; k < 2; ++k) {
        const size_t v = Vertex(i, j, k);
        positions_[2 * v] = static_cast<float>(dx + kCellSize * j);
        positions_[2 * v + 1] = static_cast<float>(dy + kCellSize * (i + k));
      }
    }
  }
}

uint8_t cFog::Density(int32_t row, int32_t column, int32_t lower) const {
  if (row < 0 || row >= kRows || column < 0 || column >= kColumns || lower < 0 || lower > 1)
    return 0;
  return static_cast<uint8_t>(colours_[Vertex(row, column, lower)] >> 24);
}

void cFog::SetDensity(int32_t row, int32_t column, int32_t lower, uint8_t density) {
  if (row < 0 || row >= kRows || column < 0 || column >= kColumns || lower < 0 || lower > 1) return;
  colours_[Vertex(row, column, lower)] = Colour(density);
}

void cFog::Fill(uint8_t density) {
  std::fill(colours_.begin(), colours_.end(), Colour(density));
}

bool cFog::HasFog() const {
  return std::any_of(colours_.begin(), colours_.end(),
                     [](uint32_t colour) { return (colour >> 24) != 0; });
}

void cFog::ReleaseBackground() {
  if (background_) ReleaseSprite(background_);
  background_ = nullptr;
}

void cFog::LoadFromStream(int32_t level, BinReader* densities) {
  ReleaseBackground();
  char picture[48], mask[48];
  std::snprintf(picture, sizeof picture, "data/maps/%d/backgray.jpg", level);
  std::snprintf(mask, sizeof mask, "data/maps/%d/_backgray.png", level);
  if (FileExists(picture)) background_ = GetSprite(picture, mask);

  if (densities) {
    const char* file = densities->Name();
    int32_t outside = 0;
    char first[96] = {};
    for (size_t v = 0; v < colours_.size(); ++v) {
      const float read = densities->ReadFloat();
      const float value = read * kFullValue;
      // Values outside 0 .. 1 (and no number) are held to the ends of the
      // range rather than wrapped.
      const int32_t rounded = std::isnan(value) ? -1 : NearestEven(value);
      const int32_t density = std::clamp(rounded, 0, 255);
      if (rounded != density && densities->Ok() && outside++ == 0) {
        const auto vertex = static_cast<int32_t>(v);
        FormatText(first, sizeof first, "row %d column %d %s is %g", vertex / kRowVertices,
                   vertex % kRowVertices / 2, vertex % 2 ? "lower" : "upper",
                   static_cast<double>(read));
      }
      colours_[v] = Colour(static_cast<uint8_t>(density));
    }
    if (!densities->Ok()) {
      LogPrintf("[cFog] %s: the fog grid ends early; the fog is clear", file);
      Fill(0);
    } else if (outside > 0) {
      LogPrintf(
          "[cFog] %s: %d fog densities lie outside 0 to 1 (the first: %s); each is held to "
          "the nearer end, and one that is no number is clear",
          file, outside, first);
    }
  } else {
    Fill(0);
  }
  fading_ = false;
  allAreasRevealed_ = false;
  revealedCount_ = 0;
  reveals_.clear();
}

void cFog::SaveBinary(BinWriter& writer) {
  for (const uint32_t colour : colours_)
    writer.WriteFloat(static_cast<float>(colour >> 24) / kFullValue);
}

// Every vertex of the ellipse's bounding square (plus a margin) gets
// u = dx² / r1² + dy² / r2², its distance from the centre (snapped to the
// middle of its cell) normalised by the radii; vertices with u below 1 change.
// A reveal clears fully inside u < 0.2 and thins linearly to 0.9 of full fog
// at the rim, never raising a density; a thickening fills fully inside 0.2
// and thins to 0.1 of full fog at the rim, never touching a clear vertex.
void cFog::RevealEllipse(bool reveal, IntPair centre, int32_t radius1, int32_t radius2) {
  if (radius2 == 0) radius2 = radius1;
  // A radius of 0 changes nothing (its quotients are no numbers).
  if (radius1 == 0) return;
  const int64_t m = std::max(radius1, radius2);
  const int64_t cx = CellOf(centre.x) * kCellSize + 5, cy = CellOf(centre.y) * kCellSize + 5;
  const int64_t firstRow = std::max<int64_t>(CellOf(cy - m - kMargin) - 1, 0);
  const int64_t lastRow = std::min<int64_t>(CellOf(cy + m + kMargin) + 1, kRows - 1);
  const int64_t firstColumn = std::max<int64_t>(CellOf(cx - m - kMargin) - 1, 0);
  const int64_t lastColumn = std::min<int64_t>(CellOf(cx + m + kMargin) + 1, kColumns - 1);
  const float r1 = static_cast<float>(int64_t{radius1} * radius1);
  const float r2 = static_cast<float>(int64_t{radius2} * radius2);
  for (int64_t i = firstRow; i <= lastRow; ++i) {
    for (int64_t j = firstColumn; j <= lastColumn; ++j) {
      for (int32_t k = 0; k < 2; ++k) {
        const int64_t dx = kCellSize * j - cx, dy = kCellSize * (i + k) - cy;
        const float u = static_cast<float>(dx * dx) / r1 + static_cast<float>(dy * dy) / r2;
        if (!(u < 1.0f)) continue;
        uint32_t& colour = colours_[Vertex(static_cast<int32_t>(i), static_cast<int32_t>(j), k)];
        const int32_t density = static_cast<int32_t>(colour >> 24);
        const double v = std::clamp((u - kCore) * kRimSlope, 0.0, 1.0);
        int32_t next = density;
        if (reveal) {
          next = u < kCore ? 0 : std::min(density, static_cast<int32_t>(kFullValue * v));
        } else if (density != 0) {
          next = u < kCore ? 255 : static_cast<int32_t>(kFullValue * std::clamp(1.0 - v, 0.0, 1.0));
        }
        colour = Colour(static_cast<uint8_t>(next));
      }
    }
  }
}

bool cFog::IsPointFogged(IntPair point) const {
  const int32_t column = point.x / kCellSize, row = point.y / kCellSize;
  if (column < 0 || column >= kColumns || row < 0 || row >= kRows) return false;
  return kFullValue - static_cast<float>(Density(row, column, 0)) < kFoggedBelow;
}

// ---------------------------------------------------------------------------
// Animated changes

void cFog::Ramp::Set(int32_t duration, int32_t radius) {
  const int32_t period = duration == INT32_MIN ? INT32_MAX : std::abs(duration);
  start = duration < 0 ? static_cast<float>(radius) : 0.0f;
  end = duration < 0 ? 0.0f : static_cast<float>(radius);
  perMs = period > 0 ? (end - start) / static_cast<float>(period) : 0.0f;
  value = start;
  timer = cPeriodTimer();
  timer.SetFlags(cPeriodTimer::kHold, true);
  timer.SetPeriod(period);
  // Finished until the delay has run.
}

void cFog::Ramp::Restart() {
  value = start;
  timer.Restart();
}

bool cFog::Ramp::Step(int32_t dt) {
  value += static_cast<float>(dt) * perMs;
  if (!timer.Update(dt)) return false;
  value = end;
  return true;
}

void cFog::Start(bool reveal, IntPair centre, int32_t radius1, int32_t radius2, int32_t duration,
                 int32_t delay, bool removeWhenDone) {
  FogReveal change;
  change.delay.StartPeriod(std::max(delay, 0));
  change.radius1.Set(duration, radius1);
  change.radius2.Set(duration, radius2);
  change.centre = centre;
  change.removeWhenDone = removeWhenDone;
  change.reveal = reveal;
  reveals_.push_back(change);
}

void cFog::StartReveal(IntPair centre, int32_t radius1, int32_t radius2, int32_t duration,
                       int32_t delay, bool removeWhenDone) {
  Start(true, centre, radius1, radius2, duration, delay, removeWhenDone);
}

void cFog::StartThicken(IntPair centre, int32_t radius1, int32_t radius2, int32_t duration,
                        int32_t delay) {
  Start(false, centre, radius1, radius2, duration, delay, true);
}

void cFog::SubscribeToLevel(GameEventManager& events) {
  // The level build's order: the totem's thickening before the reveals.
  events.Subscribe(kEventTotemRevealsFog, this);
  events.Subscribe(kEventFogRevealed, this);
  events.Subscribe(kEventEvilRootDestroyed, this);
}

void cFog::OnEvent(const GameEvent& event) {
  const IntPair centre{event.x, event.y};
  if (event.id == kEventFogRevealed) {
    if (event.value1 != 0) ++revealedCount_;
    if (event.value3 == 0) {
      RevealEllipse(true, centre, event.value1, event.value2);
    } else {
      StartReveal(centre, event.value1, event.value2, event.value3, event.value4,
                  event.value5 != 0);
    }
  } else if (event.id == kEventTotemRevealsFog) {
    StartThicken(centre, event.value1, event.value2, event.value3, event.value4);
  }
}

// Each change waits for its delay (the step in which the delay ends restarts
// its radii and changes nothing), then grows its radii by the step and
// changes the densities at the radii reached, the last time at the full
// radii. A change that reaches its first radius and is to be removed goes.
bool cFog::Update(int32_t dt) {
  for (size_t i = 0; i < reveals_.size();) {
    FogReveal& change = reveals_[i];
    if (!change.delay.IsFinished()) {
      if (change.delay.Update(dt)) {
        change.radius1.Restart();
        change.radius2.Restart();
      }
      ++i;
      continue;
    }
    if (!change.radius1.timer.IsFinished() && change.radius1.Step(dt) &&
        revealedCount_ == fogAreaCount_) {
      allAreasRevealed_ = true;
    }
    if (!change.radius2.timer.IsFinished()) change.radius2.Step(dt);
    RevealEllipse(change.reveal, change.centre, NearestEven(change.radius1.value),
                  NearestEven(change.radius2.value));
    if (change.radius1.timer.IsFinished() && change.removeWhenDone) {
      reveals_.erase(reveals_.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
  return false;
}

bool cFog::Animate(int32_t) {
  if (allAreasRevealed_ && !fading_ && revealedCount_ == fogAreaCount_) fading_ = true;
  if (IsHidden() || !fading_) return false;
  for (uint32_t& colour : colours_) {
    const auto density = static_cast<uint8_t>(static_cast<double>(colour >> 24) * kFadeKeep);
    colour = Colour(density);
  }
  return false;
}

// ---------------------------------------------------------------------------
// Drawing

void cFog::DrawRun(int32_t row, int32_t first, int32_t last) {
  static const DrawState kState = DrawState::Init(4, 4, 1, kBlendAlpha);
  const size_t v = Vertex(row, 0, 0) + static_cast<size_t>(first);
  const int32_t count = last - first + 1;
  grDrawTriangles(kState, background_, count, &positions_[2 * v], &colours_[v], &texCoords_[2 * v],
                  count - 2, nullptr);
}

void cFog::Draw(const MapDrawContext&) {
  if (!background_) return;
  for (int32_t row = 0; row < kRows; ++row) {
    ForEachFoggedRun(&colours_[Vertex(row, 0, 0)], kRowVertices,
                     [&](int32_t first, int32_t last) { DrawRun(row, first, last); });
  }
}

}  // namespace Map
