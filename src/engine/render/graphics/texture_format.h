#pragma once
// Texture formats: the descriptor of a device format and the three slots the
// renderer fills at start-up (opaque, alpha, one-bit alpha) from what the
// device accepts for the display's format.
#include <cstdint>

#include "engine/render/image/pixel_layout.h"
#include "platform/graphics/graphics_device.h"

// A device format is its pixel layout plus the device's code for it. The
// pixel copies write texture memory through the layout part, so a format is
// handed to them as it is.
struct TextureFormat : PixelLayout {
  int32_t format = 0;  // a platform::PixelFormat value; 0 = none

  platform::PixelFormat Format() const { return static_cast<platform::PixelFormat>(format); }
};

struct TextureFormatSlots {
  TextureFormat opaque, alpha, oneBitAlpha;
};

// The descriptor of a known format (format 0 for others).
TextureFormat DescribeTextureFormat(platform::PixelFormat format);

// Tries the formats of the back buffer's family in the renderer's order and
// lets each accepted one overwrite its slots: in a 32-bit mode (X8R8G8B8 or
// R8G8B8) A8R8G8B8, X8R8G8B8, R8G8B8; in any other A4R4G4B4, A1R5G5B5,
// X1R5G5B5, R5G6B5. Slots no accepted format reaches stay empty.
TextureFormatSlots DetectTextureFormats(platform::GraphicsDriver& driver,
                                        platform::PixelFormat backBuffer);

// The slot for a texture: alpha when asked, else one-bit alpha when asked,
// else opaque.
const TextureFormat* ChooseTextureFormat(const TextureFormatSlots& slots, bool alpha,
                                         bool oneBitAlpha);
