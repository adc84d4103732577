// Fonts drawn on the OpenGL device under the offscreen video driver, one
// logical unit per pixel: glyph placement by alignment and scale, state
// pages, sprite-font pages, the built-in font against its sheet, the debug
// text box and the FPS overlay; and a sample sheet for people to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/app/app_timer.h"
#include "engine/core/app/shell_services.h"
#include "engine/core/base/singleton.h"
#include "engine/render/draw/draw_calls.h"
#include "engine/render/draw/render_batch.h"
#include "engine/render/font_fixtures.h"
#include "engine/render/fonts/builtin_font.h"
#include "engine/render/fonts/debug_text.h"
#include "engine/render/fonts/font_hooks.h"
#include "engine/render/fonts/font_manager.h"
#include "engine/render/fonts/font_text.h"
#include "engine/render/fonts/shell_link.h"
#include "engine/render/fonts/sprite_font.h"
#include "engine/render/graphics/graphics.h"
#include "engine/render/graphics/graphics_hooks.h"
#include "engine/render/graphics/texture_lib.h"
#include "engine/render/graphics_fixture.h"
#include "engine/render/image/builtin_font_sheet.h"
#include "engine/render/sprites/sprite_registry.h"
#include "support/png_image.h"
#include "support/test_support.h"

namespace {

using namespace font_fixtures;

constexpr uint32_t kBackground = 0xFF000000;

DrawState PointState() {
  DrawState s = DrawState::Init(2, 2, 1, kBlendAlpha);
  s.magFilter0 = s.minFilter0 = 0;
  return s;
}

struct PixelBox {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;  // inclusive
  bool operator==(const PixelBox&) const = default;
};

class FontPixels : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(render_test::StartWindowGraphics("fonts", render_test::Layers::kFonts));
    ASSERT_TRUE(render_test::WindowIsUnscaled()) << "the window is not 1024 x 768";
    ASSERT_TRUE(WriteBlockFonts());
  }
  void TearDown() override {
    DestroyAllSingletons();
    render_test::StopGraphics();
  }
  static void SetShellHooks() {
    GraphicsShellHooks shell;
    shell.applicationWindow = [] { return render_test::gWindow; };
    grSetShellHooks(shell);
  }

  template <typename F>
  void Frame(F&& draw) {
    render_test::DrawFrameAndRead(draw, &pixels_);
  }
  uint32_t At(int x, int y) const { return pixels_[static_cast<size_t>(y) * 1024 + x]; }
  // The pixels of exactly that colour inside the area.
  PixelBox Find(uint32_t colour, int x0 = 0, int y0 = 0, int x1 = 1024, int y1 = 768) const {
    PixelBox box;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        if (At(x, y) != colour) continue;
        box.left = std::min(box.left, x);
        box.top = std::min(box.top, y);
        box.right = std::max(box.right, x);
        box.bottom = std::max(box.bottom, y);
      }
    }
    return box;
  }
  void SaveOnFailure(const char* name) {
    if (HasFailure()) testing_support::SavePicture(name, pixels_, 1024, 768);
  }

  testing_support::ScopedWorkingFolder work_;
  testing_support::MessageBoxRecorder boxes_;
  std::vector<uint32_t> pixels_;
};

TEST_F(FontPixels, TextureFontPlacesGlyphsByAlignmentAndScale) {
  CGraphFont* font = GetFont("data/fonts/blocks", nullptr, nullptr);
  ASSERT_NE(font, nullptr);
  struct PlaceCase {
    int hAlign, vAlign;
    float scale;
    PixelBox red;  // 'A'; 'B' follows 10 x scale to the right
  };
  // "AB" at (200, 200): 20 wide, line 21 high, spacing 2 (half of it taken off
  // both x and y).
  const PlaceCase cases[] = {
      {-1, -1, 1.0f, {200, 199, 209, 218}},
      {0, -1, 1.0f, {190, 199, 199, 218}},
      {1, -1, 1.0f, {180, 199, 189, 218}},
      {-1, 0, 1.0f, {200, 189, 209, 208}},  // top at y - 21 / 2 - 1
      {-1, 1, 1.0f, {200, 178, 209, 197}},
      // Scale 0.5: the line is 10.5, rounded to even 10, high.
      {-1, 1, 0.5f, {200, 189, 204, 198}},
  };
  for (const PlaceCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.hAlign << " " << c.vAlign << " " << c.scale);
    Frame([&] {
      DrawFontText(PointState(), font, 200, 200, c.scale, c.scale, u"AB", 0xFFFFFFFF, 1, c.hAlign,
                   c.vAlign);
    });
    EXPECT_EQ(Find(kRed), c.red);
    PixelBox green = c.red;
    const int step = static_cast<int>(10 * c.scale);
    green.left += step;
    green.right += step;
    EXPECT_EQ(Find(kGreen), green);
  }
  SaveOnFailure("font_alignment");
  // A zero scale draws nothing.
  Frame([&] { DrawFontText(PointState(), font, 200, 200, 0, 1, u"AB", ~0u, 1, -1, -1); });
  EXPECT_EQ(Find(kRed), PixelBox());
  ReleaseFont(font);
}

TEST_F(FontPixels, TextureFontStatesPickTheirPages) {
  CGraphFont* states = GetFont("data/fonts/blocks", nullptr, nullptr);
  CGraphFont* plain = GetFont("data/fonts/plainblocks", nullptr, nullptr);
  ASSERT_NE(states, nullptr);
  ASSERT_NE(plain, nullptr);
  const uint32_t looks[4] = {kGrey, kRed, kYellow, kBlue};
  Frame([&] {
    for (int state = 0; state < 4; ++state) {
      DrawFontText(PointState(), states, 100 + 50 * state, 100, 1, 1, u"A", ~0u, state, -1, -1);
      DrawFontText(PointState(), plain, 100 + 50 * state, 200, 1, 1, u"A", ~0u, state, -1, -1);
    }
  });
  for (int state = 0; state < 4; ++state) {
    SCOPED_TRACE(state);
    const int x = 100 + 50 * state;
    // Pressed draws one pixel lower.
    const int top = state == 3 ? 100 : 99;
    EXPECT_EQ(Find(looks[state], x - 5, 90, x + 20, 130), (PixelBox{x, top, x + 9, top + 19}));
    EXPECT_EQ(Find(kRed, x - 5, 190, x + 20, 230), (PixelBox{x, top + 100, x + 9, top + 119}));
  }
  SaveOnFailure("font_states");
  ReleaseFont(states);
  ReleaseFont(plain);
}

TEST_F(FontPixels, MissingGlyphsAndSoftHyphensDrawNothing) {
  CGraphFont* plain = GetFont("data/fonts/plainblocks", nullptr, nullptr);
  ASSERT_NE(plain, nullptr);
  Frame([&] {
    // No space glyph: skipped without advance, so the blocks touch.
    DrawFontText(PointState(), plain, 100, 100, 1, 1, u"A A", ~0u, 1, -1, -1);
    DrawFontText(PointState(), plain, 100, 200, 1, 1, u"A\u00ADB\u4E00", ~0u, 1, -1, -1);
  });
  EXPECT_EQ(Find(kRed, 0, 90, 1024, 130), (PixelBox{100, 99, 119, 118}));
  EXPECT_EQ(Find(kRed, 0, 190, 1024, 230), (PixelBox{100, 199, 109, 218}));
  EXPECT_EQ(Find(kGreen, 0, 190, 1024, 230), (PixelBox{110, 199, 119, 218}));
  EXPECT_EQ(At(120, 205), kBackground);
  SaveOnFailure("font_missing");
  ReleaseFont(plain);
}

TEST_F(FontPixels, SpriteFontStackedPagesAndCodePageRemap) {
  CGraphFont* font = GetFont("data/fonts/sblocks", nullptr, nullptr);
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(GetSpritePeriod(dynamic_cast<cWrappedFontFH*>(font)->Sprite()), 2);
  const uint32_t looks[4] = {kRed, kRed, kGreen, kGreen};
  Frame([&] {
    for (int state = 0; state < 4; ++state) {
      DrawFontText(PointState(), font, 100 + 50 * state, 100, 1, 1, u"A", ~0u, state, -1, -1);
    }
    // 1048 is code 200's letter: left 1, 8 wide, right 1.
    DrawFontText(PointState(), font, 100, 200, 1, 1, u"\u0418A", ~0u, 1, -1, -1);
    // A line feed advances by the space width (10).
    DrawFontText(PointState(), font, 100, 300, 1, 1, u"A\nA", ~0u, 1, -1, -1);
    // Centred on x: 30 wide.
    DrawFontText(PointState(), font, 500, 300, 1, 1, u"A\nA", ~0u, 1, 0, 0);
  });
  for (int state = 0; state < 4; ++state) {
    SCOPED_TRACE(state);
    const int x = 100 + 50 * state;
    const int top = state == 3 ? 101 : 100;
    EXPECT_EQ(Find(looks[state], x - 5, 90, x + 20, 130), (PixelBox{x, top, x + 9, top + 19}));
  }
  EXPECT_EQ(Find(kBlue, 0, 190, 1024, 230), (PixelBox{101, 200, 108, 219}));
  EXPECT_EQ(Find(kRed, 0, 190, 1024, 230), (PixelBox{110, 200, 119, 219}));
  EXPECT_EQ(Find(kRed, 0, 290, 300, 330), (PixelBox{100, 300, 129, 319}));
  EXPECT_EQ(At(115, 310), kBackground);
  EXPECT_EQ(Find(kRed, 300, 280, 1024, 330), (PixelBox{485, 290, 514, 309}));
  SaveOnFailure("sprite_font");
  // Positions at the ends of the int range (from layout files) are held there
  // instead of wrapping onto the screen.
  Frame([&] {
    DrawFontText(PointState(), font, 100, INT32_MIN + 5, 1, 1, u"A", ~0u, 1, -1, 0);
    DrawFontText(PointState(), font, 100, INT32_MAX, 1, 1, u"A", ~0u, 3, -1, -1);
  });
  EXPECT_EQ(Find(kRed), PixelBox());
  ReleaseFont(font);
}

TEST_F(FontPixels, BuiltInFontDrawsItsSheet) {
  const char* text = "Hi,J!";
  Frame([&] { EXPECT_EQ(DrawDebugText(100, 100, text, 0xFFFFFFFF), 1); });
  int count = 0;
  const char* const* sheet = BuiltInFontSheetLines(&count);
  ASSERT_EQ(count, 3 + kBuiltInSheetHeight);
  // Spacing 1: the pen starts half a pixel left and up, and each glyph
  // advances its width less 1 (J has bearings -2).
  float pen = 99.5f;
  for (const char* p = text; *p; ++p) {
    const int code = *p;
    const int width = kBuiltInFontWidths[code - kBuiltInFontFirstCode];
    const int left = code == 'J' ? -2 : 0;
    const int x0 = static_cast<int>(std::trunc(pen + static_cast<float>(left)));
    const int cellX = BuiltInFontCellX(code);
    const int cellY = code < kBuiltInFontSecondRowCode ? 0 : kBuiltInFontLineHeight;
    int ink = 0;
    for (int y = 0; y < kBuiltInFontLineHeight; ++y) {
      for (int x = 0; x < width; ++x) {
        if (sheet[3 + cellY + y][cellX + x] != ' ') continue;
        ++ink;
        EXPECT_EQ(At(x0 + x, 99 + y), 0xFFFFFFFFu) << *p << " " << x << "," << y;
      }
    }
    EXPECT_GT(ink, 0) << *p;
    pen += static_cast<float>(left + width + left - 1);
  }
  // Nothing outside the line.
  EXPECT_EQ(Find(0xFFFFFFFFu, 0, 0, 1024, 99), PixelBox());
  EXPECT_EQ(Find(0xFFFFFFFFu, 0, 124, 1024, 768), PixelBox());
  SaveOnFailure("builtin_font");
  EXPECT_EQ(DrawDebugText(0, 0, "", ~0u), 0);
  EXPECT_EQ(DrawDebugText(0, 0, nullptr, ~0u), 0);
}

uint64_t gFakeClock = 0;

TEST_F(FontPixels, DebugTextBoxAndFpsOverlay) {
  const uint8_t magenta[4] = {255, 0, 255, 255};
  Frame([&] {
    grFillRect(0, 0, 1024, 768, 0xFFFFFFFF);
    DrawDebugTextBoxedW(u"Box", 500, 400, magenta, 0, 0);
  });
  // "Box" is 10 + 10 + 10 - 3 = 27 wide, 20 high, centred: the box reaches 2
  // further on every side, black at 180 over white.
  const int w = GetTextWidth(GetBuiltInFont(), u"Box", kWholeText);
  EXPECT_EQ(w, 27);
  const int left = 500 - w / 2 - 2, top = 400 - 10 - 2;
  const uint32_t shade = At(left, top);
  EXPECT_NEAR(static_cast<int>(shade & 0xFF), 75, 2);
  EXPECT_EQ(At(left - 1, top), 0xFFFFFFFFu);
  EXPECT_EQ(At(left, top - 1), 0xFFFFFFFFu);
  EXPECT_EQ(At(left + w + 3, top + 23), shade);
  EXPECT_EQ(At(left + w + 4, top + 23), 0xFFFFFFFFu);
  EXPECT_NE(Find(0xFFFF00FF, left, top, left + w + 4, top + 24), PixelBox());
  SaveOnFailure("debug_box");

  // The frame end's overlay: the FPS text through the shell, top-left at
  // (10, 10), once more than 100 frames were counted.
  grLinkApplicationShell();
  SetShellHooks();
  gFakeClock = 1000;
  SetEngineClock([] { return gFakeClock; });
  InitTimer();
  SetShowFPS(1);
  for (int i = 0; i < 102; ++i) {
    gFakeClock += 10;
    UpdateFPS();
  }
  ASSERT_NEAR(GetFPS(), 100.0f, 0.01f);
  Frame([&] { appDrawOverlay(); });
  // The pen starts half the spacing left and up of (10, 10).
  const PixelBox text = Find(0xFFFF00FF);
  EXPECT_GE(text.left, 9);
  EXPECT_GE(text.top, 9);
  EXPECT_LT(text.right, 10 + GetTextWidth(GetBuiltInFont(), u"FPS=100.0", kWholeText) + 2);
  EXPECT_LT(text.bottom, 10 + 25);
  EXPECT_EQ(At(8, 8) & 0xFFFFFF, 0u);  // the box, black over black
  SaveOnFailure("fps_overlay");
  SetShowFPS(0);
  SetEngineClock(nullptr);
  SetShellGraphics(nullptr);
}

// Not a check: a picture of every font kind in every state for people to look
// at, written beside the build's other outputs.
TEST_F(FontPixels, SampleSheetForPeople) {
  ASSERT_TRUE(WriteSampleFonts());
  CGraphFont* texture = GetFont("data/fonts/sample", nullptr, nullptr);
  CGraphFont* sprite = GetFont("data/fonts/ssample", nullptr, nullptr);
  ASSERT_NE(texture, nullptr);
  ASSERT_NE(sprite, nullptr);
  const char* stateNames[4] = {"disabled", "normal", "selected", "pressed"};
  Frame([&] {
    grFillRect(0, 0, 1024, 768, 0xFF203040);
    DrawDebugText(20, 20,
                  "Built-in font (debug text): The quick brown fox jumps over 13 lazy dogs!",
                  0xFFFFFFFF);
    const uint8_t magenta[4] = {255, 0, 255, 255};
    DrawDebugTextBoxed("FPS=60.0 (boxed debug text)", 20, 60, magenta, -1, -1);
    for (int state = 0; state < 4; ++state) {
      const std::string line = std::string("Texture font, ") + stateNames[state] +
                               ": Sphinx of black quartz, judge my vow.";
      DrawFontTextUtf8(DrawState::Init(2, 2, 1, kBlendAlpha), texture, 20, 120 + 40 * state, 1, 1,
                       line.c_str(), 0xFFFFFFFF, state, -1, -1);
      const std::string sline = std::string("Sprite font, ") + stateNames[state] +
                                ": Pack my box with five dozen liquor jugs.";
      DrawFontTextUtf8(MakeSpriteFontDrawState(dynamic_cast<cWrappedFontFH*>(sprite)), sprite, 20,
                       300 + 40 * state, 1, 1, sline.c_str(), 0xFFFFFFFF, state, -1, -1);
    }
    DrawFontTextUtf8(DrawState::Init(2, 2, 1, kBlendAlpha), texture, 512, 500, 2, 2,
                     "Scaled x2, centred", 0xFFFFFFFF, 1, 0, -1);
    DrawFontTextUtf8(DrawState::Init(2, 2, 1, kBlendAlpha), sprite, 1004, 600, 0.75f, 0.75f,
                     "Scaled x0.75, right-aligned", 0xFFFFFFFF, 2, 1, -1);
    std::u16string latin1 = u"Latin-1: ";
    for (int code = kLatin1FirstCode; code <= kLatin1LastCode; ++code)
      latin1 += static_cast<char16_t>(code);
    DrawFontText(DrawState::Init(2, 2, 1, kBlendAlpha), texture, 20, 680, 1, 1, latin1.c_str(),
                 0xFFFFFFFF, 1, -1, -1);
  });
  const std::filesystem::path artifacts = QV_ARTIFACT_DIR;
  std::error_code error;
  std::filesystem::create_directories(artifacts, error);
  const std::string path = (artifacts / "font_samples.png").string();
  ASSERT_TRUE(testing_support::WritePng(path, pixels_, 1024, 768));
  std::printf("font samples: %s\n", path.c_str());
  // Each line left ink behind.
  EXPECT_NE(Find(0xFFFFFFFF, 0, 15, 1024, 50), PixelBox());
  EXPECT_NE(Find(kSampleLooks[2], 0, 190, 1024, 230), PixelBox());
  EXPECT_NE(Find(0xFFFFFFFF, 0, 680, 1024, 705), PixelBox());
  ReleaseFont(texture);
  ReleaseFont(sprite);
}

// The sample font shows every Latin-1 letter (and the two signs among
// them), each its own: read back from the page the font draws from, no two
// look alike, and none looks like the letter it is made of, so that a mark
// that went missing or landed outside its cell fails.
TEST_F(FontPixels, TheSampleFontShowsEachLatin1LetterApart) {
  ASSERT_TRUE(WriteSampleFonts());
  CGraphFont* font = GetFont("data/fonts/sample", nullptr, nullptr);
  ASSERT_NE(font, nullptr);
  std::vector<uint32_t> page;
  int width = 0, height = 0;
  ASSERT_TRUE(testing_support::ReadPng("data/fonts/sample.png", &page, &width, &height));
  // The glyph of a code as the font finds it on its page, its ink only.
  const auto glyph = [&](int code) {
    const int x = font->GetCharX(code), y = font->GetCharY(code), w = font->GetCharWidth(code);
    std::vector<bool> ink;
    for (int py = y; py < y + kBuiltInFontLineHeight && py < height; ++py)
      for (int px = x; px < x + w && px < width; ++px)
        ink.push_back((page[static_cast<size_t>(py) * width + px] >> 24) != 0);
    return ink;
  };
  std::vector<std::vector<bool>> seen;
  for (int code = kLatin1FirstCode; code <= kLatin1LastCode; ++code) {
    SCOPED_TRACE(code);
    const std::vector<bool> ink = glyph(code);
    EXPECT_GT(font->GetCharWidth(code), 0);
    EXPECT_GE(std::count(ink.begin(), ink.end(), true), 12);
    EXPECT_EQ(std::find(seen.begin(), seen.end(), ink), seen.end());
    const latin1::Composed made = latin1::ComposedOf(code);
    if (made.mark != latin1::Mark::kNone) {
      EXPECT_NE(ink, glyph(made.base));
    }
    seen.push_back(ink);
  }
  ReleaseFont(font);
}

}  // namespace
