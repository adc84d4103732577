#pragma once
// Render targets. The back buffer is the one target this system draws into;
// its colour and depth surfaces are taken from the device at every restore
// and let go before a reset.
#include <cstdint>
#include <memory>

#include "engine/render/graphics/managed_resource.h"
#include "engine/render/graphics/texture.h"
#include "platform/graphics/graphics_device.h"

class CRenderTarget : public gManagedResource {
 public:
  virtual int32_t Width() const = 0;
  virtual int32_t Height() const = 0;
  virtual platform::Surface* ColourSurface() = 0;
  virtual platform::Surface* DepthSurface() = 0;
};

// The device's back buffer, its colour and depth surfaces each wrapped in a
// surface texture. The renderer loads and unloads it directly (it is not in
// the managed-resource registry).
class CBackBuffer final : public CRenderTarget {
 public:
  explicit CBackBuffer(platform::GraphicsDevice* device) : device_(device) {}
  ~CBackBuffer() override { Unload(); }
  void SetDevice(platform::GraphicsDevice* device) { device_ = device; }
  int32_t Width() const override { return width_; }
  int32_t Height() const override { return height_; }
  platform::Surface* ColourSurface() override { return colour_ ? colour_->Surface() : nullptr; }
  platform::Surface* DepthSurface() override { return depth_ ? depth_->Surface() : nullptr; }
  CSurfaceTexture* ColourTexture() const { return colour_.get(); }
  CSurfaceTexture* DepthTexture() const { return depth_.get(); }
  bool Restore() override;
  void Unload() override {
    if (colour_) colour_->ReleaseDeviceObject();
    if (depth_) depth_->ReleaseDeviceObject();
    colour_.reset();
    depth_.reset();
  }

 protected:
  void OnLastRelease() override { UnloadIfLoaded(); }

 private:
  platform::GraphicsDevice* device_;
  int32_t width_ = 0, height_ = 0;
  std::unique_ptr<CSurfaceTexture> colour_, depth_;
};
