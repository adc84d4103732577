#pragma once
// The render state a draw asks for: texture operations of two stages,
// blending, addressing, filtering and the colour write mask. Draws carry one
// by value; the batch compares whole records first, so an unchanged state
// costs one comparison, and sends only the device states that differ.
#include <cstdint>

struct DrawState {
  int32_t addressU0 = 1, addressV0 = 1;  // 0 wrap, 1 clamp
  int32_t addressU1 = 0, addressV1 = 0;
  uint8_t magFilter0 = 1, minFilter0 = 1;  // 0 point, 1 linear
  uint8_t magFilter1 = 1, minFilter1 = 1;
  uint8_t alphaOp0 = 1;  // texture operation values (1 disable, 2 texture, 3 vertex, 4 modulate...)
  uint8_t colorOp0 = 1;
  uint8_t colorOp1 = 1;
  uint8_t blend = 0;  // 0 none; low four bits source factor, high four destination
  uint8_t colorWriteMask = 0x0F;

  // Engine defaults (clamp on stage 0, wrap on stage 1, linear filters, all
  // channels written) with the given operations and blend. Additive blending
  // by source alpha (0x25) without a stage-0 alpha operation has no alpha to
  // weigh by, so it becomes one-one (0x22).
  static DrawState Init(uint8_t colorOp0, uint8_t alphaOp0, uint8_t colorOp1, uint8_t blend);

  bool operator==(const DrawState&) const = default;
};

// Blend values the draws use.
inline constexpr uint8_t kBlendAlpha = 0x65;     // source alpha, inverse source alpha
inline constexpr uint8_t kBlendAdditive = 0x25;  // source alpha, one
inline constexpr uint8_t kBlendOneOne = 0x22;

// The state of the filled, outlined and line draws: the vertex colour alone,
// with its alpha weighing the blend only when the colour is not opaque.
DrawState SolidColourState(uint32_t colour);
