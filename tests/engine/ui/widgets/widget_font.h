#pragma once
// The font of the widget tests, written into the current working folder.
#include <cstdint>
#include <string>

#include "engine/render/font_fixtures.h"
#include "support/test_support.h"

namespace widget_test {

inline constexpr uint32_t kRed = font_fixtures::kRed, kGreen = font_fixtures::kGreen;
// The halves of U+1F600, which the test font shows (5 pixels each).
inline constexpr char16_t kHigh = 0xD83D, kLow = 0xDE00;
inline constexpr int kLineHeight = 20;

// "data/fonts/w": 'A' a 10 x 20 red block, 'B' a green one, the space 5
// pixels wide, the halves of U+1F600 5 pixels each; line height 20, no
// spacing or bearings. Any other character has no glyph.
inline bool WriteWidgetFont() {
  auto glyph = [](int code, int x, int width) {
    return "<s code=\"" + std::to_string(code) + "\" x=\"" + std::to_string(x) +
           "\" y=\"0\" left=\"0\" width=\"" + std::to_string(width) +
           "\" right=\"0\" height=\"20\"/>";
  };
  const std::string xml = R"(<font name="W" number="5" biggest="65535" lineSpacing="20")"
                          R"( spacing="0"><textures><t name="w.png" width="64" height="32"/>)"
                          "</textures><symbols>" +
                          glyph('A', 0, 10) + glyph('B', 10, 10) + glyph(' ', 20, 5) +
                          glyph(kHigh, 30, 5) + glyph(kLow, 40, 5) + "</symbols></font>";
  font_fixtures::Picture page(64, 32);
  page.Fill(0, 0, 10, 20, kRed);
  page.Fill(10, 0, 10, 20, kGreen);
  page.Fill(30, 0, 10, 20, font_fixtures::kBlue);
  return testing_support::WriteFile("data/fonts/w.fxml", xml) && page.Save("data/fonts/w.png");
}

}  // namespace widget_test
