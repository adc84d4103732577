// Textures on the recording device: the atlas cell map, the library's names
// and order, pieces and their references, upload with border replication,
// the back buffer's surfaces, device loss and the developer dump.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/base/singleton.h"
#include "engine/core/base/text.h"
#include "engine/core/files/folders.h"
#include "engine/core/files/log.h"
#include "engine/render/graphics/graphics.h"
#include "engine/render/graphics/managed_resource.h"
#include "engine/render/graphics/texture_lib.h"
#include "engine/render/graphics/texture_names.h"
#include "engine/render/image/image_tga.h"
#include "platform/graphics/graphics_recording.h"
#include "platform/system/paths.h"
#include "support/test_support.h"

namespace {

using platform::PixelFormat;
using platform::RecordingDevice;
using platform::RecordingDriver;

int gTextureWindowTag = 0;

class Textures : public ::testing::Test {
 protected:
  void SetUp() override {
    grSetDriverFactory([this] {
      auto driver = std::make_unique<RecordingDriver>();
      driver->displayMode = {1024, 768, format_};
      driver->caps = {2048, 2048, true, true, true};
      driver->supportedFormats = {PixelFormat::A8R8G8B8, PixelFormat::X8R8G8B8,
                                  PixelFormat::A4R4G4B4, PixelFormat::R5G6B5};
      return driver;
    });
    GraphicsShellHooks shell;
    shell.applicationWindow = [] {
      return static_cast<platform::DeviceWindow>(&gTextureWindowTag);
    };
    grSetShellHooks(shell);
    InstallTextureHooks();
    ASSERT_EQ(grInit(1024, 768, 32, false, 0), kGrInitOk);
  }
  void TearDown() override {
    grDone(false);
    EXPECT_EQ(TextureLibCount(), 0);
    grSetDriverFactory(nullptr);
    grSetShellHooks({});
    grSetResourceHooks({});
  }
  RecordingDevice* Device() { return static_cast<RecordingDevice*>(grDevice()); }
  const TextureFormat* Alpha() { return grChooseTextureFormat(true, false); }

  PixelFormat format_ = PixelFormat::X8R8G8B8;
};

// Runs the test in a fresh working folder, where data names and the dump's
// files land.
class WorkFolder {
 public:
  WorkFolder() : path_(testing_support::MakeTempFolder("work")) {
    char here[4096];
    if (getcwd(here, sizeof here)) previous_ = here;
    EXPECT_EQ(chdir(path_.c_str()), 0);
    platform::InvalidatePathCache();
  }
  ~WorkFolder() {
    DestroyAllSingletons();
    EXPECT_EQ(chdir(previous_.c_str()), 0);
  }
  const std::string& Path() const { return path_; }

 private:
  std::string path_, previous_;
};

AtlasRect Request(int w, int h) {
  return {0, 0, static_cast<uint16_t>(w), static_cast<uint16_t>(h)};
}

TEST(TextureSlotMap, FirstFitFullAndReuse) {
  gTextureSlotMap map;
  map.Create(64, 64);  // 8 x 8 cells
  ASSERT_EQ(map.FreeCells(), 64);
  struct Step {
    int w, h;
    bool placed;
    int x0, y0;
    int freeAfter;
  } steps[] = {
      {1, 1, true, 0, 0, 63},     // one cell
      {9, 8, true, 8, 0, 61},     // two cells, right of the first
      {9, 8, true, 24, 0, 59},    // same size lands to its right
      {64, 8, true, 0, 8, 51},    // a whole row goes below
      {40, 48, true, 0, 16, 21},  // first fit, top to bottom
      {32, 48, false, 0, 0, 21},  // fewer than 24 free cells are enough in count, not in shape
      {24, 56, false, 0, 0, 21},  // taller than any free column run
      {65, 8, false, 0, 0, 21},   // wider than the atlas
  };
  for (const Step& s : steps) {
    AtlasRect r = Request(s.w, s.h);
    ASSERT_EQ(map.FindFree(r), s.placed) << s.w << "x" << s.h;
    if (s.placed) {
      EXPECT_EQ(r.x0, s.x0) << s.w << "x" << s.h;
      EXPECT_EQ(r.y0, s.y0) << s.w << "x" << s.h;
      EXPECT_EQ(r.x1 - r.x0, s.w);
      map.MarkUsed(r);
    }
    EXPECT_EQ(map.FreeCells(), s.freeAfter) << s.w << "x" << s.h;
  }
  // Marking cells already used changes no count.
  map.MarkUsed({0, 0, 8, 8});
  EXPECT_EQ(map.FreeCells(), 21);
  // The freed two-cell area is the first place a fitting request finds.
  map.MarkFree({8, 0, 24, 8});
  EXPECT_EQ(map.FreeCells(), 23);
  AtlasRect again = Request(16, 8);
  ASSERT_TRUE(map.FindFree(again));
  EXPECT_EQ(again.x0, 8);
  EXPECT_EQ(again.y0, 0);
  // A full map refuses even a single cell.
  map.MarkUsed({0, 0, 64, 64});
  AtlasRect one = Request(1, 1);
  EXPECT_EQ(map.FreeCells(), 0);
  EXPECT_FALSE(map.FindFree(one));
}

TEST(TextureNames, NormalisedPartsOfPaths) {
  EXPECT_EQ(NormalizedFileName("Data/UI/Button\xC3\x89.PNG"), "data\\ui\\button\xC3\x89.png");
  EXPECT_EQ(GetPathId("DATA/a.png"), GetPathId("data\\A.PNG"));
  EXPECT_EQ(GetPathId(""), 0u);
  EXPECT_EQ(ExtractFileName("data\\ui/b.png"), "b.png");
  EXPECT_EQ(ExtractFileName("data/ui/"), "");
  std::string folder;
  EXPECT_TRUE(CopyFolderPart("data/ui\\b.png", &folder));
  EXPECT_EQ(folder, "data/ui");
  EXPECT_TRUE(CopyFolderPart("b.png", &folder));
  EXPECT_EQ(folder, "");
  EXPECT_FALSE(CopyFolderPart("data/", &folder));
  EXPECT_FALSE(CopyFolderPart(nullptr, &folder));
}

TEST_F(Textures, LibraryNamesAliasAndCountInOrder) {
  CBaseTexture* a = GetOrCreateRegularTexture("Data/UI/Back.png", 64, 32, Alpha(), true);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(GetOrCreateRegularTexture("data\\ui\\BACK.PNG", 64, 32, Alpha(), true), a);
  EXPECT_EQ(TextureLibFind("DATA/ui/back.png"), a);
  EXPECT_EQ(a->References(), 0);  // the pieces that use it count, not the lookups
  EXPECT_EQ(static_cast<CRegularTexture*>(a)->PathId(), GetPathId("data/ui/back.png"));
  // Sides the device refuses make no texture and no entry.
  EXPECT_EQ(GetOrCreateRegularTexture("odd.png", 48, 32, Alpha(), true), nullptr);
  EXPECT_EQ(TextureLibFind("odd.png"), nullptr);

  CBaseTexture* atlases[3];
  for (CBaseTexture*& atlas : atlases) {
    atlas = CreateAtlasTexture(512, 512, Alpha());
    ASSERT_NE(atlas, nullptr);
  }
  EXPECT_EQ(TextureLibFind("0"), atlases[0]);
  EXPECT_EQ(TextureLibFind("2"), atlases[2]);
  std::vector<CBaseTexture*> order;
  TextureLibForEach([&](CBaseTexture* t) { order.push_back(t); });
  EXPECT_EQ(order, (std::vector<CBaseTexture*>{a, atlases[0], atlases[1], atlases[2]}));
  EXPECT_FALSE(TextureLibAdd("DATA\\UI\\back.png", atlases[0]));  // already in
  // A name that is taken stays with its texture: the library would lose
  // track of the one it held.
  CBaseTexture other(16, 16, Alpha());
  EXPECT_FALSE(TextureLibAdd("data/ui/BACK.png", &other));
  EXPECT_EQ(TextureLibFind("data/ui/back.png"), a);
  EXPECT_EQ(TextureLibCount(), 4);
  // A texture made elsewhere gets its device texture and the next generated
  // name; one the device refuses is deleted.
  CBaseTexture* attached = AttachDeviceTexture(new CBaseTexture(16, 16, Alpha()));
  ASSERT_NE(attached, nullptr);
  EXPECT_EQ(TextureLibFind("3"), attached);
  EXPECT_EQ(AttachDeviceTexture(new CBaseTexture(12, 16, Alpha())), nullptr);
  EXPECT_TRUE(TextureLibRemove(attached));

  // A texture a piece still uses is not deleted.
  std::vector<SpriteFrame> frames;
  ASSERT_TRUE(a->AllocRect(0, -1, frames, 0, 0, 64, 32, 0, 0, true));
  EXPECT_FALSE(TextureLibRemove(a));
  EXPECT_EQ(TextureLibFind("data/ui/back.png"), a);
  frames[0][0].Release();  // the last reference: gone
  EXPECT_EQ(TextureLibFind("data/ui/back.png"), nullptr);
  EXPECT_TRUE(TextureLibRemove(atlases[1]));
  EXPECT_EQ(TextureLibCount(), 2);
}

TEST_F(Textures, PiecesInAnAtlasAndTheLastReleaseDeletesIt) {
  CBaseTexture* atlas = CreateAtlasTexture(512, 512, Alpha());
  ASSERT_NE(atlas, nullptr);
  EXPECT_TRUE(atlas->IsAtlas());
  atlas->SlotMap().Create(512, 512);
  std::vector<SpriteFrame> frames;
  // A 30 x 14 frame rectangle at (10, 20) with a border of 1: 32 x 16 reserved.
  ASSERT_TRUE(atlas->AllocRect(1, -1, frames, 10, 20, 40, 34, 1, 1, true));
  ASSERT_TRUE(atlas->AllocRect(1, -1, frames, 40, 20, 50, 30, 1, 1, true));
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_TRUE(frames[0].empty());
  ASSERT_EQ(frames[1].size(), 2u);
  const SpritePiece& p = frames[1][0];
  EXPECT_EQ(p.borderX, 1);
  EXPECT_EQ(p.originX, 10);
  EXPECT_EQ(p.originY, 20);
  EXPECT_EQ(p.left, 1);
  EXPECT_EQ(p.top, 1);
  EXPECT_EQ(p.right, 31);
  EXPECT_EQ(p.bottom, 15);
  EXPECT_EQ(frames[1][1].left, 33);  // the next free cell column, inside its border
  EXPECT_EQ(frames[1][1].right, 43);
  EXPECT_EQ(atlas->References(), 2);
  EXPECT_EQ(atlas->SlotMap().FreeCells(), 64 * 64 - 8 - 4);
  // An explicit index replaces that piece's texture reference.
  ASSERT_TRUE(atlas->AllocRect(1, 1, frames, 40, 20, 50, 30, 1, 1, false));
  EXPECT_EQ(atlas->References(), 2);

  frames[1][0].Release();
  EXPECT_EQ(TextureLibCount(), 1);
  EXPECT_EQ(atlas->SlotMap().FreeCells(), 64 * 64 - 4);
  frames[1][1].Release();
  EXPECT_EQ(TextureLibCount(), 0);  // deleted with its last piece
}

TEST_F(Textures, FullAtlasRefusesAndATextureWithoutCellsTakesItsCorner) {
  CBaseTexture* atlas = CreateAtlasTexture(512, 512, Alpha());
  ASSERT_NE(atlas, nullptr);
  std::vector<SpriteFrame> frames;
  // Without a cell bitmap the rectangle sits at the corner, whatever else is there.
  ASSERT_TRUE(atlas->AllocRect(0, -1, frames, 0, 0, 510, 510, 1, 1, true));
  EXPECT_EQ(frames[0][0].left, 1);
  atlas->SlotMap().Create(512, 512);
  ASSERT_TRUE(atlas->AllocRect(0, -1, frames, 0, 0, 510, 510, 1, 1, true));
  EXPECT_FALSE(atlas->AllocRect(0, -1, frames, 0, 0, 1, 1, 0, 0, true));
  EXPECT_EQ(frames[0].size(), 2u);
  for (SpritePiece& piece : frames[0]) piece.Release();
  EXPECT_EQ(TextureLibCount(), 0);
}

// Texel of a locked 32-bit texture as 0xAARRGGBB.
uint32_t Texel32(CBaseTexture* t, int x, int y) {
  int32_t pitch = 0;
  const uint8_t* texels = LockTexture(t, &pitch);
  uint32_t v = 0;
  std::memcpy(&v, texels + y * pitch + x * 4, 4);
  UnlockTexture(t);
  return v;
}

TEST_F(Textures, UploadPieceRepeatsTheEdgesIntoTheBorder) {
  CBaseTexture* t = CreateAtlasTexture(8, 8, Alpha());
  ASSERT_NE(t, nullptr);
  int32_t pitch = 0;
  uint8_t* texels = LockTexture(t, &pitch);
  ASSERT_NE(texels, nullptr);
  for (int y = 0; y < 8; ++y) std::memset(texels + y * pitch, 0x5A, 8 * 4);
  UnlockTexture(t);

  // A 3 x 2 image (red, green, blue, alpha bytes) at texels (2..4, 3..4),
  // border 1: the reserved area is (1..5, 2..5).
  const uint32_t img[2][3] = {{0x11223344, 0x55667788, 0x99AABBCC},
                              {0xDDEEFF00, 0x01020304, 0x05060708}};
  uint8_t rgba[2 * 3 * 4];
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) {
      const uint32_t v = img[y][x];  // 0xAARRGGBB
      uint8_t* p = rgba + (y * 3 + x) * 4;
      p[0] = static_cast<uint8_t>(v >> 16);
      p[1] = static_cast<uint8_t>(v >> 8);
      p[2] = static_cast<uint8_t>(v);
      p[3] = static_cast<uint8_t>(v >> 24);
    }
  }
  SpritePiece piece;
  piece.borderX = piece.borderY = 1;
  piece.left = 2;
  piece.top = 3;
  piece.right = 5;
  piece.bottom = 5;
  ASSERT_TRUE(t->UploadPiece(piece, rgba));
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      const bool inside = x >= 1 && x <= 5 && y >= 2 && y <= 5;
      const int sx = std::clamp(x - 2, 0, 2), sy = std::clamp(y - 3, 0, 1);
      const uint32_t want = inside ? img[sy][sx] : 0x5A5A5A5Au;
      EXPECT_EQ(Texel32(t, x, y), want) << x << "," << y;
    }
  }
  // A piece whose border would leave the texture is refused.
  piece.left = 0;
  EXPECT_FALSE(t->UploadPiece(piece, rgba));
}

TEST_F(Textures, UploadPieceIntoSixteenBits) {
  grDone(false);
  format_ = PixelFormat::R5G6B5;  // the next driver's display picks the 16-bit family
  ASSERT_EQ(grInit(1024, 768, 16, false, 0), kGrInitOk);
  const TextureFormat* f = Alpha();
  ASSERT_EQ(f->Format(), PixelFormat::A4R4G4B4);
  CBaseTexture* t = CreateAtlasTexture(4, 4, f);
  ASSERT_NE(t, nullptr);
  const uint8_t rgba[4] = {0xF1, 0x82, 0x3F, 0xC0};
  SpritePiece piece;
  piece.left = piece.top = 1;
  piece.right = piece.bottom = 2;
  ASSERT_TRUE(t->UploadPiece(piece, rgba));
  int32_t pitch = 0;
  const uint8_t* texels = LockTexture(t, &pitch);
  uint16_t v = 0;
  std::memcpy(&v, texels + pitch + 2, 2);
  UnlockTexture(t);
  EXPECT_EQ(v, 0xCF83);  // alpha, red, green, blue: the top four bits of each
}

TEST_F(Textures, DeviceLossAndShutdownEmptyTheLibrary) {
  struct Counted : gManagedResource {
    int restores = 0, unloads = 0;
    bool Restore() override { return ++restores > 0; }
    void Unload() override { ++unloads; }
  } resource;
  gResman::Register(&resource);
  gResman::RestoreAllResources();

  ASSERT_NE(CreateAtlasTexture(64, 64, Alpha()), nullptr);
  std::vector<SpriteFrame> frames;
  CBaseTexture* held = CreateAtlasTexture(64, 64, Alpha());
  ASSERT_TRUE(held->AllocRect(0, -1, frames, 0, 0, 8, 8, 0, 0, true));
  EXPECT_EQ(TextureLibCount(), 2);
  Device()->SimulateStatus(platform::DeviceStatus::NotReset);
  ASSERT_TRUE(grBeginFrame());
  grEndFrame(nullptr, nullptr);
  EXPECT_EQ(TextureLibCount(), 0);  // the sprites bring theirs back
  EXPECT_EQ(resource.unloads, 1);
  EXPECT_EQ(resource.restores, 2);
  EXPECT_EQ(Device()->counts.reset, 1);
  gResman::Unregister(&resource);
  frames.clear();  // their texture went with the device

  // The back buffer's surfaces are surface textures outside the library.
  auto* back = static_cast<CBackBuffer*>(grSetRenderTarget(nullptr));
  ASSERT_NE(back->ColourTexture(), nullptr);
  EXPECT_TRUE(back->ColourTexture()->IsDeviceSurface());
  EXPECT_EQ(back->ColourTexture()->Format(), nullptr);
  EXPECT_EQ(back->ColourTexture()->Width(), 1024);
  EXPECT_EQ(back->DepthTexture()->Height(), 768);
  EXPECT_TRUE(back->IsLoaded());
  grDone(false);
  EXPECT_EQ(TextureLibCount(), 0);
}

TEST_F(Textures, DumpWritesEveryTextureAsATgaFile) {
  WorkFolder folder;
  const std::string& work = folder.Path();

  CBaseTexture* rgba = CreateAtlasTexture(4, 2, Alpha());
  ASSERT_NE(CreateAtlasTexture(2, 2, grChooseTextureFormat(false, false)), nullptr);
  ASSERT_NE(rgba, nullptr);
  SpritePiece piece;
  piece.right = 4;
  piece.bottom = 2;
  std::vector<uint8_t> pixels;
  for (int i = 0; i < 8; ++i) pixels.insert(pixels.end(), {uint8_t(i * 30), 7, 9, uint8_t(i)});
  ASSERT_TRUE(rgba->UploadPiece(piece, pixels.data()));
  CSurfaceTexture noFormat(nullptr);

  SetUserFolderSettings(u"", u"Texture Test");
  SetLogEnabled(true);
  grDBGOut();
  EXPECT_FALSE(noFormat.Dump("none.tga"));
  LogClose();
  SetLogEnabled(false);
  const std::string log =
      testing_support::ReadFile(platform::NativePath(JoinPath(GetTempFolder(), "gerr.log")));
  EXPECT_NE(log.find("TextureLib[0]: 4x2 RGBA"), std::string::npos) << log;
  EXPECT_NE(log.find("TextureLib[1]: 2x2 RGB"), std::string::npos) << log;
  EXPECT_NE(log.find("File none.tga: unable to dump the file, because format is unknown!"),
            std::string::npos);
  EXPECT_EQ(testing_support::ListFolder(work), (std::vector<std::string>{"000.tga", "001.tga"}));

  // The file reads back upright with the uploaded pixels.
  cTGAImage tga;
  ASSERT_EQ(tga.LoadFile("000.tga"), 0);
  ASSERT_EQ(tga.GetWidth(), 4);
  ASSERT_EQ(tga.GetHeight(), 2);
  std::vector<uint32_t> back(8);
  ImageRegion region;
  region.width = 4;
  region.height = 2;
  region.dest = reinterpret_cast<uint8_t*>(back.data());
  region.destPitch = 16;
  region.destFormat = kLayoutA8R8G8B8;
  ASSERT_EQ(tga.CopyColour(region), 1);
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(back[i], (uint32_t(i) << 24) | (uint32_t(i * 30) << 16) | 0x0709u) << i;
  }
  tga.Free();
}

TEST_F(Textures, RegularTextureReloadsItsFileWhenTouched) {
  WorkFolder folder;
  // A 2 x 1 colour TGA (blue, green, red bytes, bottom-up) and its grey alpha
  // image beside it.
  std::string colour = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 1, 0, 24, 0};
  colour += std::string("\x10\x20\x30\x40\x50\x60", 6);
  std::string alpha = {0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 1, 0, 8, 0};
  alpha += std::string("\x80\xFF", 2);
  ASSERT_TRUE(testing_support::WriteFile(folder.Path() + "/data/ui/b.tga", colour));
  ASSERT_TRUE(testing_support::WriteFile(folder.Path() + "/data/ui/_b.tga", alpha));

  auto* t = static_cast<CRegularTexture*>(
      GetOrCreateRegularTexture("data/ui/b.tga", 2, 2, Alpha(), false));
  auto* other = static_cast<CRegularTexture*>(
      GetOrCreateRegularTexture("data/ui/missing.tga", 2, 2, Alpha(), false));
  ASSERT_NE(t, nullptr);
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(CachedTextureList().Head(), t);
  EXPECT_EQ(t->MemoryBytes(), 0);
  t->Touch();
  EXPECT_TRUE(t->IsResident());
  EXPECT_EQ(t->MemoryBytes(), 2 * 2 * 4);
  EXPECT_EQ(CachedTextureList().Tail(), t);  // the most recently used
  EXPECT_EQ(Texel32(t, 0, 0), 0x80302010u);
  EXPECT_EQ(Texel32(t, 1, 0), 0xFF605040u);

  testing_support::MessageBoxRecorder boxes;
  other->Touch();
  EXPECT_FALSE(other->IsResident());
  ASSERT_EQ(boxes.Requests().size(), 1u);
  EXPECT_EQ(boxes.Requests()[0].text, "data/ui/missing.tga");
  EXPECT_EQ(boxes.Requests()[0].caption, "file not found");
}

}  // namespace
