/*
 * Holds the GLSL text of the vertex program and the general fragment program, and writes
 * specialised fragment programs as strings. Draw state is first reduced to a ShaderKey, with
 * unread arguments, unused textures and ineffective alpha tests dropped; the key then drives both
 * the source writer and the check for opaque output. The general program, the writer and that
 * check each carry their own copy of the stage arithmetic under the same operation and argument
 * numbers, so a change to one must be made in all three. Nothing here calls OpenGL or keeps state
 * between calls.
 */
#include "platform/graphics/gl_shader_source.h"

namespace platform {

// The shift is multiplied by p.w because the later perspective divide takes it out again: a shift
// of 0.01 at w = 4 adds 0.04, which divides back to 0.01, so every depth moves by the same
// distance on screen.
const char* const kGlVertexShader = R"(
ATTR vec3 aPosition;
ATTR vec4 aDiffuse;
ATTR vec4 aSpecular;
ATTR vec2 aTex0;
ATTR vec2 aTex1;
uniform mat4 uWorld;
uniform mat4 uProjection;
uniform vec2 uPixelShift;
VARY_OUT vec4 vDiffuse;
VARY_OUT vec4 vSpecular;
VARY_OUT vec2 vTex0;
VARY_OUT vec2 vTex1;
void main() {
  vec4 p = uProjection * (uWorld * vec4(aPosition, 1.0));
  p.xy += uPixelShift * p.w;
  gl_Position = p;
  // Colours arrive as bytes blue, green, red, alpha.
  vDiffuse = aDiffuse.zyxw;
  vSpecular = aSpecular.zyxw;
  vTex0 = aTex0;
  vTex1 = aTex1;
}
)";

// AlphaPasses compares in whole steps of 0 to 255, so uAlphaRef must be in those units too.
// Rounding comes first: an alpha of 0.5 gives floor(127.5 + 0.5) = 128. Without it, the equality
// tests would depend on tiny interpolation errors.
const char* const kGlGeneralFragmentShader = R"(
uniform sampler2D uTexture0;
uniform sampler2D uTexture1;
uniform int uHasTexture0;
uniform int uHasTexture1;
uniform ivec3 uColor0;  // operation, argument 1, argument 2
uniform ivec3 uAlpha0;
uniform ivec3 uColor1;
uniform ivec3 uAlpha1;
uniform vec4 uFactor;
uniform int uSpecular;
uniform int uAlphaFunc;  // 0 = no alpha test
uniform float uAlphaRef;
VARY_IN vec4 vDiffuse;
VARY_IN vec4 vSpecular;
VARY_IN vec2 vTex0;
VARY_IN vec2 vTex1;

vec4 Argument(int which, vec4 current, vec4 tex) {
  if (which == 0) return vDiffuse;
  if (which == 1) return current;
  if (which == 2) return tex;
  if (which == 3) return uFactor;
  if (which == 4) return vSpecular;
  return current;
}

vec4 Operate(int op, vec4 a, vec4 b) {
  if (op == 2) return a;
  if (op == 3) return b;
  if (op == 4) return a * b;
  if (op == 5) return clamp(a * b * 2.0, 0.0, 1.0);
  if (op == 6) return clamp(a * b * 4.0, 0.0, 1.0);
  if (op == 7) return clamp(a + b, 0.0, 1.0);
  return a;
}

// One texture stage: a disabled colour operation ends the cascade; a
// disabled alpha operation passes the current alpha on.
bool Stage(ivec3 colour, ivec3 alpha, vec4 tex, inout vec4 current) {
  if (colour.x == 1) return false;
  vec4 rgb = Operate(colour.x, Argument(colour.y, current, tex), Argument(colour.z, current, tex));
  float a = current.a;
  if (alpha.x != 1) {
    a = Operate(alpha.x, Argument(alpha.y, current, tex), Argument(alpha.z, current, tex)).a;
  }
  current = vec4(rgb.rgb, a);
  return true;
}

bool AlphaPasses(float a) {
  float v = floor(a * 255.0 + 0.5);
  if (uAlphaFunc == 1) return false;
  if (uAlphaFunc == 2) return v < uAlphaRef;
  if (uAlphaFunc == 3) return v == uAlphaRef;
  if (uAlphaFunc == 4) return v <= uAlphaRef;
  if (uAlphaFunc == 5) return v > uAlphaRef;
  if (uAlphaFunc == 6) return v != uAlphaRef;
  if (uAlphaFunc == 7) return v >= uAlphaRef;
  return true;
}

void main() {
  // A stage without a texture reads opaque white.
  vec4 t0 = uHasTexture0 != 0 ? TEX(uTexture0, vTex0) : vec4(1.0);
  vec4 t1 = uHasTexture1 != 0 ? TEX(uTexture1, vTex1) : vec4(1.0);
  vec4 current = vDiffuse;
  if (Stage(uColor0, uAlpha0, t0, current)) Stage(uColor1, uAlpha1, t1, current);
  if (uSpecular != 0) current.rgb = clamp(current.rgb + vSpecular.rgb, 0.0, 1.0);
  if (uAlphaFunc != 0 && !AlphaPasses(current.a)) discard;
  FRAG = current;
}
)";

namespace {

// Operations 4, 5 and 6 (multiply, then scale by 1, 2 or 4) and arguments 0 and 4 (diffuse and
// specular) appear below as plain numbers. The values must stay equal to those the general
// program's GLSL compares with.
constexpr uint8_t kDisable = 1, kSelectArg1 = 2, kSelectArg2 = 3, kAdd = 7;
constexpr uint8_t kArgCurrent = 1, kArgTexture = 2, kArgFactor = 3;
constexpr uint8_t kNever = 1, kAlways = 8;

// An operation as the general program reads it: operations outside the
// table return their first argument, arguments outside it the current
// colour. Arguments the operation does not read are left out.
ShaderKey::Operation MakeOperation(const uint32_t values[3]) {
  // The caller must deal with a disabled operation first, since 1 lies outside the range tested
  // here and would become kSelectArg1. An argument left out keeps its default 0, so {2, 2, 3} and
  // {2, 2, 1} both give op 2, arg1 2, arg2 0 and compare equal.
  ShaderKey::Operation o;
  o.op =
      values[0] >= kSelectArg1 && values[0] <= kAdd ? static_cast<uint8_t>(values[0]) : kSelectArg1;
  auto argument = [](uint32_t v) { return v <= 4 ? static_cast<uint8_t>(v) : kArgCurrent; };
  if (o.op != kSelectArg2) o.arg1 = argument(values[1]);
  if (o.op != kSelectArg1) o.arg2 = argument(values[2]);
  return o;
}

// An unread argument holds 0 and can't be told from a read of the diffuse colour, so this answers
// correctly only for nonzero arguments such as the texture and the factor.
bool Reads(const ShaderKey::Operation& o, uint8_t argument) {
  return o.op != kDisable && (o.arg1 == argument || o.arg2 == argument);
}

bool StageReads(const ShaderKey::Stage& s, uint8_t argument) {
  return Reads(s.colour, argument) || Reads(s.alpha, argument);
}

// Returns the GLSL name of an argument. The names t0 and t1 exist in the program only when the key
// has that stage's texture bit, so the bit has to be tested before either is used.
std::string Argument(uint8_t argument, int stage, const ShaderKey& key) {
  switch (argument) {
    case 0:
      return "vDiffuse";
    case kArgTexture:
      // A stage without a texture reads opaque white.
      if (key.textures & (1 << stage)) return stage == 0 ? "t0" : "t1";
      return "vec4(1.0)";
    case kArgFactor:
      return "uFactor";
    case 4:
      return "vSpecular";
  }
  return "current";
}

// Appends the operation's expression to `out`.
void Operate(const ShaderKey::Operation& o, int stage, const ShaderKey& key, std::string* out) {
  // Both names are built even when the operation uses one; the other is then vDiffuse from the
  // default 0 and is not appended.
  const std::string a = Argument(o.arg1, stage, key), b = Argument(o.arg2, stage, key);
  auto join = [&](const char* open, const char* between, const char* close) {
    out->append(open).append(a).append(between).append(b).append(close);
  };
  switch (o.op) {
    case 3:
      out->append(b);
      return;
    case 4:
      join("(", " * ", ")");
      return;
    case 5:
      join("clamp(", " * ", " * 2.0, 0.0, 1.0)");
      return;
    case 6:
      join("clamp(", " * ", " * 4.0, 0.0, 1.0)");
      return;
    case 7:
      join("clamp(", " + ", ", 0.0, 1.0)");
      return;
  }
  // Reached by kSelectArg1, which is also what MakeOperation turns unknown operations into.
  out->append(a);
}

}  // namespace

ShaderKey MakeShaderKey(const uint32_t colour[2][3], const uint32_t alpha[2][3],
                        const bool textureBound[2], bool specular, bool alphaTest,
                        uint32_t alphaFunc) {
  ShaderKey key;
  // A disabled colour operation ends the cascade; a disabled alpha
  // operation passes the current alpha on.
  for (int s = 0; s < 2 && colour[s][0] != kDisable; ++s) {
    // Stages from the first disabled one onwards keep their default, disabled operations. Whatever
    // the device has set there can't make two otherwise equal keys differ.
    ShaderKey::Stage& stage = key.stages[s];
    stage.colour = MakeOperation(colour[s]);
    if (alpha[s][0] != kDisable) stage.alpha = MakeOperation(alpha[s]);
    // A bound texture that no operation reads gets no bit, so binding or unbinding it leaves the
    // key unchanged. Bit values are 1 for stage 0 and 2 for stage 1.
    if (textureBound[s] && StageReads(stage, kArgTexture)) {
      key.textures = static_cast<uint8_t>(key.textures | 1 << s);
    }
  }
  key.specular = specular;
  // Keeps functions 1 to 7. kAlways and values outside the table leave 0, because a test that
  // passes everything draws the same as no test.
  if (alphaTest && alphaFunc >= kNever && alphaFunc < kAlways) {
    key.alphaFunc = static_cast<uint8_t>(alphaFunc);
  }
  return key;
}

bool WritesOpaque(const ShaderKey& key, uint8_t opaqueTextures, bool opaqueDiffuse,
                  bool opaqueFactor) {
  // Follows the alpha through the stages as the programs compute it: the
  // current alpha starts as the diffuse one, a disabled alpha operation
  // passes it on, and a stage without a texture reads opaque white.
  bool one = opaqueDiffuse;
  for (int s = 0; s < 2 && key.stages[s].colour.op != kDisable; ++s) {
    const ShaderKey::Operation& o = key.stages[s].alpha;
    if (o.op == kDisable) continue;
    // Answers for one argument at the current stage. It captures `one` by reference, so the
    // current colour means the result of the stages already followed, not the diffuse alpha at the
    // start.
    const auto opaque = [&](uint8_t argument) {
      switch (argument) {
        case 0:
          return opaqueDiffuse;
        case kArgTexture:
          return (key.textures & (1 << s)) == 0 || (opaqueTextures & (1 << s)) != 0;
        case kArgFactor:
          return opaqueFactor;
        case 4:
          return false;  // the specular colour's alpha is not known
      }
      return one;
    };
    switch (o.op) {
      case kSelectArg2:
        one = opaque(o.arg2);
        break;
      // The answer errs towards false: 0.5 x 1 doubled is also 1, but here both arguments must be
      // opaque. A false answer only keeps blending on, while a wrong true would change the
      // picture.
      case 4:
      case 5:
      case 6:
        // 1 x 1, doubled or quadrupled and clamped: 1.
        one = opaque(o.arg1) && opaque(o.arg2);
        break;
      case kAdd:
        // Clamped to 1: one opaque argument is enough.
        one = opaque(o.arg1) || opaque(o.arg2);
        break;
      default:
        one = opaque(o.arg1);
    }
  }
  return one;
}

std::string SpecialisedFragmentShader(const ShaderKey& key) {
  // A uniform is declared only if some enabled operation reads it; disabled stages never count,
  // because Reads rejects them.
  bool factor = false;
  for (const ShaderKey::Stage& s : key.stages) factor = factor || StageReads(s, kArgFactor);
  std::string source;
  for (int s = 0; s < 2; ++s) {
    if (key.textures & (1 << s))
      source += s == 0 ? "uniform sampler2D uTexture0;\n" : "uniform sampler2D uTexture1;\n";
  }
  if (factor) source += "uniform vec4 uFactor;\n";
  // kNever discards without comparing, so it needs no reference value.
  if (key.alphaFunc > kNever) source += "uniform float uAlphaRef;\n";
  source +=
      "VARY_IN vec4 vDiffuse;\nVARY_IN vec4 vSpecular;\nVARY_IN vec2 vTex0;\nVARY_IN vec2 vTex1;\n"
      "void main() {\n";
  for (int s = 0; s < 2; ++s) {
    if (key.textures & (1 << s)) {
      source +=
          s == 0 ? "  vec4 t0 = TEX(uTexture0, vTex0);\n" : "  vec4 t1 = TEX(uTexture1, vTex1);\n";
    }
  }
  source += "  vec4 current = vDiffuse;\n";
  for (int s = 0; s < 2 && key.stages[s].colour.op != kDisable; ++s) {
    const ShaderKey::Stage& stage = key.stages[s];
    // The braces give each stage its own `rgb` and `a`, so the names can repeat. Both are computed
    // before `current` is assigned, so the alpha expression still sees the previous stage's
    // colour.
    source += "  {\n    vec4 rgb = ";
    Operate(stage.colour, s, key, &source);
    source += ";\n    float a = ";
    if (stage.alpha.op == kDisable) {
      source += "current.a";
    } else {
      source += "(";
      Operate(stage.alpha, s, key, &source);
      source += ").a";
    }
    source += ";\n    current = vec4(rgb.rgb, a);\n  }\n";
  }
  // Specular is added after the last stage and touches only red, green and blue, so the alpha test
  // below is unaffected by it.
  if (key.specular) source += "  current.rgb = clamp(current.rgb + vSpecular.rgb, 0.0, 1.0);\n";
  if (key.alphaFunc == kNever) {
    source += "  discard;\n";
  } else if (key.alphaFunc != 0) {
    static const char* const kCompare[] = {"<", "==", "<=", ">", "!=", ">="};
    source += "  if (!(floor(current.a * 255.0 + 0.5) ";
    // The table starts at function 2: 2 picks "<" and 7 picks ">=" at index 5. Functions 0 and 1
    // must be handled before this, or the index would be negative.
    source += kCompare[key.alphaFunc - 2];
    source += " uAlphaRef)) discard;\n";
  }
  source += "  FRAG = current;\n}\n";
  return source;
}

}  // namespace platform
