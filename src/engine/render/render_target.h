#pragma once
// Render targets. The back buffer is the one target this system draws into;
// its colour and depth surfaces are taken from the device at every restore
// and let go before a reset.
#include <cstdint>
#include <memory>

#include "platform/graphics_device.h"

class CRenderTarget {
 public:
  virtual ~CRenderTarget() = default;
  virtual int32_t Width() const = 0;
  virtual int32_t Height() const = 0;
  virtual platform::Surface* ColourSurface() = 0;
  virtual platform::Surface* DepthSurface() = 0;
  // Creates the device objects; the result becomes the loaded flag.
  virtual bool Restore() = 0;
  virtual void Unload() = 0;

  bool IsLoaded() const { return loaded_; }
  void LoadIfNeeded() {
    if (!loaded_) loaded_ = Restore();
  }
  void UnloadIfLoaded() {
    if (loaded_) Unload();
    loaded_ = false;
  }

 private:
  bool loaded_ = false;
};

class CBackBuffer final : public CRenderTarget {
 public:
  explicit CBackBuffer(platform::GraphicsDevice* device) : device_(device) {}
  void SetDevice(platform::GraphicsDevice* device) { device_ = device; }
  int32_t Width() const override { return width_; }
  int32_t Height() const override { return height_; }
  platform::Surface* ColourSurface() override { return colour_.get(); }
  platform::Surface* DepthSurface() override { return depth_.get(); }
  bool Restore() override;
  void Unload() override {
    colour_.reset();
    depth_.reset();
  }

 private:
  platform::GraphicsDevice* device_;
  int32_t width_ = 0, height_ = 0;
  std::unique_ptr<platform::Surface> colour_, depth_;
};
