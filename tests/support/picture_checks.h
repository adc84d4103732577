#pragma once
// What a picture test asserts of a frame it read back (0xAARRGGBB pixels,
// rows from the top), so that a frame drawn wrong (black, of one colour, a
// sprite missing, nothing changed where the scene did) fails the test
// rather than only the eye of whoever opens the file. Colours compare
// without their alpha: what the back buffer keeps there is not what shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <unordered_set>
#include <vector>

namespace picture_checks {

// A rectangle of the picture: left and top in it, right and bottom not.
struct Box {
  int left = 0, top = 0, right = 0, bottom = 0;
};

// The box of a window or sprite at (x, y) of the size given.
inline Box BoxAt(int x, int y, int width, int height) {
  return {x, y, x + width, y + height};
}

// The box `margin` pixels around the point, both ways.
inline Box Around(int x, int y, int margin) {
  return {x - margin, y - margin, x + margin + 1, y + margin + 1};
}

namespace internal {

inline Box Clipped(Box box, int width, size_t size) {
  const int height = width > 0 ? static_cast<int>(size / static_cast<size_t>(width)) : 0;
  box.left = std::clamp(box.left, 0, width);
  box.right = std::clamp(box.right, box.left, width);
  box.top = std::clamp(box.top, 0, height);
  box.bottom = std::clamp(box.bottom, box.top, height);
  return box;
}

inline uint32_t At(const std::vector<uint32_t>& picture, int width, int x, int y) {
  return picture[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] &
         0xFFFFFFu;
}

inline ::testing::Message Where(const Box& box) {
  return ::testing::Message() << "the box (" << box.left << ", " << box.top << ") to (" << box.right
                              << ", " << box.bottom << ")";
}

}  // namespace internal

// The box holds at least `least` different colours: something with detail is
// drawn there, not a fill or nothing.
inline ::testing::AssertionResult Varied(const std::vector<uint32_t>& picture, int width, Box box,
                                         int least = 8) {
  box = internal::Clipped(box, width, picture.size());
  std::unordered_set<uint32_t> seen;
  for (int y = box.top; y < box.bottom && static_cast<int>(seen.size()) < least; ++y)
    for (int x = box.left; x < box.right; ++x) seen.insert(internal::At(picture, width, x, y));
  if (static_cast<int>(seen.size()) >= least) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << internal::Where(box) << " holds " << seen.size() << " colours, fewer than " << least;
}

// The share (0 to 1) of the box's pixels that differ between the two
// pictures (of the same size; 1 when they are not).
inline double ShareChanged(const std::vector<uint32_t>& before, const std::vector<uint32_t>& after,
                           int width, Box box) {
  if (before.size() != after.size()) return 1.0;
  box = internal::Clipped(box, width, after.size());
  size_t changed = 0, all = 0;
  for (int y = box.top; y < box.bottom; ++y)
    for (int x = box.left; x < box.right; ++x, ++all)
      changed += internal::At(before, width, x, y) != internal::At(after, width, x, y);
  return all ? static_cast<double>(changed) / static_cast<double>(all) : 0.0;
}

// At least the share `least` of the box's pixels differ between the two
// pictures: the scene changed there.
inline ::testing::AssertionResult Changed(const std::vector<uint32_t>& before,
                                          const std::vector<uint32_t>& after, int width, Box box,
                                          double least = 0.25) {
  const double share = ShareChanged(before, after, width, box);
  if (share >= least && share > 0.0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << internal::Where(box) << ": the share " << share
                                       << " of its pixels changed, less than " << least;
}

// At most the share `most` of the box's pixels differ: the scene stands as
// it was there.
inline ::testing::AssertionResult Unchanged(const std::vector<uint32_t>& before,
                                            const std::vector<uint32_t>& after, int width, Box box,
                                            double most = 0.0) {
  const double share = ShareChanged(before, after, width, box);
  if (share <= most) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << internal::Where(box) << ": the share " << share
                                       << " of its pixels changed, more than " << most;
}

// The share of the box's pixels that are of the colour (0xRRGGBB).
inline double ShareOf(const std::vector<uint32_t>& picture, int width, Box box, uint32_t colour) {
  box = internal::Clipped(box, width, picture.size());
  size_t of = 0, all = 0;
  for (int y = box.top; y < box.bottom; ++y)
    for (int x = box.left; x < box.right; ++x, ++all)
      of += internal::At(picture, width, x, y) == (colour & 0xFFFFFFu);
  return all ? static_cast<double>(of) / static_cast<double>(all) : 0.0;
}

}  // namespace picture_checks
