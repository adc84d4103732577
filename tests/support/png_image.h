#pragma once
// Writing pictures from pixel tests: a failing comparison leaves a PNG in the
// test's temporary folder (kept when a test fails), and tools write scenes a
// person can look at.
#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

// Writes 0xAARRGGBB pixels, rows from the top, as an RGBA PNG. True on success.
bool WritePng(const std::string& path, const std::vector<uint32_t>& argb, int width, int height);

// Reads a PNG file as 0xAARRGGBB pixels, rows from the top. False (and
// nothing changed) when it cannot be read.
bool ReadPng(const std::string& path, std::vector<uint32_t>* argb, int* width, int* height);

// Writes the picture as <TestRoot>/pictures/<name>.png and returns the path
// (empty on failure); the path is printed so a failing test shows it.
std::string SavePicture(const std::string& name, const std::vector<uint32_t>& argb, int width,
                        int height);

}  // namespace testing_support
