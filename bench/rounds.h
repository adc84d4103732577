#pragma once
// Comparisons of our code with a peer that both run in one program, round by
// round: each round times every side once, in an order that alternates from
// round to round, so that a machine busy with other work slows both sides
// alike. The figure is the ratio of the two times within each round; the
// minimum and the median over the rounds are reported.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace bench_rounds {

inline double NowSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

struct RatioSummary {
  double min = 0.0, median = 0.0;
};

inline RatioSummary Summarise(std::vector<double> ratios) {
  RatioSummary s;
  if (ratios.empty()) return s;
  std::sort(ratios.begin(), ratios.end());
  s.min = ratios.front();
  const size_t n = ratios.size();
  s.median = n % 2 ? ratios[n / 2] : (ratios[n / 2 - 1] + ratios[n / 2]) / 2.0;
  return s;
}

inline double Median(std::vector<double> values) {
  return Summarise(std::move(values)).median;
}

// Times of one side over the rounds.
struct Side {
  std::string name;
  std::function<double()> run;  // one timed run; returns seconds
  std::vector<double> seconds;
};

// Runs `rounds` rounds over the sides; the order rotates each round.
inline void RunRounds(std::vector<Side>& sides, int rounds) {
  for (int r = 0; r < rounds; ++r) {
    for (size_t i = 0; i < sides.size(); ++i) {
      Side& side = sides[(i + static_cast<size_t>(r)) % sides.size()];
      side.seconds.push_back(side.run());
    }
  }
}

// Prints "<label>: ours <median> ms, peer <median> ms; peer/ours per round:
// min x, median y" where the ratio says how many times faster ours is (above
// 1: ours is faster).
inline RatioSummary Report(const char* label, const Side& ours, const Side& peer) {
  std::vector<double> ratios;
  for (size_t r = 0; r < ours.seconds.size() && r < peer.seconds.size(); ++r) {
    if (ours.seconds[r] > 0.0) ratios.push_back(peer.seconds[r] / ours.seconds[r]);
  }
  const RatioSummary s = Summarise(ratios);
  std::printf(
      "%-44s %-10s %9.3f ms  %-10s %9.3f ms  speed-up min %.2f x, median %.2f x (%zu rounds)\n",
      label, ours.name.c_str(), Median(ours.seconds) * 1e3, peer.name.c_str(),
      Median(peer.seconds) * 1e3, s.min, s.median, ratios.size());
  return s;
}

}  // namespace bench_rounds
