/*
 * Reads the calling thread's capabilities by raw system calls, saves the effective words, clears
 * two bits and writes the set back. The destructor restores the saved words, so it must run on the
 * same thread.
 */
#include "support/file_modes.h"

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdlib>

namespace testing_support {
namespace {

// The calling thread's capabilities (glibc wraps neither call).
bool GetCapabilities(__user_cap_data_struct (&data)[2]) {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  return syscall(SYS_capget, &header, data) == 0;
}
bool SetCapabilities(__user_cap_data_struct (&data)[2]) {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  return syscall(SYS_capset, &header, data) == 0;
}

}  // namespace

FileModesHold::FileModesHold() {
  __user_cap_data_struct data[2] = {};
  if (!GetCapabilities(data)) return;
  effective_[0] = data[0].effective;
  effective_[1] = data[1].effective;
  constexpr uint32_t kOverride = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);
  // Nothing to take away: lowered_ stays false, and the destructor then leaves the capabilities
  // alone.
  if ((data[0].effective & kOverride) == 0) {
    held_ = true;
    return;
  }
  data[0].effective &= ~kOverride;
  // The permitted set stays as it was, which is what lets the destructor raise the bits again.
  held_ = lowered_ = SetCapabilities(data);
}

FileModesHold::~FileModesHold() {
  if (!lowered_) return;
  __user_cap_data_struct data[2] = {};
  if (!GetCapabilities(data)) std::abort();
  data[0].effective = effective_[0];
  data[1].effective = effective_[1];
  // Left lowered, every later test of the process would run as a user's.
  if (!SetCapabilities(data)) std::abort();
}

}  // namespace testing_support
