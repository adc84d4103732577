// The frame's fixed cost on the recording device: begin (every default state
// sent afresh), a run of draws whose states mostly repeat, end. The counters
// show what reached the device per frame.
#include <benchmark/benchmark.h>

#include "engine/render/graphics/graphics.h"
#include "platform/graphics/graphics_recording.h"

namespace {

int gWindow = 0;

void BM_FrameWithRepeatedStates(benchmark::State& state) {
  grSetDriverFactory([] { return std::make_unique<platform::RecordingDriver>(); });
  GraphicsShellHooks shell;
  shell.applicationWindow = [] { return static_cast<platform::DeviceWindow>(&gWindow); };
  grSetShellHooks(shell);
  if (grInit(1024, 768, 32, false, 0) != kGrInitOk) {
    state.SkipWithError("no device");
    return;
  }
  auto buffer = grDevice()->CreateVertexBuffer(2048, 0x2C2);
  const int draws = static_cast<int>(state.range(0));
  for (auto _ : state) {
    grBeginFrame();
    DeviceStateCache& cache = grStateCache();
    for (int i = 0; i < draws; ++i) {
      cache.SetStageState(0, platform::StageState::ColorOp, (i & 7) == 0 ? 2 : 4);
      cache.SetRenderState(platform::RenderState::AlphaBlendEnable, 1);
      cache.SetFvf(0x2C2);
      cache.SetStreamSource(buffer.get(), 36);
      cache.DrawPrimitive(platform::PrimitiveKind::TriangleStrip, 0, 2);
    }
    grEndFrame(nullptr, nullptr);
  }
  const RenderStats& s = grStateCache().LastFrameStats();
  state.counters["SetRenderState"] = s.setRenderState;
  state.counters["SetTextureStageState"] = s.setTextureStageState;
  state.counters["DrawPrimitive"] = s.drawPrimitive;
  state.counters["NumberVertex"] = s.numberVertex;
  buffer.reset();
  grDone(false);
  grSetDriverFactory(nullptr);
  grSetShellHooks({});
}
BENCHMARK(BM_FrameWithRepeatedStates)->Arg(16)->Arg(256);

}  // namespace
