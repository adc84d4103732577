#pragma once
// How image files become sprite frames: reading the image and its separate
// alpha image, placing a rectangle of it in a texture of its own (power-of-two
// sides) or in shared atlases (with a one-pixel replicated border, cut into
// tiles when it is larger than an atlas), copying the pixels in, and giving a
// piece the texture that holds a whole image file.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/graphics/sprite_piece.h"
#include "engine/render/graphics/texture_format.h"
#include "engine/render/image/image.h"

// A rectangle of frame pixels, right and bottom exclusive.
struct SpriteRect {
  int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

struct SpriteImages {
  std::unique_ptr<cFileImage> colour;
  std::unique_ptr<cFileImage> alpha;
  // The colour image, else the alpha image; null when neither was read.
  cFileImage* Main() const { return colour ? colour.get() : alpha.get(); }
};

// Reads an image file through the file manager (with `extension` applied
// first when given) and decodes it. Null when nothing was read (unless the
// name contains ".xpm": the built-in image needs no file), when the extension
// is unknown, or when decoding fails.
std::unique_ptr<cFileImage> LoadImageFile(const char* name, const char* extension = nullptr);

// The alpha image beside an image: its folder, "/_" and its file name with
// the extension "tga" (data/ui/button.png -> data/ui/_button.tga; "_b.tga"
// for b.png without a folder).
std::string DerivedAlphaName(const char* imageName);

// The colour image (a "pvr" name, or a missing file, tries the "png", "jpg"
// and "tga" siblings in this order) and, unless the colour image has 32 bits
// per pixel, the alpha image: `alphaName`, or the derived name when that is
// null or empty. False when neither exists, and when memory for the colour
// image ran out (its siblings are not looked for then). An alpha image of
// another size than the colour image is dropped after a message box.
bool LoadSpriteImages(const char* imageName, const char* alphaName, SpriteImages* out);
// The first of the files LoadSpriteImages looks for that is there (the image,
// its siblings, its alpha image); empty when none is. When the load failed
// all the same, that file is no picture it can read (damaged, cut short, of
// a kind it does not know).
std::string FirstSpriteImageFilePresent(const char* imageName, const char* alphaName);

// Places `rect` of frame `frame` in atlas textures of `format` with the
// given border. A rectangle larger than an atlas minus its border is cut into
// tiles, row by row, each appended as a piece: a tile of the full tile size
// gets an atlas of its own, a smaller one is placed like a fitting rectangle.
// A fitting rectangle becomes piece `piece` (a negative index appends): it
// goes to the first atlas of the texture library with that format and a cell
// map that has room, else to a new atlas. False when a texture cannot be made.
bool PackIntoAtlas(std::vector<SpriteFrame>& frames, int frame, int piece,
                   const TextureFormat* format, const SpriteRect& rect, int borderX, int borderY);

// Copies the piece's pixels of the images (from its origin) into its texture,
// the border repeating the pixels just outside the piece (the image's edge
// pixel where the piece touches it), and marks the texture resident. Colour
// comes from `colour` (the alpha image serves when there is no colour image),
// alpha from `alpha` when given. False when the texture cannot be locked.
bool FillPiece(const SpritePiece& piece, cFileImage* colour, cFileImage* alpha);

// Gives piece `piece` of frame `frame` (both grown into existence) the
// regular texture named `name` of exactly the rectangle's size: origin and
// texture position are the rectangle's corner. False when the texture library
// has no such texture and cannot make it (sides that are not powers of two).
bool AttachRegularTexture(const char* name, std::vector<SpriteFrame>& frames, int frame, int piece,
                          const TextureFormat* format, const SpriteRect& rect);

// Gives a piece the regular texture holding the whole image file at its
// top-left corner: the library's texture of that name when there is one,
// else one made and filled, of the image's size or, with `growthAllowed`,
// grown to powers of two. False when the image or the texture is missing.
bool AttachFileTexture(const char* fileName, SpritePiece* piece, bool growthAllowed);

// The texture format for a sprite's images: with alpha when asked, else with
// one-bit alpha when the colour image reports a colour key.
const TextureFormat* SpriteTextureFormat(bool alpha, cFileImage* colour);

// The smallest power of two not below `value` (1 for 0 and 1).
uint32_t NextPowerOfTwo(uint32_t value);
