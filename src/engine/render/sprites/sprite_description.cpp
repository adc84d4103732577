/*
 * Turns the companion description of an image into a record of frames and pieces, then that record
 * into sprite frames with textures. Reading takes two passes, since whether a piece means the
 * image itself or a numbered file depends on the tokens of the whole sprite. Building walks the
 * pieces in the same order as the second pass, because the mark for a shared texture refers to the
 * piece just before, even in an earlier frame. Images are not loaded here; that is left to the
 * attach callback.
 */
#include "engine/render/sprites/sprite_description.h"

#include "engine/core/base/app_messages.h"
#include "engine/core/base/text.h"
#include "engine/core/files/file_names.h"
#include "engine/render/graphics/texture.h"
#include "engine/render/sprites/light_tag_scanner.h"

namespace {

// Counted without the element's name, as ReadPiece does. A piece with nine or eleven attributes
// never turns on numberedFiles, whatever its token.
constexpr int32_t kPieceAttributes = 10;

// Where the extension of the last component starts (its dot), or npos.
size_t ExtensionDot(std::string_view name) {
  const size_t separator = name.find_last_of("/\\");
  const size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return dot;
  // A dot in a folder name is no extension: in v1.2/spark the dot at 2 lies before the separator
  // at 4.
  if (separator != std::string_view::npos && dot < separator) return std::string_view::npos;
  return dot;
}

bool IsPvrImage(std::string_view imageName) {
  const size_t dot = ExtensionDot(imageName);
  return dot != std::string_view::npos &&
         CompareNoCase(std::string(imageName.substr(dot + 1)).c_str(), "pvr") == 0;
}

// Fields are taken by position alone, so an attribute left out in the middle of the element shifts
// all that follow it.
SpriteDescriptionPiece ReadPiece(const LightXmlDoc& doc, const LightXmlNode& node) {
  SpriteDescriptionPiece piece;
  piece.attributeCount =
      node.attributes.empty() ? 0 : static_cast<int32_t>(node.attributes.size()) - 1;
  piece.x = doc.AttributeInt(node, 1);
  piece.y = doc.AttributeInt(node, 2);
  piece.width = doc.AttributeInt(node, 3);
  piece.height = doc.AttributeInt(node, 4);
  piece.originX = doc.AttributeInt(node, 6);
  piece.originY = doc.AttributeInt(node, 7);
  piece.spriteWidth = doc.AttributeInt(node, 8);
  piece.spriteFrameHeight = doc.AttributeInt(node, 9);
  piece.token = doc.AttributeToken(node, 10);
  return piece;
}

}  // namespace

bool LoadSpriteDescription(const char* imageName, SpriteDescription* out) {
  *out = SpriteDescription{};
  if (!imageName || !imageName[0] || IsPvrImage(imageName)) return false;
  LightXmlDoc doc;
  if (!doc.Load(ChangeFileExtension(imageName, "xml").c_str())) return false;
  ReadSpriteDescription(doc, imageName, out);
  return true;
}

void ReadSpriteDescription(const LightXmlDoc& doc, std::string_view imageName,
                           SpriteDescription* out) {
  *out = SpriteDescription{};
  const LightXmlNode& sprite = doc.Root();
  out->timePerFrame = doc.AttributeInt(sprite, 3);
  out->frames.resize(sprite.children.size());
  for (size_t f = 0; f < sprite.children.size(); ++f) {
    const LightXmlNode& frame = doc.Node(sprite.children[f]);
    auto& pieces = out->frames[f].pieces;
    pieces.reserve(frame.children.size());
    for (uint32_t child : frame.children) {
      pieces.push_back(ReadPiece(doc, doc.Node(child)));
      const SpriteDescriptionPiece& piece = pieces.back();
      // The test is on the text, so a token of 00, an empty one and one with '@' set the flag for
      // the whole sprite as well.
      if (piece.attributeCount == kPieceAttributes && piece.token != "0") out->numberedFiles = true;
    }
  }

  // Points into the record instead of copying, which holds as long as this pass adds or removes no
  // pieces. It moves on with each piece, so only direct neighbours are compared: 3, 4, 3 shares
  // nothing.
  const std::string* previousToken = nullptr;
  for (SpriteDescriptionFrame& frame : out->frames) {
    for (SpriteDescriptionPiece& piece : frame.pieces) {
      piece.sameFileAsPrevious = previousToken && !piece.token.empty() &&
                                 CompareNoCase(piece.token.c_str(), previousToken->c_str()) == 0;
      previousToken = &piece.token;
      // Tested before the flag, so such a piece is a folder file whether or not the sprite uses
      // numbered files.
      if (!piece.token.empty() && piece.token[0] == '@') {
        piece.fileKind = DescriptionFile::kFolderFile;
        piece.fileName =
            DescriptionFolderFileName(imageName, std::string_view(piece.token).substr(1));
      } else if (!out->numberedFiles) {
        piece.fileKind = DescriptionFile::kOwnImage;
        piece.fileName = std::string(imageName);
      } else {
        // With the flag set a token of 0 means frame file 0 as well, data/fx/spark_00.png for
        // data/fx/spark.png, and an empty token reads as 0 too.
        piece.fileKind = DescriptionFile::kNumberedFile;
        piece.fileName = NumberedFrameFileName(imageName, LightXmlInt(piece.token));
      }
    }
  }
}

std::string NumberedFrameFileName(std::string_view imageName, int32_t n) {
  const size_t dot = ExtensionDot(imageName);
  const std::string_view stem = imageName.substr(0, dot);
  const std::string_view extension =
      dot == std::string_view::npos ? std::string_view() : imageName.substr(dot);
  std::string out(stem);
  out += '_';
  out += std::to_string((n / 10) % 10);
  out += std::to_string(n % 10);
  out += extension;
  return out;
}

std::string DescriptionFolderFileName(std::string_view imageName, std::string_view rest) {
  const size_t separator = imageName.find_last_of("/\\");
  const std::string_view folder =
      separator == std::string_view::npos ? std::string_view() : imageName.substr(0, separator);
  std::string out = JoinPath(folder, rest);
  for (char& c : out) {
    if (c == '\\') c = '/';
  }
  return out;
}

int32_t DescriptionPeriod(const SpriteDescription& description, int32_t spritePeriod) {
  if (spritePeriod != 0) return spritePeriod;
  // Wraps like the 32-bit product it stands for instead of overflowing.
  const uint32_t product = static_cast<uint32_t>(description.timePerFrame) *
                           static_cast<uint32_t>(description.frames.size());
  return static_cast<int32_t>(product);
}

void SetDescriptionPieceRect(const SpriteDescriptionPiece& source, int32_t baseX, int32_t baseY,
                             SpritePiece* piece) {
  // In 32-bit unsigned arithmetic so that wild values wrap instead of
  // overflowing; the rectangle keeps their low 16 bits.
  const uint32_t x0 = static_cast<uint32_t>(baseX) + static_cast<uint32_t>(source.x);
  const uint32_t y0 = static_cast<uint32_t>(baseY) + static_cast<uint32_t>(source.y);
  const uint32_t x1 = x0 + static_cast<uint32_t>(source.width);
  const uint32_t y1 = y0 + static_cast<uint32_t>(source.height);
  // The corners trade places for a negative size, so that left stays below right as long as the
  // values fit 16 bits. With base 0, x 40 and width -16, x1 is 24: left becomes 24, right 40 and
  // mirroredX 1. A size of 0 counts as not mirrored.
  const bool mirrorX = source.width < 0, mirrorY = source.height < 0;
  piece->mirroredX = mirrorX ? 1 : 0;
  piece->mirroredY = mirrorY ? 1 : 0;
  piece->left = static_cast<int16_t>(mirrorX ? x1 : x0);
  piece->right = static_cast<int16_t>(mirrorX ? x0 : x1);
  piece->top = static_cast<int16_t>(mirrorY ? y1 : y0);
  piece->bottom = static_cast<int16_t>(mirrorY ? y0 : y1);
  piece->originX = static_cast<int16_t>(source.originX);
  piece->originY = static_cast<int16_t>(source.originY);
  piece->borderX = 0;
  piece->borderY = 0;
}

void BuildDescriptionFrames(const SpriteDescription& description, const char* imageName,
                            DescriptionSpriteSize* size, std::vector<SpriteFrame>* frames,
                            const DescriptionAttachFn& attach) {
  for (SpriteFrame& frame : *frames) {
    for (SpritePiece& piece : frame) piece.Release();
  }
  frames->assign(description.frames.size(), SpriteFrame{});

  // The texture of the piece before, across frame boundaries.
  CBaseTexture* previousTexture = nullptr;
  for (size_t f = 0; f < description.frames.size(); ++f) {
    const auto& sources = description.frames[f].pieces;
    SpriteFrame& frame = (*frames)[f];
    // Both lists have their full length before a piece is handed out, so the pointers given to
    // attach stay valid through the loop.
    frame.assign(sources.size(), SpritePiece{});
    for (size_t p = 0; p < sources.size(); ++p) {
      const SpriteDescriptionPiece& source = sources[p];
      SpritePiece& piece = frame[p];
      if (size->width == 0) {
        size->width = static_cast<int16_t>(source.spriteWidth);
        size->fullWidth = size->width;
      }
      if (size->frameHeight == 0) {
        size->frameHeight = static_cast<int16_t>(source.spriteFrameHeight);
        size->fullHeight = size->frameHeight;
      }
      // If the piece before got no texture, this one tries for itself, so a missing numbered file
      // brings up its message for each piece that names it.
      if (source.sameFileAsPrevious && previousTexture) {
        piece.SetTexture(previousTexture);
      } else {
        const bool attached = attach && attach(source.fileName.c_str(), &piece);
        if (!attached && source.fileKind == DescriptionFile::kNumberedFile) {
          appMessageBox(imageName ? imageName : "", "file not found", kMessageBoxOk);
        }
      }
      previousTexture = piece.texture;
      // Left and top still hold where the image lies in the texture. They go in by value, so the
      // call can overwrite them in the piece while using them as the base.
      SetDescriptionPieceRect(source, piece.left, piece.top, &piece);
    }
  }
}
