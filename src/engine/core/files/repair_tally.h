#pragma once
// Repairs of one kind said in one log line: a damaged file may hold the same
// fault on thousands of lines, and a line for each would bury the log. The
// line gives the count and the first few repairs by where they are.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class RepairTally {
 public:
  static constexpr size_t kNamed = 3;

  // One more repair; the first few keep their text for the line.
  void Add(std::string_view item) {
    if (count_ < kNamed) {
      if (count_ > 0) named_ += "; ";
      named_ += item;
    } else if (count_ == kNamed) {
      named_ += "; ...";
    }
    ++count_;
  }
  // "line N: name"
  void Add(int64_t line, std::string_view name) {
    if (count_ <= kNamed) {
      Add("line " + std::to_string(line) + ": " + std::string(name));
    } else {
      ++count_;
    }
  }
  size_t Count() const { return count_; }
  // The first few, "; " between them, "; ..." after them when there are more.
  const std::string& Named() const { return named_; }
  bool Empty() const { return count_ == 0; }
  // The count, what the repairs are, and the first few of them:
  // "2 keys are ... (line 3: a; line 9: b)".
  std::string Said(std::string_view what) const {
    return std::to_string(count_) + std::string(what) + " (" + named_ + ")";
  }

 private:
  size_t count_ = 0;
  std::string named_;
};
