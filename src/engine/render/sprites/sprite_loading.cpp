/*
 * Finds the image files of a sprite, chooses a texture format and brings the pixels into textures.
 * Rectangles go either into atlas textures, cut into tiles when they are too large for one, or
 * into a regular texture that the library knows by name. Placing and filling are separate steps:
 * FillPiece reads the texture, rectangle, origin and border from the piece, so these must be set
 * before it runs. AttachFileTexture does the whole way from file name to filled piece in one call.
 */
#include "engine/render/sprites/sprite_loading.h"

#include <algorithm>
#include <cstring>

#include "engine/core/base/app_messages.h"
#include "engine/core/files/file_manager.h"
#include "engine/core/files/file_names.h"
#include "engine/core/files/log.h"
#include "engine/render/graphics/graphics.h"
#include "engine/render/graphics/texture.h"
#include "engine/render/graphics/texture_lib.h"
#include "engine/render/graphics/texture_names.h"
#include "platform/system/memory_blocks.h"

namespace {

// The extension of the last component, lowered; empty when it has none.
std::string ExtensionOf(const char* name) {
  const std::string file = ExtractFileName(name ? name : "");
  const size_t dot = file.rfind('.');
  return dot == std::string::npos ? std::string() : LowerAscii(file.substr(dot + 1));
}

// One run of an axis of FillPiece: `length` texels from `dest` take the image
// pixels from `src` on.
struct Run {
  int dest = 0, src = 0, length = 0;
};

// The texels [start, start + count) of one axis of a piece take the image
// pixels origin - border ... clamped to the image: a run where they follow
// one another, a run of one for each repeated edge pixel.
std::vector<Run> AxisRuns(int start, int count, int origin, int border, int imageSize) {
  // With start 9, count 6, origin 0, border 1 and an image of 4 pixels, the sources are 0, 0, 1,
  // 2, 3, 3. That gives the runs (9, 0, 1), (10, 0, 4) and (14, 3, 1): an edge pixel, the image,
  // an edge pixel. The clamp needs an imageSize of at least 1, which FillPiece checks beforehand.
  std::vector<Run> runs;
  for (int i = 0; i < count; ++i) {
    const int src = std::clamp(origin - border + i, 0, imageSize - 1);
    if (!runs.empty() && runs.back().src + runs.back().length == src &&
        runs.back().dest + runs.back().length == start + i) {
      ++runs.back().length;
    } else {
      runs.push_back({start + i, src, 1});
    }
  }
  return runs;
}

}  // namespace

const TextureFormat* SpriteTextureFormat(bool alpha, cFileImage* colour) {
  const bool colourKey = colour && colour->HasFlags(kImageColourKey) != 0;
  return grChooseTextureFormat(alpha, colourKey);
}

std::unique_ptr<cFileImage> LoadImageFile(const char* name, const char* extension) {
  if (!name || !*name) return nullptr;
  const std::string file = extension ? ChangeFileExtension(name, extension) : std::string(name);
  return LoadImageByName(file.c_str());
}

// The alpha image lies beside the image with an underscore in front: data/fx/spark.png gives
// data/fx/_spark.tga.
std::string DerivedAlphaName(const char* imageName) {
  std::string folder;
  CopyFolderPart(imageName, &folder);
  const std::string file = ChangeFileExtension(ExtractFileName(imageName ? imageName : ""), "tga");
  // Without a folder the alpha image lies in the working folder, not at the
  // file system's root.
  return folder.empty() ? "_" + file : folder + "/_" + file;
}

bool LoadSpriteImages(const char* imageName, const char* alphaName, SpriteImages* out) {
  *out = SpriteImages{};
  if (!imageName || !*imageName) return false;
  // A file refused for want of memory is there all the same: its siblings
  // are not looked for in its place.
  const uint64_t refusedBefore = platform::RefusedBlockCount();
  const std::string extension = ExtensionOf(imageName);
  if (extension != "pvr") out->colour = LoadImageFile(imageName);
  for (const char* sibling : {"png", "jpg", "tga"}) {
    // Compared with the count from the start, so a refusal in any earlier try, the named file
    // included, ends the search.
    if (out->colour || platform::RefusedBlockCount() != refusedBefore) break;
    if (extension == sibling) continue;
    out->colour = LoadImageFile(imageName, sibling);
  }
  if (!out->colour && platform::RefusedBlockCount() != refusedBefore) return false;
  // A 32-bit image brings its own alpha, so no alpha image is looked for, not even one named by
  // the caller.
  if (out->colour && out->colour->GetBitsPerPixel() == 32) return true;

  const std::string alpha =
      alphaName && *alphaName ? std::string(alphaName) : DerivedAlphaName(imageName);
  out->alpha = LoadImageFile(alpha.c_str());
  // True therefore means that at least one image is there, and AttachFileTexture reads the size
  // without a further test.
  if (!out->colour && !out->alpha) return false;
  if (out->colour && out->alpha &&
      (out->colour->GetWidth() != out->alpha->GetWidth() ||
       out->colour->GetHeight() != out->alpha->GetHeight())) {
    appMessageBox(imageName, "size of texture != size of alpha", kMessageBoxOk);
    // FillPiece reads both images at the same coordinates, so an alpha image of another size is
    // dropped and the sprite goes on with its colour alone.
    out->alpha.reset();
  }
  return true;
}

// Lists the candidates in the order in which LoadSpriteImages looks for them, so the two must
// change together. Only presence counts here: a file that exists but cannot be read as an image is
// named too.
std::string FirstSpriteImageFilePresent(const char* imageName, const char* alphaName) {
  if (!imageName || !*imageName) return std::string();
  std::vector<std::string> names = {imageName};
  for (const char* sibling : {"png", "jpg", "tga"}) {
    names.push_back(ChangeFileExtension(imageName, sibling));
  }
  names.push_back(alphaName && *alphaName ? std::string(alphaName) : DerivedAlphaName(imageName));
  for (const std::string& name : names) {
    if (FileExists(name.c_str())) return name;
  }
  return std::string();
}

namespace {

// Places a rectangle that fits an atlas: the first atlas of the library with
// the format and a cell map that has room, else a new one.
bool PlaceInSharedAtlas(std::vector<SpriteFrame>& frames, int frame, int piece,
                        const TextureFormat* format, const SpriteRect& r, int bx, int by) {
  CBaseTexture* chosen = nullptr;
  // The callback has no means to end the walk, so once an atlas is chosen the remaining textures
  // are passed over; otherwise the rectangle would be placed a second time.
  TextureLibForEach([&](CBaseTexture* texture) {
    if (chosen || !texture->IsAtlas() || !texture->SlotMap().HasBitmap() ||
        !texture->SameFormat(format)) {
      return;
    }
    if (texture->AllocRect(frame, piece, frames, r.x0, r.y0, r.x1, r.y1, bx, by, true)) {
      chosen = texture;
    }
  });
  if (chosen) return true;
  const int32_t side = GetAtlasSide();
  CSoftwareAtlasTexture* atlas = CreateAtlasTexture(side, side, format);
  if (!atlas) {
    LogPrintf("PackIntoAtlas: no atlas texture of %dx%d can be made", side, side);
    return false;
  }
  // The cell map lets later rectangles share this atlas, since the walk above passes over atlases
  // without one.
  atlas->SlotMap().Create(side, side);
  if (atlas->AllocRect(frame, piece, frames, r.x0, r.y0, r.x1, r.y1, bx, by, true)) return true;
  // Nothing refers to the new atlas: it leaves the library again.
  TextureLibRemove(atlas);
  return false;
}

}  // namespace

bool PackIntoAtlas(std::vector<SpriteFrame>& frames, int frame, int piece,
                   const TextureFormat* format, const SpriteRect& rect, int borderX, int borderY) {
  if (frame < 0 || rect.x1 < rect.x0 || rect.y1 < rect.y0) return false;
  const int32_t side = GetAtlasSide();
  // The border is needed on both sides of a tile. With a side of 256 and borders of 1 a tile holds
  // 254 texels, so a 600x300 rectangle splits into columns of 254, 254 and 92 and rows of 254 and
  // 46. Two of the six tiles are full and get an atlas each; the other four go to shared ones.
  const int tileW = side - 2 * borderX, tileH = side - 2 * borderY;
  if (tileW <= 0 || tileH <= 0) return false;
  const int w = rect.x1 - rect.x0, h = rect.y1 - rect.y0;
  if (w <= tileW && h <= tileH) {
    return PlaceInSharedAtlas(frames, frame, piece, format, rect, borderX, borderY);
  }
  // A failed tile does not stop the others, so a false result can leave part of the rectangle
  // placed.
  bool ok = true;
  for (int y = rect.y0; y < rect.y1; y += tileH) {
    for (int x = rect.x0; x < rect.x1; x += tileW) {
      const SpriteRect tile{x, y, std::min(rect.x1, x + tileW), std::min(rect.y1, y + tileH)};
      if (tile.x1 - tile.x0 == tileW && tile.y1 - tile.y0 == tileH) {
        // A full tile fills its atlas: no cell map, nothing else goes there.
        CSoftwareAtlasTexture* atlas = CreateAtlasTexture(side, side, format);
        if (!atlas || !atlas->AllocRect(frame, -1, frames, tile.x0, tile.y0, tile.x1, tile.y1,
                                        borderX, borderY, true)) {
          if (atlas) TextureLibRemove(atlas);
          ok = false;
        }
      } else if (!PlaceInSharedAtlas(frames, frame, -1, format, tile, borderX, borderY)) {
        ok = false;
      }
    }
  }
  return ok;
}

bool FillPiece(const SpritePiece& piece, cFileImage* colour, cFileImage* alpha) {
  CBaseTexture* texture = piece.texture;
  cFileImage* main = colour ? colour : alpha;
  if (!texture || !main || !texture->Format()) return false;
  const int w = piece.Width(), h = piece.Height();
  if (w <= 0 || h <= 0 || main->GetWidth() <= 0 || main->GetHeight() <= 0) return false;
  const int bx = piece.borderX, by = piece.borderY;
  // The copies below write straight into the locked texels, so the rectangle with its border must
  // lie inside the texture before anything is locked.
  if (piece.left - bx < 0 || piece.top - by < 0 || piece.right + bx > texture->Width() ||
      piece.bottom + by > texture->Height()) {
    LogPrintf("FillPiece: piece %d,%d-%d,%d with border %dx%d outside the %dx%d texture",
              piece.left, piece.top, piece.right, piece.bottom, bx, by, texture->Width(),
              texture->Height());
    return false;
  }
  int32_t pitch = 0;
  uint8_t* texels = LockTexture(texture, &pitch);
  // No return lies between here and UnlockTexture, so a successful lock is given back on every
  // path.
  if (!texels) return false;
  const std::vector<Run> xs =
      AxisRuns(piece.left - bx, w + 2 * bx, piece.originX, bx, main->GetWidth());
  const std::vector<Run> ys =
      AxisRuns(piece.top - by, h + 2 * by, piece.originY, by, main->GetHeight());
  // Each pair of runs is one block copy. A piece covering its whole image with a border has three
  // runs per axis and takes nine copies: the image, four edges and four corners. Where the image
  // goes on beyond the piece, the border takes the real neighbouring pixels and one copy is
  // enough.
  for (const Run& ry : ys) {
    for (const Run& rx : xs) {
      ImageRegion region;
      region.srcX = rx.src;
      region.srcY = ry.src;
      region.width = rx.length;
      region.height = ry.length;
      region.dest = texels;
      region.destX = rx.dest;
      region.destY = ry.dest;
      region.destPitch = pitch;
      region.destFormat = *texture->Format();
      if (main == alpha) {
        // An alpha image without a colour image gives both, read once.
        main->CopyColourAndAlpha(region);
      } else {
        main->CopyColour(region);
        if (alpha) alpha->CopyAlpha(region);
      }
    }
  }
  UnlockTexture(texture);
  texture->MarkResident();
  return true;
}

bool AttachRegularTexture(const char* name, std::vector<SpriteFrame>& frames, int frame, int piece,
                          const TextureFormat* format, const SpriteRect& rect) {
  if (frame < 0 || piece < 0) return false;
  CBaseTexture* texture =
      GetOrCreateRegularTexture(name, rect.x1 - rect.x0, rect.y1 - rect.y0, format, false);
  if (!texture) return false;
  // The lists grow only once the texture is there, so a failure leaves them as they were. Growing
  // can move frames and pieces, so references taken before the call may no longer hold.
  if (static_cast<size_t>(frame) >= frames.size()) frames.resize(static_cast<size_t>(frame) + 1);
  SpriteFrame& pieces = frames[static_cast<size_t>(frame)];
  if (static_cast<size_t>(piece) >= pieces.size()) pieces.resize(static_cast<size_t>(piece) + 1);
  SpritePiece& p = pieces[static_cast<size_t>(piece)];
  p.borderX = p.borderY = 0;
  p.originX = p.left = static_cast<int16_t>(rect.x0);
  p.originY = p.top = static_cast<int16_t>(rect.y0);
  p.right = static_cast<int16_t>(rect.x1);
  p.bottom = static_cast<int16_t>(rect.y1);
  p.SetTexture(texture);
  return true;
}

uint32_t NextPowerOfTwo(uint32_t value) {
  // 100 gives 128, 64 stays 64 and 0 gives 1. The loop stops at 0x80000000 because a further shift
  // would make p 0 and never end; larger values come back unchanged.
  uint32_t p = 1;
  while (p < value && p < 0x80000000u) p <<= 1;
  return p < value ? value : p;
}

bool AttachFileTexture(const char* fileName, SpritePiece* piece, bool growthAllowed) {
  if (!fileName || !*fileName || !piece) return false;
  if (CBaseTexture* found = TextureLibFind(fileName)) {
    piece->originX = piece->originY = piece->left = piece->top = 0;
    piece->right = static_cast<int16_t>(found->Width());
    piece->bottom = static_cast<int16_t>(found->Height());
    piece->SetTexture(found);
    return true;
  }
  SpriteImages images;
  if (!LoadSpriteImages(fileName, nullptr, &images)) return false;
  cFileImage* main = images.Main();
  const int w = main->GetWidth(), h = main->GetHeight();
  // Only the colour image's own alpha counts here, not an alpha image.
  const TextureFormat* format = SpriteTextureFormat(
      images.colour && images.colour->GetBitsPerPixel() == 32, images.colour.get());
  CBaseTexture* texture = GetOrCreateRegularTexture(fileName, w, h, format, false);
  // The exact size is tried first and growth only when that is refused: 100x60 becomes 128x64.
  if (!texture && growthAllowed) {
    const int gw = static_cast<int>(NextPowerOfTwo(static_cast<uint32_t>(w)));
    const int gh = static_cast<int>(NextPowerOfTwo(static_cast<uint32_t>(h)));
    texture = GetOrCreateRegularTexture(fileName, gw, gh, format, false);
    if (texture) {
      DebugOutPrintf("Growing regular texture '%s' size from %dx%d to %dx%d", fileName, w, h, gw,
                     gh);
    }
  }
  if (!texture) return false;
  piece->borderX = piece->borderY = 0;
  piece->originX = piece->originY = piece->left = piece->top = 0;
  // The image's size and not the grown one, so the padding stays outside the rectangle. FillPiece
  // takes its extent from these fields, hence they are set before it is called.
  piece->right = static_cast<int16_t>(w);
  piece->bottom = static_cast<int16_t>(h);
  piece->SetTexture(texture);
  FillPiece(*piece, images.colour.get(), images.alpha.get());
  return true;
}
