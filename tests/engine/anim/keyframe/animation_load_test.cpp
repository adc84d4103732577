// Reading animation files built with the writer: every property record,
// the key lists and their channel copies, Symbol nodes and children, track
// lists, reading on from an open file, and damaged files of every kind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/keyframe/animation_node.h"
#include "engine/anim/keyframe/animation_writer.h"
#include "engine/anim/keyframe/keyframe_fixtures.h"
#include "engine/core/files/file_manager.h"
#include "keyframe_fixtures.h"

namespace {

using keyframe_test::AddNamed;

using keyframe_test::Bytes;
using keyframe_test::KeyframeTest;
using keyframe_test::LoadBytes;
using keyframe_test::MakeKey;
using keyframe_test::PropertiesOnly;
using keyframe_test::WriteBytes;

using AnimLoad = KeyframeTest;

struct PropertyCase {
  const char* name;
  std::function<void(Anm2Writer&)> record;
  std::function<void(N_Animation&)> expect;  // the one change from a new node
};

// Each record alone must change its own field and nothing else: the loaded
// node and a new node with that one change are written and compared whole.
TEST_F(AnimLoad, EveryPropertyRecordSetsItsField) {
  const PropertyCase cases[] = {
      {"1 object counter", [](Anm2Writer& w) { w.Int(1, 41); },
       [](N_Animation& n) { n.objectCounter = 41; }},
      {"2 frame count", [](Anm2Writer& w) { w.Int(2, 6); },
       [](N_Animation& n) { n.frameCount = 6; }},
      {"3 align h", [](Anm2Writer& w) { w.Int(3, -1); }, [](N_Animation& n) { n.alignH = -1; }},
      {"4 align v", [](Anm2Writer& w) { w.Int(4, 1); }, [](N_Animation& n) { n.alignV = 1; }},
      {"5 kind", [](Anm2Writer& w) { w.Int(5, 1); }, [](N_Animation& n) { n.kind = 1; }},
      {"6 copy count", [](Anm2Writer& w) { w.Int(6, 3); }, [](N_Animation& n) { n.copyCount = 3; }},
      {"7 loop length", [](Anm2Writer& w) { w.Float(7, 2.5f); },
       [](N_Animation& n) { n.loopLength = 2.5f; }},
      {"8 blend", [](Anm2Writer& w) { w.Byte(8, 0); }, [](N_Animation& n) { n.blendNormal = 0; }},
      {"9 hides whatever its byte", [](Anm2Writer& w) { w.Byte(9, 1); },
       [](N_Animation& n) { n.visible = 0; }},
      {"10 name", [](Anm2Writer& w) { w.Text(10, "wheel"); },
       [](N_Animation& n) { n.name = "wheel"; }},
      {"11 text id", [](Anm2Writer& w) { w.Text(11, "CAPTION_1"); },
       [](N_Animation& n) { n.textId = "CAPTION_1"; }},
      {"12 image", [](Anm2Writer& w) { w.Text(12, "wheel.png"); },
       [](N_Animation& n) { n.imageFile = "wheel.png"; }},
      {"13 font", [](Anm2Writer& w) { w.Text(13, "comic.fxml"); },
       [](N_Animation& n) { n.fontFile = "comic.fxml"; }},
      {"14 clip", [](Anm2Writer& w) { w.Byte(14, 1); }, [](N_Animation& n) { n.clipChildren = 1; }},
      {"15 wrap", [](Anm2Writer& w) { w.Int(15, 0); }, [](N_Animation& n) { n.wrap = 0; }},
      {"16 line count factor", [](Anm2Writer& w) { w.Float(16, 0.5f); },
       [](N_Animation& n) { n.lineCountFactor = 0.5f; }},
      {"17 reserved", [](Anm2Writer& w) { w.Byte(17, 7); },
       [](N_Animation& n) { n.reserved17 = 7; }},
      {"18 loop", [](Anm2Writer& w) { w.Byte(18, 1); }, [](N_Animation& n) { n.loop = 1; }},
      {"19 inset border", [](Anm2Writer& w) { w.Byte(19, 1); },
       [](N_Animation& n) { n.insetBorder = 1; }},
      {"20 without a Symbol node", [](Anm2Writer& w) { w.Byte(20, 0); }, [](N_Animation&) {}},
      {"21 symbol start", [](Anm2Writer& w) { w.Float(21, 0.75f); },
       [](N_Animation& n) { n.symbolStart = 0.75f; }},
      {"22 symbol delay", [](Anm2Writer& w) { w.Float(22, 0.05f); },
       [](N_Animation& n) { n.symbolDelay = 0.05f; }},
      {"23 ignore parent scale x", [](Anm2Writer& w) { w.Byte(23, 1); },
       [](N_Animation& n) { n.ignoreParentScaleX = 1; }},
      {"24 ignore parent scale y", [](Anm2Writer& w) { w.Byte(24, 1); },
       [](N_Animation& n) { n.ignoreParentScaleY = 1; }},
      {"25 reserved", [](Anm2Writer& w) { w.Byte(25, 9); },
       [](N_Animation& n) { n.reserved25 = 9; }},
      {"26 reserved", [](Anm2Writer& w) { w.Byte(26, 8); },
       [](N_Animation& n) { n.reserved26 = 8; }},
      {"27 scale line advance", [](Anm2Writer& w) { w.Byte(27, 0); },
       [](N_Animation& n) { n.scaleLineAdvance = 0; }},
      {"0 reads no payload", [](Anm2Writer& w) { w.Record(0, 8); }, [](N_Animation&) {}},
      // Fixed-width numbers ignore the size field.
      {"2 with size 100", [](Anm2Writer& w) { w.Record(2, 100).U32(5); },
       [](N_Animation& n) { n.frameCount = 5; }},
      {"8 with size 0", [](Anm2Writer& w) { w.Record(8, 0).Bytes(std::string(1, '\0')); },
       [](N_Animation& n) { n.blendNormal = 0; }},
      // Unknown tags are skipped by their size.
      {"28 skipped", [](Anm2Writer& w) { w.Record(28, 3, "abc"); }, [](N_Animation&) {}},
      {"998 skipped", [](Anm2Writer& w) { w.Record(998, 0); }, [](N_Animation&) {}},
      {"1000 skipped", [](Anm2Writer& w) { w.Record(1000, 5, "abcde"); }, [](N_Animation&) {}},
      {"-7 skipped", [](Anm2Writer& w) { w.Record(-7, 4, "wxyz"); }, [](N_Animation&) {}},
      // Texts: the later one wins, a size below 1 gives none, a 0 byte ends.
      {"10 twice", [](Anm2Writer& w) { w.Text(10, "first").Text(10, "second"); },
       [](N_Animation& n) { n.name = "second"; }},
      {"10 then empty", [](Anm2Writer& w) { w.Text(10, "first").Record(10, 0); },
       [](N_Animation&) {}},
      {"10 with negative size", [](Anm2Writer& w) { w.Record(10, 0xFFFFFFF0u); },
       [](N_Animation&) {}},
      {"10 with a 0 byte", [](Anm2Writer& w) { w.Text(10, std::string("ab\0cd", 5)); },
       [](N_Animation& n) { n.name = "ab"; }},
  };
  for (const PropertyCase& c : cases) {
    SCOPED_TRACE(c.name);
    Anm2Writer records;
    c.record(records);
    N_Animation loaded;
    EXPECT_TRUE(LoadBytes(loaded, PropertiesOnly(records)));
    N_Animation expected;
    c.expect(expected);
    EXPECT_EQ(WriteAnimation(loaded), WriteAnimation(expected));
  }
}

TEST_F(AnimLoad, SmallestFileIsSixteenBytes) {
  Anm2Writer w;
  w.Record(999, 12345).ChannelCount(0).ChildCount(0);
  ASSERT_EQ(w.Size(), 16u);
  N_Animation node("before");
  size_t consumed = 0;
  EXPECT_TRUE(node.LoadFromBytes(w.Data().data(), w.Size(), nullptr, &consumed));
  EXPECT_EQ(consumed, 16u);
  EXPECT_EQ(node.name, "");
  for (int c = 1; c <= kChannelCount; ++c) EXPECT_TRUE(node.GetChannel(c)->empty()) << c;
  EXPECT_TRUE(node.children.empty());
  EXPECT_EQ(node.GetChannel(0), nullptr);
  EXPECT_EQ(node.GetChannel(22), nullptr);
}

TEST_F(AnimLoad, KeysKeepEveryFieldAndTheirOrder) {
  const std::vector<N_Key> keys = {MakeKey(0, 10, "snd_hit"), MakeKey(0.5f, 20), MakeKey(2, 30)};
  Anm2Writer w;
  w.EndProperties().ChannelCount(kChannelCount);
  for (uint32_t c = 1; c <= kChannelCount; ++c) w.KeyList(c, c == 10 ? keys : std::vector<N_Key>{});
  w.ChildCount(0);
  N_Animation node;
  ASSERT_TRUE(LoadBytes(node, w.Data()));
  EXPECT_EQ(*node.GetChannel(kChannelSound), keys);
  EXPECT_EQ(node.GetChannel(kChannelSound)->front().text, "snd_hit");
}

// Older files have no vertical scale channel: it takes copies of the
// horizontal scale's keys so that they scale uniformly.
TEST_F(AnimLoad, ShortChannelSectionsCopyTheScaleKeys) {
  const std::vector<N_Key> scale = {MakeKey(0, 1), MakeKey(1, 2)};
  for (uint32_t n : {0u, 5u, 12u, 13u, 21u}) {
    SCOPED_TRACE(n);
    Anm2Writer w;
    w.EndProperties().ChannelCount(n);
    for (uint32_t c = 1; c <= n; ++c) w.KeyList(c, c == 5 ? scale : std::vector<N_Key>{});
    w.ChildCount(0);
    N_Animation node;
    ASSERT_TRUE(LoadBytes(node, w.Data()));
    const bool copied = n >= 5 && n < 13;
    EXPECT_EQ(*node.GetChannel(kChannelScaleY), copied ? scale : std::vector<N_Key>{});
  }
}

// Lists past channel 21 are read and dropped, so what follows them is read
// from the right place.
TEST_F(AnimLoad, ListsBeyondTheLastChannelAreDropped) {
  Anm2Writer w;
  w.EndProperties().ChannelCount(24);
  for (uint32_t c = 1; c <= 24; ++c) w.KeyList(c, {MakeKey(0, static_cast<float>(c))});
  w.ChildCount(1);
  w.Text(10, "child").EndProperties().ChannelCount(0).ChildCount(0);
  N_Animation node;
  ASSERT_TRUE(LoadBytes(node, w.Data()));
  for (int c = 1; c <= kChannelCount; ++c) {
    ASSERT_EQ(node.GetChannel(c)->size(), 1u);
    EXPECT_EQ(node.GetChannel(c)->front().value, static_cast<float>(c));
  }
  ASSERT_EQ(node.children.size(), 1u);
  EXPECT_EQ(node.children[0]->name, "child");
}

// The Symbol node's encoding follows its record at once; the outer node's
// records go on after it.
TEST_F(AnimLoad, SymbolNodeIsReadInPlace) {
  Anm2Writer w;
  w.Text(10, "caption").Byte(20, 3);
  w.Text(10, "glyph").EndProperties().ChannelCount(1).KeyList(1, {MakeKey(0, 4)}).ChildCount(0);
  w.Int(3, 1).EndProperties().ChannelCount(0).ChildCount(0);
  N_Animation node;
  ASSERT_TRUE(LoadBytes(node, w.Data()));
  EXPECT_EQ(node.name, "caption");
  EXPECT_EQ(node.hasSymbol, 3);
  EXPECT_EQ(node.alignH, 1);
  ASSERT_NE(node.symbol, nullptr);
  EXPECT_EQ(node.symbol->name, "glyph");
  EXPECT_EQ(node.symbol->parent, &node);
  EXPECT_EQ(node.symbol->GetChannel(1)->size(), 1u);
  EXPECT_TRUE(node.children.empty());

  // A Symbol node whose encoding names no name has none.
  Anm2Writer unnamed;
  unnamed.Byte(20, 1).EndProperties().ChannelCount(0).ChildCount(0);
  N_Animation other;
  ASSERT_TRUE(LoadBytes(other, PropertiesOnly(unnamed)));
  ASSERT_NE(other.symbol, nullptr);
  EXPECT_EQ(other.symbol->name, "");
}

// A tree with a bit of everything, written with the writer.
std::unique_ptr<N_Animation> RichTree() {
  auto root = std::make_unique<N_Animation>("root");
  root->loop = 1;
  root->loopLength = 3;
  root->textId = "TITLE";
  root->GetChannel(kChannelPosX)->push_back(MakeKey(0, 100));
  root->GetChannel(kChannelPosX)->push_back(MakeKey(1, 200));
  root->GetChannel(kChannelAlpha)->push_back(MakeKey(0, 1));
  root->symbol = std::make_unique<N_Animation>("glyph");
  root->hasSymbol = 1;
  root->symbol->GetChannel(kChannelScaleX)->push_back(MakeKey(0, 2));
  N_Animation* a = AddNamed(*root, "a");
  a->GetChannel(kChannelSound)->push_back(MakeKey(0.25f, 0, "snd_click"));
  a->visible = 0;
  N_Animation* b = AddNamed(*root, "b");
  AddNamed(*b, "b1")->GetChannel(kChannelCorner0Y + 3)->push_back(MakeKey(4, 5));
  return root;
}

TEST_F(AnimLoad, WrittenTreesReadBackWhole) {
  const std::unique_ptr<N_Animation> tree = RichTree();
  const Bytes bytes = WriteAnimation(*tree);
  N_Animation loaded;
  size_t consumed = 0;
  ASSERT_TRUE(loaded.LoadFromBytes(bytes.data(), bytes.size(), nullptr, &consumed));
  EXPECT_EQ(consumed, bytes.size());
  EXPECT_EQ(WriteAnimation(loaded), bytes);
  ASSERT_EQ(loaded.children.size(), 2u);
  EXPECT_EQ(loaded.children[0]->parent, &loaded);
  EXPECT_EQ(loaded.children[1]->children[0]->parent, loaded.children[1].get());
  EXPECT_EQ(loaded.FindChild("b1"), loaded.children[1]->children[0].get());
}

// Two encodings one after the other in one open file: each read leaves the
// file where the next one starts.
TEST_F(AnimLoad, ReadingFromAnOpenFileStopsAtTheEncodingsEnd) {
  Anm2Writer w;
  w.Text(10, "first").EndProperties().ChannelCount(0).ChildCount(0);
  w.Text(10, "second").EndProperties().ChannelCount(0).ChildCount(0);
  ASSERT_TRUE(WriteBytes("data/two.bin", w.Data()));
  cFileBase* file = FileOpen("data/two.bin", kFileModeRead);
  ASSERT_NE(file, nullptr);
  N_Animation first, second, third;
  EXPECT_TRUE(first.Load("ignored", file, false, "data/"));
  EXPECT_TRUE(second.Load(nullptr, file, false, "data/"));
  EXPECT_FALSE(third.Load(nullptr, file, false, "data/"));
  FileClose(file);
  EXPECT_EQ(first.name, "first");
  EXPECT_EQ(first.folder, "data/");
  EXPECT_EQ(second.name, "second");
  EXPECT_FALSE(second.Load(nullptr, nullptr, false, "data/"));
  EXPECT_EQ(second.name, "");
}

TEST_F(AnimLoad, RootsTakeTheirPathAsNameAndTheTrackListBeside) {
  const std::unique_ptr<N_Animation> tree = RichTree();
  tree->tracks = {{"appear", "t3", "t2", 0, 0.5f}, {"normal", "", "", 0.5f, 2}};
  tree->name.clear();
  std::filesystem::create_directories("data/anim");
  ASSERT_TRUE(SaveAnimation("data/anim/button.anm2", *tree));
  ASSERT_TRUE(testing_support::FileExists("data/anim/button.apl"));

  N_Animation root;
  EXPECT_TRUE(root.LoadFile("data/anim/button.anm2", "data/anim/"));
  EXPECT_EQ(root.name, "data/anim/button.anm2");
  EXPECT_EQ(root.tracks, tree->tracks);
  EXPECT_EQ(root.folder, "data/anim/");
  EXPECT_EQ(root.children[1]->folder, "data/anim/");

  // Another extension length has no track list; a missing file leaves an
  // empty node named by its path.
  ASSERT_TRUE(WriteBytes("data/anim/button.an2", WriteAnimation(*tree)));
  N_Animation other;
  EXPECT_TRUE(other.LoadFile("data/anim/button.an2", "data/anim/"));
  EXPECT_TRUE(other.tracks.empty());
  EXPECT_EQ(other.children.size(), 2u);
  N_Animation missing;
  EXPECT_FALSE(missing.LoadFile("data/anim/none.anm2", "data/anim/"));
  EXPECT_EQ(missing.name, "data/anim/none.anm2");
  EXPECT_TRUE(missing.children.empty());
}

TEST(TrackListPath, ReplacesAFourCharacterExtension) {
  const struct {
    const char* path;
    const char* expected;
  } cases[] = {
      {"data/anim/a.anm2", "data/anim/a.apl"},
      {"A.ANM2", "A.apl"},
      {"data\\x.y\\b.abcd", "data\\x.y\\b.apl"},
      {"data/a.png", ""},     // three characters
      {"data/a.anm22", ""},   // five
      {"data/a.b/anm2", ""},  // the "." lies in a folder name
      {"data/.anm2", "data/.apl"},
      {".anm2", ""},  // nothing before the "."
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(TrackListPath(c.path), c.expected) << c.path;
  EXPECT_EQ(TrackListPath(nullptr), "");
}

TEST(TrackList, ReadsRecordsAndKeepsWholeOnesOfADamagedList) {
  const std::vector<PlayTrack> tracks = {
      {"appear", "c", "b", 0, 1}, {"", "", "", -1, -1}, {"hover", "", "x", 2.5f, 1}};
  const Bytes bytes = WriteTrackList(tracks);
  std::vector<PlayTrack> read;
  EXPECT_TRUE(ReadTrackList(bytes.data(), bytes.size(), &read));
  EXPECT_EQ(read, tracks);

  for (size_t cut = 0; cut < bytes.size(); ++cut) {
    std::vector<PlayTrack> part;
    EXPECT_FALSE(ReadTrackList(bytes.data(), cut, &part)) << cut;
    ASSERT_LE(part.size(), tracks.size());
    EXPECT_TRUE(std::equal(part.begin(), part.end(), tracks.begin())) << cut;
  }
  // A count far beyond the bytes reads what there is.
  Bytes huge = bytes;
  huge[0] = huge[1] = huge[2] = huge[3] = 0xFF;
  read.clear();
  EXPECT_FALSE(ReadTrackList(huge.data(), huge.size(), &read));
  EXPECT_EQ(read, tracks);
}

// The keys of a tree in the order the file holds them: a node's Symbol
// node, its channels, then its children.
void KeysInFileOrder(const N_Animation& node, std::vector<float>* values) {
  if (node.symbol) KeysInFileOrder(*node.symbol, values);
  for (const std::vector<N_Key>& channel : node.channels) {
    for (const N_Key& key : channel) values->push_back(key.value);
  }
  for (const auto& child : node.children) KeysInFileOrder(*child, values);
}

// A file cut at any byte loads exactly the keys whose records lie before
// the cut, and every node begun before it.
TEST_F(AnimLoad, FilesCutAtEveryByteKeepWhatCameBeforeTheCut) {
  auto root = std::make_unique<N_Animation>("root");
  root->symbol = std::make_unique<N_Animation>("glyph");
  root->hasSymbol = 1;
  float next = 1000;
  auto addKeys = [&](N_Animation& node, int channel, int count) {
    for (int i = 0; i < count; ++i) {
      node.GetChannel(channel)->push_back(MakeKey(static_cast<float>(i), next++, i ? "" : "s"));
    }
  };
  addKeys(*root->symbol, kChannelAlpha, 2);
  addKeys(*root, kChannelPosX, 2);
  addKeys(*root, kChannelCorner0Y + 3, 1);
  N_Animation* a = AddNamed(*root, "a");
  addKeys(*a, kChannelRotation, 3);
  addKeys(*AddNamed(*a, "a1"), kChannelPhase, 1);
  addKeys(*AddNamed(*root, "b"), kChannelColour, 2);
  const Bytes bytes = WriteAnimation(*root);

  // Where each key record ends: its value (unique) lies 4 bytes into it.
  std::vector<size_t> keyEnds;
  for (float v = 1000; v < next; ++v) {
    const size_t at = std::search(bytes.begin(), bytes.end(), reinterpret_cast<const uint8_t*>(&v),
                                  reinterpret_cast<const uint8_t*>(&v) + 4) -
                      bytes.begin();
    ASSERT_LT(at, bytes.size());
    const size_t start = at - 4;
    uint32_t textLength = 0;
    std::memcpy(&textLength, &bytes[start + 36], 4);
    keyEnds.push_back(start + 40 + textLength);
  }

  std::vector<float> all;
  KeysInFileOrder(*root, &all);
  for (size_t cut = 0; cut < bytes.size(); ++cut) {
    N_Animation node;
    EXPECT_FALSE(node.LoadFromBytes(bytes.data(), cut, nullptr)) << cut;
    std::vector<float> values;
    KeysInFileOrder(node, &values);
    const size_t expected = static_cast<size_t>(
        std::count_if(keyEnds.begin(), keyEnds.end(), [&](size_t end) { return end <= cut; }));
    ASSERT_EQ(values.size(), expected) << cut;
    EXPECT_TRUE(std::equal(values.begin(), values.end(), all.begin())) << cut;
  }
}

TEST_F(AnimLoad, DamagedCountsReadOnlyWhatThereIs) {
  // A key count and a child count far beyond the bytes.
  Anm2Writer w;
  w.EndProperties().ChannelCount(1).U32(1).U32(0x7FFFFFFF).Key(MakeKey(0, 1)).Key(MakeKey(1, 2));
  N_Animation node;
  EXPECT_FALSE(LoadBytes(node, w.Data()));
  EXPECT_EQ(node.GetChannel(1)->size(), 2u);
  // The copy of the scale channel is not made from a list cut short.
  EXPECT_TRUE(node.GetChannel(kChannelScaleY)->empty());

  Anm2Writer children;
  children.EndProperties().ChannelCount(0).ChildCount(0xFFFFFFFF);
  for (int i = 0; i < 3; ++i) children.EndProperties().ChannelCount(0).ChildCount(0);
  N_Animation parent;
  EXPECT_FALSE(LoadBytes(parent, children.Data()));
  EXPECT_EQ(parent.children.size(), 4u);  // three whole ones and one begun

  // A channel count of four billion lists of nothing.
  Anm2Writer lists;
  lists.EndProperties().ChannelCount(0xFFFFFFFF).U32(1).U32(0).U32(2).U32(0);
  N_Animation many;
  EXPECT_FALSE(LoadBytes(many, lists.Data()));

  // A key text longer than the file, an unknown record larger than it.
  N_Key key = MakeKey(0, 1);
  Anm2Writer text;
  text.EndProperties().ChannelCount(1).U32(1).U32(1).Key(key);
  Bytes cut = text.Data();
  cut[cut.size() - 4] = 0xFF;  // the text length
  N_Animation longText;
  EXPECT_FALSE(LoadBytes(longText, cut));
  EXPECT_TRUE(longText.GetChannel(1)->empty());
  Anm2Writer skip;
  skip.Text(10, "kept").Record(500, 0xFFFFFFFFu, "abc");
  N_Animation skipped;
  EXPECT_FALSE(LoadBytes(skipped, skip.Data()));
  EXPECT_EQ(skipped.name, "kept");
}

// Children inside children, far deeper than any authored tree: reading
// stops at a fixed depth instead of running out of stack.
TEST_F(AnimLoad, DeepNestingStopsReading) {
  Anm2Writer w;
  const int depth = 5000;
  for (int i = 0; i < depth; ++i) w.EndProperties().ChannelCount(0).ChildCount(1);
  w.EndProperties().ChannelCount(0).ChildCount(0);
  N_Animation root;
  EXPECT_FALSE(LoadBytes(root, w.Data()));
  int levels = 0;
  for (const N_Animation* n = &root; !n->children.empty(); n = n->children[0].get()) ++levels;
  EXPECT_GE(levels, 30);
  EXPECT_LT(levels, 100);

  // Symbol nodes count as levels too.
  Anm2Writer symbols;
  for (int i = 0; i < depth; ++i) symbols.Byte(20, 1);
  N_Animation glyphs;
  EXPECT_FALSE(LoadBytes(glyphs, symbols.Data()));
}

TEST_F(AnimLoad, TextIdsResolveToOneEntryEach) {
  ASSERT_TRUE(testing_support::WriteFile("data/translation.ini",
                                         "[Comics]\nHELLO=Hello there\nBYE=Goodbye\n"));
  Anm2Writer w;
  w.Text(11, "HELLO").EndProperties().ChannelCount(0).ChildCount(2);
  w.Text(11, "BYE").EndProperties().ChannelCount(0).ChildCount(0);
  w.Text(11, "HELLO").EndProperties().ChannelCount(0).ChildCount(0);
  N_Animation node;
  ASSERT_TRUE(LoadBytes(node, w.Data()));
  CGlobalTextContainer* texts = CGlobalTextContainer::Current();
  EXPECT_EQ(node.textIndex, node.children[1]->textIndex);
  EXPECT_NE(node.textIndex, node.children[0]->textIndex);
  EXPECT_EQ(std::u16string(texts->GetText(node.textIndex)), u"Hello there");
  EXPECT_EQ(std::u16string(texts->GetText(node.children[0]->textIndex)), u"Goodbye");
  EXPECT_EQ(texts->Count(), 2);
}

}  // namespace
