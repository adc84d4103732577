/*
 * Checks vertex layout arithmetic and the rules a recording graphics device enforces on its
 * callers. The device test is one long sequence on a single device, so each step depends on the
 * buffers, bindings and counters left by the steps before it. It goes from buffer creation and
 * locking through state storage and drawing to device loss, reset and texture locking. Rejected
 * calls matter as much as accepted ones, since the totals checked later must not include them.
 */
#include "platform/graphics/graphics_recording.h"

#include <gtest/gtest.h>

namespace {

using namespace platform;

TEST(GraphicsLayouts, StridesAndPrimitiveVertexCounts) {
  // Position takes 12 bytes, each colour 4 and each texture coordinate pair 8, so 12 + 4 + 4 + 8 =
  // 28.
  EXPECT_EQ(FvfStride(kFvfXYZ | kFvfDiffuse | kFvfSpecular | kFvfTex1), 28u);
  EXPECT_EQ(FvfStride(kFvfXYZ | kFvfDiffuse | kFvfSpecular | kFvfTex2), 36u);
  EXPECT_EQ(FvfStride(kFvfXYZ | kFvfDiffuse), 16u);
  EXPECT_EQ(FvfStride(kFvfDiffuse), 0u);      // no position
  EXPECT_EQ(FvfStride(kFvfXYZ | 0x300), 0u);  // three pairs
  EXPECT_EQ(FvfStride(kFvfXYZ | 0x004), 0u);  // an unknown bit
  EXPECT_EQ(VerticesForPrimitives(PrimitiveKind::LineList, 3), 6u);
  EXPECT_EQ(VerticesForPrimitives(PrimitiveKind::LineStrip, 4), 5u);
  EXPECT_EQ(VerticesForPrimitives(PrimitiveKind::TriangleList, 2), 6u);
  EXPECT_EQ(VerticesForPrimitives(PrimitiveKind::TriangleStrip, 2), 4u);
  // A strip needs two more vertices than it has triangles, but zero triangles must give 0 rather
  // than 2.
  EXPECT_EQ(VerticesForPrimitives(PrimitiveKind::TriangleStrip, 0), 0u);
}

TEST(RecordingDevice, KeepsStatesAndCountsDraws) {
  RecordingDriver driver;
  int window = 0;
  PresentParams params;
  params.width = 64;
  params.height = 32;
  params.window = &window;
  auto made = driver.CreateDevice(params);
  ASSERT_NE(made, nullptr);
  auto* device = static_cast<RecordingDevice*>(made.get());
  EXPECT_EQ(driver.lastDevice, device);

  EXPECT_EQ(device->CreateVertexBuffer(0, 0x2C2), nullptr);
  EXPECT_EQ(device->CreateVertexBuffer(65536, 0x2C2), nullptr);
  EXPECT_EQ(device->CreateVertexBuffer(4, 0), nullptr);
  // Eight vertices of 36 bytes make a 288-byte buffer, the limit for the lock ranges below.
  auto vb = device->CreateVertexBuffer(8, 0x2C2);
  ASSERT_NE(vb, nullptr);
  EXPECT_EQ(vb->Stride(), 36u);
  EXPECT_NE(vb->Lock(0, 36 * 4, LockMode::Discard), nullptr);
  EXPECT_EQ(vb->Lock(0, 36, LockMode::Normal), nullptr);  // already locked
  vb->Unlock();
  EXPECT_EQ(vb->Lock(36 * 4, 36 * 5, LockMode::NoOverwrite), nullptr);  // beyond the end
  // 144 + 144 ends exactly at 288 and is accepted, while the range above would have ended at 324.
  EXPECT_NE(vb->Lock(36 * 4, 36 * 4, LockMode::NoOverwrite), nullptr);
  vb->Unlock();
  EXPECT_EQ(device->counts.lockDiscard, 1);
  EXPECT_EQ(device->counts.lockNoOverwrite, 1);
  EXPECT_EQ(device->liveBuffers, 1);

  device->SetRenderState(RenderState::SrcBlend, 5);
  device->SetStageState(1, StageState::ColorOp, 4);
  device->SetSamplerState(0, SamplerState::MagFilter, 1);
  EXPECT_EQ(device->RenderStateValue(RenderState::SrcBlend), 5u);
  EXPECT_EQ(device->RenderStateValue(RenderState::DestBlend), RecordingDevice::kUnset);
  EXPECT_EQ(device->StageValue(1, StageState::ColorOp), 4u);
  EXPECT_EQ(device->SamplerValue(0, SamplerState::MagFilter), 1u);

  device->SetFvf(0x2C2);
  device->SetStreamSource(vb.get(), 36);
  EXPECT_FALSE(device->DrawPrimitive(PrimitiveKind::TriangleStrip, 0, 2));  // outside a scene
  ASSERT_TRUE(device->BeginScene());
  // Two strip triangles read four vertices, so starting at 4 uses 4 to 7, the last ones in the
  // buffer.
  EXPECT_TRUE(device->DrawPrimitive(PrimitiveKind::TriangleStrip, 4, 2));
  EXPECT_FALSE(device->DrawPrimitive(PrimitiveKind::TriangleStrip, 5, 2));  // past the buffer
  auto ib = device->CreateIndexBuffer(6);
  device->SetIndices(ib.get());
  EXPECT_TRUE(device->DrawIndexedPrimitive(PrimitiveKind::TriangleList, 0, 0, 4, 0, 2));
  // Two listed triangles need six indices; starting at 3 would run to 9 in a buffer of six.
  EXPECT_FALSE(device->DrawIndexedPrimitive(PrimitiveKind::TriangleList, 0, 0, 4, 3, 2));
  ASSERT_EQ(device->draws.size(), 2u);
  EXPECT_EQ(device->draws[0].baseVertex, 4);
  EXPECT_TRUE(device->draws[1].indexed);
  EXPECT_EQ(device->counts.primitives, 4u);
  // The indexed draw adds its four vertices, not its six indices, giving 4 + 4.
  EXPECT_EQ(device->counts.vertices, 8u);

  device->SimulateStatus(DeviceStatus::Lost);
  EXPECT_FALSE(device->DrawPrimitive(PrimitiveKind::TriangleStrip, 0, 2));
  EXPECT_FALSE(device->Reset(params));
  // Reset is refused while the device is Lost, so it must reach NotReset first.
  device->SimulateStatus(DeviceStatus::NotReset);
  params.width = 128;
  EXPECT_FALSE(device->Reset(params));  // buffers still held
  vb.reset();
  ib.reset();
  EXPECT_EQ(device->stream, nullptr);  // destroyed buffers unbind themselves
  EXPECT_EQ(device->indices, nullptr);
  EXPECT_TRUE(device->Reset(params));
  EXPECT_EQ(device->TestCooperativeLevel(), DeviceStatus::Ok);
  EXPECT_EQ(device->GetRenderTarget()->Width(), 128);

  auto texture = device->CreateTexture(4, 2, PixelFormat::R5G6B5);
  int32_t pitch = 0;
  ASSERT_NE(texture->Lock(&pitch), nullptr);
  // Four pixels at two bytes each give a row of 8 bytes.
  EXPECT_EQ(pitch, 8);
  texture->Unlock();
  EXPECT_EQ(device->CreateTexture(4, 4, PixelFormat::Unknown), nullptr);
}

}  // namespace
