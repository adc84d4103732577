#pragma once
// GLSL sources of the OpenGL device's programs. One general fragment program
// reads the texture-stage operations, specular and alpha test from uniforms
// and can draw any state; it pays for that on every pixel, since a software
// rasteriser runs every branch for every fragment. A specialised program is
// written for one combination of those states instead: the same arithmetic
// with the choices made in the source, so it draws the same pixels for less.
//
// The sources start without a #version line; the device prepends one with
// the macros ATTR, VARY_OUT (vertex) and VARY_IN, TEX, FRAG (fragment) for
// the context it runs on.
#include <cstdint>
#include <string>

namespace platform {

extern const char* const kGlVertexShader;
extern const char* const kGlGeneralFragmentShader;

// What a specialised fragment program does: per stage the colour and alpha
// operation with the arguments it reads (TextureOp and TextureArg values),
// which stages sample a texture, whether specular is added and which alpha
// comparison discards (a CompareFunc value, 0 for none). Made by
// MakeShaderKey, which leaves out whatever cannot change the result, so
// that states drawing alike share one program.
struct ShaderKey {
  struct Operation {
    uint8_t op = 1;  // TextureOp::Disable
    uint8_t arg1 = 0, arg2 = 0;
    bool operator==(const Operation&) const = default;
  };
  struct Stage {
    Operation colour, alpha;
    bool operator==(const Stage&) const = default;
  };
  Stage stages[2];
  uint8_t textures = 0;  // bit s: stage s samples its bound texture
  bool specular = false;
  uint8_t alphaFunc = 0;
  bool operator==(const ShaderKey&) const = default;
};

// The device's state for one draw: per stage {operation, argument 1,
// argument 2} for colour and alpha, whether a texture is bound, specular
// enable, and the alpha test (enable and function).
ShaderKey MakeShaderKey(const uint32_t colour[2][3], const uint32_t alpha[2][3],
                        const bool textureBound[2], bool specular, bool alphaTest,
                        uint32_t alphaFunc);

// Whether the program for `key` gives every fragment alpha 1, knowing which
// of its inputs have alpha 1 everywhere: the textures in the bits of
// `opaqueTextures`, the vertices' diffuse colour, the texture factor.
// Blending by source alpha then draws what no blending draws.
bool WritesOpaque(const ShaderKey& key, uint8_t opaqueTextures, bool opaqueDiffuse,
                  bool opaqueFactor);

// The fragment program for `key`, with the uniforms uTexture0, uTexture1,
// uFactor and uAlphaRef where it needs them.
std::string SpecialisedFragmentShader(const ShaderKey& key);

}  // namespace platform
