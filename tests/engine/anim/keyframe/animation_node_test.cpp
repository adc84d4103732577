// The node tree without files: the transform's product and inverse, deep
// copies and their names, children and their counters, lookups by name and
// visibility.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/keyframe/animation_node.h"
#include "engine/anim/keyframe/animation_writer.h"
#include "engine/anim/keyframe/keyframe_fixtures.h"
#include "engine/anim/keyframe/matrix3f.h"
#include "keyframe_fixtures.h"

namespace {

using keyframe_test::AddNamed;

using keyframe_test::KeyframeTest;
using keyframe_test::MakeKey;

// Compares element by element with an absolute tolerance of 1e-5, because a product with an
// inverse computed in floats rarely gives exact ones and zeros. A failure prints the row and
// column as two digits, so "21" means row 2, column 1.
void ExpectNear(const Matrix3f& a, const Matrix3f& b) {
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(a.m[i][j], b.m[i][j], 1e-5f) << i << j;
  }
}

TEST(Matrix3f, ProductsActLeftFirstAndInvertAffineMatrices) {
  // Row vectors: scaling first, then moving, puts the translation unscaled.
  const Matrix3f m = Matrix3f::Scale(2, 3) * Matrix3f::Translation(10, 20);
  EXPECT_EQ(m.m[2][0], 10);
  EXPECT_EQ(m.m[2][1], 20);
  // In the other order the scaling also acts on the translation: 10 * 2 = 20.
  EXPECT_EQ((Matrix3f::Translation(10, 20) * Matrix3f::Scale(2, 3)).m[2][0], 20);

  // Uneven scaling together with a rotation fills all four linear elements with different values,
  // so an inverse that mixes up rows, columns or signs shows. Both product orders are checked
  // against the identity.
  const Matrix3f t =
      Matrix3f::Scale(2, 0.5f) * Matrix3f::RotationZ(0.7f) * Matrix3f::Translation(-30, 45);
  Matrix3f inverse;
  ASSERT_TRUE(t.Invert(&inverse));
  ExpectNear(t * inverse, Matrix3f::Identity());
  ExpectNear(inverse * t, Matrix3f::Identity());

  // Not affine, or scaled to nothing: the target stays as it was.
  Matrix3f projective = t;
  // An affine matrix for row vectors has 0, 0, 1 as its last column; this puts 0.5 in the first
  // row of it.
  projective.m[0][2] = 0.5f;
  const Matrix3f before = Matrix3f::Translation(1, 2);
  Matrix3f target = before;
  EXPECT_FALSE(projective.Invert(&target));
  EXPECT_EQ(target, before);
  EXPECT_FALSE((Matrix3f::Scale(0, 1) * Matrix3f::Translation(5, 5)).Invert(&target));
  EXPECT_EQ(target, before);
  // Neither factor is zero here, but the determinant would be 1e-60, far below the smallest
  // positive float of about 1.4e-45, so the matrix has to be refused like a zero scale.
  EXPECT_FALSE(Matrix3f::Scale(1e-30f, 1e-30f).Invert(&target));
  EXPECT_EQ(target, before);
}

using AnimNode = KeyframeTest;

TEST_F(AnimNode, NewNodesHaveTheDefaults) {
  N_Animation node("named");
  EXPECT_EQ(node.name, "named");
  EXPECT_EQ(node.textIndex, -1);
  // Index 0 is a real track, so -1 stands for no selection; SelectTrack returns the same value for
  // a name it does not find.
  EXPECT_EQ(node.selectedTrack, -1);
  EXPECT_EQ(node.lengthChannels, 13);
  EXPECT_EQ(node.frameCount, 1);
  EXPECT_EQ(node.blendNormal, 1);
  EXPECT_EQ(node.visible, 1);
  EXPECT_EQ(node.wrap, 1);
  EXPECT_EQ(node.lineCountFactor, 1.0f);
  EXPECT_EQ(node.scaleLineAdvance, 1);
  EXPECT_EQ(node.alpha, 1.0f);
  EXPECT_EQ(node.baseScaleX, 1.0f);
  EXPECT_EQ(node.world, Matrix3f::Identity());
  EXPECT_EQ(N_Animation().name, "");
}

// A copy takes the properties that shape what is drawn and leaves the
// others at their defaults.
TEST_F(AnimNode, ClonesCopyTheirPropertiesKeysTracksAndSubtree) {
  N_Animation source("source");
  // The values set here and below differ from a new node's defaults, so a property that Clone
  // forgets shows up as the default, and one it copies by mistake shows up as the value set.
  source.alignH = -1;
  source.alignV = 1;
  source.blendNormal = 0;
  source.visible = 0;
  source.kind = 1;
  source.loop = 1;
  source.frameCount = 4;
  source.hasSymbol = 1;
  source.symbolStart = 0.5f;
  source.symbolDelay = 0.1f;
  source.ignoreParentScaleX = 1;
  source.ignoreParentScaleY = 1;
  source.scaleLineAdvance = 0;
  source.copyCount = 3;
  source.textId = "ID";
  source.textIndex = 7;
  source.imageFile = "missing.png";
  source.fontFile = "missing.fxml";
  source.folder = "data/";
  // Not copied.
  source.loopLength = 9;
  source.clipChildren = 1;
  source.wrap = 0;
  source.lineCountFactor = 2;
  source.insetBorder = 1;
  source.reserved17 = source.reserved25 = source.reserved26 = 1;
  source.prepared = 1;
  source.copies.push_back(std::make_unique<N_Animation>("copy"));

  source.GetChannel(kChannelPosX)->push_back(MakeKey(0, 1, "a"));
  source.GetChannel(kChannelCorner0Y + 3)->push_back(MakeKey(1, 2));
  source.tracks = {{"normal", "3", "2", 0, 1}};
  source.symbol = std::make_unique<N_Animation>("glyph");
  source.symbol->GetChannel(kChannelAlpha)->push_back(MakeKey(0, 1));
  // AddNamed gives back the child it added, which lets the calls nest into a chain two levels
  // deep.
  AddNamed(*AddNamed(source, "child"), "grandchild");

  // With both flags false the copy keeps the source's name; the renaming cases in the next test
  // pass both as true.
  const std::unique_ptr<N_Animation> copy = source.Clone(0, false, false);
  EXPECT_EQ(copy->name, "source");
  EXPECT_EQ(copy->alignH, -1);
  EXPECT_EQ(copy->alignV, 1);
  EXPECT_EQ(copy->blendNormal, 0);
  EXPECT_EQ(copy->visible, 0);
  EXPECT_EQ(copy->kind, 1);
  EXPECT_EQ(copy->loop, 1);
  EXPECT_EQ(copy->frameCount, 4);
  EXPECT_EQ(copy->hasSymbol, 1);
  EXPECT_EQ(copy->symbolStart, 0.5f);
  EXPECT_EQ(copy->symbolDelay, 0.1f);
  EXPECT_EQ(copy->ignoreParentScaleX, 1);
  EXPECT_EQ(copy->ignoreParentScaleY, 1);
  EXPECT_EQ(copy->scaleLineAdvance, 0);
  EXPECT_EQ(copy->copyCount, 3);
  EXPECT_EQ(copy->textId, "ID");
  EXPECT_EQ(copy->textIndex, 7);
  EXPECT_EQ(copy->imageFile, "missing.png");
  EXPECT_EQ(copy->fontFile, "missing.fxml");
  EXPECT_EQ(copy->folder, "data/");
  EXPECT_EQ(copy->sprite, nullptr);

  EXPECT_EQ(copy->loopLength, 0);
  EXPECT_EQ(copy->clipChildren, 0);
  EXPECT_EQ(copy->wrap, 1);
  EXPECT_EQ(copy->lineCountFactor, 1);
  EXPECT_EQ(copy->insetBorder, 0);
  // Each of the three was set to 1 in the source, so a sum of 0 shows that none came across.
  EXPECT_EQ(copy->reserved17 + copy->reserved25 + copy->reserved26, 0);
  EXPECT_EQ(copy->prepared, 0);
  EXPECT_TRUE(copy->copies.empty());

  EXPECT_EQ(copy->channels, source.channels);
  EXPECT_EQ(copy->tracks, source.tracks);
  ASSERT_NE(copy->symbol, nullptr);
  // The symbol is a node of its own with equal keys, not a shared one. Its parent must be the
  // copy, since a pointer back to the source would dangle once the source is gone.
  EXPECT_NE(copy->symbol.get(), source.symbol.get());
  EXPECT_EQ(copy->symbol->parent, copy.get());
  EXPECT_EQ(copy->symbol->channels, source.symbol->channels);
  ASSERT_EQ(copy->children.size(), 1u);
  EXPECT_EQ(copy->children[0]->parent, copy.get());
  EXPECT_EQ(copy->children[0]->name, "child");
  ASSERT_EQ(copy->children[0]->children.size(), 1u);
  EXPECT_EQ(copy->children[0]->children[0]->name, "grandchild");

  // Copies made for copies make none of their own.
  EXPECT_EQ(source.Clone(0, true, false)->copyCount, 0);
}

// A counter below the base is first moved to base + 1; then the name takes the counter and the
// counter goes up by one. Counter 0 with base 5 becomes 6, gives "Object6" and ends at 7, while
// counter 9 is already past the base and gives "Object9". A counter equal to the base is used as
// it is.
TEST_F(AnimNode, RenamedClonesCountFromTheCounterBase) {
  const struct {
    int32_t counter, base;
    const char* name;
    int32_t counterAfter;
  } cases[] = {
      {0, 0, "Object0", 1},
      {0, 5, "Object6", 7},
      {9, 5, "Object9", 10},
      {5, 5, "Object5", 6},
  };
  for (const auto& c : cases) {
    N_Animation node("plain");
    node.objectCounter = c.counter;
    EXPECT_EQ(node.Clone(c.base, true, true)->name, c.name) << c.counter << " " << c.base;
    // The count is kept in the source node, not in the copy, so cloning it again gives the next
    // number.
    EXPECT_EQ(node.objectCounter, c.counterAfter);
  }
  // Children are renamed from their parent's counter.
  N_Animation parent("parent");
  parent.objectCounter = 3;
  AddNamed(parent, "child")->objectCounter = 0;
  const std::unique_ptr<N_Animation> copy = parent.Clone(0, true, true);
  EXPECT_EQ(copy->name, "Object3");
  // Naming the parent "Object3" moves its counter to 4. That is the base for the child, whose
  // counter 0 lies below it and becomes 4 + 1 = 5.
  EXPECT_EQ(copy->children[0]->name, "Object5");
}

TEST_F(AnimNode, AddedChildrenReconcileTheCounters) {
  N_Animation parent;
  parent.objectCounter = 2;
  auto high = std::make_unique<N_Animation>();
  high->objectCounter = 8;
  parent.AddChild(std::move(high));
  // The child's 8 is above the parent's 2, so the parent moves past it to 8 + 1 = 9.
  EXPECT_EQ(parent.objectCounter, 9);
  EXPECT_EQ(parent.children[0]->parent, &parent);
  auto low = std::make_unique<N_Animation>();
  low->objectCounter = 4;
  parent.AddChild(std::move(low));
  EXPECT_EQ(parent.objectCounter, 9);
  // This time the child is behind: its 4 becomes the parent's 9 + 1 = 10, and the parent's own
  // counter stays.
  EXPECT_EQ(parent.children[1]->objectCounter, 10);
  // A null child is ignored and leaves no empty slot in the list.
  parent.AddChild(nullptr);
  EXPECT_EQ(parent.children.size(), 2u);
}

TEST_F(AnimNode, FindChildLooksAtDirectChildrenFirstThenDepthFirst) {
  N_Animation root;
  N_Animation* a = AddNamed(root, "a");
  N_Animation* deepX = AddNamed(*AddNamed(*a, "a1"), "x");
  N_Animation* b = AddNamed(root, "b");
  N_Animation* bY = AddNamed(*b, "y");
  N_Animation* rootX = AddNamed(root, "x");
  N_Animation* aY = AddNamed(*AddNamed(*a, "a2"), "y");

  // The "x" below a1 would come first in a plain depth-first walk, but the root's own child wins
  // although it is the last in the list.
  EXPECT_EQ(root.FindChild("x"), rootX);
  EXPECT_EQ(a->FindChild("x"), deepX);
  // The "y" under b is nearer to the root and was added earlier, so neither depth nor age decides,
  // only the order of the branches.
  EXPECT_EQ(root.FindChild("y"), aY);  // a's subtree comes before b's
  EXPECT_EQ(b->FindChild("y"), bY);
  // Names are compared with case.
  EXPECT_EQ(root.FindChild("X"), nullptr);
  EXPECT_EQ(root.FindChild(""), nullptr);
  EXPECT_EQ(root.FindChild(nullptr), nullptr);
  EXPECT_EQ(root.FindChild("none"), nullptr);
}

TEST_F(AnimNode, VisibilityReachesTheSubtreeOrOneNode) {
  N_Animation root;
  N_Animation* child = AddNamed(root, "c");
  N_Animation* grandchild = AddNamed(*child, "g");
  root.SetVisible(false);
  EXPECT_EQ(root.visible + child->visible + grandchild->visible, 0);
  child->Show();
  EXPECT_EQ(child->visible, 1);
  // Show changes just the node it is called on, unlike SetVisible, which passes the value down to
  // the grandchild.
  EXPECT_EQ(grandchild->visible, 0);
  root.SetVisible(true);
  EXPECT_EQ(root.visible + child->visible + grandchild->visible, 3);
}

TEST_F(AnimNode, ClearAndLoadStartFromANewNode) {
  N_Animation node("old");
  node.GetChannel(1)->push_back(MakeKey(0, 1));
  node.tracks.push_back({});
  AddNamed(node, "child");
  node.textIndex = 4;
  node.world = Matrix3f::Scale(2, 2);
  node.alignH = 5;
  node.Clear();
  EXPECT_EQ(node.name, "");
  EXPECT_TRUE(node.GetChannel(1)->empty());
  EXPECT_TRUE(node.tracks.empty());
  EXPECT_TRUE(node.children.empty());
  EXPECT_EQ(node.textIndex, -1);
  EXPECT_EQ(node.world, Matrix3f::Identity());

  Anm2Writer w;
  // The shortest content a node can load from here: no properties, no channels, no children.
  // Nothing in it sets a field, so the values found afterwards come from the load's own reset.
  w.EndProperties().ChannelCount(0).ChildCount(0);
  // Set again after Clear, so that the load itself has to remove the old values.
  node.alignH = 5;
  node.frameCount = 9;
  ASSERT_TRUE(keyframe_test::LoadBytes(node, w.Data()));
  EXPECT_EQ(node.alignH, 0);
  EXPECT_EQ(node.frameCount, 1);
}

TEST_F(AnimNode, ListsOwnTheirRoots) {
  N_AnimationList list;
  list.nodes.push_back(std::make_unique<N_Animation>("a"));
  // The second list only borrows a pointer to a node that the first one owns, so Clear has to
  // empty both or this pointer would dangle.
  list.others.push_back(list.nodes[0].get());
  list.ReleaseResources();
  // Releasing resources leaves the nodes themselves in place; it takes Clear to drop them.
  EXPECT_EQ(list.nodes.size(), 1u);
  list.Clear();
  EXPECT_TRUE(list.nodes.empty());
  EXPECT_TRUE(list.others.empty());
}

}  // namespace
