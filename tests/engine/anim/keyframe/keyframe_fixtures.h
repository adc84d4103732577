#pragma once
// The keyframed animation tests' common ground: keys and trees to write,
// files in a fresh working folder, and the run-wide text container and ini
// cache emptied after every test.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/keyframe/animation_node.h"
#include "engine/anim/keyframe/animation_writer.h"
#include "engine/anim/keyframe/text_container.h"
#include "engine/core/base/singleton.h"
#include "engine/core/files/ini_cache.h"
#include "support/test_support.h"

namespace keyframe_test {

using Bytes = std::vector<uint8_t>;

// A key whose other fields all differ from a new key's, so that a field
// read from the wrong place shows.
inline N_Key MakeKey(float time, float value, std::string text = {}) {
  N_Key key;
  key.time = time;
  key.value = value;
  key.spread = value / 8;
  key.colour = {static_cast<uint8_t>(value), 2, 3, 4};
  key.desc = {2, 1.5f, 0.25f, 0.5f, -0.25f};
  key.text = std::move(text);
  return key;
}

inline bool WriteBytes(const std::string& path, const Bytes& bytes) {
  return testing_support::WriteFile(path, std::string(bytes.begin(), bytes.end()));
}

// An encoding with the given property records and nothing else.
inline Bytes PropertiesOnly(Anm2Writer& records) {
  records.EndProperties().ChannelCount(0).ChildCount(0);
  return records.Data();
}

inline bool LoadBytes(N_Animation& node, const Bytes& bytes, const char* folder = nullptr) {
  return node.LoadFromBytes(bytes.data(), bytes.size(), folder);
}

// Every test runs in its own working folder and leaves no texts, ini files
// or managers behind.
class KeyframeTest : public ::testing::Test {
 protected:
  void TearDown() override {
    CGlobalTextContainer::Current()->Clear();
    ClearIniCache();
    DestroyAllSingletons();
  }

  testing_support::ScopedWorkingFolder work_{"keyframe"};
  testing_support::MessageBoxRecorder boxes_;
};

// A new child of the parent with the name; the child.
inline N_Animation* AddNamed(N_Animation& parent, const char* name) {
  parent.AddChild(std::make_unique<N_Animation>(name));
  return parent.children.back().get();
}

}  // namespace keyframe_test
