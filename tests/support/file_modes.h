#pragma once
// Files' modes, as a test run by root meets them.
#include <cstdint>

namespace testing_support {

// For its lifetime the calling thread is held to files' modes as any user
// is: root's power to pass over them (CAP_DAC_OVERRIDE and
// CAP_DAC_READ_SEARCH) leaves the thread's effective capabilities and comes
// back at the end. A process forked meanwhile keeps the lowered set. A test
// of a file nobody may read or a folder nobody may write so tests the same
// case run as root as run as a user (for a user it changes nothing). Held()
// is false when the capabilities could not be lowered.
class FileModesHold {
 public:
  FileModesHold();
  ~FileModesHold();
  FileModesHold(const FileModesHold&) = delete;
  FileModesHold& operator=(const FileModesHold&) = delete;
  bool Held() const { return held_; }

 private:
  bool held_ = false;
  bool lowered_ = false;
  uint32_t effective_[2] = {0, 0};
};

}  // namespace testing_support
