#pragma once
// The millisecond timer every animated thing embeds: an update reports when a
// period completes. Objects update it in each 25 ms logic step, so Update does
// integer arithmetic only. A plain value, copied with its owner.
#include <cstdint>

struct cPeriodTimer {
  // Flag bits. Callers set and clear repeat, count-down, hold and paused
  // directly; the operations below change only finished.
  static constexpr uint8_t kFinished = 0x01;
  static constexpr uint8_t kRepeat = 0x02;     // restart at once, keeping the overshoot
  static constexpr uint8_t kCountDown = 0x04;  // current counts from the period down to 0
  static constexpr uint8_t kHold = 0x08;       // a finished timer stays on its end
  static constexpr uint8_t kPaused = 0x10;     // Update neither advances nor completes

  int32_t current = 0;  // ms elapsed (counting up) or remaining (counting down)
  int32_t period = 0;   // ms
  uint8_t flags = kFinished;

  // current = period - offset when counting down, else offset; running.
  void Start(int32_t offset);
  // Start(0).
  void Restart() { Start(0); }
  // SetPeriod(ms), then Restart.
  void StartPeriod(int32_t ms);
  // Finished; current back at its starting value (the period when counting
  // down, else 0).
  void Stop();
  // Neither starts nor stops; a count-down timer also takes current = ms.
  void SetPeriod(int32_t ms);

  // Advances by dt ms unless finished or paused. True exactly when this call
  // completed a period: with repeat the period is taken off (or added back)
  // once and the timer runs on; without, it finishes and current returns to
  // its starting value unless hold keeps it where the update left it.
  bool Update(int32_t dt);

  // current / period (0.0 for a period of 0): a count-down timer reads 1 down
  // to 0; a held timer may read beyond its end.
  float GetProgress() const;

  bool IsFinished() const { return (flags & kFinished) != 0; }
  bool IsPaused() const { return (flags & kPaused) != 0; }
  bool IsCountDown() const { return (flags & kCountDown) != 0; }
  // Sets (on) or clears the bits of mask.
  void SetFlags(uint8_t mask, bool on) { flags = on ? (flags | mask) : (flags & ~mask); }
};
