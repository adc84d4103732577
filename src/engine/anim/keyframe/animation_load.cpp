// Reading animation files. The format is a node encoding: property records
// up to the record 999, the key lists of the channels, then the child count
// and the children's encodings; Symbol nodes and children follow in the same
// stream. Files come from anywhere, so every count is checked against the
// bytes left, nesting is bounded, and a file that names itself as an image
// is not read again.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/anim/keyframe/animation_nesting.h"
#include "engine/anim/keyframe/animation_node.h"
#include "engine/anim/keyframe/animation_tags.h"
#include "engine/anim/keyframe/byte_cursor.h"
#include "engine/core/files/file_manager.h"
#include "engine/core/files/file_names.h"
#include "engine/core/files/log.h"

using keyframe_nesting::DepthScope;
using keyframe_nesting::FileKey;
using keyframe_nesting::FileScope;
using keyframe_nesting::LoadNesting;
using keyframe_nesting::Nesting;
using keyframe_nesting::kMaxNestedFiles;
using keyframe_nesting::kMaxNodeDepth;

namespace {

// time, value, spread, colour, kind, four tangents and the text length.
constexpr size_t kKeyRecordBytes = 40;
// Three text lengths and two times.
constexpr size_t kTrackRecordBytes = 20;

const char* CurrentFileName() {
  const LoadNesting& nesting = Nesting();
  return nesting.files.empty() ? "(memory)" : nesting.files.back().c_str();
}

// A length-prefixed text; a length below 1 gives none.
bool ReadSizedText(ByteCursor& in, std::string* out) {
  int32_t n = 0;
  if (!in.I32(&n)) return false;
  out->clear();
  return n < 1 || in.Text(static_cast<size_t>(n), out);
}

bool ReadKey(ByteCursor& in, N_Key* key) {
  in.F32(&key->time);
  in.F32(&key->value);
  in.F32(&key->spread);
  for (uint8_t& b : key->colour) in.Byte(&b);
  in.I32(&key->desc.kind);
  in.F32(&key->desc.endTimeTangent);
  in.F32(&key->desc.endValueTangent);
  in.F32(&key->desc.startTimeTangent);
  in.F32(&key->desc.startValueTangent);
  return ReadSizedText(in, &key->text);
}

}  // namespace

namespace keyframe_nesting {

LoadNesting& Nesting() {
  thread_local LoadNesting nesting;
  return nesting;
}

std::string FileKey(const std::string& path) {
  std::vector<std::string> parts;
  std::string part;
  const std::string lowered = WithBackslashes(LowerAscii(path));
  for (size_t i = 0; i <= lowered.size(); ++i) {
    if (i < lowered.size() && lowered[i] != '\\') {
      part += lowered[i];
      continue;
    }
    if (part == "..") {
      if (!parts.empty() && parts.back() != "..") {
        parts.pop_back();
      } else {
        parts.push_back(part);
      }
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    part.clear();
  }
  std::string key;
  for (const std::string& p : parts) key += "\\" + p;
  return key;
}

}  // namespace keyframe_nesting

std::string TrackListPath(const char* animationPath) {
  if (!animationPath) return std::string();
  const std::string path = animationPath;
  const size_t dot = path.find_last_of('.');
  const size_t separator = path.find_last_of("/\\");
  // The extension belongs to the file name, not to a folder above it.
  if (dot == std::string::npos || dot < 1 || (separator != std::string::npos && separator > dot) ||
      path.size() - dot - 1 != 4) {
    return std::string();
  }
  return path.substr(0, dot + 1) + "apl";
}

bool ReadTrackList(const uint8_t* data, size_t size, std::vector<PlayTrack>* tracks) {
  ByteCursor in(data, size);
  uint32_t count = 0;
  if (!in.U32(&count)) return false;
  tracks->reserve(tracks->size() + std::min<size_t>(count, in.Left() / kTrackRecordBytes));
  for (uint32_t i = 0; i < count; ++i) {
    PlayTrack track;
    ReadSizedText(in, &track.name);
    ReadSizedText(in, &track.text2);
    ReadSizedText(in, &track.text3);
    in.F32(&track.start);
    if (!in.F32(&track.end)) {
      LogPrintf("Track list: damaged after %u of %u tracks", i, count);
      return false;
    }
    tracks->push_back(std::move(track));
  }
  return true;
}

bool N_Animation::Load(const char* path, cFileBase* file, bool openFlag, const char* nodeFolder) {
  // Either text may be this node's own, which the reset empties.
  const std::string pathCopy = path ? path : "";
  const std::string folderCopy = nodeFolder ? nodeFolder : "";
  if (!openFlag) {
    if (!file) {
      ResetToNew();
      folder = folderCopy;
      return false;
    }
    const int start = file->Tell();
    std::vector<uint8_t> bytes(static_cast<size_t>(std::max(file->GetSize() - start, 0)));
    const int got = bytes.empty() ? 0 : file->Read(bytes.data(), static_cast<int>(bytes.size()));
    bytes.resize(static_cast<size_t>(std::max(got, 0)));
    ByteCursor in(bytes.data(), bytes.size());
    LoadEncoding(in, folderCopy);
    // The caller reads on from the end of this encoding.
    file->Seek(start + static_cast<int>(in.Position()));
    return !in.Failed();
  }

  ResetToNew();
  folder = folderCopy;
  name = pathCopy;
  std::vector<uint8_t> bytes;
  const bool exists = !pathCopy.empty() &&
                      (FileLoadBytes(pathCopy.c_str(), &bytes) || FileExists(pathCopy.c_str()));
  if (!exists) return false;
  const std::string trackListPath = TrackListPath(pathCopy.c_str());
  std::vector<uint8_t> trackBytes;
  if (!trackListPath.empty() && FileLoadBytes(trackListPath.c_str(), &trackBytes)) {
    ReadTrackList(trackBytes.data(), trackBytes.size(), &tracks);
  }
  if (Nesting().depth == 0) Nesting().nestedFiles = 0;
  FileScope scope(FileKey(pathCopy));
  ByteCursor in(bytes.data(), bytes.size());
  ReadEncoding(in);
  return !in.Failed();
}

bool N_Animation::LoadFromBytes(const uint8_t* data, size_t size, const char* nodeFolder,
                                size_t* consumed) {
  ByteCursor in(data, size);
  LoadEncoding(in, nodeFolder ? nodeFolder : "");
  if (consumed) *consumed = in.Position();
  return !in.Failed();
}

void N_Animation::LoadEncoding(ByteCursor& in, const std::string& nodeFolder) {
  ResetToNew();
  folder = nodeFolder;
  ReadEncoding(in);
}

void N_Animation::ReadEncoding(ByteCursor& in) {
  DepthScope depth;
  if (Nesting().depth > kMaxNodeDepth) {
    LogPrintf("Animation %s: nodes nested deeper than %d; the rest is not read", CurrentFileName(),
              kMaxNodeDepth);
    in.Fail();
    return;
  }
  if (!ReadProperties(in)) return;
  ReadChannels(in);
  ReadChildren(in);
}

bool N_Animation::ReadProperties(ByteCursor& in) {
  for (;;) {
    int32_t tag = 0;
    uint32_t size = 0;
    in.I32(&tag);
    if (!in.U32(&size)) break;
    if (tag == kTagEndOfProperties) return true;
    uint8_t flag = 0;
    std::string text;
    // Known numbers have a fixed width whatever the size says; the size
    // counts only for texts and for records this reader does not know.
    switch (tag) {
      case kTagNone:
        break;
      case kTagObjectCounter:
        in.I32(&objectCounter);
        break;
      case kTagFrameCount:
        in.I32(&frameCount);
        break;
      case kTagAlignH:
        in.I32(&alignH);
        break;
      case kTagAlignV:
        in.I32(&alignV);
        break;
      case kTagKind:
        in.I32(&kind);
        break;
      case kTagCopyCount:
        if (in.I32(&copyCount) && copyCount > kMaxAnimationCopies) {
          LogPrintf("Animation %s: %d copies of node \"%s\"; only %d are made", CurrentFileName(),
                    copyCount, name.c_str(), kMaxAnimationCopies);
          copyCount = kMaxAnimationCopies;
        }
        break;
      case kTagLoopLength:
        in.F32(&loopLength);
        break;
      case kTagBlendNormal:
        in.Byte(&blendNormal);
        break;
      case kTagHidden:
        // Whatever the byte says, the record hides the node.
        if (in.Byte(&flag)) visible = 0;
        break;
      case kTagName:
      case kTagTextId:
      case kTagImageFile:
      case kTagFontFile: {
        // A size below 1 (as a signed number) gives no text.
        const int32_t n = static_cast<int32_t>(size);
        if (n > 0 && !in.Text(static_cast<size_t>(n), &text)) break;
        if (tag == kTagName) {
          name = text;
        } else if (tag == kTagTextId) {
          textId = text;
          SetTextId();
        } else if (tag == kTagImageFile) {
          SetImage(text.c_str(), nullptr);
        } else {
          SetFont(text.c_str(), nullptr);
        }
        break;
      }
      case kTagClipChildren:
        in.Byte(&clipChildren);
        break;
      case kTagWrap:
        in.I32(&wrap);
        break;
      case kTagLineCountFactor:
        in.F32(&lineCountFactor);
        break;
      case kTagReserved17:
        in.Byte(&reserved17);
        break;
      case kTagLoop:
        in.Byte(&loop);
        break;
      case kTagInsetBorder:
        in.Byte(&insetBorder);
        break;
      case kTagSymbol:
        if (in.Byte(&hasSymbol) && hasSymbol != 0) {
          // Constructed with a name, which its own encoding replaces.
          symbol = std::make_unique<N_Animation>("Symbol");
          symbol->LoadEncoding(in, folder);
          symbol->parent = this;
        }
        break;
      case kTagSymbolStart:
        in.F32(&symbolStart);
        break;
      case kTagSymbolDelay:
        in.F32(&symbolDelay);
        break;
      case kTagIgnoreParentScaleX:
        in.Byte(&ignoreParentScaleX);
        break;
      case kTagIgnoreParentScaleY:
        in.Byte(&ignoreParentScaleY);
        break;
      case kTagReserved25:
        in.Byte(&reserved25);
        break;
      case kTagReserved26:
        in.Byte(&reserved26);
        break;
      case kTagScaleLineAdvance:
        in.Byte(&scaleLineAdvance);
        break;
      default:
        // The size is unsigned here: a skip never goes backwards.
        in.Skip(size);
        break;
    }
    if (in.Failed()) break;
  }
  LogPrintf("Animation %s: damaged property records; the rest is not read", CurrentFileName());
  return false;
}

void N_Animation::ReadChannels(ByteCursor& in) {
  uint32_t count = 0;
  if (!in.U32(&count)) return;
  for (uint32_t c = 1; c <= count; ++c) {
    uint32_t unused = 0, keyCount = 0;
    in.U32(&unused);
    if (!in.U32(&keyCount)) break;
    // Lists beyond the known channels are read and dropped.
    std::vector<N_Key>* list =
        c <= static_cast<uint32_t>(kChannelCount) ? &channels[c - 1] : nullptr;
    if (list) list->reserve(list->size() + std::min<size_t>(keyCount, in.Left() / kKeyRecordBytes));
    for (uint32_t k = 0; k < keyCount; ++k) {
      N_Key key;
      if (!ReadKey(in, &key)) break;
      if (list) list->push_back(std::move(key));
    }
    if (in.Failed()) break;
  }
  if (in.Failed()) {
    LogPrintf("Animation %s: damaged key lists; the rest is not read", CurrentFileName());
    return;
  }
  // Files from before the vertical scale channel scale uniformly.
  if (count < static_cast<uint32_t>(kChannelsWithScaleY)) {
    const std::vector<N_Key> scaleX = channels[kChannelScaleX - 1];
    std::vector<N_Key>& scaleY = channels[kChannelScaleY - 1];
    scaleY.insert(scaleY.end(), scaleX.begin(), scaleX.end());
  }
}

void N_Animation::ReadChildren(ByteCursor& in) {
  if (in.Failed()) return;
  uint32_t count = 0;
  if (!in.U32(&count)) {
    LogPrintf("Animation %s: the child count is missing", CurrentFileName());
    return;
  }
  for (uint32_t i = 0; i < count && !in.Failed(); ++i) {
    children.push_back(std::make_unique<N_Animation>());
    N_Animation* child = children.back().get();
    child->LoadEncoding(in, folder);
    // A child that became the root of a nested file lost its parent link.
    child->parent = this;
  }
}

void N_Animation::LoadNested(const std::string& path) {
  LoadNesting& nesting = Nesting();
  const std::string key = FileKey(path);
  if (std::find(nesting.files.begin(), nesting.files.end(), key) != nesting.files.end()) {
    LogPrintf("Animation %s: the image %s is an animation being read already; not read again",
              CurrentFileName(), path.c_str());
    return;
  }
  if (nesting.nestedFiles >= kMaxNestedFiles) {
    if (nesting.nestedFiles++ == kMaxNestedFiles) {
      LogPrintf("Animation %s: more than %d nested animation files; no more are read",
                CurrentFileName(), kMaxNestedFiles);
    }
    return;
  }
  ++nesting.nestedFiles;
  N_Animation* const keptParent = parent;
  Load(path.c_str(), nullptr, true, folder.c_str());
  parent = keptParent;
}
