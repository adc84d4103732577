// Images, masks, fonts and nested animation files of nodes, on the
// recording graphics device: what is loaded from the node's folder, the
// references it holds and gives back, and files that name themselves.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/anim/keyframe/animation_node.h"
#include "engine/anim/keyframe/animation_writer.h"
#include "engine/anim/keyframe/keyframe_fixtures.h"
#include "engine/anim/keyframe/text_box.h"
#include "engine/anim/keyframe/text_container.h"
#include "engine/core/files/file_manager.h"
#include "engine/render/draw/draw_capture.h"
#include "engine/render/fonts/font_manager.h"
#include "engine/render/sprites/sprite_registry.h"
#include "font_fixtures.h"
#include "graphics_fixture.h"
#include "keyframe_fixtures.h"
#include "support/png_image.h"

namespace {

using keyframe_test::AddNamed;

using keyframe_test::Bytes;
using keyframe_test::MakeKey;
using keyframe_test::WriteBytes;

class AnimResources : public keyframe_test::KeyframeTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(render_test::StartRecordingGraphics(render_test::Layers::kFonts));
    std::filesystem::create_directories("data/anim");
    // 16 wide, 32 high: two frames of 16 x 16 when split in two.
    ASSERT_TRUE(testing_support::WritePng("data/anim/wheel.png",
                                          std::vector<uint32_t>(16 * 32, 0xFF336699u), 16, 32));
  }
  void TearDown() override {
    KeyframeTest::TearDown();
    render_test::StopGraphics();
  }

  // Writes the tree as data/anim/<name> and loads it as a root.
  void SaveAndLoad(const N_Animation& tree, const char* name, N_Animation* root) {
    const std::string path = std::string("data/anim/") + name;
    ASSERT_TRUE(SaveAnimation(path.c_str(), tree));
    root->LoadFile(path.c_str(), "data/anim/");
  }
};

TEST_F(AnimResources, ImagesBecomeSpritesSplitIntoTheirFrames) {
  N_Animation tree("root");
  tree.imageFile = "wheel.png";
  tree.frameCount = 2;
  AddNamed(tree, "missing")->imageFile = "none.png";
  N_Animation root;
  SaveAndLoad(tree, "wheel.anm2", &root);
  ASSERT_NE(root.sprite, nullptr);
  EXPECT_EQ(GetSpritePeriod(root.sprite), 1000);
  EXPECT_EQ(root.sprite->GetWidth(), 16);
  EXPECT_EQ(root.sprite->GetHeight(), 16);
  EXPECT_EQ(root.children[0]->sprite, nullptr);
  EXPECT_TRUE(boxes_.Requests().empty());

  // A copy holds a reference of its own; releases give each back.
  std::unique_ptr<N_Animation> copy = root.Clone(0, true, true);
  EXPECT_EQ(copy->sprite, root.sprite);
  EXPECT_EQ(root.sprite->References(), 2);
  copy.reset();
  EXPECT_EQ(root.sprite->References(), 1);
  root.ReleaseResources(true);
  EXPECT_EQ(root.sprite, nullptr);
  EXPECT_EQ(SpriteRegistryCount(), 0);

  // LoadImage brings it back, for the whole tree when asked.
  root.LoadImage(true);
  EXPECT_NE(root.sprite, nullptr);
  root.Clear();
  EXPECT_EQ(SpriteRegistryCount(), 0);
}

// What a screen keeps clear of an animation: DrawnBoxes gives, in the
// draw's order, the rectangle of each picture Draw draws with the same
// arguments (a child turned and scaled through its parent among them), and
// none for a node faded out or hidden, nor below it.
TEST_F(AnimResources, DrawnBoxesHoldWhatTheDrawDraws) {
  const auto set = [](N_Animation* node, int32_t channel, float value) {
    N_Key key;
    key.value = value;
    *node->GetChannel(channel) = {key};
  };
  const auto pictured = [&](N_Animation* node, float x, float y) {
    for (int32_t channel :
         {kChannelAlpha, kChannelScaleX, kChannelScaleY, kChannelWidth, kChannelHeight})
      set(node, channel, 1);
    // The image sizes the quad: 16 x 32.
    node->SetImage("wheel.png", "data/anim/");
    set(node, kChannelPosX, x);
    set(node, kChannelPosY, y);
    return node;
  };
  N_Animation root("root");
  for (int32_t channel : {kChannelAlpha, kChannelScaleY}) set(&root, channel, 1);
  set(&root, kChannelScaleX, 2);
  set(&root, kChannelRotation, 0.5f);
  pictured(AddNamed(root, "turned"), 10, -5);
  N_Animation* faded = pictured(AddNamed(root, "faded"), 40, 0);
  set(faded, kChannelAlpha, 0);
  pictured(AddNamed(*faded, "underFaded"), 0, 0);
  pictured(AddNamed(root, "hidden"), 0, 40)->visible = 0;
  pictured(AddNamed(root, "plain"), -30, 20);

  std::vector<std::array<float, 4>> boxes;
  root.DrawnBoxes(0.25f, 300, 200, 1, 1, 1, 0, &boxes);
  DrawCapture capture;
  root.Draw(0.25f, 300, 200, 1, 1, 1, 0);
  capture.Close();
  ASSERT_EQ(boxes.size(), 2u);
  ASSERT_EQ(capture.Draws().size(), boxes.size());
  for (size_t i = 0; i < boxes.size(); ++i) {
    float l = 1e9f, t = 1e9f, r = -1e9f, b = -1e9f;
    for (const auto& v : capture.Draws()[i].vertices)
      l = std::min(l, v.x), t = std::min(t, v.y), r = std::max(r, v.x), b = std::max(b, v.y);
    EXPECT_NEAR(boxes[i][0], l, 1e-3) << i;
    EXPECT_NEAR(boxes[i][1], t, 1e-3) << i;
    EXPECT_NEAR(boxes[i][2], r, 1e-3) << i;
    EXPECT_NEAR(boxes[i][3], b, 1e-3) << i;
  }
  // Turned, the first is wider than its own 32 (16 doubled) and taller
  // than its own 32.
  EXPECT_GT(boxes[0][2] - boxes[0][0], 32.5f);
  EXPECT_GT(boxes[0][3] - boxes[0][1], 32.5f);
}

// Set after the keys (on copies), an image gives the quad its size.
TEST_F(AnimResources, ImagesSetLaterSizeTheQuad) {
  N_Animation node;
  node.GetChannel(kChannelWidth)->push_back(MakeKey(0, 1));
  node.GetChannel(kChannelWidth)->push_back(MakeKey(1, 1));
  node.GetChannel(kChannelHeight)->push_back(MakeKey(0, 1));
  node.SetImage("wheel.png", "data/anim/");
  ASSERT_NE(node.sprite, nullptr);
  EXPECT_EQ(node.GetChannel(kChannelWidth)->at(0).value, 16);
  EXPECT_EQ(node.GetChannel(kChannelWidth)->at(1).value, 1);
  EXPECT_EQ(node.GetChannel(kChannelHeight)->at(0).value, 32);
  // Another image replaces the sprite; no file keeps the old name's none.
  node.SetImage(nullptr, nullptr);
  EXPECT_NE(node.sprite, nullptr);
  node.SetImage("none.png", nullptr);
  EXPECT_EQ(node.sprite, nullptr);
}

TEST_F(AnimResources, MasksBesideImagesAreReadIntoTheirRows) {
  // Frames of 16 x 16, two of them: 32 rows of 16 bits, 65 bytes.
  std::string raw;
  for (int i = 0; i < 100; ++i) raw += static_cast<char>(i + 1);
  ASSERT_TRUE(testing_support::WriteFile("data/anim/wheel.raw", raw));
  N_Animation node;
  node.frameCount = 2;
  node.SetImage("wheel.png", "data/anim/");
  ASSERT_NE(node.mask, nullptr);
  EXPECT_EQ(node.mask->path, "data/anim/wheel.raw");
  EXPECT_EQ(node.mask->width, 16);
  EXPECT_EQ(node.mask->frameHeight, 16);
  EXPECT_EQ(node.mask->rows, 32);
  EXPECT_EQ(node.mask->frameCount, 2);
  EXPECT_EQ(node.mask->period, 1000u);
  // A longer file is cut to the array.
  EXPECT_EQ(node.mask->bits, std::vector<uint8_t>(raw.begin(), raw.begin() + 65));

  // A short file leaves zeros.
  ASSERT_TRUE(testing_support::WriteFile("data/anim/wheel.raw", "\x7f\x7f"));
  node.SetImage("wheel.png", nullptr);
  ASSERT_NE(node.mask, nullptr);
  std::vector<uint8_t> expected(65, 0);
  expected[0] = expected[1] = 0x7f;
  EXPECT_EQ(node.mask->bits, expected);
  node.ReleaseImages(false);
  EXPECT_EQ(node.mask, nullptr);
}

// The mask's name comes from the image's extension, not from a "." in a
// folder above it.
TEST_F(AnimResources, MaskNamesComeFromTheFileExtension) {
  std::filesystem::create_directories("data/anim.v2");
  std::filesystem::copy_file("data/anim/wheel.png", "data/anim.v2/wheel.png");
  ASSERT_TRUE(testing_support::WriteFile("data/anim.raw", "wrong"));
  N_Animation node;
  node.SetImage("wheel.png", "data/anim.v2/");
  ASSERT_NE(node.sprite, nullptr);
  EXPECT_EQ(node.mask, nullptr);
  ASSERT_TRUE(testing_support::WriteFile("data/anim.v2/wheel.raw", "x"));
  node.SetImage("wheel.png", nullptr);
  ASSERT_NE(node.mask, nullptr);
  EXPECT_EQ(node.mask->path, "data/anim.v2/wheel.raw");
}

TEST_F(AnimResources, FontsLoadFromTheFolder) {
  ASSERT_TRUE(font_fixtures::WriteBlockFonts());
  N_Animation node;
  node.SetFont("blocks.fxml", "data/fonts/");
  ASSERT_NE(node.font, nullptr);
  std::unique_ptr<N_Animation> copy = node.Clone(0, true, false);
  EXPECT_EQ(copy->font, node.font);
  copy.reset();
  node.ReleaseFonts(true);
  EXPECT_EQ(node.font, nullptr);
  EXPECT_EQ(FindLoadedFont("data/fonts/blocks.fxml"), nullptr);
  node.SetFont("none.fxml", nullptr);
  EXPECT_EQ(node.font, nullptr);
  node.SetFont("blocks.fxml", nullptr);
  EXPECT_NE(node.font, nullptr);
}

// An image that is an animation file turns its node into that file's root:
// its tracks, keys and children, with the node's own records on top.
TEST_F(AnimResources, NestedAnimationFilesBecomeTheirNode) {
  N_Animation inner("inner");
  inner.alignH = 1;
  inner.alignV = -1;
  inner.GetChannel(kChannelPosX)->push_back(MakeKey(0, 1));
  AddNamed(inner, "innerChild");
  inner.tracks = {{"spin", "", "", 0, 2}};
  ASSERT_TRUE(SaveAnimation("data/anim/inner.anm2", inner));

  N_Animation outer("outer");
  N_Animation* node = AddNamed(outer, "ignored");
  node->imageFile = "inner.anm2";
  node->name = "override";  // written after the image, so it wins
  node->alignV = 1;
  node->GetChannel(kChannelPosX)->push_back(MakeKey(1, 2));
  AddNamed(*node, "outerChild");
  N_Animation root;
  SaveAndLoad(outer, "outer.anm2", &root);

  ASSERT_EQ(root.children.size(), 1u);
  N_Animation* loaded = root.children[0].get();
  EXPECT_EQ(loaded->parent, &root);
  EXPECT_EQ(loaded->name, "override");
  EXPECT_EQ(loaded->alignH, 0);  // the outer record, written for every node, wins
  EXPECT_EQ(loaded->alignV, 1);
  EXPECT_EQ(loaded->tracks, inner.tracks);
  EXPECT_EQ(loaded->folder, "data/anim/");
  const std::vector<N_Key> keys = {MakeKey(0, 1), MakeKey(1, 2)};
  EXPECT_EQ(*loaded->GetChannel(kChannelPosX), keys);
  ASSERT_EQ(loaded->children.size(), 2u);
  EXPECT_EQ(loaded->children[0]->name, "innerChild");
  EXPECT_EQ(loaded->children[0]->parent, loaded);
  EXPECT_EQ(loaded->children[1]->name, "outerChild");
}

// Files that name themselves, directly, through another spelling or
// through another file, are read once on the way down.
TEST_F(AnimResources, FilesThatNameThemselvesAreNotReadAgain) {
  for (const char* image : {"self.anm2", "./SELF.anm2", "../anim/self.anm2"}) {
    SCOPED_TRACE(image);
    N_Animation tree("self");
    N_Animation* child = AddNamed(tree, "child");
    child->imageFile = image;
    ASSERT_TRUE(SaveAnimation("data/anim/self.anm2", tree));
    // The spelling names the file, so only the check keeps it from loading.
    ASSERT_TRUE(FileExists(("data/anim/" + std::string(image)).c_str()));
    N_Animation root;
    root.LoadFile("data/anim/self.anm2", "data/anim/");
    ASSERT_EQ(root.children.size(), 1u);
    EXPECT_EQ(root.children[0]->name, "child");
    EXPECT_TRUE(root.children[0]->children.empty());
  }

  N_Animation a("a"), b("b");
  AddNamed(a, "toB")->imageFile = "b.anm2";
  AddNamed(b, "toA")->imageFile = "a.anm2";
  ASSERT_TRUE(SaveAnimation("data/anim/b.anm2", b));
  N_Animation root;
  SaveAndLoad(a, "a.anm2", &root);
  // a > its child became b's root > b's child stayed itself.
  N_Animation* becameB = root.children[0].get();
  EXPECT_EQ(becameB->name, "toB");
  ASSERT_EQ(becameB->children.size(), 1u);
  EXPECT_EQ(becameB->children[0]->name, "toA");
  EXPECT_TRUE(becameB->children[0]->children.empty());
}

// Preparing makes copies, and each copy loads its node's image again: a file
// that names itself, directly or through another file, is read once more for
// the copies and not again for theirs. A huge copy count from a file is cut.
TEST_F(AnimResources, CopiesOfFilesThatNameThemselvesEnd) {
  const auto nodes = [](const N_Animation& n, const auto& self) -> int {
    int count = 1;
    for (const auto& child : n.children) count += self(*child, self);
    for (const auto& copy : n.copies) count += self(*copy, self);
    return count;
  };
  N_Animation self("self"), a("a"), b("b");
  self.imageFile = "self.anm2";
  a.imageFile = "b.anm2";
  b.imageFile = "a.anm2";
  for (N_Animation* tree : {&self, &a, &b}) {
    tree->copyCount = 1;
    ASSERT_TRUE(SaveAnimation(("data/anim/" + tree->name + ".anm2").c_str(), *tree));
  }
  for (const char* file : {"data/anim/self.anm2", "data/anim/a.anm2"}) {
    SCOPED_TRACE(file);
    N_Animation root;
    root.LoadFile(file, "data/anim/");
    uint32_t state = 7;
    root.Prepare(&state);
    // The root, its copy (the file read again) and the copy's copy (not).
    ASSERT_EQ(root.copies.size(), 1u);
    EXPECT_EQ(nodes(root, nodes), 3);
  }

  // Images loaded again over a whole tree read a nested file again in its
  // node, under the same guard: a child that names its own file takes the
  // file once more, and its copy of that child does not.
  N_Animation outer("outer");
  AddNamed(outer, "inner")->imageFile = "outer.anm2";
  N_Animation reloaded;
  SaveAndLoad(outer, "outer.anm2", &reloaded);
  reloaded.ReleaseResources(true);
  reloaded.LoadImage(true);
  ASSERT_EQ(reloaded.children.size(), 1u);
  const N_Animation& inner = *reloaded.children[0];
  ASSERT_EQ(inner.children.size(), 1u);
  EXPECT_TRUE(inner.children[0]->children.empty());

  N_Animation many("many");
  many.copyCount = INT32_MAX;
  N_Animation root;
  SaveAndLoad(many, "many.anm2", &root);
  EXPECT_EQ(root.copyCount, kMaxAnimationCopies);
  uint32_t state = 7;
  root.Prepare(&state);
  EXPECT_EQ(root.copies.size(), static_cast<size_t>(kMaxAnimationCopies));

  // Copies multiply when each reads its file again and that file makes
  // copies of its own: 256 copies of a file naming itself, each making 256
  // copies and holding 8 nodes that make 256 each, would be 1.6 million
  // nodes. They stop at the bound, which they reach.
  N_Animation burst("burst");
  burst.imageFile = "burst.anm2";
  burst.copyCount = kMaxAnimationCopies;
  for (int i = 0; i < 8; ++i) AddNamed(burst, "spark")->copyCount = kMaxAnimationCopies;
  N_Animation bursts;
  SaveAndLoad(burst, "burst.anm2", &bursts);
  bursts.Prepare(&state);
  const int made = nodes(bursts, nodes);
  EXPECT_LT(made, kMaxCopiedElements + 4096);
}

// The sample working folder's animations, with their images, font and
// texts.
TEST_F(AnimResources, SampleAnimationsLoadWhole) {
  const std::filesystem::path sample = QV_SAMPLE_DIR;
  std::filesystem::copy(sample / "data/anim", "data/anim",
                        std::filesystem::copy_options::recursive);
  std::filesystem::copy_file(sample / "data/translation.ini", "data/translation.ini");

  N_Animation button;
  ASSERT_TRUE(button.LoadFile("data/anim/button.anm2", "data/anim/"));
  const std::vector<std::string> trackNames = {"appear",      "normal",    "hover_begin", "hover",
                                               "press_begin", "press_end", "disappear"};
  std::vector<std::string> names;
  for (const PlayTrack& track : button.tracks) names.push_back(track.name);
  EXPECT_EQ(names, trackNames);
  N_Animation* face = button.FindChild("face");
  ASSERT_NE(face, nullptr);
  ASSERT_NE(face->sprite, nullptr);
  EXPECT_EQ(face->sprite->GetWidth(), 64);
  ASSERT_NE(button.FindChild("shine"), nullptr);
  EXPECT_NE(button.FindChild("shine")->sprite, nullptr);

  N_Animation caption;
  ASSERT_TRUE(caption.LoadFile("data/anim/caption.anm2", "data/anim/"));
  N_Animation* title = caption.FindChild("title");
  N_Animation* text = caption.FindChild("text");
  ASSERT_NE(title, nullptr);
  ASSERT_NE(text, nullptr);
  ASSERT_NE(title->font, nullptr);
  ASSERT_NE(title->symbol, nullptr);
  EXPECT_EQ(title->symbol->parent, title);
  CGlobalTextContainer* texts = CGlobalTextContainer::Current();
  EXPECT_EQ(std::u16string(texts->GetText(title->textIndex)), u"Valley Workers");
  const char16_t* words = texts->GetText(text->textIndex);
  ASSERT_NE(words, nullptr);
  // The caption's two paragraphs fill two lines of its box.
  const std::vector<TextBoxLine> lines =
      PlaceTextBox(text->font, words, 400, 60, 1, text->alignH, text->alignV, true, 1, 1);
  EXPECT_EQ(lines.size(), 2u);
  EXPECT_TRUE(boxes_.Requests().empty());
}

}  // namespace
