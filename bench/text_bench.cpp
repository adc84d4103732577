// Costs of the helpers every loader leans on: name hashing, UTF conversion,
// path resolution.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/base/name_id.h"
#include "engine/core/base/utf.h"
#include "platform/system/paths.h"

namespace {

void BM_GetNameId(benchmark::State& state) {
  const char* names[] = {"worker", "gold_mine01", "obstacle_stone_big", "a"};
  size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(GetNameId(names[i++ & 3]));
}
BENCHMARK(BM_GetNameId);

void BM_UTF8ToWide(benchmark::State& state) {
  std::string text;
  for (int i = 0; i < 64; ++i) text += "Gold \xD0\x97\xD0\xBE\xD0\xBB\xD0\xBE\xD1\x82\xD0\xBE ";
  std::u16string out;
  for (auto _ : state) {
    UTF8ToWide(out, text.c_str());
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_UTF8ToWide);

void BM_NativePathMixedCase(benchmark::State& state) {
  // The current folder's own entries: resolution through the listing cache.
  for (auto _ : state) benchmark::DoNotOptimize(platform::NativePath(".\\NOT_THERE\\X.INI"));
}
BENCHMARK(BM_NativePathMixedCase);

}  // namespace
