// The OpenGL device's shader programs: built, linked, chosen for the current
// stage states, and given their uniforms.
#include <string>

#include "platform/graphics/gl_device.h"
#include "platform/system/debug_output.h"

namespace platform::gl {
namespace {

// Returns 0 after logging when the source does not compile, which works as a failure mark because
// OpenGL never gives a shader the name 0. A shader that compiles belongs to the caller, who has to
// delete it.
GLuint Compile(const GlFunctions& gl, GLenum kind, const std::string& source) {
  const GLuint shader = gl.CreateShader(kind);
  const char* text = source.c_str();
  // The null length array makes OpenGL read up to the terminating zero. It copies the text, so
  // `source` need not outlive the call.
  gl.ShaderSource(shader, 1, &text, nullptr);
  gl.CompileShader(shader);
  GLint ok = 0;
  gl.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    gl.GetShaderInfoLog(shader, sizeof log, nullptr, log);
    DebugOutput((std::string("OpenGL: shader does not compile: ") + log + "\n").c_str());
    gl.DeleteShader(shader);
    return 0;
  }
  return shader;
}

// The same shader bodies serve both kinds of context: the head put before each one supplies the
// version line, which GLSL wants first, and macros for the words that differ between versions.
// Returns 0 when a compile or the link fails, with nothing left allocated.
GLuint BuildProgram(const GlFunctions& gl, bool core, const char* fragmentShader) {
  const std::string vertexHead =
      core ? "#version 330 core\n#define ATTR in\n#define VARY_OUT out\n"
           : "#version 120\n#define ATTR attribute\n#define VARY_OUT varying\n";
  const std::string fragmentHead =
      core ? "#version 330 core\n#define VARY_IN in\n#define TEX texture\nout vec4 fragColour;\n"
             "#define FRAG fragColour\n"
           : "#version 120\n#define VARY_IN varying\n#define TEX texture2D\n#define FRAG "
             "gl_FragColor\n";
  const GLuint vs = Compile(gl, GL_VERTEX_SHADER, vertexHead + kGlVertexShader);
  const GLuint fs = Compile(gl, GL_FRAGMENT_SHADER, fragmentHead + fragmentShader);
  // Both shaders are compiled before either is checked, so one run logs the errors of both.
  // Whichever did compile is freed here.
  if (!vs || !fs) {
    if (vs) gl.DeleteShader(vs);
    if (fs) gl.DeleteShader(fs);
    return 0;
  }
  const GLuint program = gl.CreateProgram();
  gl.AttachShader(program, vs);
  gl.AttachShader(program, fs);
  // Slots bound by name take effect at the next link, so these calls must come before LinkProgram.
  // Fixed slots let the same attribute set-up serve whichever program is in use.
  gl.BindAttribLocation(program, kAttrPosition, "aPosition");
  gl.BindAttribLocation(program, kAttrDiffuse, "aDiffuse");
  gl.BindAttribLocation(program, kAttrSpecular, "aSpecular");
  gl.BindAttribLocation(program, kAttrTex0, "aTex0");
  gl.BindAttribLocation(program, kAttrTex1, "aTex1");
  gl.LinkProgram(program);
  // An attached shader is only marked for deletion and goes when the program does, so this is
  // right whether or not the link succeeded.
  gl.DeleteShader(vs);
  gl.DeleteShader(fs);
  GLint ok = 0;
  gl.GetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    gl.GetProgramInfoLog(program, sizeof log, nullptr, log);
    DebugOutput((std::string("OpenGL: shader program does not link: ") + log + "\n").c_str());
    gl.DeleteProgram(program);
    return 0;
  }
  return program;
}

// The two "both" factors stand for a source and destination pair; either
// half is taken from the side it is set on.

}  // namespace

// Leaves `key` and `sent` untouched. On failure `name` is 0, which ChooseProgram later reads as
// "use the general program".
bool GlDevice::LinkProgram(Program* program, const char* fragmentShader) {
  program->name = BuildProgram(gl_, ctx_->core, fragmentShader);
  if (!program->name) return false;
  auto location = [&](const char* name) { return gl_.GetUniformLocation(program->name, name); };
  // Uniform1i writes to the program in use, so this must come first. The sampler units equal the
  // stage numbers and never change, so they are set once here and SendUniforms leaves them out.
  UseProgram(program->name);
  gl_.Uniform1i(location("uTexture0"), 0);
  gl_.Uniform1i(location("uTexture1"), 1);
  program->pixelShift = location("uPixelShift");
  program->world = location("uWorld");
  program->projection = location("uProjection");
  program->colour[0] = location("uColor0");
  program->colour[1] = location("uColor1");
  program->alpha[0] = location("uAlpha0");
  program->alpha[1] = location("uAlpha1");
  program->hasTexture[0] = location("uHasTexture0");
  program->hasTexture[1] = location("uHasTexture1");
  program->factor = location("uFactor");
  program->specular = location("uSpecular");
  program->alphaFunc = location("uAlphaFunc");
  program->alphaRef = location("uAlphaRef");
  return true;
}

GlDevice::Program* GlDevice::ChooseProgram(bool specular) {
  uint32_t colour[kTextureStages][3], alpha[kTextureStages][3];
  bool bound[kTextureStages];
  for (int s = 0; s < kTextureStages; ++s) {
    colour[s][0] = Ss(s, StageState::ColorOp);
    colour[s][1] = Ss(s, StageState::ColorArg1);
    colour[s][2] = Ss(s, StageState::ColorArg2);
    alpha[s][0] = Ss(s, StageState::AlphaOp);
    alpha[s][1] = Ss(s, StageState::AlphaArg1);
    alpha[s][2] = Ss(s, StageState::AlphaArg2);
    bound[s] = ctx_->bound.textures[s] != nullptr;
  }
  const ShaderKey key =
      MakeShaderKey(colour, alpha, bound, specular, Rs(RenderState::AlphaTestEnable) != 0,
                    Rs(RenderState::AlphaFunc));
  drawnKey_ = key;
  if (generalOnly_) return &general_;
  Program* chosen = nullptr;
  // Consecutive draws with equal states skip the search. The pointer survives growth of
  // `specialised_`, since the vector moves its unique_ptrs and not the programs they own.
  if (lastChosen_ && lastChosen_->key == key) {
    chosen = lastChosen_;
  } else {
    for (auto& p : specialised_) {
      if (p->key == key) chosen = p.get();
    }
  }
  if (!chosen) {
    // Each program costs a compile and driver memory; states beyond the
    // limit draw with the general program.
    constexpr size_t kMaxSpecialised = 64;
    // Entries that failed to build count towards the limit too. `lastChosen_` stays as it was, so
    // a key beyond the limit is searched for again on its next draw.
    if (specialised_.size() >= kMaxSpecialised) return &general_;
    auto program = std::make_unique<Program>();
    program->key = key;
    if (!LinkProgram(program.get(), SpecialisedFragmentShader(key).c_str())) {
      DebugOutput("OpenGL: drawing with the general program instead\n");
    }
    // Kept even when linking failed; otherwise every draw with this key would compile the same
    // source again.
    specialised_.push_back(std::move(program));
    chosen = specialised_.back().get();
  }
  // May be a nameless entry: the general program is substituted only in the returned value, so the
  // quick comparison above works for failed keys as well.
  lastChosen_ = chosen;
  return chosen->name ? chosen : &general_;
}

// `program` must already be in use, as the Uniform calls act on the current program. The shadow is
// kept per program, so switching between programs resends only what changed since each was last
// used.
void GlDevice::SendUniforms(Program* program) {
  Program::Sent& sent = program->sent;
  const bool known = sent.known;
  // A half-pixel move: pixel centres lie on whole coordinates in the
  // renderer's convention and on halves in OpenGL's.
  const float shift[2] = {
      viewport_.width > 0 ? 1.0f / static_cast<float>(viewport_.width) : 0.0f,
      viewport_.height > 0 ? -1.0f / static_cast<float>(viewport_.height) : 0.0f};
  // Normalised device coordinates span 2 across the viewport: at 800 pixels wide one pixel is
  // 2/800, and half of one is 1/800. The y shift is negative because OpenGL's y points up.
  if (Differs(known, sent.pixelShift, shift)) {
    gl_.Uniform2f(program->pixelShift, shift[0], shift[1]);
  }
  // Row-major data read as column-major is the transpose, which is what a
  // column-vector shader needs for row-vector matrices.
  float matrix[16];
  std::memcpy(matrix, &world_.m[0][0], sizeof matrix);
  // Differs compares bytes, so 0.0 and -0.0 count as different; that costs one extra send and
  // nothing else.
  if (Differs(known, sent.world, matrix)) {
    gl_.UniformMatrix4fv(program->world, 1, GL_FALSE, matrix);
  }
  std::memcpy(matrix, &projection_.m[0][0], sizeof matrix);
  if (Differs(known, sent.projection, matrix)) {
    gl_.UniformMatrix4fv(program->projection, 1, GL_FALSE, matrix);
  }
  // A specialised program has the stage states in its source.
  if (program->colour[0] >= 0) {
    for (int s = 0; s < kTextureStages; ++s) {
      const GLint colour[3] = {static_cast<GLint>(Ss(s, StageState::ColorOp)),
                               static_cast<GLint>(Ss(s, StageState::ColorArg1)),
                               static_cast<GLint>(Ss(s, StageState::ColorArg2))};
      if (Differs(known, sent.colour[s], colour)) {
        gl_.Uniform3i(program->colour[s], colour[0], colour[1], colour[2]);
      }
      const GLint alpha[3] = {static_cast<GLint>(Ss(s, StageState::AlphaOp)),
                              static_cast<GLint>(Ss(s, StageState::AlphaArg1)),
                              static_cast<GLint>(Ss(s, StageState::AlphaArg2))};
      if (Differs(known, sent.alpha[s], alpha)) {
        gl_.Uniform3i(program->alpha[s], alpha[0], alpha[1], alpha[2]);
      }
      const GLint hasTexture = ctx_->bound.textures[s] ? 1 : 0;
      if (Differs(known, sent.hasTexture[s], hasTexture)) {
        gl_.Uniform1i(program->hasTexture[s], hasTexture);
      }
    }
    // Read from the render state alone; the `specular` argument of ChooseProgram goes into the key
    // only.
    const GLint specular = Rs(RenderState::SpecularEnable) ? 1 : 0;
    if (Differs(known, sent.specular, specular)) gl_.Uniform1i(program->specular, specular);
    // With the alpha test off, 0 is sent whatever AlphaFunc holds, so changing the function
    // meanwhile sends nothing.
    const GLint alphaFunc =
        Rs(RenderState::AlphaTestEnable) ? static_cast<GLint>(Rs(RenderState::AlphaFunc)) : 0;
    if (Differs(known, sent.alphaFunc, alphaFunc)) gl_.Uniform1i(program->alphaFunc, alphaFunc);
  }
  if (program->factor >= 0) {
    const uint32_t factor = Rs(RenderState::TextureFactor);
    if (Differs(known, sent.factor, factor)) {
      // The packed value is ARGB while the uniform takes red first: 0x80FF4000 becomes about (1.0,
      // 0.25, 0.0, 0.5).
      gl_.Uniform4f(program->factor, static_cast<float>(factor >> 16 & 0xFF) / 255.0f,
                    static_cast<float>(factor >> 8 & 0xFF) / 255.0f,
                    static_cast<float>(factor & 0xFF) / 255.0f,
                    static_cast<float>(factor >> 24 & 0xFF) / 255.0f);
    }
  }
  if (program->alphaRef >= 0) {
    // Only the low byte counts, and it stays on the 0 to 255 scale: 0x1C0 gives 192.0.
    const float alphaRef = static_cast<float>(Rs(RenderState::AlphaRef) & 0xFF);
    if (Differs(known, sent.alphaRef, alphaRef)) gl_.Uniform1f(program->alphaRef, alphaRef);
  }
  // Set last, so a first call sends every value the program has a location for. Fields skipped for
  // want of a location stay unset, which is harmless because locations are fixed once linked.
  sent.known = true;
}

}  // namespace platform::gl
