// A realistic frame: a full-screen background, 200 map sprites from four
// atlases in depth order, a fog-like mesh of triangle strips, 20 text labels
// of glyph quads and 3,000 particle quads. Three ways:
//  - the engine's draws on the recording device: the CPU time to build and
//    submit the frame, with the draw calls and quads per draw it makes;
//  - the same draws on the engine's OpenGL device, timed to the finished
//    frame (glFinish);
//  - the same quads through SDL's own renderer (SDL_RenderGeometry on its
//    OpenGL back end, one call per sprite, label, strip and emitter), as
//    SDL samples by default and as the engine samples.
// Both OpenGL runs use SDL's offscreen video driver unless SDL_VIDEODRIVER
// says otherwise.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/render/draw_calls.h"
#include "engine/render/graphics.h"
#include "engine/render/render_batch.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/render/texture_lib.h"
#include "platform/graphics_recording.h"
#include "platform/reference/sdl_geometry_renderer.h"

namespace {

constexpr int kMapSprites = 200, kMapImages = 48, kAtlases = 4;
constexpr int kLabels = 20, kGlyphsPerLabel = 15;
constexpr int kEmitters = 10, kParticlesPerEmitter = 300;
constexpr int kFogRows = 24, kFogColumns = 32;
constexpr int kWarmUpFrames = 5;

const bool kOffscreen = [] { return setenv("SDL_VIDEODRIVER", "offscreen", 0) == 0; }();

// Deterministic positions and choices.
struct Lcg {
  uint32_t state = 12345;
  uint32_t Next(uint32_t range) {
    state = state * 1664525u + 1013904223u;
    return (state >> 8) % range;
  }
};

struct Quad {
  float x, y, w, h;
  float u0, v0, u1, v1;  // texture space
  uint32_t colour;
};

// The frame as plain geometry: what both renderers draw.
struct Scene {
  struct MapDraw {
    int image;
    int x, y;
  };
  std::vector<MapDraw> map;
  std::vector<int> mapSizes;  // width, height per image
  std::vector<Quad> glyphs;   // source rectangles in font pixels
  std::vector<std::vector<sVertexXYZDST2>> emitters;
  std::vector<std::vector<float>> fogPositions;
  std::vector<std::vector<uint32_t>> fogColours;
  std::vector<std::vector<float>> fogUvs;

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
        glyphs.push_back({x + 10.0f * g, y, 10, 14, float(glyph % 16 * 16), float(glyph / 16 * 16),
                          10, 14, 0xFFFFFFFF});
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
      fogUvs.push_back(std::move(uv));
    }
  }
};

const Scene& TheScene() {
  static const Scene scene;
  return scene;
}

// The engine's side: sprites packed into atlases as the loader packs them.
struct EngineScene {
  std::unique_ptr<CSprite> background, font, fog;
  std::vector<std::unique_ptr<CSprite>> images;
  CBaseTexture* particles = nullptr;

  static CBaseTexture* NewAtlas(int side) {
    CSoftwareAtlasTexture* atlas =
        CreateAtlasTexture(side, side, grChooseTextureFormat(true, false));
    if (atlas) atlas->SlotMap().Create(side, side);
    return atlas;
  }
  static bool Pack(CBaseTexture* atlas, CSprite* sprite, int x, int y, int ex, int ey) {
    if (!atlas || !atlas->AllocRect(0, -1, sprite->Frames(), x, y, ex, ey, 1, 1, true)) {
      return false;
    }
    const SpritePiece& piece = sprite->Frames()[0].back();
    std::vector<uint8_t> rgba(static_cast<size_t>(piece.Width()) * piece.Height() * 4, 0xC0);
    return atlas->UploadPiece(piece, rgba.data());
  }

  bool Build() {
    const Scene& s = TheScene();
    background = std::make_unique<CSprite>();
    background->SetSize(1024, 768);
    for (int y = 0; y < 768; y += 510) {
      for (int x = 0; x < 1024; x += 510) {
        if (!Pack(NewAtlas(512), background.get(), x, y, std::min(1024, x + 510),
                  std::min(768, y + 510))) {
          return false;
        }
      }
    }
    CBaseTexture* atlases[kAtlases];
    for (CBaseTexture*& a : atlases) a = NewAtlas(512);
    for (int i = 0; i < kMapImages; ++i) {
      auto sprite = std::make_unique<CSprite>();
      const int w = s.mapSizes[2 * i], h = s.mapSizes[2 * i + 1];
      sprite->SetSize(static_cast<int16_t>(w), static_cast<int16_t>(h));
      if (!Pack(atlases[i % kAtlases], sprite.get(), 0, 0, w, h)) return false;
      images.push_back(std::move(sprite));
    }
    font = std::make_unique<CSprite>();
    font->SetSize(256, 64);
    if (!Pack(NewAtlas(512), font.get(), 0, 0, 256, 64)) return false;
    fog = std::make_unique<CSprite>();
    fog->SetSize(64, 64);
    if (!Pack(NewAtlas(128), fog.get(), 0, 0, 64, 64)) return false;
    particles = NewAtlas(32);
    return particles != nullptr;
  }

  // The frame, as the game would draw it.
  void Draw() const {
    const Scene& s = TheScene();
    const DrawState opaque = DrawState::Init(2, 2, 1, 0);
    const DrawState sprite = DrawState::Init(2, 2, 1, kBlendAlpha);
    const DrawState tinted = DrawState::Init(4, 4, 1, kBlendAlpha);
    const DrawState additive = DrawState::Init(4, 4, 1, kBlendAdditive);
    grDrawSpriteRect(opaque, 0, 0, 1024, 768, background.get(), 0, 0, 1024, 768, ~0u, 0);
    for (const Scene::MapDraw& d : s.map) {
      DrawSpriteAt(sprite, d.x, d.y, images[static_cast<size_t>(d.image)].get(), ~0u, 0);
    }
    for (size_t r = 0; r < s.fogPositions.size(); ++r) {
      const int32_t n = static_cast<int32_t>(s.fogColours[r].size());
      grDrawTriangles(tinted, fog.get(), n, s.fogPositions[r].data(), s.fogColours[r].data(),
                      s.fogUvs[r].data(), n - 2, nullptr);
    }
    for (const Quad& g : s.glyphs) {
      grDrawSpriteF(tinted, g.x, g.y, g.w, g.h, font.get(), static_cast<int32_t>(g.u0),
                    static_cast<int32_t>(g.v0), static_cast<int32_t>(g.u1),
                    static_cast<int32_t>(g.v1), g.colour, 0);
    }
    for (const auto& e : s.emitters) {
      grDrawRawVertices(e.data(), static_cast<uint32_t>(e.size()), PrimKind::QuadList,
                        static_cast<uint32_t>(e.size() / 4), additive, particles, nullptr);
    }
  }
};

int gWindowTag = 0;

void ReportStats(benchmark::State& state) {
  const RenderStats& s = grStateCache().LastFrameStats();
  state.counters["draw_calls"] = s.drawPrimitive;
  state.counters["triangles"] = s.numberPolygon;
  state.counters["quads_per_draw"] =
      s.drawPrimitive ? static_cast<double>(s.numberPolygon) / 2.0 / s.drawPrimitive : 0.0;
}

void BM_EngineFrameOnRecordingDevice(benchmark::State& state) {
  grSetDriverFactory([] { return platform::MakeDesktopRecordingDriver(); });
  GraphicsShellHooks shell;
  shell.applicationWindow = [] { return static_cast<platform::DeviceWindow>(&gWindowTag); };
  grSetShellHooks(shell);
  InstallTextureHooks();
  InstallRenderBatchHooks();
  auto scene = std::make_unique<EngineScene>();
  if (grInit(1024, 768, 32, false, 0) != kGrInitOk || !scene->Build()) {
    state.SkipWithError("no recording device");
  } else {
    for (auto _ : state) {
      grBeginFrame();
      scene->Draw();
      grEndFrame(nullptr, nullptr);
    }
    ReportStats(state);
  }
  scene.reset();
  grDone(false);
  grSetDriverFactory(nullptr);
  grSetShellHooks({});
}
BENCHMARK(BM_EngineFrameOnRecordingDevice)->Unit(benchmark::kMicrosecond);

void BM_EngineFrameOnOpenGL(benchmark::State& state) {
  static platform::DeviceWindow window = nullptr;
  window = platform::CreateGraphicsWindow("bench", 1024, 768, false);
  if (!window) {
    state.SkipWithError("no OpenGL window");
    return;
  }
  GraphicsShellHooks shell;
  shell.applicationWindow = [] { return window; };
  grSetShellHooks(shell);
  InstallTextureHooks();
  InstallRenderBatchHooks();
  auto scene = std::make_unique<EngineScene>();
  if (grInit(1024, 768, 32, false, 0) != kGrInitOk || !scene->Build()) {
    state.SkipWithError("no OpenGL device");
  } else {
    // Shaders and textures reach the driver with the first frames.
    for (int i = 0; i < kWarmUpFrames; ++i) {
      grBeginFrame();
      scene->Draw();
      grEndFrame(nullptr, nullptr);
    }
    grDevice()->Finish();
    for (auto _ : state) {
      grBeginFrame();
      scene->Draw();
      grEndFrame(nullptr, nullptr);
      grDevice()->Finish();
    }
    ReportStats(state);
  }
  scene.reset();
  grDone(false);
  grSetShellHooks({});
  platform::DestroyGraphicsWindow(window);
}
BENCHMARK(BM_EngineFrameOnOpenGL)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The same quads as the engine's frame: the same positions and colours, and
// texture coordinates spanning the same texels (sprites and glyphs one to
// one, particles the whole particle texture). SDL's renderer samples the
// nearest texel by default; `engineSampling` asks it for linear filtering
// (through the hint's environment variable, read when each texture is made),
// which the engine uses wherever texels do not fall one to one on pixels.
void SdlRendererFrame(benchmark::State& state, bool engineSampling) {
  if (engineSampling) setenv("SDL_RENDER_SCALE_QUALITY", "linear", 1);
  auto sdl = platform::SdlGeometryRenderer::Create(1024, 768);
  if (!sdl) {
    if (engineSampling) unsetenv("SDL_RENDER_SCALE_QUALITY");
    state.SkipWithError("no SDL OpenGL renderer");
    return;
  }
  const Scene& s = TheScene();
  // The same textures: six background tiles, four atlases, font, fog, particle.
  std::vector<int> tiles;
  for (int i = 0; i < 6; ++i) tiles.push_back(sdl->AddTexture(512, 512, false));
  std::vector<int> atlases;
  for (int i = 0; i < kAtlases; ++i) atlases.push_back(sdl->AddTexture(512, 512, false));
  const int font = sdl->AddTexture(512, 512, false);
  const int fog = sdl->AddTexture(128, 128, false);
  const int particle = sdl->AddTexture(32, 32, true);
  if (engineSampling) unsetenv("SDL_RENDER_SCALE_QUALITY");

  struct Call {
    int texture;
    std::vector<platform::GeometryVertex> vertices;
    std::vector<int> indices;
  };
  std::vector<Call> calls;
  // Texture coordinates spanning `size` pixels of a texture `side` wide.
  auto span = [](float size, float side) { return size / side; };
  auto addQuad = [](Call& call, float x, float y, float w, float h, uint32_t c, float du,
                    float dv) {
    const int base = static_cast<int>(call.vertices.size());
    call.vertices.push_back({x, y, c, 0, 0});
    call.vertices.push_back({x + w, y, c, du, 0});
    call.vertices.push_back({x, y + h, c, 0, dv});
    call.vertices.push_back({x + w, y + h, c, du, dv});
    for (int i : {0, 1, 2, 2, 1, 3}) call.indices.push_back(base + i);
  };
  int tile = 0;
  for (int y = 0; y < 768; y += 510) {
    for (int x = 0; x < 1024; x += 510) {
      Call c{tiles[static_cast<size_t>(tile++)], {}, {}};
      const float w = float(std::min(1024, x + 510) - x), h = float(std::min(768, y + 510) - y);
      addQuad(c, float(x), float(y), w, h, ~0u, span(w, 512), span(h, 512));
      calls.push_back(std::move(c));
    }
  }
  for (const Scene::MapDraw& d : s.map) {
    Call c{atlases[static_cast<size_t>(d.image % kAtlases)], {}, {}};
    const float w = float(s.mapSizes[2 * d.image]), h = float(s.mapSizes[2 * d.image + 1]);
    addQuad(c, float(d.x), float(d.y), w, h, ~0u, span(w, 512), span(h, 512));
    calls.push_back(std::move(c));
  }
  for (size_t r = 0; r < s.fogPositions.size(); ++r) {
    Call c{fog, {}, {}};
    const size_t n = s.fogColours[r].size();
    for (size_t i = 0; i < n; ++i) {
      c.vertices.push_back({s.fogPositions[r][2 * i], s.fogPositions[r][2 * i + 1],
                            s.fogColours[r][i], s.fogUvs[r][2 * i], s.fogUvs[r][2 * i + 1]});
    }
    for (size_t i = 0; i + 2 < n; ++i) {
      for (size_t k : {i, i + 1, i + 2}) c.indices.push_back(static_cast<int>(k));
    }
    calls.push_back(std::move(c));
  }
  for (int l = 0; l < kLabels; ++l) {
    Call c{font, {}, {}};
    for (int g = 0; g < kGlyphsPerLabel; ++g) {
      const Quad& q = s.glyphs[static_cast<size_t>(l * kGlyphsPerLabel + g)];
      addQuad(c, q.x, q.y, q.w, q.h, q.colour, span(q.w, 512), span(q.h, 512));
    }
    calls.push_back(std::move(c));
  }
  for (const auto& e : s.emitters) {
    Call c{particle, {}, {}};
    for (size_t i = 0; i < e.size(); i += 4) {
      addQuad(c, e[i].x, e[i].y, e[i + 1].x - e[i].x, e[i + 2].y - e[i].y, e[i].diffuse,
              span(32, 32), span(32, 32));
    }
    calls.push_back(std::move(c));
  }

  auto frame = [&] {
    sdl->BeginFrame();
    for (const Call& c : calls) {
      sdl->Draw(c.texture, c.vertices.data(), static_cast<int>(c.vertices.size()), c.indices.data(),
                static_cast<int>(c.indices.size()));
    }
    sdl->EndFrame();
  };
  for (int i = 0; i < kWarmUpFrames; ++i) frame();
  for (auto _ : state) frame();
  state.counters["geometry_calls"] = static_cast<double>(calls.size());
  state.SetLabel(sdl->RendererName());
}

void BM_SdlRendererFrame(benchmark::State& state) {
  SdlRendererFrame(state, false);
}
BENCHMARK(BM_SdlRendererFrame)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_SdlRendererFrameEngineSampling(benchmark::State& state) {
  SdlRendererFrame(state, true);
}
BENCHMARK(BM_SdlRendererFrameEngineSampling)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
