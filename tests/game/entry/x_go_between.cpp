/*
 * Relays X connections over local sockets on one background thread and counts the client's
 * messages as they go by. Start opens a wake pipe, binds a listener and launches Run, which polls
 * the pipe, the listener and both ends of each pair. Parse reads the client's bytes only to find
 * where messages begin; what is forwarded is the untouched buffer. The owner's thread reaches Run
 * through atomic flags, and a byte in the pipe ends a poll that otherwise has no timeout.
 */
#include "x_go_between.h"

#include <fcntl.h>
#include <poll.h>
#include <stddef.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// One client connection and its connection to the server, with where the
// client's byte stream stands: in its opening (the setup) or in requests.
struct Pair {
  int client = -1, server = -1;
  bool setupDone = false;
  bool bigEndian = false;
  // Collects at most 12 bytes. Empty while `skip` is 0 means that the next byte starts a new
  // message.
  std::vector<uint8_t> head;  // the start of the current message, until its length is known
  uint64_t skip = 0;          // bytes of the current message still to come
  std::vector<uint8_t> held;  // read from the client, not passed on yet
};

uint32_t Read16(const std::vector<uint8_t>& b, size_t at, bool bigEndian) {
  return bigEndian ? (b[at] << 8) | b[at + 1] : b[at] | (b[at + 1] << 8);
}

uint32_t Read32(const std::vector<uint8_t>& b, size_t at, bool bigEndian) {
  return bigEndian ? (Read16(b, at, true) << 16) | Read16(b, at + 2, true)
                   : Read16(b, at, false) | (Read16(b, at + 2, false) << 16);
}

// Rounds up to a multiple of four, as the setup's two strings are padded: 18 becomes 20, 20 stays
// 20.
uint64_t Pad4(uint64_t n) {
  return (n + 3) & ~uint64_t{3};
}

// Without SIGPIPE: the other end may be gone (the server killed).
bool WriteAll(int fd, const uint8_t* data, size_t size) {
  // A stream socket may take only part of the data, so the rest is offered again until nothing is
  // left.
  while (size > 0) {
    const ssize_t n = send(fd, data, size, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// Counts the messages that start in `data` (the setup, then requests);
// `count` is called once for each.
template <typename Count>
void Parse(Pair& p, const uint8_t* data, size_t size, Count count) {
  // All progress lives in the pair, so a message split over several reads resumes where it
  // stopped. A request of 3 units is 12 bytes: 4 go through `head`, then 8 are skipped, in this
  // call or later ones.
  for (size_t i = 0; i < size;) {
    if (p.skip > 0) {
      const uint64_t n = p.skip < size - i ? p.skip : size - i;
      p.skip -= n;
      i += n;
      continue;
    }
    // Counted at its first byte, before the length is known, so a cut or hold also comes when only
    // part of the message has arrived.
    if (p.head.empty()) count();
    p.head.push_back(data[i++]);
    if (!p.setupDone) {
      if (p.head.size() < 12) continue;
      p.bigEndian = p.head[0] == 'B';
      // The two string lengths follow in the 12-byte opening. Lengths 18 and 16 leave 20 + 16 = 36
      // bytes to skip.
      p.skip = Pad4(Read16(p.head, 6, p.bigEndian)) + Pad4(Read16(p.head, 8, p.bigEndian));
      p.setupDone = true;
      p.head.clear();
      continue;
    }
    if (p.head.size() < 4) continue;
    uint64_t units = Read16(p.head, 2, p.bigEndian);
    if (units == 0) {
      // A big request: its length in the next four bytes.
      if (p.head.size() < 8) continue;
      units = Read32(p.head, 4, p.bigEndian);
      // The length includes the 8 bytes already read: 3 units leave 4. Anything up to 2 units
      // gives 0, as the unsigned subtraction would otherwise wrap.
      p.skip = units * 4 > 8 ? units * 4 - 8 : 0;
    } else {
      p.skip = units * 4 - 4;
    }
    p.head.clear();
  }
}

}  // namespace

XGoBetween::~XGoBetween() {
  // Set before the byte is written, so that the woken thread sees it.
  stop_ = true;
  if (wake_[1] >= 0) {
    const char byte = 0;
    [[maybe_unused]] const ssize_t n = write(wake_[1], &byte, 1);
  }
  // Joined before the descriptors are closed, because Run still polls them until it returns.
  if (thread_.joinable()) thread_.join();
  if (listener_ >= 0) close(listener_);
  for (const int fd : wake_)
    if (fd >= 0) close(fd);
}

bool XGoBetween::Start(const std::string& serverDisplay) {
  // Drops the leading colon, so ":5" becomes the path ending in "X5". The string must not be
  // empty.
  serverPath_ = "/tmp/.X11-unix/X" + serverDisplay.substr(1);
  if (pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) return false;
  // The first display number whose abstract socket is free, which the
  // program's library tries first.
  for (int number = 150; number < 1000 && listener_ < 0; ++number) {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const std::string name = "/tmp/.X11-unix/X" + std::to_string(number);
    // The first byte of the path stays zero, which puts the name in Linux's abstract namespace,
    // with no file on disk. The length passed to bind ends at the last character, since trailing
    // zeros would count as part of the name.
    std::memcpy(addr.sun_path + 1, name.data(), name.size());
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), length) == 0 && listen(fd, 16) == 0) {
      listener_ = fd;
      display_ = ":" + std::to_string(number);
    } else {
      close(fd);
    }
  }
  if (listener_ < 0) return false;
  thread_ = std::thread([this] { Run(); });
  return true;
}

void XGoBetween::CutAt(long n) {
  cutAt_ = n;
}

void XGoBetween::HoldAt(long n) {
  holdAt_ = n;
}

void XGoBetween::Release() {
  // Stays set, so a hold point reached after this call is lifted on Run's next turn.
  released_ = true;
  const char byte = 0;
  [[maybe_unused]] const ssize_t n = write(wake_[1], &byte, 1);
}

int XGoBetween::Connect() {
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::memcpy(addr.sun_path, serverPath_.c_str(), serverPath_.size() + 1);
  if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

void XGoBetween::Run() {
  std::vector<Pair> pairs;
  const auto closePair = [](Pair& p) {
    if (p.client >= 0) close(p.client);
    if (p.server >= 0) close(p.server);
    p.client = p.server = -1;
  };
  uint8_t buffer[65536];
  while (!stop_) {
    // The held bytes go out before anything more is read from the client, which keeps its stream
    // in order.
    if (holding_ && released_) {
      holding_ = false;
      for (Pair& p : pairs)
        if (p.client >= 0 && !p.held.empty()) {
          if (!WriteAll(p.server, p.held.data(), p.held.size())) closePair(p);
          p.held.clear();
        }
    }
    // The pipe is always entry 0. During a hold it is the only entry, so neither side is read and
    // only Release or the destructor wakes the thread.
    std::vector<pollfd> fds{{wake_[0], POLLIN, 0}};
    if (!holding_ && listener_ >= 0) fds.push_back({listener_, POLLIN, 0});
    if (!holding_)
      for (const Pair& p : pairs)
        if (p.client >= 0) {
          fds.push_back({p.client, POLLIN, 0});
          fds.push_back({p.server, POLLIN, 0});
        }
    if (poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR) return;
    if (fds[0].revents) {
      char drain[64];
      while (read(wake_[0], drain, sizeof drain) > 0) {
      }
    }
    if (holding_) continue;
    for (size_t i = 1; i < fds.size(); ++i) {
      if (!fds[i].revents) continue;
      if (fds[i].fd == listener_) {
        Pair p;
        p.client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (p.client < 0) continue;
        p.server = Connect();
        if (p.server < 0) {
          close(p.client);
          continue;
        }
        pairs.push_back(std::move(p));
        continue;
      }
      for (Pair& p : pairs) {
        if (p.client < 0) continue;
        const bool fromClient = fds[i].fd == p.client;
        if (!fromClient && fds[i].fd != p.server) continue;
        const ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
        // End of stream or an error on either side closes both, so neither end is left talking to
        // nobody.
        if (got <= 0) {
          if (got < 0 && errno == EINTR) break;
          closePair(p);
          break;
        }
        if (!fromClient) {
          if (!WriteAll(p.client, buffer, static_cast<size_t>(got))) closePair(p);
          break;
        }
        bool cut = false, hold = false;
        Parse(p, buffer, static_cast<size_t>(got), [&] {
          // The number before the increment, so the first message is 0, and the default -1 for a
          // cut or hold never matches. The count runs across all connections.
          const long n = requests_++;
          cut |= n == cutAt_;
          hold |= n == holdAt_;
        });
        // The whole read is dropped, including messages in it that came before the chosen one.
        if (cut) {
          // As a server that ends: every connection closed, none taken.
          for (Pair& other : pairs) closePair(other);
          close(listener_);
          listener_ = -1;
          cut_ = true;
        } else if (hold) {
          // Earlier messages in the same read are held too, since the buffer is kept whole.
          p.held.assign(buffer, buffer + got);
          holding_ = true;
        } else if (!WriteAll(p.server, buffer, static_cast<size_t>(got))) {
          closePair(p);
        }
        break;
      }
      if (cut_ || holding_) break;
    }
  }
  for (Pair& p : pairs) closePair(p);
}
