#pragma once
// The text the ini benchmarks parse.
#include <cstdint>
#include <cstdio>
#include <string>

namespace ini_bench {

// About 10 MB of layout- and level-like sections: positions, sprite names,
// texts, floats, a comment now and then. Lines stay short enough for inih.
inline const std::string& BenchText() {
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
inline const std::string& SignedBenchText() {
  static const std::string text = "\xEF\xBB\xBF" + BenchText();
  return text;
}

}  // namespace ini_bench
