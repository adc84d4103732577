// Fonts on the recording device: measuring, the glyph tables, loading by name
// with its failures, and the reference lifecycle of both font kinds.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/base/singleton.h"
#include "engine/render/draw/render_batch.h"
#include "engine/render/font_fixtures.h"
#include "engine/render/fonts/builtin_font.h"
#include "engine/render/fonts/font_hooks.h"
#include "engine/render/fonts/font_manager.h"
#include "engine/render/fonts/font_text.h"
#include "engine/render/fonts/sprite_font.h"
#include "engine/render/fonts/texture_font.h"
#include "engine/render/graphics/graphics.h"
#include "engine/render/graphics/graphics_hooks.h"
#include "engine/render/graphics/texture_lib.h"
#include "engine/render/graphics_fixture.h"
#include "engine/render/sprites/sprite_library.h"
#include "engine/render/sprites/sprite_registry.h"
#include "platform/graphics/graphics_recording.h"
#include "support/test_support.h"

namespace {

using platform::PixelFormat;
using platform::RecordingDriver;

class Fonts : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(render_test::StartRecordingGraphics(render_test::Layers::kFonts));
    ASSERT_TRUE(font_fixtures::WriteBlockFonts());
  }
  void TearDown() override {
    DestroyAllSingletons();
    render_test::StopGraphics();
  }

  testing_support::ScopedWorkingFolder work_;
  testing_support::MessageBoxRecorder boxes_;
};

// A font that measures every text as 20.9 pixels.
class FractionFont : public CGraphFont {
 public:
  int16_t GetHeight() override { return 0; }
  int16_t GetSpacing() override { return 0; }
  float GetTextWidthUtf8(const char*) override { return 20.9f; }
  float GetTextWidthW(const char16_t*, int32_t) override { return 20.9f; }
  bool IsTextureFont() override { return true; }
};

TEST_F(Fonts, MeasuresBothKinds) {
  CGraphFont* blocks = GetFont("data/fonts/blocks", nullptr, nullptr);
  CGraphFont* plain = GetFont("data/fonts/plainblocks", nullptr, nullptr);
  CGraphFont* sprite = GetFont("data/fonts/sblocks", nullptr, nullptr);
  ASSERT_NE(blocks, nullptr);
  ASSERT_NE(plain, nullptr);
  ASSERT_NE(sprite, nullptr);
  EXPECT_TRUE(blocks->IsTextureFont());
  EXPECT_FALSE(sprite->IsTextureFont());

  struct WidthCase {
    CGraphFont* font;
    const char16_t* text;
    int32_t n;
    int32_t width;
  };
  const WidthCase cases[] = {
      // left 1 + width 10 + right 1 - spacing 2, twice.
      {blocks, u"AA", kWholeText, 20},
      {blocks, u"AAB", 2, 20},
      // The soft hyphen and control codes add nothing to a texture font.
      {blocks, u"A\u00ADA", kWholeText, 20},
      {blocks, u"A\nA", kWholeText, 20},
      // Without a space glyph the space adds nothing.
      {plain, u"A A", kWholeText, 20},
      // A code past the table adds its (zero) layout less the spacing.
      {blocks, u"A\u4E00", kWholeText, 8},
      {sprite, u"AA", kWholeText, 20},
      // Control codes and a space without glyph add the space width (10).
      {sprite, u"A\nA", kWholeText, 30},
      {sprite, u"A A", kWholeText, 30},
      {sprite, u"A\u00ADA", kWholeText, 20},
      // Code 200 of code page 1251 also serves 1048: 1 + 8 + 1.
      {sprite, u"\u0418", kWholeText, 10},
      {sprite, u"\u00C8", kWholeText, 10},
      {sprite, u"\u4E00", kWholeText, 0},
  };
  for (const WidthCase& c : cases) {
    EXPECT_EQ(GetTextWidth(c.font, c.text, c.n), c.width)
        << testing::PrintToString(std::u16string(c.text));
  }
  FractionFont fraction;
  EXPECT_EQ(GetTextWidth(&fraction, u"x", kWholeText), 20);
  EXPECT_EQ(GetTextWidth(nullptr, u"AA", kWholeText), 0);
  EXPECT_EQ(GetTextWidth(blocks, nullptr, kWholeText), 0);
  EXPECT_FLOAT_EQ(blocks->GetTextWidthUtf8("AB"), 20.0f);
  EXPECT_FLOAT_EQ(blocks->GetTextWidthUtf8("A\xC3"), 0.0f);
  EXPECT_FLOAT_EQ(sprite->GetTextWidthUtf8("A\xD0\x98"), 20.0f);

  EXPECT_EQ(GetFontHeight(blocks), 21);
  EXPECT_EQ(GetFontHeight(sprite), 20);
  EXPECT_EQ(GetFontHeight(nullptr), 0);
  EXPECT_EQ(GetSpaceWidth(sprite), 0);
  EXPECT_EQ(blocks->GetSpacing(), 2);
  EXPECT_EQ(sprite->GetSpacing(), 0);
  ReleaseFont(blocks);
  ReleaseFont(plain);
  ReleaseFont(sprite);
}

TEST_F(Fonts, GlyphTablesAnswerInsideTheirRangeOnly) {
  CGraphFont* blocks = GetFont("data/fonts/blocks", nullptr, nullptr);
  CGraphFont* sprite = GetFont("data/fonts/sblocks", nullptr, nullptr);
  ASSERT_NE(blocks, nullptr);
  ASSERT_NE(sprite, nullptr);
  for (CGraphFont* font : {blocks, sprite}) {
    for (int32_t code : {-1, 70000}) {
      font->SetCharWidth(code, 5);
      font->SetCharX(code, 5);
      EXPECT_EQ(font->GetCharWidth(code), 0);
      EXPECT_EQ(font->GetCharX(code), 0);
      EXPECT_EQ(font->GetCharLeft(code), 0);
    }
  }
  // Past `biggest` (66) of the texture font, past the table of the sprite font.
  blocks->SetCharWidth(67, 5);
  EXPECT_EQ(blocks->GetCharWidth(67), 0);
  auto* wrapped = dynamic_cast<cWrappedFontFH*>(sprite);
  ASSERT_NE(wrapped, nullptr);
  const int32_t size = wrapped->Sprite()->TableSize();
  EXPECT_EQ(size, 1049);
  sprite->SetCharWidth(size, 5);
  EXPECT_EQ(sprite->GetCharWidth(size), 0);

  // The setters: bearings truncated, widths kept to 16 bits.
  blocks->SetCharLeft(66, 2.9f);
  blocks->SetCharRight(66, -1.7f);
  blocks->SetCharWidth(66, 0x10007);
  EXPECT_EQ(blocks->GetCharLeft(66), 2.0f);
  EXPECT_EQ(blocks->GetCharRight(66), -1.0f);
  EXPECT_EQ(blocks->GetCharWidth(66), 7);
  sprite->SetCharLeft(65, 0.5f);
  EXPECT_EQ(sprite->GetCharLeft(65), 0.5f);
  EXPECT_EQ(sprite->GetCharX(1048), 10);
  ReleaseFont(blocks);
  ReleaseFont(sprite);
}

TEST_F(Fonts, ReferenceLifecycle) {
  for (const char* name : {"data/fonts/blocks", "data/fonts/sblocks"}) {
    SCOPED_TRACE(name);
    CGraphFont* first = GetFont(name, nullptr, nullptr);
    CGraphFont* second = GetFont(name, nullptr, nullptr);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->References(), 2);
    EXPECT_EQ(FindLoadedFont(name), first);
    // The key is normalised.
    std::string shouted = name;
    for (char& c : shouted) c = c == '/' ? '\\' : static_cast<char>(std::toupper(c));
    EXPECT_EQ(FindLoadedFont(shouted.c_str()), first);
    ReleaseFont(second);
    EXPECT_EQ(FindLoadedFont(name), first);
    ReleaseFont(first);
    EXPECT_EQ(FindLoadedFont(name), nullptr);
    CGraphFont* third = GetFont(name, nullptr, nullptr);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->References(), 1);
    EXPECT_GT(GetTextWidth(third, u"A", kWholeText), 0);
    RetainFont(third);
    EXPECT_EQ(third->References(), 2);
    ReleaseFont(third);
    ReleaseFont(third);
    EXPECT_EQ(FindLoadedFont(name), nullptr);
  }
  // The sprite font gave its sprite back with its last release.
  EXPECT_EQ(FindRegisteredSprite("data/fonts/sblocks"), nullptr);
  RetainFont(nullptr);
  ReleaseFont(nullptr);

  // Loading under a taken key hands out what the key holds, of either kind.
  CGraphFont* sprite = GetFont("data/fonts/sblocks", nullptr, "menu");
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(cFontManager::GetInstance()->LoadFont("Menu", "data/fonts/blocks", -1), sprite);
  EXPECT_EQ(sprite->References(), 2);
  ReleaseFont(sprite);
  ReleaseFont(sprite);
  EXPECT_EQ(FindLoadedFont("menu"), nullptr);

  // A key of its own: the same file twice under two keys.
  CGraphFont* a = GetFont("data/fonts/blocks", nullptr, "first");
  CGraphFont* b = GetFont("data/fonts/blocks", nullptr, "second");
  EXPECT_NE(a, b);
  EXPECT_EQ(FindLoadedFont("FIRST"), a);
  cFontManager::GetInstance()->ReleaseByName("first");
  EXPECT_EQ(FindLoadedFont("first"), nullptr);
  // The manager's end releases what is left.
  EXPECT_EQ(cFontManager::GetInstance()->Count(), 1);
}

TEST_F(Fonts, LoadFailuresGiveNull) {
  EXPECT_EQ(GetFont(nullptr, nullptr, nullptr), nullptr);
  EXPECT_EQ(GetFont("", nullptr, nullptr), nullptr);
  EXPECT_EQ(GetFont("data/fonts/broken", nullptr, nullptr), nullptr);
  ASSERT_FALSE(boxes_.Requests().empty());
  EXPECT_EQ(boxes_.Requests().back().text, "FONT LOADING ERROR: data\\fonts\\broken.fxml");
  EXPECT_EQ(boxes_.Requests().back().caption, "Error");
  EXPECT_EQ(cFontManager::GetInstance()->LoadFont("k", "data/fonts/none", -1), nullptr);
  EXPECT_EQ(boxes_.Requests().back().text, "CANNOT FIND FONT: data\\fonts\\none.fxml");
  // Neither file: a sprite font whose image is missing.
  EXPECT_EQ(GetFont("data/fonts/none", nullptr, nullptr), nullptr);
  EXPECT_EQ(cFontManager::GetInstance()->Count(), 0);
  EXPECT_EQ(FindRegisteredSprite("data/fonts/none"), nullptr);
}

TEST_F(Fonts, SpriteLibrariesLoadAndReleaseFontSections) {
  ASSERT_TRUE(testing_support::WriteFile("data/fonts/fonts.ini",
                                         "[Big]\nname=data/fonts/blocks\nfont=1\n"
                                         "[Small]\nname=data/fonts/sblocks\nfont=1\n"
                                         "[Gone]\nname=data/fonts/broken\nfont=1\n"));
  ASSERT_TRUE(LoadSpriteLibrary("data/fonts/fonts.ini"));
  CGraphFont* big = FindLoadedFont("big");
  CGraphFont* small = FindLoadedFont("Small");
  ASSERT_NE(big, nullptr);
  ASSERT_NE(small, nullptr);
  EXPECT_TRUE(big->IsTextureFont());
  EXPECT_FALSE(small->IsTextureFont());
  EXPECT_EQ(big->References(), 1);
  EXPECT_EQ(FindLoadedFont("Gone"), nullptr);
  UnloadSpriteLibrary("data/fonts/fonts.ini");
  EXPECT_EQ(FindLoadedFont("big"), nullptr);
  EXPECT_EQ(FindLoadedFont("small"), nullptr);
  EXPECT_EQ(FindRegisteredSprite("data/fonts/sblocks"), nullptr);
}

TEST_F(Fonts, BuiltInFontTable) {
  CBuiltInFont* font = GetBuiltInFont();
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(GetBuiltInFont(), font);
  EXPECT_TRUE(font->IsLoaded());
  EXPECT_EQ(font->DisplayName(), "qvengine");
  EXPECT_EQ(font->GetHeight(), 20);
  EXPECT_EQ(font->GetSpacing(), 1);
  EXPECT_EQ(font->Biggest(), 126);
  EXPECT_EQ(font->GetCharWidth('A'), 12);
  EXPECT_EQ(font->GetCharWidth('~'), 11);
  EXPECT_EQ(font->GetCharX('!'), 5);
  EXPECT_EQ(font->GetCharY('R'), 0);
  EXPECT_EQ(font->GetCharX('S'), 0);
  EXPECT_EQ(font->GetCharY('S'), 25);
  EXPECT_EQ(font->GetCharLeft('J'), -2);
  EXPECT_EQ(font->GetCharRight('j'), -2);
  EXPECT_EQ(font->GetCharWidth(127), 0);
  // "Hi": (12 - 1) + (5 - 1).
  EXPECT_EQ(GetTextWidth(font, u"Hi", kWholeText), 15);
  ASSERT_NE(font->Page(0), nullptr);
  EXPECT_NE(font->Page(0)->normal, nullptr);
  // Releases never delete it.
  font->Acquire();
  font->Release();
  EXPECT_EQ(GetBuiltInFont(), font);
}

TEST_F(Fonts, GraphicsShutdownLeavesNoDanglingPages) {
  CGraphFont* blocks = GetFont("data/fonts/blocks", nullptr, nullptr);
  CGraphFont* sprite = GetFont("data/fonts/sblocks", nullptr, nullptr);
  ASSERT_NE(blocks, nullptr);
  ASSERT_NE(sprite, nullptr);
  GetBuiltInFont();
  grDone(false);
  auto* texture = dynamic_cast<cFontNG*>(blocks);
  EXPECT_EQ(texture->Page(0)->normal, nullptr);
  EXPECT_EQ(GetBuiltInFont()->Page(0)->normal, nullptr);
  EXPECT_EQ(dynamic_cast<cWrappedFontFH*>(sprite)->Sprite(), nullptr);
  EXPECT_EQ(GetTextWidth(sprite, u"A", kWholeText), 0);
  ASSERT_EQ(grInit(1024, 768, 32, false, 0), kGrInitOk);
  // The texture font loads its page again when drawn.
  ASSERT_TRUE(grBeginFrame());
  DrawFontTextDefault(blocks, 10, 10, u"A", 1, -1, -1);
  grEndFrame(nullptr, nullptr);
  EXPECT_NE(texture->Page(0)->normal, nullptr);
  ReleaseFont(blocks);
  ReleaseFont(sprite);
}

// A page whose image cannot be had is asked for once, not at every text
// drawn: each try told of the missing file again, frame after frame. Once
// the sprites are forgotten (the graphics start again) it is tried anew.
TEST_F(Fonts, PageThatCannotLoadIsTriedOnce) {
  ASSERT_EQ(std::remove("data/fonts/blocks.png"), 0);
  CGraphFont* font = GetFont("data/fonts/blocks", nullptr, nullptr);
  ASSERT_NE(font, nullptr);
  const size_t boxesAtLoad = boxes_.Requests().size();
  EXPECT_EQ(boxesAtLoad, 1u);
  for (int frame = 0; frame < 3; ++frame) {
    ASSERT_TRUE(grBeginFrame());
    DrawFontTextDefault(font, 10, 10, u"AB", 2, -1, -1);
    DrawFontTextDefault(font, 10, 40, u"AB", 2, 2, -1);  // the selected state's pages
    grEndFrame(nullptr, nullptr);
  }
  // The state pages are there: only the normal page is missing.
  EXPECT_EQ(boxes_.Requests().size(), boxesAtLoad);
  ForgetFontSprites();
  ASSERT_TRUE(grBeginFrame());
  DrawFontTextDefault(font, 10, 10, u"A", 1, -1, -1);
  grEndFrame(nullptr, nullptr);
  EXPECT_EQ(boxes_.Requests().size(), boxesAtLoad + 1);
  ReleaseFont(font);
}

// A program may end with fonts still held: the font manager then releases
// them from the exit handlers, after later statics are gone. The sprite
// registry must still answer then (the sanitized build sees a use after free
// otherwise).
TEST_F(Fonts, FontsHeldAtExitReleaseCleanly) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    CGraphFont* sprite = GetFont("data/fonts/sblocks", nullptr, nullptr);
    std::exit(sprite ? 0 : 3);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(Fonts, DeviceResetReloadsSpriteFontMetrics) {
  CGraphFont* font = GetFont("data/fonts/sblocks", nullptr, nullptr);
  ASSERT_NE(font, nullptr);
  cFontFH* sprite = dynamic_cast<cWrappedFontFH*>(font)->Sprite();
  EXPECT_EQ(sprite->TableSize(), 1049);
  grReleaseDeviceResources();
  EXPECT_FALSE(sprite->IsLoaded());
  EXPECT_EQ(sprite->TableSize(), 0);
  grRestoreDeviceResources();
  EXPECT_TRUE(sprite->IsLoaded());
  EXPECT_EQ(sprite->TableSize(), 1049);
  EXPECT_EQ(sprite->Period(), 2);
  EXPECT_EQ(GetTextWidth(font, u"A\u0418", kWholeText), 20);
  ReleaseFont(font);
}

TEST(SpriteFontPages, StateSelectsAStackedPage) {
  struct PageCase {
    int32_t pages;
    int32_t expected[4];  // states 0 to 3
  };
  const PageCase cases[] = {
      {1, {0, 0, 0, 0}}, {2, {0, 0, 1, 1}}, {3, {0, 0, 1, 2}}, {4, {0, 1, 2, 3}}, {0, {0, 1, 2, 3}},
  };
  for (const PageCase& c : cases) {
    for (int32_t state = 0; state < 4; ++state) {
      EXPECT_EQ(SpriteFontPageForState(c.pages, state), c.expected[state])
          << c.pages << " pages, state " << state;
    }
    EXPECT_EQ(SpriteFontPageForState(c.pages, 6), c.expected[2]);
  }
}

}  // namespace
