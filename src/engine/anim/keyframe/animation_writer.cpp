/*
 * Turns a node tree into the bytes of an animation file and the root's tracks into a second
 * stream, then saves both. An Anm2Writer only appends to its buffer and patches nothing
 * afterwards, so each size or count must be known before what it describes goes out. The order of
 * the calls in Node is therefore the file's layout: properties, key lists, then children by
 * recursion.
 */
#include "engine/anim/keyframe/animation_writer.h"

#include <cstring>
#include <string>

#include "engine/anim/keyframe/animation_node.h"
#include "engine/core/files/file_manager.h"

namespace {

// A track list's texts are length-prefixed; an empty text has length 0.
void PutSizedText(Anm2Writer& out, std::string_view text) {
  // No tag goes before the length, unlike in a property record: "ab" becomes 02 00 00 00 61 62.
  out.U32(static_cast<uint32_t>(text.size()));
  out.Bytes(text);
}

// The extension is looked for anywhere in the name and case matters.
bool IsNestedAnimation(const std::string& image) {
  return image.find(".anm2") != std::string::npos;
}

bool Save(const std::string& path, const std::vector<uint8_t>& bytes) {
  // A write that SaveFile reports as shorter than the buffer counts as failed.
  const int count = static_cast<int>(bytes.size());
  return GetFileManager()->SaveFile(path.c_str(), bytes.data(), count) == count;
}

}  // namespace

Anm2Writer& Anm2Writer::U32(uint32_t value) {
  uint8_t b[4];
  // The bytes go out in the machine's own order, which is the little-endian order ByteCursor
  // reads: 999 becomes E7 03 00 00.
  std::memcpy(b, &value, 4);
  bytes_.insert(bytes_.end(), b, b + 4);
  return *this;
}

Anm2Writer& Anm2Writer::F32(float value) {
  uint32_t bits = 0;
  // The bit pattern is kept, not the number converted: 1.0 goes out as 0x3F800000.
  std::memcpy(&bits, &value, 4);
  return U32(bits);
}

Anm2Writer& Anm2Writer::Bytes(std::string_view bytes) {
  bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
  return *this;
}

Anm2Writer& Anm2Writer::Record(int32_t tag, uint32_t size, std::string_view payload) {
  U32(static_cast<uint32_t>(tag));
  U32(size);
  return Bytes(payload);
}

Anm2Writer& Anm2Writer::Int(int32_t tag, int32_t value) {
  // The header announces four bytes but carries no payload; the number written next supplies them,
  // so nothing may come between the two calls.
  Record(tag, 4);
  return U32(static_cast<uint32_t>(value));
}

Anm2Writer& Anm2Writer::Float(int32_t tag, float value) {
  Record(tag, 4);
  return F32(value);
}

Anm2Writer& Anm2Writer::Byte(int32_t tag, uint8_t value) {
  Record(tag, 1);
  bytes_.push_back(value);
  return *this;
}

Anm2Writer& Anm2Writer::Text(int32_t tag, std::string_view text) {
  return Record(tag, static_cast<uint32_t>(text.size()), text);
}

Anm2Writer& Anm2Writer::EndProperties() {
  // The end mark is a full eight-byte header with size 0, not a bare tag.
  return Record(kTagEndOfProperties, 0);
}

Anm2Writer& Anm2Writer::ChannelCount(uint32_t count) {
  return U32(count);
}

Anm2Writer& Anm2Writer::Key(const N_Key& key) {
  F32(key.time);
  F32(key.value);
  F32(key.spread);
  bytes_.insert(bytes_.end(), key.colour.begin(), key.colour.end());
  U32(static_cast<uint32_t>(key.desc.kind));
  F32(key.desc.endTimeTangent);
  F32(key.desc.endValueTangent);
  F32(key.desc.startTimeTangent);
  F32(key.desc.startValueTangent);
  PutSizedText(*this, key.text);
  return *this;
}

Anm2Writer& Anm2Writer::KeyList(uint32_t channel, const std::vector<N_Key>& keys) {
  U32(channel);
  U32(static_cast<uint32_t>(keys.size()));
  for (const N_Key& key : keys) Key(key);
  return *this;
}

Anm2Writer& Anm2Writer::ChildCount(uint32_t count) {
  return U32(count);
}

Anm2Writer& Anm2Writer::Node(const N_Animation& node) {
  const bool nested = IsNestedAnimation(node.imageFile);
  if (nested) Text(kTagImageFile, node.imageFile);
  Int(kTagObjectCounter, node.objectCounter);
  Int(kTagFrameCount, node.frameCount);
  Int(kTagAlignH, node.alignH);
  Int(kTagAlignV, node.alignV);
  Int(kTagKind, node.kind);
  Int(kTagCopyCount, node.copyCount);
  Float(kTagLoopLength, node.loopLength);
  Byte(kTagBlendNormal, node.blendNormal);
  // A visible node gets no such record at all, just as empty names below are left out.
  if (!node.visible) Byte(kTagHidden, 0);
  if (!node.name.empty()) Text(kTagName, node.name);
  if (!node.textId.empty()) Text(kTagTextId, node.textId);
  // After the frame count, which the image's loading reads.
  if (!nested && !node.imageFile.empty()) Text(kTagImageFile, node.imageFile);
  if (!node.fontFile.empty()) Text(kTagFontFile, node.fontFile);
  Byte(kTagClipChildren, node.clipChildren);
  Int(kTagWrap, node.wrap);
  Float(kTagLineCountFactor, node.lineCountFactor);
  Byte(kTagReserved17, node.reserved17);
  Byte(kTagLoop, node.loop);
  Byte(kTagInsetBorder, node.insetBorder);
  if (node.symbol) {
    // A flag of 0 beside an existing symbol node is written as 1, so that the flag agrees with the
    // node that follows.
    Byte(kTagSymbol, node.hasSymbol ? node.hasSymbol : 1);
    // The symbol's whole encoding, with its own end record, key lists and children, sits between
    // two of this node's properties and is not counted in the one-byte record before it.
    Node(*node.symbol);
  } else {
    Byte(kTagSymbol, 0);
  }
  Float(kTagSymbolStart, node.symbolStart);
  Float(kTagSymbolDelay, node.symbolDelay);
  Byte(kTagIgnoreParentScaleX, node.ignoreParentScaleX);
  Byte(kTagIgnoreParentScaleY, node.ignoreParentScaleY);
  Byte(kTagReserved25, node.reserved25);
  Byte(kTagReserved26, node.reserved26);
  Byte(kTagScaleLineAdvance, node.scaleLineAdvance);
  EndProperties();
  ChannelCount(kChannelCount);
  // Channels are numbered from 1. A channel without keys still gets its number and a count of 0,
  // so the number of lists is the same for every node.
  for (int32_t c = 1; c <= kChannelCount; ++c) {
    KeyList(static_cast<uint32_t>(c), *node.GetChannel(c));
  }
  ChildCount(static_cast<uint32_t>(node.children.size()));
  // Depth first: a child's whole subtree comes before its next sibling. The nodes in `copies` are
  // not written, only the copyCount value above.
  for (const std::unique_ptr<N_Animation>& child : node.children) Node(*child);
  return *this;
}

std::vector<uint8_t> WriteAnimation(const N_Animation& root) {
  Anm2Writer out;
  out.Node(root);
  return out.Data();
}

std::vector<uint8_t> WriteTrackList(const std::vector<PlayTrack>& tracks) {
  Anm2Writer out;
  // No tracks give four zero bytes; a track with three empty texts takes 20 bytes, three lengths
  // and two floats.
  out.U32(static_cast<uint32_t>(tracks.size()));
  for (const PlayTrack& track : tracks) {
    PutSizedText(out, track.name);
    PutSizedText(out, track.text2);
    PutSizedText(out, track.text3);
    out.F32(track.start);
    out.F32(track.end);
  }
  return out.Data();
}

bool SaveAnimation(const char* path, const N_Animation& root) {
  if (!path || !path[0]) return false;
  // The animation goes first, so false can also mean that it was written and only the track list
  // failed.
  if (!Save(path, WriteAnimation(root))) return false;
  if (root.tracks.empty()) return true;
  const std::string trackListPath = TrackListPath(path);
  return !trackListPath.empty() && Save(trackListPath, WriteTrackList(root.tracks));
}
