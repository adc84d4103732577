#include "platform/system/debug_output.h"

#include <unistd.h>

#include <cstring>

namespace platform {

void DebugOutput(const char* text) {
  if (!text) return;
  size_t length = std::strlen(text);
  while (length > 0) {
    const ssize_t n = write(STDERR_FILENO, text, length);
    if (n <= 0) return;
    text += n;
    length -= static_cast<size_t>(n);
  }
}

}  // namespace platform
