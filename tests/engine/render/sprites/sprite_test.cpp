// Sprites on the recording device: the registry's names and references,
// loading images with their alpha images into regular textures and atlases,
// splitting into frames and the frame shown at a time, descriptions, sprite
// libraries, and every kind of sprite through device loss and shutdown.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <set>
#include <string>
#include <vector>

#include "engine/core/base/text.h"
#include "engine/core/files/folders.h"
#include "engine/core/files/log.h"
#include "engine/core/settings/res_manager.h"
#include "engine/render/graphics/texture_lib.h"
#include "engine/render/sprite_fixture.h"
#include "engine/render/sprites/sprite_loading.h"
#include "engine/render/sprites/sprite_registry.h"
#include "platform/system/memory_blocks.h"
#include "platform/system/paths.h"
#include "support/test_support.h"

namespace {

using sprite_test::FramePixels;
using sprite_test::Pattern;
using sprite_test::PngKind;
using sprite_test::Sprites;
using sprite_test::Texel;
using sprite_test::WritePngFile;

std::vector<uint32_t> ImagePixels(int w, int h, uint32_t (*pixel)(int, int)) {
  std::vector<uint32_t> out;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) out.push_back(pixel(x, y));
  }
  return out;
}

TEST_F(Sprites, NamesAliasOneSpriteWithOneReferenceEach) {
  ASSERT_TRUE(WritePngFile("data/ui/btn.png", 8, 8, PngKind::kRgba, Pattern));
  EXPECT_EQ(GetSprite(nullptr), nullptr);
  EXPECT_EQ(GetSprite(""), nullptr);
  CSprite* a = GetSprite("Data/UI/Btn.png");
  ASSERT_NE(a, nullptr);
  CSprite* b = GetSprite("data\\ui\\btn.png");
  EXPECT_EQ(a, b);
  EXPECT_EQ(a->References(), 2);
  EXPECT_EQ(SpriteRegistryCount(), 1);
  EXPECT_STREQ(GetSpriteName(a), "data/ui/btn.png");  // data names are lowered
  EXPECT_EQ(FindRegisteredSprite("DATA/ui/BTN.png"), a);
  // FindOrLoadSprite hands out the registered sprite without a reference.
  EXPECT_EQ(FindOrLoadSprite("data/ui/btn.png", nullptr, -1), a);
  EXPECT_EQ(RetainSprite(a), a);
  EXPECT_EQ(a->References(), 3);
  ReleaseSprite(a);
  ReleaseSprite(a);
  EXPECT_EQ(SpriteRegistryCount(), 1);
  ReleaseSprite(a);
  EXPECT_EQ(SpriteRegistryCount(), 0);
  EXPECT_EQ(TextureLibCount(), 0);  // the last piece gave its texture back
  // The null handle is accepted everywhere.
  ReleaseSprite(nullptr);
  EXPECT_EQ(RetainSprite(nullptr), nullptr);
  EXPECT_EQ(GetSpriteName(nullptr), nullptr);
  EXPECT_EQ(GetSpritePeriod(nullptr), 0);
  SetSpriteAnimation(nullptr, 100, 2);
}

TEST_F(Sprites, CatalogueRecordsNameThePathAndTheAnimation) {
  ASSERT_TRUE(WritePngFile("data/w.png", 8, 8, PngKind::kRgba, Pattern));
  const std::string catalogue =
      "<properties><sprites_properties>"
      "<sprite name=\"worker\" path=\"data/w.png\" quality=\"7\" anim=\"yes\" frames=\"2\" "
      "time=\"400\" localized=\"true\"/>"
      "</sprites_properties></properties>";
  static_cast<cResManagerImpl*>(GetResManager())
      ->LoadFromMemory(catalogue.data(), catalogue.size());
  CBaseSprite* s = GetSprite("worker");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->FrameCount(), 2);
  EXPECT_EQ(s->Period(), 400);
  EXPECT_TRUE(s->Localized());
  EXPECT_EQ(s->Quality(), 0);  // the default quality, not the record's
  EXPECT_EQ(FindRegisteredSprite("data/w.png"), s);
  // A second use finds the registered path; the record is not applied again.
  SetSpriteAnimation(s, 100, 4);
  EXPECT_EQ(GetSprite("worker"), s);
  EXPECT_EQ(s->FrameCount(), 4);
  EXPECT_EQ(s->References(), 2);
  ReleaseSprite(s);
  ReleaseSprite(s);
}

TEST_F(Sprites, UnnamedSpritesTakeCounterKeysAndTakenKeysStayOut) {
  auto* first = new CBaseSprite;
  auto* second = new CBaseSprite;
  EXPECT_EQ(InitMemorySprite(first, 16, 8), first);
  EXPECT_EQ(InitMemorySprite(second, 4, 4), second);
  EXPECT_EQ(FindRegisteredSprite("0"), first);
  EXPECT_EQ(FindRegisteredSprite("1"), second);
  ASSERT_EQ(first->FrameCount(), 1);
  const SpritePiece& piece = (*first->Frame(0))[0];
  EXPECT_EQ(piece.texture, nullptr);
  EXPECT_EQ(piece.Width(), 16);
  EXPECT_EQ(piece.Height(), 8);
  EXPECT_EQ(first->FullHeight(), 8);

  // A second sprite under a taken name stays out and is not released by
  // ReleaseSprite (it is not the registry's).
  CBaseSprite outsider;
  EXPECT_FALSE(RegisterSprite("0", &outsider));
  EXPECT_FALSE(IsSpriteRegistered(&outsider));
  ReleaseSprite(&outsider);
  EXPECT_EQ(outsider.References(), 1);
  ReleaseSprite(first);
  ReleaseSprite(second);
}

TEST_F(Sprites, SplitFramesCutsBandsOfTheFullHeight) {
  // A non-power-of-two image: one atlas piece with a border.
  ASSERT_TRUE(WritePngFile("tall.png", 6, 10, PngKind::kRgba, Pattern));
  CBaseSprite* s = GetSprite("tall.png");
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(s->FrameCount(), 1);
  const SpritePiece whole = (*s->Frame(0))[0];
  EXPECT_EQ(whole.borderX, 1);
  const int before = whole.texture->References();

  // 10 / 4 = 2.5 rounds to 2 (ties to even): bands 0-2, 2-4, 4-6, 6-8; the
  // last two rows belong to no frame.
  s->SplitFrames(400, 4);
  EXPECT_EQ(s->FrameCount(), 4);
  EXPECT_EQ(s->GetHeight(), 2);
  EXPECT_EQ(s->Period(), 400);
  EXPECT_EQ(s->RequestedPeriod(), 400);
  EXPECT_EQ(s->RequestedFrameCount(), 4);
  for (int i = 0; i < 4; ++i) {
    ASSERT_EQ(s->Frame(i)->size(), 1u) << i;
    const SpritePiece& p = (*s->Frame(i))[0];
    EXPECT_EQ(p.originX, 0);
    EXPECT_EQ(p.originY, 0);
    EXPECT_EQ(p.left, whole.left);
    EXPECT_EQ(p.right, whole.right);
    EXPECT_EQ(p.top, whole.top + 2 * i) << i;
    EXPECT_EQ(p.bottom, whole.top + 2 * i + 2) << i;
    EXPECT_EQ(p.texture, whole.texture);
  }
  // One reference for each new piece, the old piece's given back.
  EXPECT_EQ(whole.texture->References(), before + 3);
  // Frame 2 shows rows 4 and 5 of the image.
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 6; ++x) EXPECT_EQ(FramePixels(s, 2)[y * 6 + x], Pattern(x, 4 + y));
  }

  // The same count changes nothing; 0 or fewer frames, or more than 32767, are
  // refused.
  const std::vector<uint32_t> frame1 = FramePixels(s, 1);
  for (int n : {4, 0, -3, INT_MIN, 32768, INT_MAX}) {
    s->SplitFrames(100, n);
    EXPECT_EQ(s->FrameCount(), 4) << n;
    EXPECT_EQ(s->GetHeight(), 2) << n;
    EXPECT_EQ(FramePixels(s, 1), frame1) << n;
  }
  EXPECT_EQ(s->RequestedFrameCount(), 4);
  ReleaseSprite(s);
  EXPECT_EQ(TextureLibCount(), 0);
}

TEST_F(Sprites, SplitIntoFramesOfATallImageAndBackIntoOne) {
  ASSERT_TRUE(WritePngFile("strip.png", 100, 400, PngKind::kRgb, Pattern));
  CBaseSprite* s = GetSprite("strip.png");
  ASSERT_NE(s, nullptr);
  s->SplitFrames(1000, 4);
  ASSERT_EQ(s->FrameCount(), 4);
  EXPECT_EQ(s->GetHeight(), 100);
  for (int i = 0; i < 4; ++i) {
    const std::vector<uint32_t> pixels = FramePixels(s, i);
    EXPECT_EQ(pixels[0], Pattern(0, 100 * i)) << i;
    EXPECT_EQ(pixels[99 * 100 + 99], Pattern(99, 100 * i + 99)) << i;
  }
  // Time picks the frame.
  EXPECT_EQ(s->GetFrameAtTime(1250), 1);
  EXPECT_EQ(s->GetFrameAtTime(-250), 1);
  // After a device reset the sprite loads as one frame and is split again.
  Device()->SimulateStatus(platform::DeviceStatus::NotReset);
  ASSERT_TRUE(grBeginFrame());
  grEndFrame(nullptr, nullptr);
  ASSERT_EQ(s->FrameCount(), 4);
  EXPECT_EQ(FramePixels(s, 3)[99 * 100 + 99], Pattern(99, 399));
  ReleaseSprite(s);
}

// Whether every cell the sprite's pieces reserve in their atlases is marked used.
bool PiecesHoldTheirCells(CSprite* sprite) {
  for (int f = 0; f < sprite->FrameCount(); ++f) {
    for (const SpritePiece& piece : *sprite->Frame(f)) {
      const AtlasRect r = piece.ReservedRect();
      for (int row = r.y0 / 8; row < (r.y1 + 7) / 8; ++row) {
        for (int col = r.x0 / 8; col < (r.x1 + 7) / 8; ++col) {
          if (!piece.texture->SlotMap().IsUsed(col, row)) return false;
        }
      }
    }
  }
  return true;
}

TEST_F(Sprites, SplitSpritesGiveEveryAtlasCellBack) {
  // A small sprite keeps the shared atlas alive between the loads.
  ASSERT_TRUE(WritePngFile("keeper.png", 6, 10, PngKind::kRgba, Pattern));
  ASSERT_TRUE(WritePngFile("strip.png", 16, 250, PngKind::kRgba, Pattern));
  CBaseSprite* keeper = GetSprite("keeper.png");
  ASSERT_NE(keeper, nullptr);
  const gTextureSlotMap& cells = (*keeper->Frame(0))[0].texture->SlotMap();
  const int32_t free = cells.FreeCells();
  // 250 / 20 = 12.5 rounds to 12: rows 240 to 249 belong to no frame. A
  // split sprite split again cuts its frames where they lie in the image:
  // from 25 frames of 10 rows to 20, the last old frame is in no new one
  // but shares a cell row with the new last frame.
  for (const std::vector<int32_t>& splits :
       {std::vector<int32_t>{20}, std::vector<int32_t>{25, 20}, std::vector<int32_t>{20, 1}}) {
    CBaseSprite* strip = GetSprite("strip.png");
    ASSERT_NE(strip, nullptr);
    ASSERT_EQ((*strip->Frame(0))[0].texture, (*keeper->Frame(0))[0].texture);
    for (int32_t n : splits) {
      strip->SplitFrames(100, n);
      EXPECT_TRUE(PiecesHoldTheirCells(strip)) << n;
    }
    if (splits.back() == 20) {
      // Frame 3 shows rows 36 to 47 (from old frames 3 and 4 after 25).
      const std::vector<uint32_t> frame3 = FramePixels(strip, 3);
      for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 16; ++x) ASSERT_EQ(frame3[y * 16 + x], Pattern(x, 36 + y)) << y;
      }
    }
    ReleaseSprite(strip);
    EXPECT_EQ(cells.FreeCells(), free) << splits.front() << " then " << splits.back();
  }
  ReleaseSprite(keeper);
}

TEST(SpriteFrames, FrameAtTime) {
  struct Case {
    int32_t period, frames, time, want;
  } cases[] = {
      {0, 4, 1250, 0},        {1000, 4, 1250, 1}, {1000, 4, -250, 1},    {1000, 4, 0, 0},
      {1000, 4, 999, 3},      {1000, 4, 1000, 0}, {1000, 4, INT_MIN, 2}, {1000, 4, INT_MAX, 2},
      {65535, 7, INT_MIN, 3}, {1, 3, INT_MIN, 0}, {70000, 2, 4463, 1},  // the period is kept in 16
                                                                        // bits: 4464
  };
  for (const Case& c : cases) {
    CBaseSprite s;  // without a name it has nothing to load
    s.SplitFrames(c.period, c.frames);
    EXPECT_EQ(s.GetFrameAtTime(c.time), c.want) << c.period << " " << c.time;
  }
}

TEST_F(Sprites, ImagesGoToRegularTexturesOrAtlases) {
  ASSERT_TRUE(WritePngFile("pow2.png", 64, 32, PngKind::kRgb, Pattern));
  ASSERT_TRUE(WritePngFile("wide.png", 600, 300, PngKind::kRgba, Pattern));
  ASSERT_TRUE(WritePngFile("huge.png", 1020, 1020, PngKind::kRgb, Pattern));

  CBaseSprite* pow2 = GetSprite("pow2.png");
  ASSERT_NE(pow2, nullptr);
  ASSERT_EQ(pow2->Frame(0)->size(), 1u);
  const SpritePiece& regular = (*pow2->Frame(0))[0];
  EXPECT_FALSE(regular.texture->IsAtlas());
  EXPECT_EQ(regular.texture, TextureLibFind("pow2.png"));
  EXPECT_EQ(regular.borderX, 0);
  EXPECT_EQ(regular.Width(), 64);
  EXPECT_EQ(regular.Height(), 32);
  EXPECT_EQ(FramePixels(pow2, 0), ImagePixels(64, 32, Pattern));

  // 600 x 300: tiles of at most 510 x 510 (512 less the border on each side).
  CBaseSprite* wide = GetSprite("wide.png");
  ASSERT_NE(wide, nullptr);
  ASSERT_EQ(wide->Frame(0)->size(), 2u);
  struct Want {
    int originX, originY, w, h;
  } wantWide[] = {{0, 0, 510, 300}, {510, 0, 90, 300}};
  for (size_t i = 0; i < 2; ++i) {
    const SpritePiece& p = (*wide->Frame(0))[i];
    EXPECT_EQ(p.originX, wantWide[i].originX) << i;
    EXPECT_EQ(p.originY, wantWide[i].originY) << i;
    EXPECT_EQ(p.Width(), wantWide[i].w) << i;
    EXPECT_EQ(p.Height(), wantWide[i].h) << i;
    EXPECT_EQ(p.borderX, 1);
    EXPECT_TRUE(p.texture->IsAtlas());
    EXPECT_TRUE(p.texture->SlotMap().HasBitmap()) << i;  // shared atlases
  }
  EXPECT_EQ(FramePixels(wide, 0), ImagePixels(600, 300, Pattern));

  // 1020 x 1020: four full tiles, each in an atlas of its own.
  CBaseSprite* huge = GetSprite("huge.png");
  ASSERT_NE(huge, nullptr);
  ASSERT_EQ(huge->Frame(0)->size(), 4u);
  std::set<CBaseTexture*> textures;
  const int origins[4][2] = {{0, 0}, {510, 0}, {0, 510}, {510, 510}};
  for (size_t i = 0; i < 4; ++i) {
    const SpritePiece& p = (*huge->Frame(0))[i];
    EXPECT_EQ(p.originX, origins[i][0]);
    EXPECT_EQ(p.originY, origins[i][1]);
    EXPECT_EQ(p.Width(), 510);
    EXPECT_EQ(p.Height(), 510);
    EXPECT_FALSE(p.texture->SlotMap().HasBitmap());
    EXPECT_EQ(p.texture->References(), 1);
    textures.insert(p.texture);
  }
  EXPECT_EQ(textures.size(), 4u);
  EXPECT_EQ(FramePixels(huge, 0), ImagePixels(1020, 1020, Pattern));

  ReleaseSprite(pow2);
  ReleaseSprite(wide);
  ReleaseSprite(huge);
  EXPECT_EQ(TextureLibCount(), 0);
}

TEST_F(Sprites, AtlasBordersRepeatTheNeighbouringPixels) {
  // Two sprites share one atlas; each piece's border repeats the image's
  // edge pixels (the piece covers the whole image).
  ASSERT_TRUE(WritePngFile("a.png", 3, 5, PngKind::kRgba, Pattern));
  ASSERT_TRUE(WritePngFile("b.png", 7, 3, PngKind::kRgba, Pattern));
  CBaseSprite* a = GetSprite("a.png");
  CBaseSprite* b = GetSprite("b.png");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  const SpritePiece& pa = (*a->Frame(0))[0];
  const SpritePiece& pb = (*b->Frame(0))[0];
  EXPECT_EQ(pa.texture, pb.texture);
  EXPECT_EQ(TextureLibCount(), 1);
  for (const auto* s : {&pa, &pb}) {
    const int w = s->Width(), h = s->Height();
    for (int y = -1; y <= h; ++y) {
      for (int x = -1; x <= w; ++x) {
        const int ix = std::clamp(x, 0, w - 1), iy = std::clamp(y, 0, h - 1);
        EXPECT_EQ(Texel(s->texture, s->left + x, s->top + y), Pattern(ix, iy)) << x << "," << y;
      }
    }
  }
  // Unloading gives the cells back: a reload lands in the same place.
  const int16_t left = pb.left, top = pb.top;
  b->Unload();
  EXPECT_EQ(b->FrameCount(), 0);
  EXPECT_EQ(b->GetWidth(), 7);  // the size stays
  b->EnsureLoaded();
  EXPECT_EQ((*b->Frame(0))[0].left, left);
  EXPECT_EQ((*b->Frame(0))[0].top, top);
  ReleaseSprite(a);
  ReleaseSprite(b);
}

TEST_F(Sprites, PiecesOfALargeImageRepeatTheirNeighboursAcrossTheCut) {
  ASSERT_TRUE(WritePngFile("cut.png", 520, 4, PngKind::kRgb, Pattern));
  CBaseSprite* s = GetSprite("cut.png");
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(s->Frame(0)->size(), 2u);
  const SpritePiece& first = (*s->Frame(0))[0];
  const SpritePiece& second = (*s->Frame(0))[1];
  // The border right of the first piece holds the second piece's first
  // column, and the other way round.
  for (int y = 0; y < 4; ++y) {
    EXPECT_EQ(Texel(first.texture, first.right, first.top + y), Pattern(510, y));
    EXPECT_EQ(Texel(second.texture, second.left - 1, second.top + y), Pattern(509, y));
  }
  ReleaseSprite(s);
}

TEST_F(Sprites, AlphaImagesBesideTheImage) {
  EXPECT_EQ(DerivedAlphaName("data/ui/button.png"), "data/ui/_button.tga");
  EXPECT_EQ(DerivedAlphaName("data\\ui\\button.jpg"), "data\\ui/_button.tga");
  EXPECT_EQ(DerivedAlphaName("button.png"), "_button.tga");

  auto grey = [](int x, int y) -> uint32_t { return static_cast<uint32_t>(x * 40 + y); };
  ASSERT_TRUE(WritePngFile("data/ui/button.png", 6, 3, PngKind::kRgb, Pattern));
  ASSERT_TRUE(sprite_test::WriteGreyTga("data/ui/_button.tga", 6, 3, grey));
  testing_support::MessageBoxRecorder boxes;
  CBaseSprite* s = GetSprite("data/ui/button.png");
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(boxes.Requests().empty());
  const SpritePiece& p = (*s->Frame(0))[0];
  ASSERT_NE(p.texture->Format(), nullptr);
  EXPECT_EQ(p.texture->Format()->bitsA, 8);
  const std::vector<uint32_t> pixels = FramePixels(s, 0);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 6; ++x) {
      EXPECT_EQ(pixels[y * 6 + x], (Pattern(x, y) & 0xFFFFFF) | grey(x, y) << 24);
    }
  }
  ReleaseSprite(s);

  // Named explicitly, and of another size: dropped after a message box.
  ASSERT_TRUE(WritePngFile("plain.png", 6, 3, PngKind::kRgb, Pattern));
  ASSERT_TRUE(sprite_test::WriteGreyTga("masks/small.tga", 5, 3, grey));
  CBaseSprite* mismatch = GetSprite("plain.png", "masks/small.tga");
  ASSERT_NE(mismatch, nullptr);
  ASSERT_EQ(boxes.Requests().size(), 1u);
  EXPECT_EQ(boxes.Requests()[0].text, "plain.png");
  EXPECT_EQ(boxes.Requests()[0].caption, "size of texture != size of alpha");
  EXPECT_EQ((*mismatch->Frame(0))[0].texture->Format()->bitsA, 0);
  EXPECT_EQ(FramePixels(mismatch, 0), ImagePixels(6, 3, Pattern));
  ReleaseSprite(mismatch);

  // An alpha image alone serves as the image.
  ASSERT_TRUE(sprite_test::WriteGreyTga("_ghost.tga", 4, 2, grey));
  CBaseSprite* ghost = GetSprite("ghost.png");
  ASSERT_NE(ghost, nullptr);
  EXPECT_EQ(ghost->GetWidth(), 4);
  EXPECT_EQ(ghost->GetHeight(), 2);
  EXPECT_EQ(FramePixels(ghost, 0)[5] >> 24, grey(1, 1));
  ReleaseSprite(ghost);
  // A 32-bit image never reads an alpha image.
  ASSERT_TRUE(WritePngFile("own.png", 4, 4, PngKind::kRgba, Pattern));
  ASSERT_TRUE(sprite_test::WriteGreyTga("_own.tga", 3, 3, grey));
  CBaseSprite* own = GetSprite("own.png");
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(boxes.Requests().size(), 1u);
  ReleaseSprite(own);
}

TEST_F(Sprites, MissingImagesAndSiblings) {
  testing_support::MessageBoxRecorder boxes;
  EXPECT_EQ(GetSprite("data/none.png"), nullptr);
  ASSERT_EQ(boxes.Requests().size(), 1u);
  EXPECT_EQ(boxes.Requests()[0].text, "data/none.png");
  EXPECT_EQ(boxes.Requests()[0].caption, "Sprite file was not found");
  EXPECT_EQ(SpriteRegistryCount(), 0);
  EXPECT_EQ(CSprite::LiveSpriteCount(), 0);

  // A "pvr" name, or a missing file, is served by a sibling.
  ASSERT_TRUE(WritePngFile("data/tex.png", 4, 4, PngKind::kRgb, Pattern));
  CBaseSprite* pvr = GetSprite("data/tex.pvr");
  ASSERT_NE(pvr, nullptr);
  EXPECT_EQ(pvr->GetWidth(), 4);
  CBaseSprite* jpg = GetSprite("data/tex.jpg");
  ASSERT_NE(jpg, nullptr);
  EXPECT_NE(jpg, pvr);
  EXPECT_EQ(boxes.Requests().size(), 1u);
  ReleaseSprite(pvr);
  ReleaseSprite(jpg);

  // Broken image files fail as missing ones do, but their box says that the
  // file is there and names the one that could not be read.
  ASSERT_TRUE(testing_support::WriteFile("bad.png", "\x89PNG\r\n\x1a\n truncated"));
  const image_test::Bytes good = sprite_test::MakePng(16, 16, PngKind::kRgb, Pattern);
  ASSERT_TRUE(
      sprite_test::WriteBytes("short.png", image_test::Bytes(good.begin(), good.begin() + 60)));
  ASSERT_TRUE(testing_support::WriteFile("data/broken.png", "not a picture"));
  const struct {
    const char* sprite;
    const char* named;
  } broken[] = {
      {"bad.png", "bad.png"}, {"short.png", "short.png"}, {"data/broken.pvr", "data/broken.png"}};
  for (const auto& c : broken) {
    SCOPED_TRACE(c.sprite);
    const size_t before = boxes.Requests().size();
    EXPECT_EQ(GetSprite(c.sprite), nullptr);
    ASSERT_EQ(boxes.Requests().size(), before + 1);
    EXPECT_EQ(boxes.Requests().back().caption, "Sprite file could not be read");
    EXPECT_EQ(boxes.Requests().back().text, c.named);
  }
}

// Memory that runs out refuses what needed it with a line, as a damaged file
// is refused, but without a box (the file is not at fault) and without
// looking for the file's siblings: an image whose pixels cannot be had gives
// no sprite, a sprite whose atlas cannot be had draws nothing. Once memory
// is there again the same files load.
TEST_F(Sprites, MemoryThatRunsOutRefusesWithALine) {
  ASSERT_TRUE(WritePngFile("data/a.png", 8, 8, PngKind::kRgba, Pattern));
  // Not a power of two: it goes to an atlas.
  ASSERT_TRUE(WritePngFile("data/b.png", 6, 5, PngKind::kRgba, Pattern));
  SetUserFolderSettings(u"", testing_support::FreshFolderName("Sprite Memory"));
  SetLogEnabled(true);
  testing_support::MessageBoxRecorder boxes;
  {
    // Less than the file: its read is refused.
    const platform::RefuseBlocksAbove refuse(16);
    EXPECT_EQ(GetSprite("data/a.png"), nullptr);
  }
  CBaseSprite* b = nullptr;
  {
    // The picture fits; the 512 x 512 atlas does not.
    const platform::RefuseBlocksAbove refuse(64 * 1024);
    b = GetSprite("data/b.png");
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->Frame(0) == nullptr || b->Frame(0)->empty());
    EXPECT_EQ(TextureLibCount(), 0);
  }
  LogClose();
  SetLogEnabled(false);
  EXPECT_TRUE(boxes.Requests().empty());
  const std::string log =
      testing_support::ReadFile(platform::NativePath(JoinPath(GetTempFolder(), "gerr.log")));
  EXPECT_NE(log.find("Sprite data/a.png not loaded: memory ran out"), std::string::npos) << log;
  EXPECT_EQ(log.find("data/a.jpg"), std::string::npos) << log;
  EXPECT_NE(log.find("Texture of 512 x 512 refused: memory ran out"), std::string::npos) << log;
  ReleaseSprite(b);
  const struct {
    const char* name;
    int w, h;
  } files[] = {{"data/a.png", 8, 8}, {"data/b.png", 6, 5}};
  for (const auto& f : files) {
    CBaseSprite* sprite = GetSprite(f.name);
    ASSERT_NE(sprite, nullptr) << f.name;
    EXPECT_EQ(FramePixels(sprite, 0), ImagePixels(f.w, f.h, Pattern)) << f.name;
    ReleaseSprite(sprite);
  }
}

TEST_F(Sprites, FileTexturesGrowToPowersOfTwo) {
  ASSERT_TRUE(WritePngFile("odd.png", 5, 3, PngKind::kRgba, Pattern));
  SpritePiece piece;
  EXPECT_FALSE(AttachFileTexture("odd.png", &piece, false));
  EXPECT_EQ(piece.texture, nullptr);
  ASSERT_TRUE(AttachFileTexture("odd.png", &piece, true));
  EXPECT_EQ(piece.texture->Width(), 8);
  EXPECT_EQ(piece.texture->Height(), 4);
  EXPECT_EQ(piece.Width(), 5);
  EXPECT_EQ(piece.Height(), 3);
  EXPECT_EQ(Texel(piece.texture, 4, 2), Pattern(4, 2));
  // The library's texture of that name serves the next piece whole.
  SpritePiece again;
  ASSERT_TRUE(AttachFileTexture("ODD.png", &again, false));
  EXPECT_EQ(again.texture, piece.texture);
  EXPECT_EQ(again.Width(), 8);
  EXPECT_EQ(piece.texture->References(), 2);
  again.Release();
  piece.Release();
  EXPECT_EQ(TextureLibCount(), 0);
  EXPECT_EQ(NextPowerOfTwo(0), 1u);
  EXPECT_EQ(NextPowerOfTwo(1), 1u);
  EXPECT_EQ(NextPowerOfTwo(5), 8u);
  EXPECT_EQ(NextPowerOfTwo(512), 512u);
}

TEST_F(Sprites, DeveloperDumpReloadsAndListsTheRegisteredSprites) {
  ASSERT_TRUE(WritePngFile("data/a.png", 8, 4, PngKind::kRgba, Pattern));
  ASSERT_TRUE(WritePngFile("data/b.png", 6, 10, PngKind::kRgb, Pattern));
  CBaseSprite* a = GetSprite("data/a.png");
  CBaseSprite* b = GetSprite("data/b.png");
  ASSERT_NE(b, nullptr);
  b->SplitFrames(100, 2);
  b->Unload();
  SetUserFolderSettings(u"", u"Sprite Test");
  SetLogEnabled(true);
  grDBGOut();
  LogClose();
  SetLogEnabled(false);
  const std::string log =
      testing_support::ReadFile(platform::NativePath(JoinPath(GetTempFolder(), "gerr.log")));
  EXPECT_NE(log.find("Sprite[0]: 8x4x1   data/a.png"), std::string::npos) << log;
  EXPECT_NE(log.find("Sprite[1]: 6x5x2   data/b.png"), std::string::npos) << log;
  EXPECT_TRUE(b->IsLoaded());
  ReleaseSprite(a);
  ReleaseSprite(b);
}

TEST(SpritePaths, OwnedPathParts) {
  EXPECT_EQ(ChangeFileExt("data/fx/spark.png", "xml"), "data/fx/spark.xml");
  EXPECT_EQ(ChangeFileExt("data.d/fx", "xml"), "data.d/fx.xml");
  EXPECT_EQ(ExtractFilePath("data\\ui/b.png"), "data\\ui/");
  EXPECT_EQ(ExtractFilePath("b.png"), "");
  EXPECT_EQ(ExtractFilePath(nullptr), "");
  EXPECT_STREQ(FileNamePart("data/ui\\b.png"), "b.png");
  EXPECT_EQ(FileNamePart("data/ui/"), nullptr);
  EXPECT_EQ(FileNamePart(""), nullptr);
  EXPECT_EQ(FileTitle("data/ui/b.tar.gz"), "b");
  EXPECT_EQ(FileTitle("data/"), "");
  // Longer than the 255 characters a fixed buffer would hold.
  const std::string deep = std::string(300, 'a') + "/" + std::string(300, 'B') + ".png";
  EXPECT_EQ(ChangeFileExt(deep, "tga").size(), deep.size());
  EXPECT_EQ(ExtractFilePath(deep.c_str()).size(), 301u);
  EXPECT_EQ(FileTitle(deep.c_str()), std::string(300, 'B'));
  std::string text = "Data/UI\xC3\x89";
  LowerCaseAscii(&text);
  EXPECT_EQ(text, "data/ui\xC3\x89");
  EXPECT_EQ(NormaliseSpriteKey("Data/UI/A.png"), "data\\ui\\a.png");
  EXPECT_EQ(GetPathId("Data/UI/A.png"), GetPathId("data\\ui\\a.png"));
}

}  // namespace
