// The other user's side of the raise channel's test, a program of its own:
// the test's child only starts it, so that the child of a program with
// threads runs nothing but what is safe after a fork. It becomes the other
// user first.
//
//   raise_channel_other_user <user id> <instance id> <read fd> <write fd> <address>
//
// The other user's game listens first and says so ("l" on the write fd);
// once the test's game listens too ("g" on the read fd), this user's second
// start asks for a raise, then a bare connection knocks at the test user's
// address (given as the socket file's path, or "@" and the abstract name).
// Exit 0 when it got that far, 2 when it could not become the user or was
// called wrongly, 3 when the test's pipe ended early. It ends with _exit:
// the leak checker of the sanitized build cannot trace a process that
// changed its user.
#include <stddef.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/system/instance_lock.h"

int main(int argc, char** argv) {
  if (argc != 6) _exit(2);
  const auto user = static_cast<uid_t>(std::atoi(argv[1]));
  if (setgid(user) != 0 || setuid(user) != 0) _exit(2);
  const std::string id = argv[2];
  const int in = std::atoi(argv[3]), out = std::atoi(argv[4]);
  const std::string target = argv[5];

  // Its game listens until the program ends.
  platform::RaiseChannel own;
  own.Listen(id);
  if (write(out, "l", 1) != 1) _exit(3);
  char go = 0;
  if (read(in, &go, 1) != 1) _exit(3);
  platform::RaiseChannel::SendRequest(id);

  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const bool abstract = !target.empty() && target[0] == '@';
  const std::string name = abstract ? target.substr(1) : target;
  if (name.size() + 1 >= sizeof address.sun_path) _exit(2);
  std::memcpy(address.sun_path + (abstract ? 1 : 0), name.data(), name.size());
  const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + name.size() + 1);
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  connect(fd, reinterpret_cast<sockaddr*>(&address), length);
  close(fd);
  _exit(0);
}
