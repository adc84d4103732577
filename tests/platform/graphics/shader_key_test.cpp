/*
 * Checks, from a table of two-stage texture setups, when a draw's output alpha counts as fully
 * opaque. Each row is expanded into colour and alpha stage arrays, turned into a key by
 * MakeShaderKey, and handed to WritesOpaque with flags saying which inputs are opaque. The key
 * carries only the stage setup, so the same key can give either answer depending on the flags.
 */
#include "platform/graphics/gl_shader_source.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace platform {
namespace {

// Stage states as the device keeps them: {operation, argument 1, argument 2}.
constexpr uint32_t kDisable = 1, kSelectArg1 = 2, kModulate = 4, kAdd = 7;
constexpr uint32_t kDiffuse = 0, kCurrent = 1, kTexture = 2, kFactor = 3, kSpecular = 4;

// One row of the table. Bit n of `opaqueTextures` stands for the texture of stage n: 1 means only
// stage 0's is opaque, 3 means both are.
struct OpaqueCase {
  const char* what;
  uint32_t alpha0[3];
  uint32_t alpha1[3];  // stage 1's colour is enabled when this is
  bool textureBound[2];
  uint8_t opaqueTextures;
  bool opaqueDiffuse;
  bool opaqueFactor;
  bool writesOpaque;
};

// Whether a draw may skip blending by source alpha: only where every input
// the alpha is made of is opaque, or the operation makes it 1 anyway.
TEST(ShaderKey, WritesOpaqueOnlyWhereEveryAlphaInputIsOpaque) {
  // Rows written as {kDisable} leave both arguments zero. Neighbouring rows mostly differ in one
  // input, so a failure points at that input. In the last two, stage 1 multiplies by its own
  // texture: mask 1 leaves bit 1 clear and gives false, mask 3 gives true even though diffuse is
  // see-through, because neither alpha stage reads it.
  const OpaqueCase cases[] = {
      {"texture x diffuse, both opaque",
       {kModulate, kTexture, kDiffuse},
       {kDisable},
       {true, false},
       1,
       true,
       false,
       true},
      {"texture x diffuse, texture with see-through texels",
       {kModulate, kTexture, kDiffuse},
       {kDisable},
       {true, false},
       0,
       true,
       false,
       false},
      {"texture x diffuse, diffuse see-through",
       {kModulate, kTexture, kDiffuse},
       {kDisable},
       {true, false},
       1,
       false,
       false,
       false},
      {"texture alone, diffuse see-through",
       {kSelectArg1, kTexture, kDiffuse},
       {kDisable},
       {true, false},
       1,
       false,
       false,
       true},
      {"no alpha operation: the diffuse alpha",
       {kDisable},
       {kDisable},
       {true, false},
       1,
       false,
       false,
       false},
      {"a stage without a texture reads opaque white",
       {kSelectArg1, kTexture, kDiffuse},
       {kDisable},
       {false, false},
       0,
       false,
       false,
       true},
      {"texture + diffuse, clamped: one opaque is enough",
       {kAdd, kTexture, kDiffuse},
       {kDisable},
       {true, false},
       0,
       true,
       false,
       true},
      {"the factor",
       {kSelectArg1, kFactor, kDiffuse},
       {kDisable},
       {true, false},
       1,
       true,
       false,
       false},
      {"the factor, opaque",
       {kSelectArg1, kFactor, kDiffuse},
       {kDisable},
       {true, false},
       0,
       false,
       true,
       true},
      {"the specular alpha is not known",
       {kSelectArg1, kSpecular, kDiffuse},
       {kDisable},
       {true, false},
       1,
       true,
       true,
       false},
      {"stage 1 takes a see-through texture in",
       {kSelectArg1, kTexture, kDiffuse},
       {kModulate, kCurrent, kTexture},
       {true, true},
       1,
       true,
       false,
       false},
      {"stage 1 takes an opaque texture in",
       {kSelectArg1, kTexture, kDiffuse},
       {kModulate, kCurrent, kTexture},
       {true, true},
       3,
       false,
       false,
       true},
  };
  for (const OpaqueCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Stage 1's colour just passes on stage 0's result, and is disabled together with its alpha,
    // so the rows vary the alpha setup without a mismatched colour stage.
    const uint32_t colour[2][3] = {{kModulate, kTexture, kDiffuse},
                                   {c.alpha1[0] == kDisable ? kDisable : kSelectArg1, kCurrent, 0}};
    const uint32_t alpha[2][3] = {{c.alpha0[0], c.alpha0[1], c.alpha0[2]},
                                  {c.alpha1[0], c.alpha1[1], c.alpha1[2]}};
    const ShaderKey key = MakeShaderKey(colour, alpha, c.textureBound, false, false, 0);
    EXPECT_EQ(WritesOpaque(key, c.opaqueTextures, c.opaqueDiffuse, c.opaqueFactor), c.writesOpaque);
  }
}

}  // namespace
}  // namespace platform
