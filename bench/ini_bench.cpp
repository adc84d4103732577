// A get on an already parsed ini file: the file, section and key lookups.
// Parsing itself is compared with inih by bench_ini_parse.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/files/ini_cache.h"

namespace {

void BM_GetIniInt(benchmark::State& state) {
  gINI* ini = GetOrLoadIni("bench-lookup.ini");
  for (int s = 0; s < 2000; ++s) {
    const std::string section = "Object_" + std::to_string(s);
    SetIniInt("bench-lookup.ini", section.c_str(), "x", s, false);
    SetIniInt("bench-lookup.ini", section.c_str(), "y", s, false);
  }
  benchmark::DoNotOptimize(ini);
  int i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        GetIniInt("bench-lookup.ini", "OBJECT_1234", (i++ & 1) ? "X" : "y", 0));
  }
  ClearIniCache();
}
BENCHMARK(BM_GetIniInt);

}  // namespace
