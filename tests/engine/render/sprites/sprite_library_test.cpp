// Sprite libraries, sprites from descriptions and every kind of sprite
// through device loss and shutdown, on the recording device.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/graphics/texture_lib.h"
#include "engine/render/sprite_fixture.h"
#include "engine/render/sprites/sprite_library.h"
#include "engine/render/sprites/sprite_registry.h"
#include "support/test_support.h"

namespace {

using sprite_test::FramePixels;
using sprite_test::Pattern;
using sprite_test::PngKind;
using sprite_test::Sprites;
using sprite_test::WritePngFile;

// What the font manager was asked by the libraries.
struct FontCalls {
  std::vector<std::string> got, released;
};
// A global, because the hook lambdas capture nothing and can reach only state that outlives them.
FontCalls gFonts;
// Only the address matters: it gives the hook a non-null font pointer that nothing here
// dereferences.
int gFontTag = 0;

SpriteLibraryFontHooks RecordingFontHooks() {
  SpriteLibraryFontHooks hooks;
  // The three arguments go into one string, so one comparison checks the values and the order of
  // the calls.
  hooks.GetFont = [](const char* name, const char* alpha, const char* section) {
    gFonts.got.push_back(std::string(name) + "|" + alpha + "|" + section);
    return reinterpret_cast<CGraphFont*>(&gFontTag);
  };
  hooks.ReleaseFontByName = [](const char* section) { gFonts.released.push_back(section); };
  return hooks;
}

// Each section is one case: a name equal to its image, a length without a time, a length with one,
// a name that differs from its image, a quality without an image of its own, a font, and a file
// that does not exist. One load makes four sprites, of a.png, b.png, c.png and e.png; changing a
// section shifts the live counts, box counts and font calls the tests expect.
const char kLibrary[] =
    "[data/a.png]\n"
    "name=data/a.png\n"
    "[btn]\n"
    "name=data/b.png\n"
    "length=4\n"
    "time=0\n"
    "[anim]\n"
    "name=data/c.png\n"
    "length=2\n"
    "time=100\n"
    "[data/d.png]\n"
    "name=data/e.png\n"
    "[data/q.png]\n"
    "font=2\n"
    "quality=3\n"
    "[big]\n"
    "font=1\n"
    "name=fonts/big\n"
    "alpha=fonts/_big.tga\n"
    "[missing]\n"
    "name=data/none.png\n";

void WriteLibraryImages() {
  // data/none.png is left out on purpose, so that the [missing] section raises its message box.
  // d.png is no section's image; it is there for the test that gets a sprite of that name itself.
  for (const char* name : {"data/a.png", "data/c.png", "data/d.png", "data/e.png", "data/q.png"}) {
    ASSERT_TRUE(WritePngFile(name, 8, 8, PngKind::kRgba, Pattern));
  }
  ASSERT_TRUE(WritePngFile("data/b.png", 6, 10, PngKind::kRgb, Pattern));
  ASSERT_TRUE(testing_support::WriteFile("data/fonts/fonts.ini", kLibrary));
}

class SpriteLibraries : public Sprites {
 protected:
  void SetUp() override {
    Sprites::SetUp();
    // The record is global and would otherwise carry calls over from the test before.
    gFonts = {};
    const SpriteLibraryFontHooks hooks = RecordingFontHooks();
    SetSpriteLibraryFontHooks(&hooks);
  }
};

TEST_F(SpriteLibraries, LoadAndUnloadBalanceTheReferences) {
  WriteLibraryImages();
  testing_support::MessageBoxRecorder boxes;
  // Other owners hold a sprite of a section's image and one registered under
  // the name of a section that loads another image.
  CBaseSprite* otherA = GetSprite("data/a.png");
  CBaseSprite* otherD = GetSprite("data/d.png");
  ASSERT_NE(otherA, nullptr);
  ASSERT_NE(otherD, nullptr);
  // The counts below are relative to this one, which already includes the two sprites held by the
  // test.
  const int live = CSprite::LiveSpriteCount();

  ASSERT_TRUE(LoadSpriteLibrary("data/fonts/fonts.ini"));
  // The count is found under a path in other letter case than the one loaded.
  EXPECT_EQ(SpriteLibraryLoadCount("Data/Fonts/Fonts.ini"), 1);
  // data/a.png is registered already: the library's sprite stays out.
  EXPECT_EQ(otherA->References(), 1);
  EXPECT_EQ(FindRegisteredSprite("data/a.png"), otherA);
  CBaseSprite* b = FindRegisteredSprite("data/b.png");
  CBaseSprite* c = FindRegisteredSprite("data/c.png");
  ASSERT_NE(b, nullptr);
  ASSERT_NE(c, nullptr);
  ASSERT_NE(FindRegisteredSprite("data/e.png"), nullptr);
  EXPECT_EQ(b->FrameCount(), 1);  // a length without a time does not split
  EXPECT_EQ(c->FrameCount(), 2);
  EXPECT_EQ(c->Period(), 100);
  // The four are b, c, e and the duplicate of a.png, which is alive although the registry does not
  // hold it.
  EXPECT_EQ(CSprite::LiveSpriteCount(), live + 4);
  // Only the font=1 section asks for a font; the font=2 section, which carries the quality, does
  // not.
  EXPECT_EQ(gFonts.got, (std::vector<std::string>{"fonts/big|fonts/_big.tga|big"}));
  // The one box comes from [missing]; the load still succeeded, so a section whose image is not
  // found does not stop the others.
  ASSERT_EQ(boxes.Requests().size(), 1u);
  EXPECT_EQ(boxes.Requests()[0].caption, "Sprite file was not found");
  // The quality entry applies to a sprite of that image.
  CBaseSprite* q = GetSprite("data/q.png");
  ASSERT_NE(q, nullptr);
  EXPECT_EQ(q->Quality(), 3);
  // Given back at once, or the live counts after the second load would be one too high.
  ReleaseSprite(q);

  // A second load of the same file gets sprites of its own (all names are
  // registered now), and each unload gives back its own.
  ASSERT_TRUE(LoadSpriteLibrary("data/fonts/fonts.ini"));
  EXPECT_EQ(CSprite::LiveSpriteCount(), live + 8);
  UnloadSpriteLibrary("data/fonts/fonts.ini");
  EXPECT_EQ(CSprite::LiveSpriteCount(), live + 4);
  // The first of the two unloads took the four unregistered duplicates, so b is still the sprite
  // the registry had from the first load.
  EXPECT_EQ(FindRegisteredSprite("data/b.png"), b);
  UnloadSpriteLibrary("data/fonts/fonts.ini");
  EXPECT_EQ(CSprite::LiveSpriteCount(), live);
  // What remains is otherA and otherD.
  EXPECT_EQ(SpriteRegistryCount(), 2);
  EXPECT_EQ(FindRegisteredSprite("data/b.png"), nullptr);  // section "btn" released it too
  EXPECT_EQ(FindRegisteredSprite("data/e.png"), nullptr);
  EXPECT_EQ(otherA->References(), 1);  // the other owners keep theirs
  EXPECT_EQ(otherD->References(), 1);
  // One release for each unload, and by the section name "big", not by the font's name
  // "fonts/big".
  EXPECT_EQ(gFonts.released, (std::vector<std::string>{"big", "big"}));

  // Unloading a library that is not loaded changes nothing.
  UnloadSpriteLibrary("data/fonts/fonts.ini");
  UnloadSpriteLibrary(nullptr);
  EXPECT_EQ(otherA->References(), 1);
  EXPECT_EQ(gFonts.released.size(), 2u);
  ReleaseSprite(otherA);
  ReleaseSprite(otherD);
}

TEST_F(SpriteLibraries, FontSectionsWithoutAFontManagerAreSkipped) {
  WriteLibraryImages();
  // Takes back the hooks that SetUp installed.
  SetSpriteLibraryFontHooks(nullptr);
  testing_support::MessageBoxRecorder boxes;
  ASSERT_TRUE(LoadSpriteLibrary("data/fonts/fonts.ini"));
  EXPECT_TRUE(gFonts.got.empty());
  UnloadSpriteLibrary("data/fonts/fonts.ini");
  // No one else holds a sprite here, so the unload alone has to empty the registry.
  EXPECT_EQ(SpriteRegistryCount(), 0);
  // A library file that cannot be found makes the load return false, and unloading it afterwards
  // must be harmless.
  EXPECT_FALSE(LoadSpriteLibrary("data/fonts/none.ini"));
  UnloadSpriteLibrary("data/fonts/none.ini");
}

TEST_F(SpriteLibraries, ShutdownDeletesWhatOnlyTheLibraryHolds) {
  WriteLibraryImages();
  testing_support::MessageBoxRecorder boxes;
  // Never released by the test: this registered sprite and the library's unregistered duplicate of
  // the same image both have to go with the shutdown. The pointer is dead after grDone.
  CBaseSprite* otherA = GetSprite("data/a.png");
  ASSERT_TRUE(LoadSpriteLibrary("data/fonts/fonts.ini"));
  (void)otherA;
  grDone(false);
  EXPECT_EQ(CSprite::LiveSpriteCount(), 0);
  EXPECT_EQ(SpriteLibraryLoadCount("data/fonts/fonts.ini"), 0);
}

// A 32 x 8 image whose description makes two 16 x 8 frames of its halves,
// the second mirrored horizontally.
const char kTwoFrames[] =
    "<sprite name=\"s\" n=\"0\" time=\"50\">\n"
    " <f>\n"
    "  <p x=\"0\" y=\"0\" w=\"16\" h=\"8\" n=\"0\" ox=\"0\" oy=\"0\" sw=\"16\" sh=\"8\" f=\"0\"/>\n"
    " </f>\n"
    " <f>\n"
    "  <p x=\"32\" y=\"0\" w=\"-16\" h=\"8\" n=\"0\" ox=\"0\" oy=\"0\" sw=\"0\" sh=\"0\" "
    "f=\"0\"/>\n"
    " </f>\n"
    "</sprite>\n";

TEST_F(Sprites, DescriptionsLayOutTheFrames) {
  ASSERT_TRUE(WritePngFile("data/fx/spark.png", 32, 8, PngKind::kRgba, Pattern));
  // The description is found by the image's own path with the extension xml.
  ASSERT_TRUE(testing_support::WriteFile("data/fx/spark.xml", kTwoFrames));
  CBaseSprite* s = GetSprite("data/fx/spark.png");
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(s->FrameCount(), 2);
  EXPECT_EQ(s->GetWidth(), 16);
  EXPECT_EQ(s->GetHeight(), 8);
  EXPECT_EQ(s->Period(), 100);  // 50 ms for each of two frames
  // Each frame lasts 50 ms, so 60 falls into the second one, which covers 50 to 99.
  EXPECT_EQ(s->GetFrameAtTime(60), 1);
  const SpritePiece& first = (*s->Frame(0))[0];
  const SpritePiece& second = (*s->Frame(1))[0];
  EXPECT_EQ(first.texture, second.texture);  // one file, one texture
  EXPECT_EQ(second.mirroredX, 1);
  // A negative width runs leftwards from x: 32 - 16 = 16, so the piece covers columns 16 to 31 and
  // is marked as mirrored.
  EXPECT_EQ(second.left, 16);
  const std::vector<uint32_t> pixels = FramePixels(s, 0);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 16; ++x) ASSERT_EQ(pixels[y * 16 + x], Pattern(x, y)) << x << "," << y;
  }
  ReleaseSprite(s);
  EXPECT_EQ(TextureLibCount(), 0);
}

TEST_F(Sprites, NumberedFrameFilesAndMissingOnes) {
  ASSERT_TRUE(WritePngFile("fx/boom.png", 4, 4, PngKind::kRgba, Pattern));
  ASSERT_TRUE(WritePngFile("fx/boom_01.png", 4, 4, PngKind::kRgba, Pattern));
  // The pieces carry ten values in the same order as in kTwoFrames, under other attribute names
  // and without quotes. The last value picks the file: 1 stands for boom_01.png and 2 for
  // boom_02.png, where 0 means the image itself.
  ASSERT_TRUE(testing_support::WriteFile("fx/boom.xml",
                                         "<sprite n=\"0\" t=\"10\">\n"
                                         " <f><p a=0 b=0 c=4 d=4 e=0 f=0 g=0 h=4 i=4 j=1 /></f>\n"
                                         " <f><p a=0 b=0 c=4 d=4 e=0 f=0 g=0 h=4 i=4 j=2 /></f>\n"
                                         "</sprite>\n"));
  testing_support::MessageBoxRecorder boxes;
  CBaseSprite* s = GetSprite("fx/boom.png");
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(s->FrameCount(), 2);
  EXPECT_NE((*s->Frame(0))[0].texture, nullptr);
  // The frame and its piece stay, only without a texture, so the frame count still matches the
  // description.
  EXPECT_EQ((*s->Frame(1))[0].texture, nullptr);  // boom_02.png is missing
  ASSERT_EQ(boxes.Requests().size(), 1u);
  // The box names the sprite that was asked for, not the frame file that could not be found.
  EXPECT_EQ(boxes.Requests()[0].text, "fx/boom.png");
  EXPECT_EQ(boxes.Requests()[0].caption, "file not found");
  ReleaseSprite(s);
}

TEST_F(Sprites, MalformedDescriptionsDoNotCrash) {
  ASSERT_TRUE(WritePngFile("m.png", 8, 8, PngKind::kRgba, Pattern));
  // Empty and cut off texts, pieces with too few values, numbers beyond 16 and 32 bits, file
  // values that are no plain frame number, and tags out of order. The image itself is good, so
  // only the description can cause trouble.
  const char* cases[] = {
      "",
      "<",
      "<sprite",
      "<s><f/><f/></s>",
      "<s><f><p 1=\"2\"/></f></s>",
      "<s><f><p/></f></s>",
      "<s t=\"2147483647\"><f><p a=-99999 b=70000 c=-70000 d=2147483647 e=0 f=-32768 g=40000 "
      "h=-5 i=40000 j=0 /></f><f><p/></f></s>",
      "<s><f><p a=0 b=0 c=8 d=8 e=0 f=0 g=0 h=8 i=8 j=\"@..\\..\\..\\etc\\passwd\"/></f></s>",
      "<s><f><p a=0 b=0 c=8 d=8 e=0 f=0 g=0 h=8 i=8 j=\"@\"/></f></s>",
      "<s><f><p a=0 b=0 c=8 d=8 e=0 f=0 g=0 h=8 i=8 j=\"99999999999\"/></f></s>",
      "</s>\n<f>",
      "<s><f><p a=0 b=0 c=8 d=8 e=0 f=0 g=0 h=8 i=8 j=\"0\"/><p a=0 b=0 c=8 d=8 e=0 f=0 g=0 h=8 "
      "i=8 j=\"0\"/></f>",
  };
  testing_support::MessageBoxRecorder boxes;
  for (const char* text : cases) {
    ASSERT_TRUE(testing_support::WriteFile("m.xml", text));
    CBaseSprite* s = GetSprite("m.png");
    // Either outcome is accepted, a sprite or none; what counts is that the frames can be asked
    // for and that nothing is left behind.
    if (s) {
      for (int t : {0, 1, -1, 1 << 30}) {
        const SpriteFrame* frame = s->Frame(s->GetFrameAtTime(t));
        if (frame) {
          // No case puts more than two pieces into a frame, so a larger size would mean a damaged
          // list.
          EXPECT_LE(frame->size(), 2u) << text;
        }
      }
      ReleaseSprite(s);
    }
    // Also needed by the loop: a sprite still registered as m.png would be handed out again and
    // the next description would never be read.
    EXPECT_EQ(SpriteRegistryCount(), 0) << text;
  }
  EXPECT_EQ(TextureLibCount(), 0);
}

TEST_F(Sprites, EveryKindOfSpriteComesBackAfterADeviceReset) {
  // The sizes choose the storage: 37 x 23 is no power of two and goes to an atlas, 32 x 16 gets a
  // texture of its own, and 700 is wider than the 510 pixels of a tile, so that image is cut.
  ASSERT_TRUE(WritePngFile("atlas.png", 37, 23, PngKind::kRgba, Pattern));
  ASSERT_TRUE(WritePngFile("regular.png", 32, 16, PngKind::kRgb, Pattern));
  ASSERT_TRUE(WritePngFile("big.png", 700, 20, PngKind::kRgb, Pattern));
  ASSERT_TRUE(WritePngFile("data/fx/spark.png", 32, 8, PngKind::kRgba, Pattern));
  ASSERT_TRUE(testing_support::WriteFile("data/fx/spark.xml", kTwoFrames));
  ASSERT_TRUE(testing_support::WriteFile("lib.ini", "[atlas.png]\nname=atlas.png\n"));

  std::vector<CSprite*> sprites = {GetSprite("atlas.png"), GetSprite("regular.png"),
                                   GetSprite("big.png"), GetSprite("data/fx/spark.png")};
  // The same sprite as sprites[1] with a second reference, so the comparison below also covers a
  // split sprite, with two frames of 8 rows.
  CBaseSprite* animated = GetSprite("regular.png");
  SetSpriteAnimation(animated, 300, 2);
  // Outside the registry: a library's duplicate and a sprite a font keeps.
  ASSERT_TRUE(LoadSpriteLibrary("lib.ini"));
  auto fontSprite = std::make_unique<CBaseSprite>();
  fontSprite->SetNames("atlas.png", nullptr);
  fontSprite->Load(0);
  sprites.push_back(fontSprite.get());
  for (CSprite* s : sprites) ASSERT_NE(s, nullptr);
  // Four registered sprites, the library's duplicate and the font's. The duplicate is not in the
  // list, so its pixels are not compared.
  EXPECT_EQ(CSprite::LiveSpriteCount(), 6);

  // Indexed by sprite, then frame, then pixel.
  std::vector<std::vector<std::vector<uint32_t>>> before;
  for (CSprite* s : sprites) {
    std::vector<std::vector<uint32_t>> frames;
    for (int f = 0; f < s->FrameCount(); ++f) frames.push_back(FramePixels(s, f));
    before.push_back(frames);
  }
  Device()->SimulateStatus(platform::DeviceStatus::NotReset);
  // The reset happens inside grBeginFrame, once it sees the status set above.
  ASSERT_TRUE(grBeginFrame());
  grEndFrame(nullptr, nullptr);
  EXPECT_EQ(Device()->counts.reset, 1);
  for (size_t i = 0; i < sprites.size(); ++i) {
    // Has to stop the test on a difference, because the loop below indexes the saved frames by the
    // new count.
    ASSERT_EQ(sprites[i]->FrameCount(), static_cast<int>(before[i].size())) << i;
    for (int f = 0; f < sprites[i]->FrameCount(); ++f) {
      EXPECT_EQ(FramePixels(sprites[i], f), before[i][static_cast<size_t>(f)]) << i << " " << f;
    }
  }
  // The requested animation outlives the reload, as the pixels of both its frames did.
  EXPECT_EQ(animated->Period(), 300);

  // Shutdown: the registered sprites are deleted, the font's is unloaded
  // before its textures go.
  UnloadSpriteLibrary("lib.ini");
  grDone(false);
  // Shutdown empties this sprite but does not delete it, as the unique_ptr still owns it. The
  // other pointers in the list are dead by now.
  EXPECT_EQ(fontSprite->FrameCount(), 0);
  EXPECT_FALSE(fontSprite->IsLoaded());
  // Destroyed after the shutdown on purpose: the destructor has to cope with a sprite whose
  // textures are gone already.
  fontSprite.reset();
}

}  // namespace
