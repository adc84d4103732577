// Parsing a large ini file in the engine's dialect (building the full section
// and key tables), beside Debian's inih on the same text, which only reports
// each key to a callback. Compare the bytes_per_second of the two.
#include <benchmark/benchmark.h>
#include <ini.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/core/ini_cache.h"
#include "engine/core/ini_file.h"

namespace {

// About 10 MB of layout- and level-like sections: positions, sprite names,
// texts, floats, a comment now and then. Lines stay short enough for inih.
const std::string& BenchText() {
  static const std::string text = [] {
    std::string out;
    out.reserve(11 << 20);
    uint32_t seed = 12345;
    auto next = [&seed] {
      seed = seed * 1103515245u + 12345u;
      return (seed >> 16) & 0x7FFF;
    };
    char line[256];
    for (int s = 0; out.size() < (10u << 20); ++s) {
      std::snprintf(line, sizeof line, "[Object_%d]\r\n", s);
      out += line;
      if (s % 10 == 0) out += "; placed by the level editor\r\n";
      std::snprintf(line, sizeof line,
                    "type = building\r\nx = %u\r\ny = %u\r\nwidth=%u\r\nheight=%u\r\n",
                    next() % 1024, next() % 768, next() % 300, next() % 300);
      out += line;
      std::snprintf(line, sizeof line,
                    "sprite = data/buildings/house_%02u/stage_%u.png\r\nscale = %u.%02u\r\n",
                    next() % 40, next() % 4, next() % 3, next() % 100);
      out += line;
      std::snprintf(line, sizeof line,
                    "text = \"#LEVEL_OBJECT_%u\"\r\ntime=%u\r\nfood=%u\r\nwood=%u\r\n"
                    "flags=%u\r\n\r\n",
                    next(), next() % 60000, next() % 50, next() % 50, next() % 16);
      out += line;
    }
    return out;
  }();
  return text;
}

// The same text behind the UTF-8 signature, as the engine's files are saved.
const std::string& SignedBenchText() {
  static const std::string text = "\xEF\xBB\xBF" + BenchText();
  return text;
}

void BM_EngineIniParse(benchmark::State& state) {
  const std::string& bytes = SignedBenchText();
  for (auto _ : state) {
    gINI ini("bench.ini");
    ini.LoadFromBytes(bytes.data(), bytes.size());
    benchmark::DoNotOptimize(ini.SectionCount());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
// The first parse in a process also pays for fresh memory pages (tens of MB
// of tables for this file); the warm-up keeps that out of the steady figure.
BENCHMARK(BM_EngineIniParse)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.5);

// Without a signature the text is first checked for valid UTF-8.
void BM_EngineIniParseNoSignature(benchmark::State& state) {
  const std::string& bytes = BenchText();
  for (auto _ : state) {
    gINI ini("bench.ini");
    ini.LoadFromBytes(bytes.data(), bytes.size());
    benchmark::DoNotOptimize(ini.SectionCount());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_EngineIniParseNoSignature)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.5);

int CountKey(void* user, const char*, const char*, const char*) {
  ++*static_cast<int64_t*>(user);
  return 1;
}

void BM_InihParse(benchmark::State& state) {
  const std::string& bytes = SignedBenchText();
  int64_t keys = 0;
  for (auto _ : state) {
    keys = 0;
    ini_parse_string(bytes.c_str(), CountKey, &keys);
    benchmark::DoNotOptimize(keys);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
  state.counters["keys"] = static_cast<double>(keys);
}
BENCHMARK(BM_InihParse)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.5);

// A get on an already parsed file: the file, section and key lookups.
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
