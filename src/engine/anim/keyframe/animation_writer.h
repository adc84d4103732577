#pragma once
// Writing animation files (.anm2) and their track lists (.apl). The original
// editor's files are not at hand, so tests build their files with this and
// the sample animations are made with it.
//
// Anm2Writer puts down the format's parts one by one, in any order and with
// any values, so that a test can also write what no editor would (unknown
// records, wrong sizes, a file cut short). WriteAnimation puts down a whole
// tree, which reads back to the same tree.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/anim/keyframe/animation_keys.h"
#include "engine/anim/keyframe/animation_tags.h"

class N_Animation;

class Anm2Writer {
 public:
  // Property records: the header {tag, payload size}, then the payload.
  Anm2Writer& Int(int32_t tag, int32_t value);
  Anm2Writer& Float(int32_t tag, float value);
  Anm2Writer& Byte(int32_t tag, uint8_t value);
  Anm2Writer& Text(int32_t tag, std::string_view text);
  // A header with any size field and any payload after it.
  Anm2Writer& Record(int32_t tag, uint32_t size, std::string_view payload = {});
  // The record 999 that ends the properties.
  Anm2Writer& EndProperties();
  Anm2Writer& ChannelCount(uint32_t count);
  // One key list: the channel number (which readers ignore), the key count
  // and the keys.
  Anm2Writer& KeyList(uint32_t channel, const std::vector<N_Key>& keys);
  Anm2Writer& Key(const N_Key& key);
  Anm2Writer& ChildCount(uint32_t count);
  // The whole encoding of a node: its properties (an image that is a nested
  // animation file first, so that the node's own records apply on top of
  // that file's root), its Symbol node, all 21 key lists and its children.
  Anm2Writer& Node(const N_Animation& node);

  Anm2Writer& U32(uint32_t value);
  Anm2Writer& F32(float value);
  Anm2Writer& Bytes(std::string_view bytes);

  const std::vector<uint8_t>& Data() const { return bytes_; }
  size_t Size() const { return bytes_.size(); }

 private:
  std::vector<uint8_t> bytes_;
};

std::vector<uint8_t> WriteAnimation(const N_Animation& root);
std::vector<uint8_t> WriteTrackList(const std::vector<PlayTrack>& tracks);
// The animation file at `path` and, when the root has tracks, the track list
// beside it (TrackListPath), each replacing its old file whole. False when a
// file could not be written or the path has no track list name.
bool SaveAnimation(const char* path, const N_Animation& root);
