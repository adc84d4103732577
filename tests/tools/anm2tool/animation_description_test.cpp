// Animation descriptions: the sample animations are what their descriptions
// build, descriptions of trees read back to the same files, and mistakes in
// a description are named.
#include "animation_description.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/anim/keyframe/animation_writer.h"
#include "support/test_support.h"

namespace {

// Gives a whole file as bytes, so that it can be compared directly with what WriteAnimation and
// WriteTrackList return.
std::vector<uint8_t> FileBytes(const std::string& path) {
  const std::string text = testing_support::ReadFile(path);
  return std::vector<uint8_t>(text.begin(), text.end());
}

// Rebuild them with `anm2tool build` when a description changes.
TEST(AnimationDescription, SampleAnimationsAreWhatTheirDescriptionsBuild) {
  for (const char* name :
       {"button", "caption", "fishing", "seid_idle", "seid_activate", "seid_active"}) {
    // Both loops reuse the same assertions, so the trace is what tells which sample a failure
    // belongs to.
    SCOPED_TRACE(name);
    N_Animation root;
    std::string error;
    const std::string description =
        testing_support::ReadFile(std::string(QV_DESCRIPTION_DIR) + "/" + name + ".xml");
    // A description that cannot be read ends the whole test here, and the samples after it are not
    // compared.
    ASSERT_TRUE(ReadAnimationDescription(description, &root, &error)) << error;
    const std::string built = std::string(QV_SAMPLE_DIR) + "/data/anim/" + name;
    // The comparison is byte for byte, so a change in the writer's output fails here as much as a
    // changed description does. The tracks lie in a file of their own, the .apl beside the .anm2.
    EXPECT_EQ(WriteAnimation(root), FileBytes(built + ".anm2"));
    EXPECT_EQ(WriteTrackList(root.tracks), FileBytes(built + ".apl"));
  }
  // The mega bridge's trees sit with the level tiles they belong to.
  const std::pair<const char*, const char*> tiles[] = {
      {"megabridge", "data/maps/tiles/megabridge/megabridge"},
      {"megabridge_handrail", "data/maps/tiles/megabridge/handrail"}};
  // Here the description and the built files go by different names: megabridge_handrail.xml is
  // compared with handrail.anm2 and handrail.apl in the tile folder.
  for (const auto& [name, path] : tiles) {
    SCOPED_TRACE(name);
    N_Animation root;
    std::string error;
    const std::string description =
        testing_support::ReadFile(std::string(QV_DESCRIPTION_DIR) + "/" + name + ".xml");
    ASSERT_TRUE(ReadAnimationDescription(description, &root, &error)) << error;
    const std::string built = std::string(QV_SAMPLE_DIR) + "/" + path;
    EXPECT_EQ(WriteAnimation(root), FileBytes(built + ".anm2"));
    EXPECT_EQ(WriteTrackList(root.tracks), FileBytes(built + ".apl"));
  }
}

// Leaves every other field at its default, so a test sets just the fields it is about.
N_Key Key(float time, float value) {
  N_Key key;
  key.time = time;
  key.value = value;
  return key;
}

// Builds a tree with unusual values, describes it, reads the description into a new tree and
// compares the bytes both trees write. A property lost on the way shows up as a difference in
// those bytes.
TEST(AnimationDescription, DescriptionsOfTreesReadBackToTheSameFile) {
  N_Animation root("root");
  root.tracks = {{"appear", "three", "two", 0, 0.5f}, {"normal", "", "", 0.5f, -1}};
  root.alignH = -1;
  root.loopLength = 1.25f;
  root.visible = 0;
  root.reserved26 = 200;
  root.textId = "TEXT";
  N_Key full = Key(0.1f, -3.5f);
  full.spread = 0.5f;
  // The fourth number is not zero, so the colour is written in full as "255 0 10 7".
  full.colour = {255, 0, 10, 7};
  full.desc = {-4, 2, 3, 4, 5};
  // Markup characters and quotes must be escaped in the attribute and come back unchanged.
  full.text = "snd <&> \"quoted\"";
  *root.GetChannel(kChannelSound) = {full, Key(1.0f / 3, 1e-7f)};
  // Covers the short forms: kind 1 is written as the word "hold", and a colour whose fourth number
  // is 0 as just "1 2 3".
  N_Key hold = Key(2, 3);
  hold.desc.kind = 1;
  hold.colour = {1, 2, 3, 0};
  root.GetChannel(kChannelCorner0Y + 3)->push_back(hold);
  root.symbol = std::make_unique<N_Animation>("glyph");
  // A value other than 1 must survive: the reader puts 1 here for a symbol only while the field is
  // still zero.
  root.hasSymbol = 4;
  root.symbol->symbolDelay = 0.05f;
  root.AddChild(std::make_unique<N_Animation>("child"));
  root.children[0]->imageFile = "face.png";
  root.children[0]->fontFile = "font.fxml";
  // A node with nothing but defaults becomes an element without attributes and must still come
  // back as a node.
  root.children[0]->AddChild(std::make_unique<N_Animation>());

  const std::string description = DescribeAnimation(root);
  N_Animation read;
  std::string error;
  ASSERT_TRUE(ReadAnimationDescription(description, &read, &error)) << error << description;
  EXPECT_EQ(WriteAnimation(read), WriteAnimation(root)) << description;
  EXPECT_EQ(read.tracks, root.tracks);
  // Parent pointers are not part of the description, so the reader has to set them itself, for
  // symbols as well as for children.
  EXPECT_EQ(read.symbol->parent, &read);
  EXPECT_EQ(read.children[0]->parent, &read);
}

// Each case breaks one rule and gives a piece of the message it must cause. Several sit right at a
// limit: loop="256" is one more than a byte holds, channel 22 is one past the last, and "1,5"
// begins with a valid number but does not end with it.
TEST(AnimationDescription, MistakesAreNamed) {
  const struct {
    const char* xml;
    const char* hint;
  } cases[] = {
      {"<animation", "not XML"},
      {"<node/>", "no <animation>"},
      {R"(<animation alignH="left"/>)", "alignH"},
      {R"(<animation colour="1"/>)", "colour"},
      {R"(<animation loop="256"/>)", "loop"},
      {R"(<animation loopLength="1,5"/>)", "loopLength"},
      {R"(<animation><node name="a" frameCount="x"/></animation>)", "<node a>"},
      {R"(<animation><channel name="Alfa"/></animation>)", "no such channel"},
      {R"(<animation><channel number="22"/></animation>)", "no such channel"},
      {R"(<animation><channel name="Alpha"><key time="a"/></channel></animation>)", "key 1"},
      {R"(<animation><channel name="Colour"><key colour="1 2"/></channel></animation>)", "colour"},
      {R"(<animation><channel name="Alpha"><key kind="ease"/></channel></animation>)", "kind"},
      {R"(<animation><channel name="Alpha"><value/></channel></animation>)", "not a key"},
      {R"(<animation><symbol/><symbol/></animation>)", "second symbol"},
      {R"(<animation><node><track name="a"/></node></animation>)", "does not belong"},
      {R"(<animation><track name="a" start="soon"/></animation>)", "seconds"},
      {R"(<animation><sprite/></animation>)", "does not belong"},
  };
  for (const auto& c : cases) {
    N_Animation root;
    std::string error;
    EXPECT_FALSE(ReadAnimationDescription(c.xml, &root, &error)) << c.xml;
    // Looks for a fragment only, so the wording around it may change while the message still names
    // the culprit.
    EXPECT_NE(error.find(c.hint), std::string::npos) << c.xml << ": " << error;
  }
  // Channels by number, kinds by number.
  N_Animation root;
  std::string error;
  ASSERT_TRUE(ReadAnimationDescription(
      R"(<animation><channel number="21"><key time="1" value="2" kind="7"/></channel></animation>)",
      &root, &error))
      << error;
  // Must hold before front() is called below, which is undefined on an empty list.
  ASSERT_EQ(root.GetChannel(21)->size(), 1u);
  // 7 has no word of its own, and the reader keeps such a number as it is.
  EXPECT_EQ(root.GetChannel(21)->front().desc.kind, 7);
}

}  // namespace
