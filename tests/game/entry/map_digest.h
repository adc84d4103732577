#pragma once
// A per-step digest of the whole map, for end-to-end runs: after every logic
// step, one 64-bit hash of every map object's exact state: id, type, subType,
// tag, the position's float bits, flags, layer, the current animation and its
// timer, and what the object families keep of their own (a worked-on
// object's operation, a building's state and level, a person's state, target,
// speed, facing, cargo and its walk). A game log that carries few times can
// stay the same while a worker drifts by a fraction of a pixel; the digest
// does not.
//
// Use (see tests/game/screens/level/sample/sample_level_test.cpp):
//   entry_test::MapDigest digest;
//   ... GameLogicStep(); digest.Record(); ...          after every step
//   EXPECT_EQ(MapDigest::FirstDifference(a, b), -1);  two runs, drawn or not
//   digest.ExpectStored(std::string(QV_DIGEST_DIR) + "/name.txt");  the same in every build
// ExpectStored compares with a file kept in the repository, so that release,
// debug and sanitizer builds (and every machine) are held to one run;
// QV_UPDATE_SAMPLE=1 in the environment writes the file instead.
// The hashing lives in map_digest.cpp, built optimised in every build: runs
// take a digest after every logic step, and unoptimised under the sanitizers
// that was a tenth of a level's test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace entry_test {

class MapDigest {
 public:
  // The hash of the map as it is now (0 without a map), added as the next
  // step's.
  void Record() { steps_.push_back(Now()); }
  void Clear() { steps_.clear(); }
  const std::vector<uint64_t>& Steps() const { return steps_; }

  // The first step whose digests differ (a missing step differs too), or -1.
  static int FirstDifference(const MapDigest& a, const MapDigest& b) {
    const size_t n = std::max(a.steps_.size(), b.steps_.size());
    for (size_t i = 0; i < n; ++i) {
      if (i >= a.steps_.size() || i >= b.steps_.size() || a.steps_[i] != b.steps_[i])
        return static_cast<int>(i);
    }
    return -1;
  }

  // One line per step: the step's number and its digest in hex.
  std::string Text() const {
    std::string text;
    char line[40];
    for (size_t i = 0; i < steps_.size(); ++i) {
      std::snprintf(line, sizeof line, "%zu %016llx\n", i,
                    static_cast<unsigned long long>(steps_[i]));
      text += line;
    }
    return text;
  }

  // The digests equal the stored ones (see the file comment).
  void ExpectStored(const std::string& path) const {
    if (std::getenv("QV_UPDATE_SAMPLE")) {
      ASSERT_TRUE(testing_support::WriteFile(path, Text()));
      return;
    }
    const std::string stored = testing_support::ReadFile(path);
    if (stored == Text()) return;
    // The first line that differs.
    size_t at = 0;
    const std::string text = Text();
    while (at < stored.size() && at < text.size() && stored[at] == text[at]) ++at;
    const size_t line = static_cast<size_t>(std::count(text.begin(), text.begin() + at, '\n'));
    ADD_FAILURE() << "the map's digest differs from " << path << " from step " << line
                  << " on (QV_UPDATE_SAMPLE=1 writes it anew when the change is meant)";
  }

  // The state the digest covers, as text: for looking at what differs.
  static std::string Describe();
  // The hash of every map object's state now.
  static uint64_t Now();

 private:
  std::vector<uint64_t> steps_;
};

}  // namespace entry_test
