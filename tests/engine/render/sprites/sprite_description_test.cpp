// The light tag scanner and sprite descriptions: positional attributes, the
// scanner's quirks that the data relies on, the record with its file names,
// frames built over a recording attach, and malformed files.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/base/singleton.h"
#include "engine/render/graphics/texture.h"
#include "engine/render/sprites/light_tag_scanner.h"
#include "engine/render/sprites/sprite_description.h"
#include "support/test_support.h"

namespace {

// Attribute names and tokens of a node, "name=token" (or "name" without a
// value), for compact expectations.
std::vector<std::string> Attributes(const LightXmlDoc& doc, const LightXmlNode& node) {
  std::vector<std::string> out;
  for (size_t i = 0; i < node.attributes.size(); ++i) {
    std::string text = doc.AttributeName(node, i);
    // An attribute without a value shows as its bare name, so an expectation can tell x from x=
    // with a token. Index 0 is the element's own name, which is why each list of expected texts
    // starts with the tag.
    if (node.attributes[i].value) text += "=" + doc.AttributeToken(node, i);
    out.push_back(text);
  }
  return out;
}

LightXmlDoc Scan(const std::string& text) {
  LightXmlDoc doc;
  // Not ASSERT_TRUE, since that returns without a value and does not compile in a function that
  // returns one. After a failed load the caller still gets the document and goes on to its own
  // checks. The text is often a temporary that ends with the caller's statement, so the checks
  // after it need a document that does not point into the text.
  EXPECT_TRUE(doc.LoadFromBytes(text.data(), text.size())) << text;
  return doc;
}

TEST(LightTagScanner, ReadsElementsAndAttributesByPosition) {
  const LightXmlDoc doc = Scan(
      "\r\n\t <sprite name=\"a\" x 100>\r\n"
      "  <frame>\r\n"
      "    <piece 1=\"10\" 2=\"-20\"/>\r\n"
      "    <piece a=\"@sub\\b.png\" b=\"c/d.png\"/>\r\n"
      "  </frame> <ignored on=\"this line\"/>\r\n"
      "  <frame/>\r\n"
      "</sprite>\r\n"
      "<after/>\r\n");
  const LightXmlNode& root = doc.Root();
  EXPECT_EQ(Attributes(doc, root), (std::vector<std::string>{"sprite", "name=a", "x", "100"}));
  // Two children, not three: the ignored element stands on the same line as the closing frame tag,
  // and the rest of a line after such a closing tag is dropped. It does not become a child of the
  // frame either, which has just its two pieces.
  ASSERT_EQ(root.children.size(), 2u);  // text after the root's end is not read
  const LightXmlNode& frame = doc.Node(root.children[0]);
  ASSERT_EQ(frame.children.size(), 2u);
  EXPECT_EQ(Attributes(doc, doc.Node(frame.children[0])),
            (std::vector<std::string>{"piece", "1=10", "2=-20"}));
  // '/' ends a token: folders inside a value are written with '\'.
  EXPECT_EQ(Attributes(doc, doc.Node(frame.children[1])),
            (std::vector<std::string>{"piece", "a=@sub\\b.png", "b=c"}));
  // The empty frame still has one attribute, its name. A node's attribute count is therefore one
  // more than the number of attributes written in the tag.
  EXPECT_EQ(doc.Node(root.children[1]).attributes.size(), 1u);
  // With the name at index 0, index 2 is the second written attribute, 2="-20". The attribute
  // names play no part in the lookup.
  EXPECT_EQ(doc.AttributeInt(doc.Node(frame.children[0]), 2), -20);
  EXPECT_EQ(doc.AttributeInt(root, 7), 0);     // missing
  EXPECT_EQ(doc.AttributeToken(root, 2), "");  // no value
}

TEST(LightTagScanner, TextBetweenTagsAndUnquotedValuesFollowTheFormat) {
  // Text between tags becomes further attributes of the enclosing element; an
  // unquoted value runs on to the next blank or quote, over "/>" and line
  // ends, so the element after it is swallowed.
  const LightXmlDoc doc = Scan("<s>words here>\n<p v=1/>\n<q/> x=\"2\"/>\n</s>\n");
  EXPECT_EQ(Attributes(doc, doc.Root()), (std::vector<std::string>{"s", "words", "here"}));
  ASSERT_EQ(doc.Root().children.size(), 1u);
  const LightXmlNode& p = doc.Node(doc.Root().children[0]);
  // The value of v runs over the slash, the line end and the whole q tag up to the blank before x.
  // Its token stops at the first slash, so it reads 1. The quoted x then becomes an attribute of
  // p, and q never becomes a node.
  EXPECT_EQ(Attributes(doc, p), (std::vector<std::string>{"p", "v=1", "x=2"}));
  EXPECT_TRUE(p.children.empty());
}

TEST(LightTagScanner, LoadFailsCleanly) {
  const std::string folder = testing_support::MakeTempFolder("scan");
  ASSERT_TRUE(testing_support::WriteFile(folder + "/empty.xml", ""));
  ASSERT_TRUE(testing_support::WriteFile(folder + "/text.xml", "  sprite 1 2 3\n"));
  ASSERT_TRUE(testing_support::WriteFile(folder + "/good.xml", "<s a=\"1\"/>"));
  // One document serves every load, so the good file at the end also checks that the failures
  // before it leave the document usable.
  LightXmlDoc doc;
  EXPECT_FALSE(doc.Load(nullptr));
  EXPECT_FALSE(doc.Load(""));
  EXPECT_FALSE(doc.Load((folder + "/missing.xml").c_str()));
  EXPECT_FALSE(doc.Load((folder + "/empty.xml").c_str()));
  EXPECT_FALSE(doc.Load((folder + "/text.xml").c_str()));
  // The length is passed by hand because the text holds a zero byte, where strlen would stop after
  // 1 character. Bytes without any tag fail to load, as the plain text file above does.
  EXPECT_FALSE(doc.LoadFromBytes(" \0\r\n", 4));
  ASSERT_TRUE(doc.Load((folder + "/good.xml").c_str()));
  EXPECT_EQ(doc.AttributeInt(doc.Root(), 1), 1);
  DestroyAllSingletons();
}

// Leading spaces and tabs are skipped but a line end is not, so "\n5" reads 0. Digits are read up
// to the first other character, and text with no digit at the start gives 0. Large values wrap to
// 32 bits: 4294967297 is 2^32 + 1 and reads 1.
TEST(LightTagScanner, Integers) {
  const struct {
    const char* text;
    int32_t value;
  } cases[] = {{"12", 12}, {" \t+7", 7}, {"-3", -3}, {"5x9", 5},        {"", 0},
               {"-", 0},   {"x1", 0},    {"\n5", 0}, {"4294967297", 1}, {"-2147483648", INT32_MIN}};
  for (const auto& c : cases) EXPECT_EQ(LightXmlInt(c.text), c.value) << c.text;
}

TEST(LightTagScanner, DeepNestingNeitherRecursesNorFails) {
  // None of these tags is ever closed, and the load still succeeds with one node for each '<'.
  // Code that called itself once per level, in loading or in destroying the document, could run
  // out of stack at such a depth.
  const std::string deep = std::string(200000, '<');
  LightXmlDoc doc;
  ASSERT_TRUE(doc.LoadFromBytes(deep.data(), deep.size()));
  EXPECT_EQ(doc.NodeCount(), 200000u);
}

// The suffix is the last two decimal digits, each written on its own: 123 gives 2 and 3, so frames
// 23 and 123 name the same file. For -12 the digits are -1 and -2, hence "_-1-2". Only a dot after
// the last folder separator starts an extension, and the last such dot counts.
TEST(SpriteDescriptionNames, NumberedFrameFiles) {
  const struct {
    const char* image;
    int32_t n;
    const char* file;
  } cases[] = {
      {"data/fx/spark.png", 7, "data/fx/spark_07.png"},
      {"data/fx/spark.png", 123, "data/fx/spark_23.png"},
      {"data/fx/spark", 7, "data/fx/spark_07"},
      {"data/fx.old/spark", 45, "data/fx.old/spark_45"},  // a dot in a folder is no extension
      {"a.b.tga", 0, "a.b_00.tga"},
      {"s.png", -12, "s_-1-2.png"},
  };
  for (const auto& c : cases) EXPECT_EQ(NumberedFrameFileName(c.image, c.n), c.file) << c.image;
  // The name replaces the last part of the image's path, and backslashes turn into slashes in both
  // the folder and the name. An image without a folder gives the bare name.
  EXPECT_EQ(DescriptionFolderFileName("data/fx/spark.png", "sub\\b.png"), "data/fx/sub/b.png");
  EXPECT_EQ(DescriptionFolderFileName("data\\fx\\spark.png", "b.png"), "data/fx/b.png");
  EXPECT_EQ(DescriptionFolderFileName("spark.png", "b.png"), "b.png");
}

TEST(SpriteDescriptionRect, MirroringAndBase) {
  SpriteDescriptionPiece source;
  source.x = 100;
  source.y = 5;
  source.width = -40;
  source.height = 20;
  source.originX = 3;
  source.originY = 4;
  SpritePiece piece;
  // A negative width means the piece extends to the left of x and is mirrored: x 100 with width
  // -40 gives left 60 and right 100, so left stays below right. The origin is taken over
  // unchanged.
  SetDescriptionPieceRect(source, 0, 0, &piece);
  EXPECT_EQ(piece.left, 60);
  EXPECT_EQ(piece.right, 100);
  EXPECT_EQ(piece.mirroredX, 1);
  EXPECT_EQ(piece.top, 5);
  EXPECT_EQ(piece.bottom, 25);
  EXPECT_EQ(piece.mirroredY, 0);
  EXPECT_EQ(piece.originX, 3);
  EXPECT_EQ(piece.originY, 4);

  // The base is added to both corners: left is 10 + 100 - 40 = 70, top is 10 + 5 - 5 = 10 and
  // bottom is 10 + 5 = 15.
  source.height = -5;
  SetDescriptionPieceRect(source, 10, 10, &piece);
  EXPECT_EQ(piece.left, 70);
  EXPECT_EQ(piece.top, 10);
  EXPECT_EQ(piece.bottom, 15);
  EXPECT_EQ(piece.mirroredY, 1);

  source.x = INT32_MAX;  // wraps, no overflow
  source.width = INT32_MAX;
  // No result is checked here. The sum of base, x and width lies far beyond int32_t, and the call
  // only has to get through it.
  SetDescriptionPieceRect(source, INT32_MAX, 0, &piece);
}

SpriteDescription Read(const std::string& text, const char* image = "data/fx/spark.png") {
  LightXmlDoc doc;
  SpriteDescription description;
  // Text that does not load gives a default description rather than a test failure, which the test
  // of malformed inputs depends on. The size is passed along, so zero bytes inside the text reach
  // the scanner.
  if (doc.LoadFromBytes(text.data(), text.size())) ReadSpriteDescription(doc, image, &description);
  return description;
}

// Ten attributes: x y w h - ox oy sw sh file.
const char kNumbered[] =
    "<sprite name=\"s\" n=\"0\" time=\"40\">\n"
    " <f>\n"
    "  <p x=\"0\" y=\"0\" w=\"16\" h=\"8\" n=\"0\" ox=\"0\" oy=\"0\" sw=\"32\" sh=\"8\" f=\"1\"/>\n"
    "  <p x=\"16\" y=\"0\" w=\"-16\" h=\"8\" n=\"0\" ox=\"16\" oy=\"0\" sw=\"0\" sh=\"0\" "
    "f=\"1\"/>\n"
    " </f>\n"
    " <f>\n"
    "  <p x=\"0\" y=\"0\" w=\"16\" h=\"8\" n=\"0\" ox=\"0\" oy=\"0\" sw=\"0\" sh=\"0\" f=\"1\"/>\n"
    "  <p x=\"0\" y=\"0\" w=\"16\" h=\"8\" n=\"0\" ox=\"16\" oy=\"0\" sw=\"0\" sh=\"0\" "
    "f=\"@Sub\\A.png\"/>\n"
    "  <p x=\"0\" y=\"0\" w=\"16\" h=\"8\" n=\"0\" ox=\"0\" oy=\"0\" sw=\"0\" sh=\"0\" "
    "f=\"@sub\\a.png\"/>\n"
    "  <p x=\"4\" y=\"2\"/>\n"
    " </f>\n"
    "</sprite>\n";

TEST(SpriteDescriptionRecord, FramesPiecesAndFiles) {
  const SpriteDescription d = Read(kNumbered);
  EXPECT_EQ(d.timePerFrame, 40);
  EXPECT_TRUE(d.numberedFiles);
  ASSERT_EQ(d.frames.size(), 2u);
  ASSERT_EQ(d.frames[0].pieces.size(), 2u);
  ASSERT_EQ(d.frames[1].pieces.size(), 4u);
  const SpriteDescriptionPiece& first = d.frames[0].pieces[0];
  // The count leaves out the element's name, so a full piece has 10 although its node holds 11
  // attributes.
  EXPECT_EQ(first.attributeCount, 10);
  EXPECT_EQ(first.width, 16);
  EXPECT_EQ(first.spriteWidth, 32);
  EXPECT_EQ(first.spriteFrameHeight, 8);
  EXPECT_EQ(first.fileKind, DescriptionFile::kNumberedFile);
  EXPECT_EQ(first.fileName, "data/fx/spark_01.png");
  EXPECT_FALSE(first.sameFileAsPrevious);
  EXPECT_EQ(d.frames[0].pieces[1].originX, 16);
  // Sharing goes by the file token of the piece just before, here "1" after "1".
  EXPECT_TRUE(d.frames[0].pieces[1].sameFileAsPrevious);
  EXPECT_TRUE(d.frames[1].pieces[0].sameFileAsPrevious);  // across frames
  const SpriteDescriptionPiece& folder = d.frames[1].pieces[1];
  EXPECT_EQ(folder.fileKind, DescriptionFile::kFolderFile);
  // The leading @ is dropped and the rest is taken relative to the image's folder, with its letter
  // case kept.
  EXPECT_EQ(folder.fileName, "data/fx/Sub/A.png");
  EXPECT_FALSE(folder.sameFileAsPrevious);
  EXPECT_TRUE(d.frames[1].pieces[2].sameFileAsPrevious);  // letter case aside
  // Fewer than ten attributes: the missing ones read 0 and the file token is
  // empty, which names frame file 0 here and never shares.
  const SpriteDescriptionPiece& shortPiece = d.frames[1].pieces[3];
  EXPECT_EQ(shortPiece.attributeCount, 2);
  EXPECT_EQ(shortPiece.x, 4);
  EXPECT_EQ(shortPiece.y, 2);
  EXPECT_EQ(shortPiece.width, 0);
  EXPECT_EQ(shortPiece.originY, 0);
  EXPECT_EQ(shortPiece.token, "");
  EXPECT_FALSE(shortPiece.sameFileAsPrevious);
  EXPECT_EQ(shortPiece.fileName, "data/fx/spark_00.png");
  // Two frames of 40 each make 80. A period other than 0 in the second argument is returned as it
  // is.
  EXPECT_EQ(DescriptionPeriod(d, 0), 80);
  EXPECT_EQ(DescriptionPeriod(d, 500), 500);
}

// A piece element whose attributes 1, 2, ... have the given values.
std::string Piece(const std::vector<std::string>& values) {
  std::string out = "<p";
  for (size_t i = 0; i < values.size(); ++i) {
    // Names count from 1 to match the positions, as index 0 is the element's name. The scanner's
    // readers go by position, so any names would do.
    out += " a" + std::to_string(i + 1) + "=\"" + values[i] + "\"";
  }
  return out + "/>\n";
}

TEST(SpriteDescriptionRecord, SingleImageMode) {
  // Only "0" among pieces with ten attributes (a short piece's token does not
  // count): every piece cuts the sprite's own image.
  const SpriteDescription d =
      Read("<sprite n=\"s\" m=\"0\" t=\"10\">\n<f>\n" +
           Piece({"0", "0", "8", "8", "0", "0", "0", "8", "8", "0"}) +
           Piece({"8", "0", "8", "8", "0", "8", "0", "0", "0", "0"}) +
           Piece({"1", "2", "3", "4", "5", "6", "7", "8", "9"}) + "</f>\n</sprite>\n");
  EXPECT_FALSE(d.numberedFiles);
  ASSERT_EQ(d.frames.size(), 1u);
  ASSERT_EQ(d.frames[0].pieces.size(), 3u);
  for (const auto& piece : d.frames[0].pieces) {
    EXPECT_EQ(piece.fileKind, DescriptionFile::kOwnImage);
    EXPECT_EQ(piece.fileName, "data/fx/spark.png");
  }
  EXPECT_TRUE(d.frames[0].pieces[1].sameFileAsPrevious);
  // The third piece has nine attributes and so an empty token. It names the same image as the
  // piece before it, yet an empty token never counts as the same file.
  EXPECT_FALSE(d.frames[0].pieces[2].sameFileAsPrevious);
  EXPECT_EQ(d.frames[0].pieces[2].spriteFrameHeight, 9);

  // Attributes written without values read 0 and an empty token, which is
  // not "0": such pieces name frame file 0.
  const SpriteDescription bare = Read("<s><f><p 0 0 8 8 0 0 0 8 8 0/></f></s>");
  ASSERT_EQ(bare.frames.size(), 1u);
  // This piece does have ten attributes, so its empty token counts towards the choice, unlike that
  // of the nine-attribute piece above.
  EXPECT_TRUE(bare.numberedFiles);
  EXPECT_EQ(bare.frames[0].pieces[0].width, 0);
  EXPECT_EQ(bare.frames[0].pieces[0].fileName, "data/fx/spark_00.png");
}

TEST(SpriteDescriptionRecord, LoadsTheCompanionFileButNotForPvr) {
  const std::string folder = testing_support::MakeTempFolder("desc");
  ASSERT_TRUE(testing_support::WriteFile(folder + "/spark.xml", kNumbered));
  SpriteDescription d;
  ASSERT_TRUE(LoadSpriteDescription((folder + "/spark.png").c_str(), &d));
  EXPECT_EQ(d.frames.size(), 2u);
  EXPECT_EQ(d.frames[0].pieces[0].fileName, folder + "/spark_01.png");
  EXPECT_FALSE(LoadSpriteDescription((folder + "/spark.PVR").c_str(), &d));
  // The refused load also empties the record, which still held the two frames of the load before.
  // The .xml file beside the image exists, so the extension alone decides.
  EXPECT_TRUE(d.frames.empty());
  EXPECT_FALSE(LoadSpriteDescription((folder + "/other.png").c_str(), &d));
  EXPECT_FALSE(LoadSpriteDescription(nullptr, &d));
  DestroyAllSingletons();
}

// Textures that the attach hands out by file name; the test keeps a reference
// of its own to each so that it alone deletes them.
class Attacher {
 public:
  explicit Attacher(std::vector<std::string> present) {
    for (const std::string& name : present) {
      auto texture = std::make_unique<CBaseTexture>(64, 32, nullptr);
      // This puts the count at 1 before any piece holds the texture, so the totals expected below
      // read as 1 plus the number of pieces.
      texture->Acquire();
      textures_[name] = std::move(texture);
    }
  }
  DescriptionAttachFn Fn() {
    // The function captures this object, so the Attacher must outlive every use of it.
    return [this](const char* name, SpritePiece* piece) {
      // Recorded before the lookup, so that failed names are counted too. The lookup itself minds
      // letter case.
      calls.push_back(name);
      auto it = textures_.find(name);
      if (it == textures_.end()) return false;
      piece->SetTexture(it->second.get());
      piece->right = 64;
      piece->bottom = 32;
      return true;
    };
  }
  CBaseTexture* Texture(const std::string& name) { return textures_.at(name).get(); }
  std::vector<std::string> calls;

 private:
  std::map<std::string, std::unique_ptr<CBaseTexture>> textures_;
};

void ReleaseFrames(std::vector<SpriteFrame>* frames) {
  for (SpriteFrame& frame : *frames) {
    // Gives back each piece's hold on its texture before the frames are cleared, so that a test
    // can then expect the counts to be back at 1.
    for (SpritePiece& piece : frame) piece.Release();
  }
  frames->clear();
}

TEST(SpriteDescriptionFrames, SharesTexturesAndReportsMissingFrameFiles) {
  testing_support::MessageBoxRecorder boxes;
  const SpriteDescription d = Read(kNumbered);
  Attacher attacher({"data/fx/spark_01.png", "data/fx/Sub/A.png"});
  DescriptionSpriteSize size;
  std::vector<SpriteFrame> frames;
  BuildDescriptionFrames(d, "data/fx/spark.png", &size, &frames, attacher.Fn());

  // The frame file is read once for three pieces; the folder file once for
  // two; the short piece's frame file 0 is missing.
  EXPECT_EQ(attacher.calls, (std::vector<std::string>{"data/fx/spark_01.png", "data/fx/Sub/A.png",
                                                      "data/fx/spark_00.png"}));
  EXPECT_EQ(attacher.Texture("data/fx/spark_01.png")->References(), 1 + 3);
  EXPECT_EQ(attacher.Texture("data/fx/Sub/A.png")->References(), 1 + 2);
  ASSERT_EQ(boxes.Requests().size(), 1u);
  // The box names the sprite's own image, not the frame file spark_00.png that could not be
  // attached.
  EXPECT_EQ(boxes.Requests()[0].text, "data/fx/spark.png");
  EXPECT_EQ(boxes.Requests()[0].caption, "file not found");

  EXPECT_EQ(size.width, 32);
  EXPECT_EQ(size.fullWidth, 32);
  EXPECT_EQ(size.frameHeight, 8);
  EXPECT_EQ(size.fullHeight, 8);
  ASSERT_EQ(frames.size(), 2u);
  ASSERT_EQ(frames[0].size(), 2u);
  ASSERT_EQ(frames[1].size(), 4u);
  const SpritePiece& mirrored = frames[0][1];
  // x 16 with w -16 gives 0 to 16. The description's rectangle decides, not the full 64 x 32 that
  // the attach set on the piece whose texture is shared.
  EXPECT_EQ(mirrored.left, 0);
  EXPECT_EQ(mirrored.right, 16);
  EXPECT_EQ(mirrored.mirroredX, 1);
  EXPECT_EQ(mirrored.originX, 16);
  // A piece whose file is missing keeps its place and its rectangle, with a null texture, so the
  // piece numbers still match the description.
  EXPECT_EQ(frames[1][3].texture, nullptr);
  EXPECT_EQ(frames[1][3].left, 4);

  // Building again releases what the frames held.
  BuildDescriptionFrames(d, "data/fx/spark.png", &size, &frames, attacher.Fn());
  // Still three pieces and not six, as the second build lets go of the first one's references.
  EXPECT_EQ(attacher.Texture("data/fx/spark_01.png")->References(), 1 + 3);
  ReleaseFrames(&frames);
  EXPECT_EQ(attacher.Texture("data/fx/spark_01.png")->References(), 1);
  EXPECT_EQ(attacher.Texture("data/fx/Sub/A.png")->References(), 1);
}

TEST(SpriteDescriptionFrames, SizesAlreadySetAreKept) {
  const SpriteDescription d = Read(kNumbered);
  Attacher attacher({});
  testing_support::MessageBoxRecorder boxes;
  // All four sizes are set beforehand, so the 32 and 8 from the first piece must not replace them.
  DescriptionSpriteSize size{100, 50, 100, 200};
  std::vector<SpriteFrame> frames;
  BuildDescriptionFrames(d, "data/fx/spark.png", &size, &frames, attacher.Fn());
  EXPECT_EQ(size.width, 100);
  EXPECT_EQ(size.frameHeight, 50);
  EXPECT_EQ(size.fullHeight, 200);
  // Nothing attached, so nothing is shared and every numbered piece is tried.
  EXPECT_EQ(attacher.calls.size(), 6u);
  // Four of the six pieces name numbered files and each asks for a box. The two @ pieces fail
  // without one.
  EXPECT_EQ(boxes.Requests().size(), 4u);
  ReleaseFrames(&frames);
}

TEST(SpriteDescriptionFrames, TruncatedAndCorruptedDescriptionsFailCleanly) {
  testing_support::MessageBoxRecorder boxes;
  Attacher attacher({"data/fx/spark_01.png", "data/fx/spark.png"});
  const std::string good = kNumbered;
  std::vector<std::string> inputs;
  // Every prefix, from the empty text to the complete file.
  for (size_t n = 0; n <= good.size(); ++n) inputs.push_back(good.substr(0, n));
  // Every third byte is replaced in turn by each of eight characters that matter to the scanner or
  // the file names, among them a zero byte.
  for (size_t i = 0; i < good.size(); i += 3) {
    for (char c : {'<', '>', '/', '"', '=', '\0', '\n', '@'}) {
      std::string bad = good;
      bad[i] = c;
      inputs.push_back(bad);
    }
  }
  inputs.push_back("<</</<<>/>=\"=");
  inputs.push_back("<s a=\"0\" b=\"0\" t=\"2147483647\"><f><p/></f><f/><f/></s>");
  for (const std::string& input : inputs) {
    SpriteDescription d = Read(input);
    DescriptionPeriod(d, 0);
    DescriptionSpriteSize size;
    std::vector<SpriteFrame> frames;
    BuildDescriptionFrames(d, "data/fx/spark.png", &size, &frames, attacher.Fn());
    // Whatever was damaged, there is one built frame for each described one, even if no texture
    // was attached.
    ASSERT_EQ(frames.size(), d.frames.size());
    ReleaseFrames(&frames);
  }
  // Releasing after every input makes this one check cover them all: a reference left behind by
  // any build would still show here.
  EXPECT_EQ(attacher.Texture("data/fx/spark_01.png")->References(), 1);
  // Two frames of 2147483647 make 4294967294, which is -2 in 32 bits. Both frames count although
  // they share a line, as a self-closed tag does not drop what follows it.
  EXPECT_EQ(DescriptionPeriod(Read("<s a=\"0\" b=\"0\" t=\"2147483647\"><f/><f/></s>"), 0),
            -2);  // wraps
}

}  // namespace
