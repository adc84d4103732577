#include "engine/render/draw/sprite.h"

#include <cstdlib>

#include "engine/render/draw/render_batch.h"

namespace {

gDblList<CSprite>& LiveSprites() {
  static gDblList<CSprite> list;
  return list;
}

}  // namespace

CSprite::CSprite() {
  LiveSprites().PushBack(this);
}

CSprite::~CSprite() {
  ReleaseFrames();
  // gDblListItem's destructor unlinks the sprite.
}

int CSprite::GetFrameAtTime(int32_t time) {
  EnsureLoaded();
  if (period_ == 0) return 0;
  // |time| in 64 bits: the most negative time has no 32-bit magnitude.
  const int64_t t = std::llabs(static_cast<int64_t>(time));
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

void CSprite::UnloadAllSprites() {
  for (CSprite* s = LiveSprites().Head(); s;) {
    CSprite* next = s->Next();
    // A second unload (grDone unloads after releasing the device) must not
    // forget that the sprite was loaded before the first.
    if (s->IsLoaded()) s->reloadAfterReset_ = true;
    s->Unload();
    s = next;
  }
}

void CSprite::ReloadAllSprites() {
  for (CSprite* s = LiveSprites().Head(); s;) {
    CSprite* next = s->Next();
    if (s->reloadAfterReset_) {
      s->reloadAfterReset_ = false;
      s->EnsureLoaded();
    }
    s = next;
  }
}

int32_t CSprite::LiveSpriteCount() {
  return LiveSprites().Count();
}

CSprite* CSprite::FirstLiveSprite() {
  return LiveSprites().Head();
}
