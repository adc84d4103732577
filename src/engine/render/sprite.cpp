/*
 * Turns a time into a frame index and hands a sprite's pieces back, at destruction too.
 */
#include "engine/render/sprite.h"

#include <cstdlib>

#include "engine/render/render_batch.h"

CSprite::~CSprite() {
  ReleaseFrames();
}

int CSprite::GetFrameAtTime(int32_t time) {
  EnsureLoaded();
  if (period_ == 0) return 0;
  // |time| in 64 bits: the most negative time has no 32-bit magnitude.
  const int64_t t = std::llabs(static_cast<int64_t>(time));
  // With period 1000 and 4 frames, time -250 gives 250 x 4 / 1000 = 1.
  return static_cast<int>((t % period_) * FrameCount() / period_);
}

void CSprite::ReleaseFrames() {
  if (frames_.empty()) return;
  grFlush();
  for (SpriteFrame& frame : frames_) {
    for (SpritePiece& piece : frame) piece.Release();
  }
  frames_.clear();
}
