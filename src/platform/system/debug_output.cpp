#include "platform/system/debug_output.h"

#include <unistd.h>

#include <string>

namespace platform {

namespace {
void WriteAll(const char* text, size_t length) {
  while (length > 0) {
    const ssize_t n = write(STDERR_FILENO, text, length);
    if (n <= 0) return;
    text += n;
    length -= static_cast<size_t>(n);
  }
}
}  // namespace

void DebugOutput(const char* text) {
  if (!text) return;
  // The engine ends its debugger lines with CR LF; a Linux terminal or log
  // file wants LF alone.
  std::string line;
  for (const char* c = text; *c; ++c) {
    if (c[0] == '\r' && c[1] == '\n') continue;
    line += *c;
  }
  WriteAll(line.data(), line.size());
}

}  // namespace platform
