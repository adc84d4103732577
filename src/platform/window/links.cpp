#include "platform/window/links.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <string_view>
#include <thread>

extern char** environ;

namespace platform {

namespace {

// Bytes a link never holds: they would end it, split it into several
// arguments, or change it on the way to the browser.
bool IsRefusedByte(unsigned char c) {
  return c <= 0x20 || c >= 0x7F || c == '"' || c == '\'' || c == '`' || c == '\\';
}

// The host of the part after "scheme://": up to the path, query or
// fragment, without the user part before '@' and the port after ':'.
bool HasHost(std::string_view rest) {
  const size_t end = rest.find_first_of("/?#");
  std::string_view authority = rest.substr(0, end);
  if (const size_t at = authority.rfind('@'); at != std::string_view::npos)
    authority.remove_prefix(at + 1);
  std::string_view host = authority;
  std::string_view port;
  if (!authority.empty() && authority.front() == '[') {
    const size_t close = authority.find(']');
    if (close == std::string_view::npos) return false;
    host = authority.substr(1, close - 1);
    port = authority.substr(close + 1);
    if (!port.empty() && port.front() != ':') return false;
  } else if (const size_t colon = authority.find(':'); colon != std::string_view::npos) {
    host = authority.substr(0, colon);
    port = authority.substr(colon);
  }
  if (!port.empty()) {
    for (char c : port.substr(1)) {
      if (c < '0' || c > '9') return false;
    }
  }
  return !host.empty();
}

bool DesktopOpenUrl(const std::string& url) {
  return StartProgramWithArgument("xdg-open", url);
}

UrlOpener gUrlOpener = DesktopOpenUrl;

}  // namespace

bool IsOpenableUrl(const std::string& url) {
  if (url.size() > kMaxLinkLength) return false;
  for (char c : url) {
    if (IsRefusedByte(static_cast<unsigned char>(c))) return false;
  }
  const std::string_view link = url;
  for (std::string_view web : {"http://", "https://"}) {
    if (link.substr(0, web.size()) == web) return HasHost(link.substr(web.size()));
  }
  constexpr std::string_view kMail = "mailto:";
  return link.size() > kMail.size() && link.substr(0, kMail.size()) == kMail;
}

bool OpenUrl(const std::string& url) {
  return IsOpenableUrl(url) && gUrlOpener(url);
}

UrlOpener SetUrlOpener(UrlOpener opener) {
  const UrlOpener old = gUrlOpener;
  gUrlOpener = opener ? opener : DesktopOpenUrl;
  return old;
}

bool StartProgramWithArgument(const char* program, const std::string& argument) {
  if (!program || !program[0]) return false;
  std::string name = program;
  std::string arg = argument;
  char* argv[] = {name.data(), arg.data(), nullptr};
  pid_t pid = 0;
  // The game ignores SIGXFSZ and SIGPIPE (its writes fail instead); the
  // programs it starts get the system's usual handling.
  posix_spawnattr_t attributes;
  if (posix_spawnattr_init(&attributes) != 0) return false;
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGXFSZ);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
  const int spawned = posix_spawnp(&pid, program, nullptr, &attributes, argv, environ);
  posix_spawnattr_destroy(&attributes);
  if (spawned != 0) return false;
  // The opener may run as long as the browser it starts: the game does not
  // wait, and the child leaves no zombie behind when it ends.
  std::thread([pid] {
    int status = 0;
    waitpid(pid, &status, 0);
  }).detach();
  return true;
}

}  // namespace platform
