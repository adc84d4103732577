// Playing keyframed animation trees: key evaluation for each interpolation
// kind, colours, loops, placement through the parent, the alpha byte, random
// spreads and copies, tracks and length, and sound keys.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "engine/anim/keyframe/animation_node.h"
#include "engine/core/sound/sound_calls.h"
#include "keyframe_fixtures.h"
#include "support/sound_library_fixture.h"

namespace {

using keyframe_test::KeyframeTest;

N_Key Key(float time, float value, int32_t kind = 0) {
  N_Key key;
  key.time = time;
  key.value = value;
  key.desc.kind = kind;
  return key;
}

N_Key ColourKey(float time, uint8_t r, uint8_t g, uint8_t b, int32_t kind = 0) {
  N_Key key = Key(time, 0, kind);
  key.colour = {r, g, b, 9};
  return key;
}

// A visual node that is drawn: opaque, unscaled, white, 40 x 20.
std::unique_ptr<N_Animation> Visible(const char* name) {
  auto node = std::make_unique<N_Animation>(name);
  *node->GetChannel(kChannelAlpha) = {Key(0, 1)};
  *node->GetChannel(kChannelScaleX) = {Key(0, 1)};
  *node->GetChannel(kChannelScaleY) = {Key(0, 1)};
  *node->GetChannel(kChannelWidth) = {Key(0, 40)};
  *node->GetChannel(kChannelHeight) = {Key(0, 20)};
  *node->GetChannel(kChannelColour) = {ColourKey(0, 255, 255, 255)};
  return node;
}

class Playback : public KeyframeTest {};

TEST_F(Playback, ChannelsInterpolateByTheKindOfTheLaterKey) {
  struct Case {
    int32_t kind;
    C_FilterDesc desc;
    float t;
    float value;
  };
  C_FilterDesc eased;  // the defaults: linear time, eased values
  eased.kind = 2;
  C_FilterDesc flatTime = eased;  // time eased as much as the values: linear overall
  flatTime.startTimeTangent = flatTime.endTimeTangent = 0;
  C_FilterDesc steep = eased;  // a value tangent lifts the middle
  steep.startValueTangent = 4;
  const Case cases[] = {
      {0, {}, 0, 10},
      {0, {}, 0.25f, 10},
      {0, {}, 0.5f, 10},
      {0, {}, 0.75f, 15},
      {0, {}, 1.0f, 20},
      {0, {}, 3, 20},
      {0, {}, -1, 10},
      {1, {}, 0.75f, 10},
      {1, {}, 0.99f, 10},
      {2, eased, 0.75f, 15},
      {2, eased, 0.625f, 11.5625f},
      {2, flatTime, 0.625f, 12.5f},
      {2, steep, 0.75f, 15.5f},
      {2, eased, 3, 20},
  };
  for (const Case& c : cases) {
    N_Animation node;
    N_Key later = Key(1.0f, 20, c.kind);
    if (c.kind == 2) later.desc = c.desc;
    *node.GetChannel(kChannelPosX) = {Key(0.5f, 10), later};
    EXPECT_NEAR(node.EvaluateChannel(kChannelPosX, c.t), c.value, 1e-4)
        << "kind " << c.kind << " at " << c.t;
  }
  N_Animation empty;
  EXPECT_EQ(empty.EvaluateChannel(kChannelPosX, 1), 0);
  EXPECT_EQ(empty.EvaluateChannel(99, 1), 0);
}

// Of two keys at the same time the later one counts, wherever they stand;
// before the first time the first key holds.
TEST_F(Playback, OfKeysAtOneTimeTheLaterCounts) {
  struct Case {
    std::vector<N_Key> keys;
    float t;
    float value;
  };
  const Case cases[] = {
      {{Key(0.5f, 10), Key(0.5f, 20), Key(1, 30)}, 0.5f, 20},
      {{Key(0.5f, 10), Key(0.5f, 20), Key(1, 30)}, 0.25f, 10},
      {{Key(0, 10), Key(0, 20)}, 0, 20},
      {{Key(0, 10), Key(0, 20)}, -1, 10},
      {{Key(0, 10), Key(0.5f, 20), Key(0.5f, 30), Key(1, 40)}, 0.5f, 30},
      {{Key(0, 10), Key(1, 20), Key(1, 30)}, 1, 30},
  };
  for (const Case& c : cases) {
    N_Animation node;
    *node.GetChannel(kChannelPosX) = c.keys;
    EXPECT_EQ(node.EvaluateChannel(kChannelPosX, c.t), c.value)
        << c.keys.size() << " keys at " << c.t;
  }
}

TEST_F(Playback, TheEasedCurveHasOneValueForEveryTimeTangent) {
  // Time tangents up to 3 keep the time curve rising; they take the cubic
  // through its three-root and one-root cases, and the value must rise.
  for (float m : {0.0f, 0.2f, 2.5f, 3.0f}) {
    C_FilterDesc desc;
    desc.kind = 2;
    desc.startTimeTangent = m;
    desc.endTimeTangent = m;
    float last = -1;
    for (int i = 0; i <= 20; ++i) {
      const float v = desc.EvaluateCurve(0, 1, static_cast<float>(i) / 20);
      EXPECT_TRUE(std::isfinite(v));
      EXPECT_GE(v, last - 1e-4f) << "tangent " << m << " step " << i;
      last = v;
    }
    EXPECT_EQ(desc.EvaluateCurve(3, 8, 0), 3);
    EXPECT_EQ(desc.EvaluateCurve(3, 8, 1), 8);
  }
}

TEST_F(Playback, ColoursInterpolateTheirBytes) {
  N_Animation node;
  EXPECT_EQ(node.EvaluateColour(0), 0u);
  *node.GetChannel(kChannelColour) = {ColourKey(0, 255, 0, 0), ColourKey(1, 0, 0, 255)};
  EXPECT_EQ(node.EvaluateColour(0.5f), 0xFF7F007Fu);
  EXPECT_EQ(node.EvaluateColour(0), 0x00FF0000u);  // one key: alpha byte 0
  EXPECT_EQ(node.EvaluateColour(2), 0x000000FFu);
  (*node.GetChannel(kChannelColour))[1].desc.kind = 1;
  EXPECT_EQ(node.EvaluateColour(0.5f), 0xFFFF0000u);
  (*node.GetChannel(kChannelColour))[1].desc.kind = 2;
  EXPECT_EQ(node.EvaluateColour(0.5f), 0xFF7F007Fu);
}

TEST_F(Playback, LoopingNodesWrapPastTheirLoopLength) {
  struct Case {
    float loopLength;
    float t;
    float x;
  };
  for (const Case& c : {Case{2, 5, 110}, Case{2, 2, 120}, Case{2, 1.5f, 115}, Case{0, 5, 120}}) {
    std::unique_ptr<N_Animation> node = Visible("loop");
    node->loop = 1;
    node->loopLength = c.loopLength;
    *node->GetChannel(kChannelPosX) = {Key(0, 0), Key(2, 20)};
    node->Draw(c.t, 100, 50, 1, 1, 1, 0);
    EXPECT_FLOAT_EQ(node->x, c.x) << c.loopLength << " at " << c.t;
  }
}

TEST_F(Playback, ChildrenArePlacedThroughTheirParent) {
  std::unique_ptr<N_Animation> root = Visible("root");
  *root->GetChannel(kChannelRotation) = {Key(0, std::numbers::pi_v<float> / 2)};
  *root->GetChannel(kChannelScaleX) = {Key(0, 2)};
  *root->GetChannel(kChannelScaleY) = {Key(0, 2)};
  *root->GetChannel(kChannelAlpha) = {Key(0, 0.5f)};
  std::unique_ptr<N_Animation> child = Visible("child");
  *child->GetChannel(kChannelPosX) = {Key(0, 10)};
  N_Animation* childNode = child.get();
  root->AddChild(std::move(child));

  root->Draw(0, 100, 50, 1, 1, 1, 0);
  // The child's 10 units along x are doubled and turned onto y.
  EXPECT_NEAR(childNode->x, 100, 1e-3);
  EXPECT_NEAR(childNode->y, 70, 1e-3);
  EXPECT_FLOAT_EQ(childNode->alpha, 0.5f);
  EXPECT_FLOAT_EQ(childNode->scaleX, 2);
  EXPECT_FLOAT_EQ(childNode->width, 80);
  EXPECT_NEAR(childNode->rotation, std::numbers::pi_v<float> / 2, 1e-6);
  auto side = [childNode] {
    return std::hypot(childNode->corners[2] - childNode->corners[0],
                      childNode->corners[3] - childNode->corners[1]);
  };
  EXPECT_NEAR(side(), 80, 1e-3);
  // Ignoring the parent's scale keeps the child's own size.
  childNode->ignoreParentScaleX = childNode->ignoreParentScaleY = 1;
  root->Draw(0, 100, 50, 1, 1, 1, 0);
  EXPECT_NEAR(side(), 40, 1e-3);
  EXPECT_NEAR(childNode->y, 70, 1e-3);
  // EvaluateAt gives the same result from the stored state.
  childNode->x = childNode->y = 0;
  childNode->EvaluateAt(0);
  EXPECT_NEAR(childNode->y, 70, 1e-3);
  EXPECT_FLOAT_EQ(root->GetWidth(0), 80);

  // A sound node draws nothing below it: the child keeps its last state.
  root->kind = 1;
  root->Draw(0, 500, 500, 1, 1, 1, 0);
  EXPECT_NEAR(childNode->y, 70, 1e-3);
}

TEST_F(Playback, TheAlphaByteAndAdditiveColours) {
  struct Case {
    uint8_t blendNormal;
    float alpha;
    uint32_t colour;
  };
  const Case cases[] = {
      {1, 0.5f, 0x7FFFFFFFu}, {0, 0.5f, 0xFF7F7F7Fu}, {1, 1.2f, 0xFFFFFFFFu},  // clamped
      {1, 1.0f, 0xFFFFFFFFu}, {0, 1.2f, 0xFFFFFFFFu},
  };
  for (const Case& c : cases) {
    std::unique_ptr<N_Animation> node = Visible("n");
    node->blendNormal = c.blendNormal;
    *node->GetChannel(kChannelAlpha) = {Key(0, c.alpha)};
    node->Draw(0, 0, 0, 1, 1, 1, 0);
    EXPECT_EQ(node->colour, c.colour) << int{c.blendNormal} << " " << c.alpha;
  }
}

TEST_F(Playback, PrepareSpreadsKeysFromTheCallersStateAndResetRestoresThem) {
  auto build = [] {
    std::unique_ptr<N_Animation> root = Visible("root");
    N_Key spreadKey = Key(0, 10);
    spreadKey.spread = 2;
    *root->GetChannel(kChannelPosX) = {spreadKey, Key(1, 4)};
    *root->GetChannel(kChannelPosY) = {spreadKey};
    root->copyCount = 2;
    std::unique_ptr<N_Animation> child = Visible("child");
    *child->GetChannel(kChannelRotation) = {spreadKey};
    root->AddChild(std::move(child));
    return root;
  };

  std::unique_ptr<N_Animation> root = build();
  EXPECT_EQ(root->Prepare(nullptr), nullptr);
  EXPECT_FALSE(root->prepared);
  EXPECT_TRUE(root->copies.empty());

  uint32_t state = 1234;
  EXPECT_EQ(root->Prepare(&state), &state);
  ASSERT_EQ(root->copies.size(), 2u);
  EXPECT_EQ(root->copies[0]->copyCount, 0);
  EXPECT_EQ(root->copies[0]->name.rfind("Object", 0), 0u);
  EXPECT_TRUE(root->copies[0]->prepared);

  // The same step as the game's random stream, one draw per spread key:
  // two copies (three keys each), then the root's x and y, then the child.
  uint32_t expected = 1234;
  auto next = [&expected](float value, float spread) {
    expected = expected * 214013u + 2531011u;
    return static_cast<float>((expected >> 16) & 0x7FFF) * (2 * spread) * (1.0f / 32768.0f) -
           spread + value;
  };
  for (int i = 0; i < 6; ++i) next(10, 2);
  const float x = next(10, 2), y = next(10, 2), r = next(10, 2);
  EXPECT_EQ((*root->GetChannel(kChannelPosX))[0].value, x);
  EXPECT_EQ((*root->GetChannel(kChannelPosX))[1].value, 4);
  EXPECT_EQ((*root->GetChannel(kChannelPosY))[0].value, y);
  EXPECT_EQ((*root->children[0]->GetChannel(kChannelRotation))[0].value, r);
  EXPECT_EQ(state, expected);
  EXPECT_GE(x, 8);
  EXPECT_LT(x, 12);

  // Prepared once: a second Prepare changes nothing.
  root->Prepare(&state);
  EXPECT_EQ(state, expected);
  EXPECT_EQ((*root->GetChannel(kChannelPosX))[0].value, x);

  // The same seed on the same tree gives the same values.
  std::unique_ptr<N_Animation> again = build();
  uint32_t seed = 1234;
  again->Prepare(&seed);
  EXPECT_EQ((*again->GetChannel(kChannelPosX))[0].value, x);

  root->Reset();
  EXPECT_FALSE(root->prepared);
  EXPECT_TRUE(root->copies.empty());
  EXPECT_EQ((*root->GetChannel(kChannelPosX))[0].value, 10);
  EXPECT_EQ((*root->children[0]->GetChannel(kChannelRotation))[0].value, 10);
}

TEST_F(Playback, CopiesArePlacedByTheDrawAlone) {
  std::unique_ptr<N_Animation> root = Visible("root");
  *root->GetChannel(kChannelPosX) = {Key(0, 5)};
  root->copyCount = 1;
  uint32_t state = 1;
  root->Prepare(&state);
  root->Draw(0, 100, 0, 0.5f, 3, 3, 0);
  EXPECT_FLOAT_EQ(root->x, 115);
  EXPECT_FLOAT_EQ(root->copies[0]->x, 105);  // scale 1, whatever the draw's
  EXPECT_FLOAT_EQ(root->copies[0]->alpha, 1);
}

TEST_F(Playback, LengthAndTracks) {
  std::unique_ptr<N_Animation> root = Visible("root");
  *root->GetChannel(kChannelPosX) = {Key(0, 0), Key(1.5f, 1)};
  *root->GetChannel(kChannelCorner0X) = {Key(9, 0)};  // not a length channel
  std::unique_ptr<N_Animation> child = Visible("child");
  *child->GetChannel(kChannelAlpha) = {Key(0, 1), Key(2.5f, 0)};
  root->AddChild(std::move(child));
  EXPECT_FLOAT_EQ(root->GetLength(), 2.5f);
  EXPECT_FLOAT_EQ(root->loopLength, 2.5f);
  EXPECT_FLOAT_EQ(root->children[0]->loopLength, 2.5f);

  root->tracks = {{"normal", "", "", 0.5f, 1.0f}, {"hover", "", "", 2, 1}};
  EXPECT_EQ(root->GetTrackStartTime(), 0);
  EXPECT_FLOAT_EQ(root->GetTrackEndTime(), 2.5f);
  EXPECT_EQ(root->SelectTrack("hover"), 1);
  EXPECT_TRUE(root->HasTrack("normal"));
  EXPECT_FALSE(root->HasTrack("Normal"));
  EXPECT_EQ(root->GetTrackStartTime(), 2);
  EXPECT_EQ(root->GetTrackEndTime(), 1);
  EXPECT_EQ(root->SelectTrack("press"), -1);
  EXPECT_EQ(root->GetSelectedTrack(), -1);
  EXPECT_EQ(root->SelectTrackIndex(0), 0);
  EXPECT_EQ(root->SelectTrackIndex(2), -1);
  EXPECT_FALSE(root->IsTrackIndex(-1));
}

// A player that stops at a track's end holds the track's own last frame:
// two lines shown one a track, each hidden by a key at its track's end where
// the next one shows, give the line of the track held and not the next.
// Played backwards, a track ends at its start; one that does not last ends
// where it stands; without a track the whole animation ends at its length.
TEST_F(Playback, ATrackEndsOnItsOwnLastFrame) {
  N_Animation root;
  *root.GetChannel(kChannelAlpha) = {Key(0, 1)};
  for (const float from : {0.0f, 2.0f}) {
    std::unique_ptr<N_Animation> line = Visible(from == 0 ? "line1" : "line2");
    *line->GetChannel(kChannelAlpha) = {Key(0, 0, 1), Key(from, 1, 1), Key(from + 2, 0, 1)};
    root.AddChild(std::move(line));
  }
  root.tracks = {
      {"1", "", "", 0, 2}, {"2", "", "", 2, 4}, {"back", "", "", 4, 2}, {"still", "", "", 3, 3}};
  const struct {
    const char* track;
    float line1, line2;
  } cases[] = {{"1", 1, 0}, {"2", 0, 1}, {"back", 0, 1}, {"still", 0, 1}, {nullptr, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.track ? c.track : "no track");
    root.SelectTrack(c.track);
    const float t = root.GetTrackLastFrameTime();
    if (c.track) {
      const float end = root.GetTrackEndTime(), start = root.GetTrackStartTime();
      EXPECT_LE(std::fabs(end - t), 1e-5f);
      EXPECT_EQ(t == end, end == start);
    } else {
      EXPECT_EQ(t, root.GetLength());
    }
    EXPECT_EQ(root.children[0]->EvaluateChannel(kChannelAlpha, t), c.line1);
    EXPECT_EQ(root.children[1]->EvaluateChannel(kChannelAlpha, t), c.line2);
  }
}

class SoundKeys : public sound_library_fixture::SoundLibraryTest {};

TEST_F(SoundKeys, AKeyAtTimeZeroFiresOnceAndStopSoundsReleasesIt) {
  Put("data/ding.wav", sound_library_fixture::MonoWav(300));
  N_Animation root("root");
  auto sound = std::make_unique<N_Animation>("sound");
  sound->kind = 1;
  N_Key key = Key(0, 0);
  key.text = "data/ding.wav";
  N_Key missing = Key(0.5f, 0);
  missing.text = "data/none.wav";
  *sound->GetChannel(kChannelSound) = {key, missing};
  N_Animation* soundNode = sound.get();
  root.AddChild(std::move(sound));

  root.PlaySoundKeys(-1, 0);
  ASSERT_EQ(soundNode->sounds.size(), 1u);
  EXPECT_TRUE(sndIsPlaying(soundNode->sounds[0]));
  root.PlaySoundKeys(0, 0.04f);
  EXPECT_EQ(soundNode->sounds.size(), 1u);
  root.PlaySoundKeys(0.04f, 1);  // the missing sound is skipped
  EXPECT_EQ(soundNode->sounds.size(), 1u);
  Pass(5);  // past its end: dropped by the next call
  root.PlaySoundKeys(1, 1.04f);
  EXPECT_TRUE(soundNode->sounds.empty());

  root.PlaySoundKeys(-1, 0);
  ASSERT_EQ(soundNode->sounds.size(), 1u);
  root.StopSounds(true);
  EXPECT_TRUE(soundNode->sounds.empty());
}

}  // namespace
