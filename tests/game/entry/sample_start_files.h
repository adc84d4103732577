#pragma once
// The files of the sample's first screens (sample/data/logo/,
// sample/data/snd/logo_chime.wav, sample/data/menu/applicationLoading/),
// made here so that they can be made again: two logo pages, the loading
// screen's background and the logo's chime. Each picture has a flat colour
// at kProbe, so that a test reading frames back can tell the screens apart.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/font_fixtures.h"
#include "support/sound_library_fixture.h"

namespace sample_start {

using font_fixtures::Picture;

struct SampleFile {
  std::string path;  // below the sample folder
  Picture picture = Picture(0, 0);
  std::string bytes;  // files that are no pictures
};

// The point each page shows its own colour at, and the colours.
inline constexpr int kProbeX = 40, kProbeY = 40;
inline constexpr uint32_t kValleySky = 0xFF6FA8DC;
inline constexpr uint32_t kProjectBack = 0xFF1E2433;
inline constexpr uint32_t kLoadingBack = 0xFF1F3A2A;

inline void Disc(Picture& p, int cx, int cy, int r, uint32_t colour) {
  for (int y = cy - r; y <= cy + r; ++y) {
    for (int x = cx - r; x <= cx + r; ++x) {
      if (x < 0 || y < 0 || x >= p.width || y >= p.height) continue;
      if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r) {
        p.argb[static_cast<size_t>(y) * p.width + x] = colour;
      }
    }
  }
}

// A hill: every column below a parabola through (cx, top) down to the
// bottom of the picture.
inline void Hill(Picture& p, int cx, int top, int halfWidth, uint32_t colour) {
  for (int x = 0; x < p.width; ++x) {
    const double d = static_cast<double>(x - cx) / halfWidth;
    const int y = top + static_cast<int>(d * d * (p.height - top));
    if (y < p.height) p.Fill(x, y, 1, p.height - y, colour);
  }
}

// The first logo: a valley under a sun, the game's own picture.
inline Picture Valley() {
  Picture p(1024, 768);
  p.Fill(0, 0, 1024, 768, kValleySky);
  p.Fill(0, 300, 1024, 468, 0xFF8DBCE3);
  Disc(p, 700, 220, 90, 0xFFFFD35C);
  Hill(p, 250, 420, 520, 0xFF4E8F3A);
  Hill(p, 820, 470, 480, 0xFF3C7A2E);
  p.Fill(0, 680, 1024, 88, 0xFF2F5F24);
  return p;
}

// The second logo: the project's ring of three workers.
inline Picture Project() {
  Picture p(1024, 768);
  p.Fill(0, 0, 1024, 768, kProjectBack);
  Disc(p, 512, 384, 180, 0xFFD9A62E);
  Disc(p, 512, 384, 150, kProjectBack);
  for (int i = 0; i < 3; ++i) {
    const double a = 3.14159265358979 * (0.5 + 2.0 * i / 3.0);
    const int cx = 512 + static_cast<int>(90 * std::cos(a));
    const int cy = 384 - static_cast<int>(90 * std::sin(a));
    Disc(p, cx, cy - 22, 16, 0xFFE8E8E8);
    p.Fill(cx - 14, cy - 4, 28, 40, 0xFFE8E8E8);
  }
  return p;
}

// The loading screen's background: a deep green board with a lighter frame.
// The loading screen's frame on its background: its outer rectangle, the
// width of its border and its colours. What the screen shows lies inside
// it or clear of it (sample_flow_files.h places the bar and texts).
inline constexpr int kLoadingFrameX = 192, kLoadingFrameY = 560, kLoadingFrameW = 640,
                     kLoadingFrameH = 80, kLoadingFrameBorder = 8;
inline constexpr uint32_t kLoadingFrameEdge = 0xFF3C6B4C, kLoadingFrameInside = 0xFF173023;

inline Picture LoadingBack() {
  Picture p(1024, 768);
  p.Fill(0, 0, 1024, 768, kLoadingBack);
  p.Fill(kLoadingFrameX, kLoadingFrameY, kLoadingFrameW, kLoadingFrameH, kLoadingFrameEdge);
  p.Fill(kLoadingFrameX + kLoadingFrameBorder, kLoadingFrameY + kLoadingFrameBorder,
         kLoadingFrameW - 2 * kLoadingFrameBorder, kLoadingFrameH - 2 * kLoadingFrameBorder,
         kLoadingFrameInside);
  return p;
}

// The logo's chime: two falling bell tones, mono 16-bit 22,050 Hz, 0.6 s.
inline std::string Chime() {
  constexpr uint32_t kRate = 22050;
  constexpr int kFrames = kRate * 6 / 10;
  std::string data;
  for (int i = 0; i < kFrames; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double second = t > 0.15 ? t - 0.15 : 0.0;
    double v = 0.35 * std::sin(2 * 3.14159265358979 * 880.0 * t) * std::exp(-6.0 * t);
    if (t > 0.15)
      v += 0.3 * std::sin(2 * 3.14159265358979 * 660.0 * second) * std::exp(-5.0 * second);
    sound_library_fixture::PutU16(
        data, static_cast<uint16_t>(static_cast<int16_t>(std::lround(v * 32767.0))));
  }
  return sound_library_fixture::MonoWav16(kRate, data);
}

inline std::vector<SampleFile> MakeSampleStartFiles() {
  std::vector<SampleFile> files;
  files.push_back({"data/logo/valley.png", Valley(), {}});
  files.push_back({"data/logo/project.png", Project(), {}});
  files.push_back({"data/menu/applicationLoading/back.png", LoadingBack(), {}});
  files.push_back({"data/snd/logo_chime.wav", Picture(0, 0), Chime()});
  return files;
}

}  // namespace sample_start
