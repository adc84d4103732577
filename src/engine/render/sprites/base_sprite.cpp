#include "engine/render/sprites/base_sprite.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/core/base/app_messages.h"
#include "engine/core/files/file_names.h"
#include "engine/core/files/log.h"
#include "engine/render/graphics/texture.h"
#include "engine/render/graphics/texture_names.h"
#include "engine/render/sprites/sprite_description.h"
#include "engine/render/sprites/sprite_loading.h"
#include "engine/render/sprites/sprite_registry.h"
#include "platform/system/memory_blocks.h"

namespace {

// Names are owned texts of at most this many characters.
constexpr size_t kMaxNameLength = 65534;
// Frame heights are 16-bit: more frames than that cannot have a row each,
// and a count from a data file must not ask for gigabytes of frame records.
constexpr int32_t kMaxFrameCount = 32767;

std::string StoredName(const char* name) {
  if (!name) return std::string();
  std::string text(name, strnlen(name, kMaxNameLength));
  // Absolute paths (the user's folders) keep their case; data names do not
  // depend on it.
  return IsAbsolutePath(text.c_str()) ? text : LowerAscii(text);
}

// Frees the atlas cells that the pieces of `before` reserved and none of
// `after` reserves, texture by texture.
void ReturnUncoveredCells(const std::vector<SpriteFrame>& before,
                          const std::vector<SpriteFrame>& after) {
  struct Areas {
    CBaseTexture* texture;
    std::vector<AtlasRect> before, after;
  };
  std::vector<Areas> atlases;
  auto areasOf = [&](CBaseTexture* texture) -> Areas* {
    for (Areas& a : atlases) {
      if (a.texture == texture) return &a;
    }
    return nullptr;
  };
  for (const SpriteFrame& frame : before) {
    for (const SpritePiece& piece : frame) {
      if (!piece.texture || !piece.texture->SlotMap().HasBitmap()) continue;
      Areas* areas = areasOf(piece.texture);
      if (!areas) areas = &atlases.emplace_back(Areas{piece.texture, {}, {}});
      areas->before.push_back(piece.ReservedRect());
    }
  }
  for (const SpriteFrame& frame : after) {
    for (const SpritePiece& piece : frame) {
      if (Areas* areas = areasOf(piece.texture)) areas->after.push_back(piece.ReservedRect());
    }
  }
  for (Areas& a : atlases) a.texture->SlotMap().FreeUncovered(a.before, a.after);
}

}  // namespace

CBaseSprite::~CBaseSprite() {
  CBaseSprite::Unload();
}

void CBaseSprite::EnsureLoaded() {
  if (loaded_) return;
  Load(quality_);
  if (loaded_ && requestedPeriod_ >= 0 && requestedFrameCount_ >= 0) {
    SplitFrames(requestedPeriod_, requestedFrameCount_);
  }
}

const char* CBaseSprite::GetName() const {
  return imageName_.empty() ? nullptr : imageName_.c_str();
}

void CBaseSprite::SetNames(const char* name, const char* alphaName) {
  imageName_ = StoredName(name);
  alphaName_ = StoredName(alphaName);
  nameId_ = GetPathId(imageName_.c_str());
}

void CBaseSprite::Prepare(int32_t quality) {
  Unload();
  if (!imageName_.empty()) Load(quality);
}

void CBaseSprite::Load(int32_t quality) {
  if (loaded_ || imageName_.empty()) return;
  int32_t listed = 0;
  quality_ = FindFontQuality(nameId_, &listed) ? listed : quality;
  if (!LoadFromDescription()) LoadPlain();
  loaded_ = true;
}

bool CBaseSprite::LoadFromDescription() {
  SpriteDescription description;
  if (!LoadSpriteDescription(imageName_.c_str(), &description)) return false;
  const int32_t frames = static_cast<int32_t>(description.frames.size());
  if (frames > 0) SplitFrames(DescriptionPeriod(description, period_), frames);
  DescriptionSpriteSize size{width_, frameHeight_, fullWidth_, fullHeight_};
  BuildDescriptionFrames(description, imageName_.c_str(), &size, &frames_,
                         [](const char* fileName, SpritePiece* piece) {
                           return AttachFileTexture(fileName, piece, true);
                         });
  width_ = size.width;
  frameHeight_ = size.frameHeight;
  fullWidth_ = size.fullWidth;
  fullHeight_ = size.fullHeight;
  return true;
}

void CBaseSprite::LoadPlain() {
  SpriteImages images;
  const uint64_t refusedBefore = platform::RefusedBlockCount();
  if (!LoadSpriteImages(imageName_.c_str(), alphaName_.c_str(), &images)) {
    // Memory that ran out is no fault of the file: a line says so, and no
    // box waits for the player.
    if (platform::RefusedBlockCount() != refusedBefore) {
      LogAndDebugOutPrintf("Sprite %s not loaded: memory ran out", imageName_.c_str());
      return;
    }
    // A file that is there but is no picture is not a missing one: the box
    // names the file to look at.
    const std::string present = FirstSpriteImageFilePresent(imageName_.c_str(), alphaName_.c_str());
    if (present.empty()) {
      DebugOutPrintf("Sprite file was not found: %s", imageName_.c_str());
      appMessageBox(imageName_.c_str(), "Sprite file was not found", kMessageBoxOk);
    } else {
      LogAndDebugOutPrintf(
          "Sprite file %s is there but is no picture that can be read "
          "(damaged, cut short or of an unknown kind)",
          present.c_str());
      appMessageBox(present.c_str(), "Sprite file could not be read", kMessageBoxOk);
    }
    return;
  }
  cFileImage* main = images.Main();
  ReleaseFrames();
  frames_.assign(1, SpriteFrame{});
  width_ = fullWidth_ = static_cast<int16_t>(main->GetWidth());
  frameHeight_ = fullHeight_ = static_cast<int16_t>(main->GetHeight());

  const bool alpha = images.alpha != nullptr || main->GetBitsPerPixel() == 32;
  const TextureFormat* format = SpriteTextureFormat(alpha, images.colour.get());
  const SpriteRect rect{0, 0, width_, frameHeight_};
  if (!AttachRegularTexture(imageName_.c_str(), frames_, 0, 0, format, rect) &&
      !PackIntoAtlas(frames_, 0, 0, format, rect, 1, 1)) {
    LogPrintf("Sprite %s: no texture could hold the image", imageName_.c_str());
  }
  if (images.colour && images.colour->GetBitsPerPixel() > 23 && format &&
      format->bytesPerPixel < 3) {
    images.colour->Dither(format->bitsR, format->bitsG, format->bitsB);
  }
  for (const SpritePiece& piece : frames_[0]) {
    FillPiece(piece, images.colour.get(), images.alpha.get());
  }
}

void CBaseSprite::Unload() {
  ReleaseFrames();
  loaded_ = false;
}

void CBaseSprite::SplitFrames(int32_t period, int32_t n) {
  if (n <= 0 || n > kMaxFrameCount) {
    LogPrintf("Sprite %s: cannot split into %d frames", imageName_.c_str(), n);
    return;
  }
  requestedPeriod_ = period;
  period_ = static_cast<uint16_t>(period);
  requestedFrameCount_ = n;
  if (frames_.empty()) {
    frames_.assign(static_cast<size_t>(n), SpriteFrame{});
    return;
  }
  if (n == FrameCount()) return;

  std::vector<SpriteFrame> old;
  old.swap(frames_);
  frames_.assign(static_cast<size_t>(n), SpriteFrame{});
  const int32_t oldHeight = frameHeight_;
  frameHeight_ = static_cast<int16_t>(std::nearbyint(static_cast<float>(fullHeight_) / n));

  using u16 = uint16_t;
  for (int32_t i = 0; i < n; ++i) {
    const int32_t bandTop = i * frameHeight_;
    const int32_t bandBottom = std::min<int32_t>((i + 1) * frameHeight_, fullHeight_);
    for (size_t f = 0; f < old.size(); ++f) {
      // The pieces of a sprite split before are placed in their frames:
      // frame f's lie f old frame heights down the image.
      const int32_t frameTop = static_cast<int32_t>(f) * oldHeight;
      for (size_t p = 0; p < old[f].size(); ++p) {
        const SpritePiece& o = old[f][p];
        const int32_t texW = o.Width(), texH = o.Height();
        const int32_t oy = o.originY + frameTop;
        if (!(u16(o.originX) < u16(width_) && u16(o.originX + texW) != 0 &&
              u16(oy) < u16(bandBottom) && u16(oy + texH) > u16(bandTop))) {
          continue;
        }
        SpritePiece piece;
        piece.borderX = o.borderX;
        piece.borderY = o.borderY;
        piece.originX = o.originX;
        piece.left = o.left;
        if (oy > bandTop) {
          piece.originY = static_cast<int16_t>(oy - bandTop);
          piece.top = o.top;
        } else {
          piece.originY = 0;
          piece.top = static_cast<int16_t>(o.top - oy + bandTop);
        }
        piece.right = u16(o.originX + texW) >= u16(width_)
                          ? static_cast<int16_t>(width_ - o.originX + o.left)
                          : o.right;
        piece.bottom = u16(oy + texH) >= u16(bandBottom)
                           ? static_cast<int16_t>(o.top - oy + bandBottom)
                           : o.bottom;
        piece.SetTexture(o.texture);
        frames_[static_cast<size_t>(i)].push_back(piece);
      }
    }
  }
  // The new pieces hold what they reserve of the old areas; the rest (rows
  // that no band covers, parts of pieces that no band took) goes back now,
  // since an unload gives back only what the pieces hold.
  ReturnUncoveredCells(old, frames_);
  for (SpriteFrame& frame : old) {
    for (SpritePiece& o : frame) {
      CBaseTexture* t = o.texture;
      o.texture = nullptr;
      if (t) t->Release();
    }
  }
}
