/*
 * Turns operations and a blend into a state, leaving the fields not passed at their member
 * defaults.
 */
#include "engine/render/draw/draw_state.h"

DrawState DrawState::Init(uint8_t colorOp0, uint8_t alphaOp0, uint8_t colorOp1, uint8_t blend) {
  DrawState s;
  s.colorOp0 = colorOp0;
  s.alphaOp0 = alphaOp0;
  s.colorOp1 = colorOp1;
  s.blend = (blend == kBlendAdditive && alphaOp0 < 2) ? kBlendOneOne : blend;
  return s;
}

DrawState SolidColourState(uint32_t colour) {
  // Alpha 0xFE takes operation 3; 0xFF takes 1.
  const uint8_t alphaOp = (colour >> 24) < 0xFF ? 3 : 1;
  return DrawState::Init(3, alphaOp, 1, kBlendAlpha);
}
