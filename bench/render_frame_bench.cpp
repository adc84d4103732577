// A realistic frame drawn by the engine's OpenGL device and by SDL's own
// renderer (its OpenGL back end, batching on) on the same driver, compared
// fairly:
//  - the same picture: the same textures (SDL's are filled with the texels
//    the engine uploaded to its atlases), the same triangles with the same
//    texture coordinates and vertex colours, the same blending (the
//    background opaque, sprites and text by alpha, fog by alpha, particles
//    added), sampling per texture as the engine samples (linear where texels
//    do not fall one to one on pixels: fog and particles), no waiting for
//    the display on either side;
//  - both pictures are read back and compared: the program fails when they
//    differ beyond rounding, except on the edges of linearly filtered
//    triangles;
//  - the two sides take turns round by round; the figure is the ratio of
//    their frame times within each round (min and median over the rounds).
// The frame: a full-screen background (six tiles), 200 map sprites from four
// atlases in depth order, 24 fog strips, 20 text labels of 15 glyphs and 10
// particle emitters of 300 quads.
//
// Also reported: the engine's draw calls against the fewest the frame can
// take (runs of equal program, texture and blend state in submission
// order), and its CPU time per frame on the recording device.
//
// Both use SDL's offscreen video driver unless SDL_VIDEODRIVER says
// otherwise. Usage: bench_render_frame [rounds] [frames per side per round]
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <vector>

#include "engine/render/draw/draw_calls.h"
#include "engine/render/draw/render_batch.h"
#include "engine/render/draw/sprite.h"
#include "engine/render/graphics/graphics.h"
#include "engine/render/graphics/graphics_hooks.h"
#include "engine/render/graphics/texture.h"
#include "engine/render/graphics/texture_lib.h"
#include "platform/graphics/graphics_recording.h"
#include "platform/reference/sdl_geometry_renderer.h"
#include "rounds.h"

namespace {

constexpr int kScreenW = 1024, kScreenH = 768;
constexpr int kMapSprites = 200, kMapImages = 48, kAtlases = 4;
constexpr int kLabels = 20, kGlyphsPerLabel = 15;
constexpr int kEmitters = 10, kParticlesPerEmitter = 300;
constexpr int kFogRows = 24, kFogColumns = 32;
constexpr int kFogSide = 64, kParticleSide = 16;
constexpr int kWarmUpFrames = 5;

// Deterministic positions and choices.
struct Lcg {
  uint32_t state = 12345;
  uint32_t Next(uint32_t range) {
    state = state * 1664525u + 1013904223u;
    return (state >> 8) % range;
  }
};

// The images' pixels (0xAARRGGBB), so that textures hold something to
// sample: gradients, transparent corners, soft fog and round particles.
uint32_t BackgroundTexel(int x, int y) {
  return 0xFF000000u | static_cast<uint32_t>((x * 255 / 1024) << 16 | (y * 255 / 768) << 8 |
                                             (((x ^ y) & 0x3F) + 0x40));
}
uint32_t ImageTexel(int image, int x, int y, int w, int h) {
  const bool corner = (x < 4 || x >= w - 4) && (y < 4 || y >= h - 4);
  const uint32_t alpha = corner ? 0 : 0x80 + static_cast<uint32_t>((x + y + image) % 0x80);
  return alpha << 24 | static_cast<uint32_t>(image * 37 % 256) << 16 |
         static_cast<uint32_t>(x * 4 % 256) << 8 | static_cast<uint32_t>(y * 4 % 256);
}
uint32_t GlyphTexel(int x, int y) {
  const bool ink =
      ((x % 16) > 2 && (x % 16) < 12 && (y % 16) > 1 && (y % 16) < 14) && ((x + y) % 5 != 0);
  return ink ? 0xFFFFFFFFu : 0x00FFFFFFu;
}
uint32_t FogTexel(int x, int y) {
  const uint32_t a = static_cast<uint32_t>(128 + 100 * std::sin(x * 0.3) * std::cos(y * 0.2));
  return a << 24 | 0xC0D0E0u;
}
uint32_t ParticleTexel(int x, int y) {
  const float dx = static_cast<float>(x) - 7.5f, dy = static_cast<float>(y) - 7.5f;
  const float d = std::sqrt(dx * dx + dy * dy) / 8.0f;
  const uint32_t a = d >= 1.0f ? 0 : static_cast<uint32_t>(255.0f * (1.0f - d));
  return a << 24 | 0xFFE0A0u;
}

// The frame's geometry, shared by both sides.
struct Scene {
  struct MapDraw {
    int image, x, y;
  };
  struct Glyph {
    float x, y;
    int sx, sy;
  };
  std::vector<MapDraw> map;
  std::vector<int> mapSizes;  // width, height per image
  std::vector<Glyph> glyphs;
  // Particle quads (top-left, top-right, bottom-left, bottom-right) with
  // texture coordinates 0..1 of the particle image; the engine maps them
  // into its atlas.
  std::vector<std::vector<sVertexXYZDST2>> emitters;
  std::vector<std::vector<float>> fogPositions;
  std::vector<std::vector<uint32_t>> fogColours;
  std::vector<std::vector<float>> fogImageUvs;  // 0..1 of the fog image

  Scene() {
    Lcg rng;
    for (int i = 0; i < kMapImages; ++i) {
      mapSizes.push_back(32 + static_cast<int>(rng.Next(64)));
      mapSizes.push_back(32 + static_cast<int>(rng.Next(64)));
    }
    for (int i = 0; i < kMapSprites; ++i) {
      map.push_back({static_cast<int>(rng.Next(kMapImages)), static_cast<int>(rng.Next(960)),
                     static_cast<int>(i * 700 / kMapSprites)});
    }
    for (int l = 0; l < kLabels; ++l) {
      const float x = static_cast<float>(rng.Next(800)), y = static_cast<float>(rng.Next(740));
      for (int g = 0; g < kGlyphsPerLabel; ++g) {
        const int glyph = static_cast<int>(rng.Next(64));
        glyphs.push_back({x + 10.0f * g, y, glyph % 16 * 16, glyph / 16 * 16});
      }
    }
    for (int e = 0; e < kEmitters; ++e) {
      std::vector<sVertexXYZDST2> v;
      const float cx = static_cast<float>(rng.Next(1000)), cy = static_cast<float>(rng.Next(740));
      for (int p = 0; p < kParticlesPerEmitter; ++p) {
        const float x = cx + static_cast<float>(rng.Next(120)) - 60.0f;
        const float y = cy + static_cast<float>(rng.Next(120)) - 60.0f;
        const float s = 4.0f + static_cast<float>(rng.Next(12));
        const uint32_t c = 0x80FFC060;
        v.push_back({x, y, 0, c, 0, 0, 0, 0, 0});
        v.push_back({x + s, y, 0, c, 0, 1, 0, 0, 0});
        v.push_back({x, y + s, 0, c, 0, 0, 1, 0, 0});
        v.push_back({x + s, y + s, 0, c, 0, 1, 1, 0, 0});
      }
      emitters.push_back(std::move(v));
    }
    for (int r = 0; r < kFogRows; ++r) {
      std::vector<float> pos, uv;
      std::vector<uint32_t> col;
      for (int c = 0; c <= kFogColumns; ++c) {
        for (int k = 0; k < 2; ++k) {
          const float x = 1024.0f * c / kFogColumns, y = 32.0f * (r + k);
          pos.insert(pos.end(), {x, y});
          uv.insert(uv.end(), {x / 1024.0f, y / 768.0f});
          col.push_back(static_cast<uint32_t>(rng.Next(160)) << 24 | 0x202830);
        }
      }
      fogPositions.push_back(std::move(pos));
      fogColours.push_back(std::move(col));
      fogImageUvs.push_back(std::move(uv));
    }
  }
};

const Scene& TheScene() {
  static const Scene scene;
  return scene;
}

// A texture-space coordinate inside a piece: `f` (0..1 of the piece's
// image) onto its texels.
float PieceU(const SpritePiece& piece, float f) {
  return (piece.left + f * piece.Width()) / static_cast<float>(piece.texture->Width());
}
float PieceV(const SpritePiece& piece, float f) {
  return (piece.top + f * piece.Height()) / static_cast<float>(piece.texture->Height());
}

// The engine's side: images packed into atlases as the loader packs them.
struct EngineScene {
  std::unique_ptr<CSprite> background, font, fog, particle;
  std::vector<std::unique_ptr<CSprite>> images;
  std::vector<std::vector<float>> fogUvs;  // texture space, as grDrawTriangles takes them
  std::vector<std::vector<sVertexXYZDST2>> emitters;

  static CBaseTexture* NewAtlas(int side) {
    CSoftwareAtlasTexture* atlas =
        CreateAtlasTexture(side, side, grChooseTextureFormat(true, false));
    if (atlas) atlas->SlotMap().Create(side, side);
    return atlas;
  }
  // Packs the rectangle (x, y)-(ex, ey) of an image into the atlas.
  template <class Texel>
  static bool Pack(CBaseTexture* atlas, CSprite* sprite, int x, int y, int ex, int ey,
                   Texel texel) {
    if (!atlas || !atlas->AllocRect(0, -1, sprite->Frames(), x, y, ex, ey, 1, 1, true)) {
      return false;
    }
    const SpritePiece& piece = sprite->Frames()[0].back();
    std::vector<uint8_t> rgba;
    for (int py = y; py < ey; ++py) {
      for (int px = x; px < ex; ++px) {
        const uint32_t v = texel(px, py);
        rgba.insert(rgba.end(), {static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8),
                                 static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 24)});
      }
    }
    return atlas->UploadPiece(piece, rgba.data());
  }
  static std::unique_ptr<CSprite> Sprite(int w, int h) {
    auto sprite = std::make_unique<CSprite>();
    sprite->SetSize(static_cast<int16_t>(w), static_cast<int16_t>(h));
    return sprite;
  }

  bool Build() {
    const Scene& s = TheScene();
    background = Sprite(kScreenW, kScreenH);
    for (int y = 0; y < kScreenH; y += 510) {
      for (int x = 0; x < kScreenW; x += 510) {
        if (!Pack(NewAtlas(512), background.get(), x, y, std::min(kScreenW, x + 510),
                  std::min(kScreenH, y + 510), BackgroundTexel)) {
          return false;
        }
      }
    }
    CBaseTexture* atlases[kAtlases];
    for (CBaseTexture*& a : atlases) a = NewAtlas(512);
    for (int i = 0; i < kMapImages; ++i) {
      const int w = s.mapSizes[2 * i], h = s.mapSizes[2 * i + 1];
      auto sprite = Sprite(w, h);
      if (!Pack(atlases[i % kAtlases], sprite.get(), 0, 0, w, h,
                [i, w, h](int x, int y) { return ImageTexel(i, x, y, w, h); })) {
        return false;
      }
      images.push_back(std::move(sprite));
    }
    font = Sprite(256, 64);
    fog = Sprite(kFogSide, kFogSide);
    particle = Sprite(kParticleSide, kParticleSide);
    if (!Pack(NewAtlas(512), font.get(), 0, 0, 256, 64, GlyphTexel) ||
        !Pack(NewAtlas(128), fog.get(), 0, 0, kFogSide, kFogSide, FogTexel) ||
        !Pack(NewAtlas(32), particle.get(), 0, 0, kParticleSide, kParticleSide, ParticleTexel)) {
      return false;
    }
    const SpritePiece& fogPiece = fog->Frames()[0][0];
    for (const auto& imageUvs : s.fogImageUvs) {
      std::vector<float> uv;
      for (size_t i = 0; i < imageUvs.size(); i += 2) {
        uv.push_back(PieceU(fogPiece, imageUvs[i]));
        uv.push_back(PieceV(fogPiece, imageUvs[i + 1]));
      }
      fogUvs.push_back(std::move(uv));
    }
    const SpritePiece& particlePiece = particle->Frames()[0][0];
    for (auto e : s.emitters) {
      for (sVertexXYZDST2& v : e) {
        v.u0 = PieceU(particlePiece, v.u0);
        v.v0 = PieceV(particlePiece, v.v0);
      }
      emitters.push_back(std::move(e));
    }
    return true;
  }

  static DrawState Opaque() { return DrawState::Init(2, 2, 1, 0); }
  static DrawState Sprites() { return DrawState::Init(2, 2, 1, kBlendAlpha); }
  static DrawState Tinted() { return DrawState::Init(4, 4, 1, kBlendAlpha); }
  static DrawState Additive() { return DrawState::Init(4, 4, 1, kBlendAdditive); }

  // The frame, as the game would draw it.
  void Draw() const {
    const Scene& s = TheScene();
    grDrawSpriteRect(Opaque(), 0, 0, kScreenW, kScreenH, background.get(), 0, 0, kScreenW, kScreenH,
                     ~0u, 0);
    for (const Scene::MapDraw& d : s.map) {
      DrawSpriteAt(Sprites(), d.x, d.y, images[static_cast<size_t>(d.image)].get(), ~0u, 0);
    }
    for (size_t r = 0; r < s.fogPositions.size(); ++r) {
      const int32_t n = static_cast<int32_t>(s.fogColours[r].size());
      grDrawTriangles(Tinted(), fog.get(), n, s.fogPositions[r].data(), s.fogColours[r].data(),
                      fogUvs[r].data(), n - 2, nullptr);
    }
    for (const Scene::Glyph& g : s.glyphs) {
      grDrawSpriteF(Tinted(), g.x, g.y, 10, 14, font.get(), g.sx, g.sy, 10, 14, ~0u, 0);
    }
    for (const auto& e : emitters) {
      grDrawRawVertices(e.data(), static_cast<uint32_t>(e.size()), PrimKind::QuadList,
                        static_cast<uint32_t>(e.size() / 4), Additive(),
                        particle->Frames()[0][0].texture, nullptr);
    }
  }

  // The fewest draws the frame can take: runs of equal state and texture in
  // submission order (a state here stands for its program and blending).
  int MinimumDraws() const {
    const Scene& s = TheScene();
    std::vector<std::pair<int, const CBaseTexture*>> submitted;
    for (const SpritePiece& p : background->Frames()[0]) submitted.push_back({0, p.texture});
    for (const Scene::MapDraw& d : s.map) {
      submitted.push_back({1, images[static_cast<size_t>(d.image)]->Frames()[0][0].texture});
    }
    for (size_t r = 0; r < s.fogPositions.size(); ++r) {
      submitted.push_back({2, fog->Frames()[0][0].texture});
    }
    for (size_t g = 0; g < s.glyphs.size(); ++g) {
      submitted.push_back({2, font->Frames()[0][0].texture});
    }
    for (size_t e = 0; e < emitters.size(); ++e) {
      submitted.push_back({3, particle->Frames()[0][0].texture});
    }
    int runs = 0;
    for (size_t i = 0; i < submitted.size(); ++i)
      runs += i == 0 || submitted[i] != submitted[i - 1];
    return runs;
  }
};

double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

int gWindowTag = 0;
platform::DeviceWindow gWindow = nullptr;

// The engine on the recording device: the CPU time to build and submit the
// frame.
void RecordingDeviceFigures() {
  grSetDriverFactory([] { return platform::MakeDesktopRecordingDriver(); });
  GraphicsShellHooks shell;
  shell.applicationWindow = [] { return static_cast<platform::DeviceWindow>(&gWindowTag); };
  grSetShellHooks(shell);
  InstallTextureHooks();
  InstallRenderBatchHooks();
  auto scene = std::make_unique<EngineScene>();
  if (grInit(kScreenW, kScreenH, 32, false, 0) == kGrInitOk && scene->Build()) {
    std::vector<double> perFrame;
    for (int round = 0; round < 20; ++round) {
      const double start = bench_rounds::NowSeconds();
      for (int i = 0; i < 50; ++i) {
        grBeginFrame();
        scene->Draw();
        grEndFrame(nullptr, nullptr);
      }
      perFrame.push_back((bench_rounds::NowSeconds() - start) / 50);
    }
    const RenderStats& stats = grStateCache().LastFrameStats();
    std::printf(
        "recording device: %.1f us CPU per frame (median of 20 x 50 frames), %d draws, "
        "%d triangles\n",
        bench_rounds::Median(perFrame) * 1e6, stats.drawPrimitive, stats.numberPolygon);
  }
  scene.reset();
  grDone(false);
  grSetDriverFactory(nullptr);
  grSetShellHooks({});
}

// The SDL side: SDL textures with the engine's texels, one geometry call per
// sprite, label, strip and emitter.
struct SdlScene {
  std::unique_ptr<platform::SdlGeometryRenderer> sdl;
  struct Call {
    int texture;
    std::vector<platform::GeometryVertex> vertices;
    std::vector<int> indices;
  };
  std::vector<Call> calls;
  std::map<const CBaseTexture*, int> textures;

  bool AddTexture(CBaseTexture* texture, bool linear, platform::GeometryBlend blend) {
    if (textures.count(texture)) return true;
    platform::Texture* device = texture->DeviceTexture();
    int32_t pitch = 0;
    const uint8_t* texels = device ? device->Lock(&pitch) : nullptr;
    if (!texels || device->Format() != platform::PixelFormat::A8R8G8B8) return false;
    std::vector<uint32_t> argb(static_cast<size_t>(device->Width()) * device->Height());
    for (int32_t y = 0; y < device->Height(); ++y) {
      std::memcpy(&argb[static_cast<size_t>(y) * device->Width()], texels + y * pitch,
                  static_cast<size_t>(device->Width()) * 4);
    }
    device->Unlock();
    const int id = sdl->AddTexture(device->Width(), device->Height(), argb.data(), linear, blend);
    textures[texture] = id;
    return id >= 0;
  }
  static void AddQuad(Call& call, float x, float y, float w, float h, uint32_t c,
                      const SpritePiece& piece, float sx, float sy) {
    const int base = static_cast<int>(call.vertices.size());
    const float tw = static_cast<float>(piece.texture->Width());
    const float th = static_cast<float>(piece.texture->Height());
    const float u0 = (piece.left + sx) / tw, v0 = (piece.top + sy) / th;
    const float u1 = (piece.left + sx + w) / tw, v1 = (piece.top + sy + h) / th;
    call.vertices.push_back({x, y, c, u0, v0});
    call.vertices.push_back({x + w, y, c, u1, v0});
    call.vertices.push_back({x, y + h, c, u0, v1});
    call.vertices.push_back({x + w, y + h, c, u1, v1});
    for (int i : {0, 1, 2, 2, 1, 3}) call.indices.push_back(base + i);
  }

  bool Build(const EngineScene& e) {
    sdl = platform::SdlGeometryRenderer::Create(kScreenW, kScreenH);
    if (!sdl) return false;
    const Scene& s = TheScene();
    using platform::GeometryBlend;
    for (const SpritePiece& p : e.background->Frames()[0]) {
      if (!AddTexture(p.texture, false, GeometryBlend::None)) return false;
      Call c{textures[p.texture], {}, {}};
      AddQuad(c, p.originX, p.originY, static_cast<float>(p.Width()),
              static_cast<float>(p.Height()), ~0u, p, 0, 0);
      calls.push_back(std::move(c));
    }
    for (const Scene::MapDraw& d : s.map) {
      const SpritePiece& p = e.images[static_cast<size_t>(d.image)]->Frames()[0][0];
      if (!AddTexture(p.texture, false, GeometryBlend::Blend)) return false;
      Call c{textures[p.texture], {}, {}};
      AddQuad(c, static_cast<float>(d.x), static_cast<float>(d.y), static_cast<float>(p.Width()),
              static_cast<float>(p.Height()), ~0u, p, 0, 0);
      calls.push_back(std::move(c));
    }
    const SpritePiece& fog = e.fog->Frames()[0][0];
    if (!AddTexture(fog.texture, true, GeometryBlend::Blend)) return false;
    for (size_t r = 0; r < s.fogPositions.size(); ++r) {
      Call c{textures[fog.texture], {}, {}};
      const size_t n = s.fogColours[r].size();
      for (size_t i = 0; i < n; ++i) {
        c.vertices.push_back({s.fogPositions[r][2 * i], s.fogPositions[r][2 * i + 1],
                              s.fogColours[r][i], e.fogUvs[r][2 * i], e.fogUvs[r][2 * i + 1]});
      }
      for (size_t i = 0; i + 2 < n; ++i) {
        for (size_t k : {i, i + 1, i + 2}) c.indices.push_back(static_cast<int>(k));
      }
      calls.push_back(std::move(c));
    }
    const SpritePiece& font = e.font->Frames()[0][0];
    if (!AddTexture(font.texture, false, GeometryBlend::Blend)) return false;
    for (int l = 0; l < kLabels; ++l) {
      Call c{textures[font.texture], {}, {}};
      for (int g = 0; g < kGlyphsPerLabel; ++g) {
        const Scene::Glyph& q = s.glyphs[static_cast<size_t>(l * kGlyphsPerLabel + g)];
        AddQuad(c, q.x, q.y, 10, 14, ~0u, font, static_cast<float>(q.sx), static_cast<float>(q.sy));
      }
      calls.push_back(std::move(c));
    }
    const SpritePiece& particle = e.particle->Frames()[0][0];
    if (!AddTexture(particle.texture, true, GeometryBlend::Add)) return false;
    for (const auto& emitter : e.emitters) {
      Call c{textures[particle.texture], {}, {}};
      for (size_t i = 0; i < emitter.size(); i += 4) {
        const int base = static_cast<int>(c.vertices.size());
        for (size_t k = 0; k < 4; ++k) {
          const sVertexXYZDST2& v = emitter[i + k];
          c.vertices.push_back({v.x, v.y, v.diffuse, v.u0, v.v0});
        }
        for (int k : {0, 1, 2, 2, 1, 3}) c.indices.push_back(base + k);
      }
      calls.push_back(std::move(c));
    }
    return true;
  }

  void Frame(std::vector<uint32_t>* read) {
    sdl->BeginFrame();
    for (const Call& c : calls) {
      sdl->Draw(c.texture, c.vertices.data(), static_cast<int>(c.vertices.size()), c.indices.data(),
                static_cast<int>(c.indices.size()));
    }
    if (read) sdl->ReadPixels(read);
    sdl->EndFrame();
  }
};

// Pixels within a pixel of an edge of a linearly filtered triangle: there
// the two renderers' sampling may round differently.
std::vector<bool> LinearEdges(const EngineScene& e) {
  std::vector<bool> mask(static_cast<size_t>(kScreenW) * kScreenH, false);
  auto segment = [&mask](float ax, float ay, float bx, float by) {
    const int x0 = std::max(0, static_cast<int>(std::floor(std::min(ax, bx))) - 2);
    const int x1 = std::min(kScreenW - 1, static_cast<int>(std::ceil(std::max(ax, bx))) + 2);
    const int y0 = std::max(0, static_cast<int>(std::floor(std::min(ay, by))) - 2);
    const int y1 = std::min(kScreenH - 1, static_cast<int>(std::ceil(std::max(ay, by))) + 2);
    const float dx = bx - ax, dy = by - ay, len2 = dx * dx + dy * dy;
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) {
        const float px = x + 0.5f, py = y + 0.5f;
        float t = len2 > 0 ? ((px - ax) * dx + (py - ay) * dy) / len2 : 0.0f;
        t = std::clamp(t, 0.0f, 1.0f);
        const float ex = ax + t * dx - px, ey = ay + t * dy - py;
        if (ex * ex + ey * ey <= 1.0f) mask[static_cast<size_t>(y) * kScreenW + x] = true;
      }
    }
  };
  const Scene& s = TheScene();
  for (const auto& p : s.fogPositions) {
    for (size_t i = 0; i + 2 < p.size() / 2; ++i) {
      for (size_t a = i; a < i + 3; ++a) {
        const size_t b = a + 1 < i + 3 ? a + 1 : i;
        segment(p[2 * a], p[2 * a + 1], p[2 * b], p[2 * b + 1]);
      }
    }
  }
  for (const auto& emitter : e.emitters) {
    for (size_t i = 0; i < emitter.size(); i += 4) {
      const sVertexXYZDST2* q = &emitter[i];
      for (auto [a, b] : {std::pair{0, 1}, {1, 3}, {3, 2}, {2, 0}, {1, 2}}) {
        segment(q[a].x, q[a].y, q[b].x, q[b].y);
      }
    }
  }
  return mask;
}

// Compares the red, green and blue of the two pictures. Returns false when
// a pixel off the linear edges differs by more than rounding.
bool SamePicture(const std::vector<uint32_t>& engine, const std::vector<uint32_t>& sdl,
                 const std::vector<bool>& edges) {
  if (engine.size() != sdl.size() || engine.size() != edges.size()) return false;
  size_t differing = 0, onEdges = 0, beyond = 0;
  int worst = 0;
  for (size_t i = 0; i < engine.size(); ++i) {
    int d = 0;
    for (int shift = 0; shift < 24; shift += 8) {
      d = std::max(d, std::abs(static_cast<int>(engine[i] >> shift & 0xFF) -
                               static_cast<int>(sdl[i] >> shift & 0xFF)));
    }
    if (d == 0) continue;
    ++differing;
    if (edges[i]) {
      ++onEdges;
    } else if (d > 2) {
      ++beyond;
      worst = std::max(worst, d);
      if (beyond <= 5) {
        std::printf("  pixel (%zu, %zu): engine %08X, SDL %08X\n", i % kScreenW, i / kScreenW,
                    engine[i], sdl[i]);
      }
    }
  }
  std::printf(
      "pictures: %zu of %zu pixels differ (%zu on edges of linear triangles, %zu by more "
      "than 2 elsewhere%s)\n",
      differing, engine.size(), onEdges, beyond, beyond ? ": DIFFERENT" : "");
  return beyond == 0;
}

int Compare(int rounds, int framesPerSide) {
  gWindow = platform::CreateGraphicsWindow("bench", kScreenW, kScreenH, false);
  if (!gWindow) {
    std::printf("no OpenGL window\n");
    return 1;
  }
  GraphicsShellHooks shell;
  shell.applicationWindow = [] { return gWindow; };
  grSetShellHooks(shell);
  InstallTextureHooks();
  InstallRenderBatchHooks();
  PresentOptions present;
  present.waitForDisplay = false;  // as SDL's renderer: no vsync
  grSetPresentOptions(present);
  auto engine = std::make_unique<EngineScene>();
  auto sdl = std::make_unique<SdlScene>();
  int status = 0;
  if (grInit(kScreenW, kScreenH, 32, false, 0) != kGrInitOk || !engine->Build()) {
    std::printf("no OpenGL device\n");
    status = 1;
  } else if (!sdl->Build(*engine)) {
    std::printf("no SDL OpenGL renderer\n");
    status = 1;
  } else {
    // The engine's picture is read after the scene ends and before Present.
    auto engineFrame = [&](std::vector<uint32_t>* read) {
      grBeginFrame();
      engine->Draw();
      if (read) {
        grEndScene();
        int32_t w = 0, h = 0;
        grDevice()->ReadBackBuffer(read, &w, &h);
      }
      grEndFrame(nullptr, nullptr);
      grDevice()->Finish();
    };
    for (int i = 0; i < kWarmUpFrames; ++i) engineFrame(nullptr), sdl->Frame(nullptr);
    std::vector<uint32_t> enginePicture, sdlPicture;
    engineFrame(&enginePicture);
    sdl->Frame(&sdlPicture);
    const RenderStats& stats = grStateCache().LastFrameStats();
    std::printf(
        "engine: %d draws, %d the fewest the frame can take, %d triangles; SDL (%s): %zu "
        "geometry calls\n",
        stats.drawPrimitive, engine->MinimumDraws(), stats.numberPolygon, sdl->sdl->RendererName(),
        sdl->calls.size());
    if (!SamePicture(enginePicture, sdlPicture, LinearEdges(*engine))) status = 1;

    // Wall time per finished frame; the CPU time of the thread that builds
    // and submits the frames is kept beside it.
    std::vector<double> cpu[2];
    auto timed = [&](int side, auto frame) {
      const double start = bench_rounds::NowSeconds(), cpuStart = ThreadCpuSeconds();
      for (int i = 0; i < framesPerSide; ++i) frame();
      cpu[side].push_back((ThreadCpuSeconds() - cpuStart) / framesPerSide);
      return (bench_rounds::NowSeconds() - start) / framesPerSide;
    };
    std::vector<bench_rounds::Side> sides = {
        {"engine", [&] { return timed(0, [&] { engineFrame(nullptr); }); }, {}},
        {"SDL", [&] { return timed(1, [&] { sdl->Frame(nullptr); }); }, {}},
    };
    bench_rounds::RunRounds(sides, rounds);
    bench_rounds::Report("frame, time per finished frame", sides[0], sides[1]);
    std::printf(
        "%-44s CPU of the submitting thread per frame: engine %.2f ms, SDL %.2f ms "
        "(medians)\n",
        "", bench_rounds::Median(cpu[0]) * 1e3, bench_rounds::Median(cpu[1]) * 1e3);
  }
  sdl.reset();
  engine.reset();
  grDone(false);
  grSetShellHooks({});
  grSetPresentOptions({});
  platform::DestroyGraphicsWindow(gWindow);
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 15;
  const int framesPerSide = argc > 2 ? std::atoi(argv[2]) : 4;
  double load[3] = {};
  if (getloadavg(load, 3) > 0) {
    std::printf("load average %.2f %.2f %.2f\n", load[0], load[1], load[2]);
  }
  RecordingDeviceFigures();
  return Compare(rounds, framesPerSide);
}
