#pragma once
// Sprite descriptions: an image may have a companion file beside it, with the
// same name and the extension "xml", that lays the sprite's frames out as
// pieces cut from the image itself, from numbered frame files
// (data/fx/spark_07.png for frame file 7 of data/fx/spark.png) or from other
// files of the image's folder.
//
// The companion file's first element is the sprite (its attribute 3 is the
// time per frame in ms); each child is a frame and each grandchild a piece
// with ten attributes: x, y, width, height (negative sizes mirror the piece),
// one not read, origin x and y in the frame, the sprite's width and frame
// height, and the file ("0" for the image itself, N for frame file N, "@" and
// a path inside the image's folder).
//
// Reading gives a plain record with every file name resolved; the sprite
// loader then makes its frames with BuildDescriptionFrames.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/graphics/sprite_piece.h"

class LightXmlDoc;

enum class DescriptionFile : uint8_t {
  kOwnImage,     // the sprite's own image
  kFolderFile,   // "@" and a path inside the image's folder
  kNumberedFile  // a numbered frame file; a missing one is shown to the player
};

struct SpriteDescriptionPiece {
  // Attributes of the piece element; attributes that the element lacks read
  // 0 (and an empty token).
  int32_t x = 0, y = 0;  // corner in the image file
  int32_t width = 0, height = 0;
  int32_t originX = 0, originY = 0;  // corner in the frame
  int32_t spriteWidth = 0, spriteFrameHeight = 0;
  std::string token;           // attribute 10 as written
  int32_t attributeCount = 0;  // attributes after the element's name

  DescriptionFile fileKind = DescriptionFile::kOwnImage;
  std::string fileName;  // the file whose whole image the piece's texture holds
  // The token equals the previous piece's (across frames, letter case aside)
  // and is not empty: the piece shares the previous piece's texture when that
  // one got a texture.
  bool sameFileAsPrevious = false;
};

struct SpriteDescriptionFrame {
  std::vector<SpriteDescriptionPiece> pieces;
};

struct SpriteDescription {
  int32_t timePerFrame = 0;  // ms, attribute 3 of the sprite element
  // Some piece with exactly ten attributes names a file other than "0": the
  // pieces name numbered frame files, else all use the sprite's own image.
  bool numberedFiles = false;
  std::vector<SpriteDescriptionFrame> frames;
};

// The companion description of the image name (its extension changed to
// "xml"), read through the file manager. False when there is none, when it is
// not a description, and for images with the extension "pvr", which never use
// one.
bool LoadSpriteDescription(const char* imageName, SpriteDescription* out);
// The record of a loaded document, with file names resolved against the image
// name. Any document gives a record (maybe without frames).
void ReadSpriteDescription(const LightXmlDoc& doc, std::string_view imageName,
                           SpriteDescription* out);

// The numbered frame file N of an image: "%s_%d%d%s" from the name up to the
// dot of its extension, (N / 10) mod 10, N mod 10 and the extension with its
// dot (none when the name has none). Frame file 7 of data/fx/spark.png is
// data/fx/spark_07.png; N = 123 gives the suffix _23.
std::string NumberedFrameFileName(std::string_view imageName, int32_t n);
// A file named by "@" and `rest`: the image's folder joined with `rest`, every
// '\' turned into '/'.
std::string DescriptionFolderFileName(std::string_view imageName, std::string_view rest);

// The period the loader splits the frames by: the sprite's own period when it
// has one, else the time per frame times the number of frames.
int32_t DescriptionPeriod(const SpriteDescription& description, int32_t spritePeriod);

// Puts the piece's rectangle at the texture position (baseX, baseY): a
// negative width or height mirrors the piece and the rectangle then extends
// to the left of or above its corner. Values beyond 16 bits wrap.
void SetDescriptionPieceRect(const SpriteDescriptionPiece& source, int32_t baseX, int32_t baseY,
                             SpritePiece* piece);

// The sprite's sizes as the description fills them: width (and full width)
// and frame height (and full height) from the first piece that gives them
// while they are still 0.
struct DescriptionSpriteSize {
  int16_t width = 0, frameHeight = 0;
  int16_t fullWidth = 0, fullHeight = 0;
};

// Gives a piece the regular texture holding the whole image file (growth to
// powers of two allowed) with the image at the texture position (left, top);
// false when it cannot. The sprite loader passes AttachFileTexture.
using DescriptionAttachFn = std::function<bool(const char* fileName, SpritePiece* piece)>;

// Makes one frame per frame element in `frames` (pieces already there are
// released first) and fills its pieces: sizes, texture (shared with the
// previous piece when sameFileAsPrevious, else attached), rectangle and
// origin. A missing numbered frame file shows a message box with the image
// name under "file not found"; the piece stays without a texture.
void BuildDescriptionFrames(const SpriteDescription& description, const char* imageName,
                            DescriptionSpriteSize* size, std::vector<SpriteFrame>* frames,
                            const DescriptionAttachFn& attach);
