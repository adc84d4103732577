// Links come from data files (the promo page, game.ini): whatever the bytes,
// a link the check refuses never reaches the desktop's opener, and what does
// reach it is a web link with a host or a mail link of plain printable
// ASCII, short enough, handed over whole.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/window/links.h"

namespace {

std::string gHanded;
int gCalls = 0;

bool Record(const std::string& url) {
  gHanded = url;
  ++gCalls;
  return true;
}

// What any link that opens must look like, checked apart from the check.
bool LooksSafe(const std::string& link) {
  if (link.size() > platform::kMaxLinkLength) return false;
  for (unsigned char c : link) {
    if (c <= 0x20 || c >= 0x7F || c == '"' || c == '\'' || c == '`' || c == '\\') return false;
  }
  const std::string_view v = link;
  for (std::string_view web : {"http://", "https://"}) {
    if (v.substr(0, web.size()) == web) {
      // Something other than the path, query or fragment follows.
      const std::string_view rest = v.substr(web.size());
      return !rest.empty() && rest.front() != '/' && rest.front() != '?' && rest.front() != '#';
    }
  }
  return v.size() > 7 && v.substr(0, 7) == "mailto:";
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  platform::SetUrlOpener(Record);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string link(reinterpret_cast<const char*>(data), size);
  // Fuzzed tails after a valid start reach the host and port checks.
  for (const std::string& candidate : {link, "https://" + link, "mailto:" + link}) {
    gCalls = 0;
    gHanded.clear();
    const bool accepted = platform::IsOpenableUrl(candidate);
    const bool opened = platform::OpenUrl(candidate);
    if (opened != accepted) std::abort();
    if (gCalls != (accepted ? 1 : 0)) std::abort();
    if (accepted && (gHanded != candidate || !LooksSafe(gHanded))) std::abort();
  }
  return 0;
}
