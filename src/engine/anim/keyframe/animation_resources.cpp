// The images, masks, fonts and sounds a node holds: loaded by name from the
// node's folder, counted references given back on release.
#include <algorithm>
#include <string>

#include "engine/anim/keyframe/animation_nesting.h"
#include "engine/anim/keyframe/animation_node.h"
#include "engine/core/files/file_manager.h"
#include "engine/core/files/file_names.h"
#include "engine/core/files/log.h"
#include "engine/core/sound/sound_calls.h"
#include "engine/render/fonts/font_manager.h"
#include "engine/render/sprites/sprite_registry.h"

namespace {

// Period of a sprite's frame animation, in milliseconds.
constexpr int32_t kSpritePeriodMs = 1000;
// A mask larger than this comes from a frame count no image can have.
constexpr int64_t kMaxMaskBytes = 64 << 20;

// The recursive forms reach the copies first, then the children.
template <class Visit>
void CopiesThenChildren(N_Animation& node, Visit visit) {
  for (const std::unique_ptr<N_Animation>& copy : node.copies) visit(*copy);
  for (const std::unique_ptr<N_Animation>& child : node.children) visit(*child);
}

}  // namespace

void N_Animation::SetImage(const char* image, const char* imageFolder) {
  if (imageFolder) folder = imageFolder;
  if (!image) return;
  imageFile = image;
  ReleaseImages(false);
  LoadImage(false);
}

void N_Animation::LoadImage(bool recursive) {
  // Folders end in a separator: nothing is put between.
  const std::string path = folder + imageFile;
  const bool nested =
      !imageFile.empty() && !folder.empty() && path.find(".anm2") != std::string::npos;
  if (!sprite && !imageFile.empty() && !folder.empty()) {
    // An image may also be made of parts that its companion description
    // names.
    if (FileExists(path.c_str()) || FileExists(ChangeFileExtension(path, "xml").c_str())) {
      if (nested) {
        LoadNested(path);
      } else {
        LoadSprite(path);
      }
    }
  }
  if (!recursive) return;
  // A nested file is read again here, outside any load: what it holds may
  // name it once more, and that must not be read again below it. The loader's
  // guards hold for the whole walk.
  using namespace keyframe_nesting;
  LoadNesting& nesting = Nesting();
  if (nesting.depth == 0) nesting.nestedFiles = 0;
  const DepthScope depth;
  if (nesting.depth > kMaxNodeDepth) return;
  const FileScope file(nested ? FileKey(path) : std::string());
  CopiesThenChildren(*this, [](N_Animation& node) { node.LoadImage(true); });
}

void N_Animation::LoadSprite(const std::string& path) {
  sprite = GetSprite(path.c_str());
  if (!sprite) return;
  if (frameCount > 1) SetSpriteAnimation(sprite, kSpritePeriodMs, frameCount);
  // The quad takes the image's size; while a file is read the keys come
  // after the image, so this counts for images set later (on copies).
  std::vector<N_Key>& widths = channels[kChannelWidth - 1];
  std::vector<N_Key>& heights = channels[kChannelHeight - 1];
  if (!widths.empty() && !heights.empty()) {
    widths.front().value = static_cast<float>(sprite->GetWidth());
    heights.front().value = static_cast<float>(sprite->GetHeight());
  }
  mask.reset();
  LoadMask(path);
}

void N_Animation::LoadMask(const std::string& imagePath) {
  // The mask's name comes from the image's own extension: a "." in a folder
  // name is not where the extension starts.
  const std::string maskPath = ChangeFileExtension(imagePath, "raw");
  if (!FileExists(maskPath.c_str())) return;
  auto made = std::make_unique<C_MaskDesc>();
  made->path = maskPath;
  made->width = sprite->GetWidth();
  made->frameHeight = sprite->GetHeight();
  made->frameCount = frameCount;
  const int64_t rows = int64_t{made->frameHeight} * std::max(frameCount, 0);
  const int64_t size = rows * std::max(made->width, 0) / 8 + 1;
  if (rows > INT32_MAX || size > kMaxMaskBytes) {
    LogPrintf("Animation mask %s: %d frames of %d x %d pixels are too many; not read",
              maskPath.c_str(), frameCount, made->width, made->frameHeight);
    return;
  }
  made->rows = static_cast<int32_t>(rows);
  // A short file leaves zeros; a longer one is cut to the rows there are.
  FileLoadBytes(maskPath.c_str(), &made->bits);
  made->bits.resize(static_cast<size_t>(size), 0);
  mask = std::move(made);
}

void N_Animation::SetFont(const char* fontName, const char* fontFolder) {
  if (fontFolder) folder = fontFolder;
  if (!fontName) return;
  fontFile = fontName;
  ReleaseFonts(false);
  LoadFont(false);
}

void N_Animation::LoadFont(bool recursive) {
  if (!font && !fontFile.empty() && !folder.empty()) {
    const std::string path = folder + fontFile;
    if (FileExists(path.c_str())) font = GetFont(path.c_str(), nullptr, nullptr);
  }
  if (recursive) CopiesThenChildren(*this, [](N_Animation& node) { node.LoadFont(true); });
}

void N_Animation::ReleaseFonts(bool recursive) {
  ReleaseFont(font);
  font = nullptr;
  if (recursive) CopiesThenChildren(*this, [](N_Animation& node) { node.ReleaseFonts(true); });
}

void N_Animation::ReleaseImages(bool recursive) {
  if (sprite) ReleaseSprite(sprite);
  sprite = nullptr;
  mask.reset();
  if (recursive) CopiesThenChildren(*this, [](N_Animation& node) { node.ReleaseImages(true); });
}

void N_Animation::ReleaseResources(bool recursive) {
  ReleaseImages(false);
  ReleaseFonts(false);
  for (SoundHandle sound : sounds) {
    sndStop(sound);
    sndRelease(sound);
  }
  sounds.clear();
  if (recursive) CopiesThenChildren(*this, [](N_Animation& node) { node.ReleaseResources(true); });
}
