// A piece uploaded with its border on the OpenGL device under the offscreen
// driver, drawn texel for pixel and read back from the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/render/graphics/graphics.h"
#include "engine/render/graphics/graphics_hooks.h"
#include "engine/render/graphics/texture_lib.h"
#include "support/png_image.h"
#include "support/test_support.h"

namespace {

using platform::PrimitiveKind;
using platform::SamplerState;
using platform::StageState;

// Nine four-byte fields, 36 bytes without padding. The field order must match kFvf, and
// sizeof(Vertex) serves as the stream's stride.
struct Vertex {
  float x, y, z;
  uint32_t diffuse, specular;
  float u0, v0, u1, v1;
};
constexpr uint32_t kFvf = 0x2C2;

// At file scope because the window hook's lambda captures nothing and has to reach it.
platform::DeviceWindow gWindow = nullptr;
// Created on the first draw. It belongs to the device, so the releaseBatchBuffers hook drops it
// when the engine asks for that.
std::unique_ptr<platform::VertexBuffer> gVertices;

void DrawTexture(float x1, float y1, float x2, float y2, platform::Texture* texture) {
  if (!gVertices) gVertices = grDevice()->CreateVertexBuffer(4, kFvf);
  Vertex* v = reinterpret_cast<Vertex*>(
      gVertices->Lock(0, 4 * sizeof(Vertex), platform::LockMode::Discard));
  // Strip order: top left, top right, bottom left, bottom right. Texture coordinates run from 0 to
  // 1 across the quad, so an 8 x 8 texture on 8 x 8 pixels shows each texel once.
  v[0] = {x1, y1, 0, 0xFFFFFFFF, 0, 0, 0, 0, 0};
  v[1] = {x2, y1, 0, 0xFFFFFFFF, 0, 1, 0, 0, 0};
  v[2] = {x1, y2, 0, 0xFFFFFFFF, 0, 0, 1, 0, 0};
  v[3] = {x2, y2, 0, 0xFFFFFFFF, 0, 1, 1, 0, 0};
  gVertices->Unlock();
  DeviceStateCache& c = grStateCache();
  c.SetSamplerState(0, SamplerState::MagFilter, 1);  // point: one texel per pixel
  c.SetSamplerState(0, SamplerState::MinFilter, 1);
  c.SetTexture(0, texture);
  c.SetFvf(kFvf);
  c.SetStreamSource(gVertices.get(), sizeof(Vertex));
  c.DrawPrimitive(PrimitiveKind::TriangleStrip, 0, 2);
}

TEST(TexturePixels, UploadedPieceAndItsBorderOnScreen) {
  gWindow = platform::CreateGraphicsWindow("textures", 1024, 768, false);
  ASSERT_NE(gWindow, nullptr);
  GraphicsShellHooks shell;
  shell.applicationWindow = [] { return gWindow; };
  grSetShellHooks(shell);
  GraphicsResourceHooks res;
  res.releaseBatchBuffers = [] { gVertices.reset(); };
  grSetResourceHooks(res);
  InstallTextureHooks();
  PresentOptions present;
  present.keepForReadBack = true;  // the picture is read after grEndFrame
  grSetPresentOptions(present);
  ASSERT_EQ(grInit(1024, 768, 32, false, 0), kGrInitOk);
  int32_t cw = 0, ch = 0;
  grGetClientSize(&cw, &ch);
  // At any other client size the picture would be scaled, and the pixel positions read below would
  // no longer match texels.
  ASSERT_TRUE(cw == 1024 && ch == 768) << "the window is " << cw << " x " << ch;

  CBaseTexture* atlas = CreateAtlasTexture(8, 8, grChooseTextureFormat(true, false));
  ASSERT_NE(atlas, nullptr);
  int32_t pitch = 0;
  uint8_t* texels = LockTexture(atlas, &pitch);
  ASSERT_NE(texels, nullptr);
  // A grey that the image does not contain, so a write outside the reserved area shows up. Rows
  // are stepped by pitch, which may be larger than 8 * 4 bytes.
  const uint32_t kOutside = 0xFF5A5A5A;
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) std::memcpy(texels + y * pitch + x * 4, &kOutside, 4);
  }
  UnlockTexture(atlas);

  // 3 x 2 pixels into texels (2..4, 3..4) with a border of 1.
  const uint32_t img[2][3] = {{0xFFFF0000, 0xFF00FF00, 0xFF0000FF},
                              {0xFFFFFF00, 0xFF00FFFF, 0xFFFF00FF}};
  std::vector<uint8_t> rgba;
  for (const auto& row : img) {
    for (uint32_t v : row) {
      // UploadPiece takes bytes in red, green, blue, alpha order, so each 0xAARRGGBB value is
      // taken apart here.
      rgba.insert(rgba.end(), {uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v), uint8_t(v >> 24)});
    }
  }
  std::vector<SpriteFrame> frames;
  atlas->SlotMap().Create(8, 8);
  // The map has one 8 x 8 cell, so the 5 x 4 area, 3 x 2 plus the border on each side, starts at
  // texel (0, 0) and the image itself at (1, 1).
  ASSERT_TRUE(atlas->AllocRect(0, -1, frames, 0, 0, 3, 2, 1, 1, true));
  SpritePiece& piece = frames[0][0];
  ASSERT_EQ(piece.left, 1);
  ASSERT_EQ(piece.top, 1);
  ASSERT_TRUE(atlas->UploadPiece(piece, rgba.data()));

  ASSERT_TRUE(grBeginFrame());
  DrawTexture(100, 200, 108, 208, atlas->DeviceTexture());
  grEndFrame(nullptr, nullptr);
  std::vector<uint32_t> pixels;
  int32_t w = 0, h = 0;
  ASSERT_TRUE(grDevice()->ReadBackBuffer(&pixels, &w, &h));
  ASSERT_EQ(w, 1024);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      const bool reserved = x <= 4 && y <= 3;
      // Clamping repeats the nearest image pixel in the border: (0, 0) expects img[0][0], and (4,
      // 3) expects img[1][2].
      const uint32_t want =
          reserved ? img[std::clamp(y - 1, 0, 1)][std::clamp(x - 1, 0, 2)] : kOutside;
      EXPECT_EQ(pixels[static_cast<size_t>(200 + y) * w + 100 + x], want) << x << "," << y;
    }
  }
  if (HasFailure()) testing_support::SavePicture("uploaded_piece", pixels, w, h);

  // Drops the only reference, which deletes the atlas while its device still exists; the atlas
  // pointer is dead from here on.
  piece.Release();
  EXPECT_EQ(TextureLibCount(), 0);
  grDone(false);
  gVertices.reset();
  // Hooks and options are global, so they are cleared for later tests in the process. The window
  // goes last, after the device and the hook that returned it.
  grSetShellHooks({});
  grSetResourceHooks({});
  grSetPresentOptions({});
  platform::DestroyGraphicsWindow(gWindow);
}

}  // namespace
