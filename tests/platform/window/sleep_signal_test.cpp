// logind's sleep signal becomes the power messages, heard on a private bus
// that the test starts (the machine's system bus may not run here).
#include "platform/window/sleep_signal.h"

#include <dbus/dbus.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/system/clock.h"
#include "platform/window/input_codes.h"
#include "support/test_support.h"

namespace {

// A bus daemon of the test's own, stopped (by its process id) at the end.
class PrivateBus {
 public:
  PrivateBus() {
    const std::string folder = testing_support::MakeTempFolder("bus");
    const std::string config = folder + "/bus.conf";
    testing_support::WriteFile(
        config,
        "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
        " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
        "<busconfig><type>session</type><listen>unix:dir=" +
            folder +
            "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
            "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
            "<allow own=\"*\"/></policy></busconfig>\n");
    // Run in the foreground as the test's child, so that it is reaped.
    int fds[2];
    if (pipe(fds) != 0) return;
    const std::string configArg = "--config-file=" + config;
    const std::string printArg = "--print-address=" + std::to_string(fds[1]);
    pid_ = fork();
    if (pid_ == 0) {
      close(fds[0]);
      execlp("dbus-daemon", "dbus-daemon", configArg.c_str(), "--nofork", printArg.c_str(),
             static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    char text[512];
    ssize_t got = 0;
    while (pid_ > 0 && got < static_cast<ssize_t>(sizeof text) - 1) {
      const ssize_t n = read(fds[0], text + got, sizeof text - 1 - static_cast<size_t>(got));
      if (n <= 0) break;
      got += n;
      if (text[got - 1] == '\n') break;
    }
    close(fds[0]);
    address_.assign(text, got > 0 ? static_cast<size_t>(got) : 0);
    while (!address_.empty() && (address_.back() == '\n' || address_.back() == '\r'))
      address_.pop_back();
  }
  ~PrivateBus() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  const std::string& Address() const { return address_; }
  bool Running() const { return !address_.empty() && pid_ > 0; }

 private:
  std::string address_;
  pid_t pid_ = -1;
};

// Sends logind's signal from a connection that owns `name` (none: unnamed).
bool SendPrepareForSleep(const std::string& address, const char* name, bool sleeping) {
  DBusError error;
  dbus_error_init(&error);
  DBusConnection* bus = dbus_connection_open_private(address.c_str(), &error);
  bool sent = false;
  if (bus && dbus_bus_register(bus, &error) &&
      (!name || dbus_bus_request_name(bus, name, DBUS_NAME_FLAG_DO_NOT_QUEUE, &error) ==
                    DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER)) {
    DBusMessage* message = dbus_message_new_signal(
        "/org/freedesktop/login1", "org.freedesktop.login1.Manager", "PrepareForSleep");
    dbus_bool_t value = sleeping ? TRUE : FALSE;
    dbus_message_append_args(message, DBUS_TYPE_BOOLEAN, &value, DBUS_TYPE_INVALID);
    sent = dbus_connection_send(bus, message, nullptr);
    dbus_connection_flush(bus);
    dbus_message_unref(message);
  }
  dbus_error_free(&error);
  if (bus) {
    dbus_connection_close(bus);
    dbus_connection_unref(bus);
  }
  return sent;
}

TEST(SleepSignal, LogindSleepAndWakeBecomePowerMessages) {
  PrivateBus daemon;
  if (!daemon.Running()) GTEST_SKIP() << "dbus-daemon is not installed";
  platform::SleepSignal signal;
  ASSERT_TRUE(signal.Open(daemon.Address()));
  // Another program's look-alike signal is not heard.
  ASSERT_TRUE(SendPrepareForSleep(daemon.Address(), nullptr, true));
  ASSERT_TRUE(SendPrepareForSleep(daemon.Address(), "org.freedesktop.login1", true));
  ASSERT_TRUE(SendPrepareForSleep(daemon.Address(), "org.freedesktop.login1", false));
  std::vector<platform::WindowMessage> out;
  // The bus daemon delivers when it runs; the minute only ends a wait for
  // what never comes.
  for (int wait = 0; wait < 6000 && out.size() < 2; ++wait) {
    signal.Poll(out);
    if (out.size() < 2) platform::SleepMs(10);
  }
  platform::SleepMs(50);
  signal.Poll(out);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].message, platform::kWmPowerBroadcast);
  EXPECT_EQ(out[0].wParam, platform::kPowerSuspend);
  EXPECT_EQ(out[1].message, platform::kWmPowerBroadcast);
  EXPECT_EQ(out[1].wParam, platform::kPowerResumeAutomatic);
}

TEST(SleepSignal, NoBusMeansNoMessages) {
  platform::SleepSignal signal;
  EXPECT_FALSE(signal.Open("unix:path=/nonexistent/bus"));
  std::vector<platform::WindowMessage> out;
  signal.Poll(out);
  EXPECT_TRUE(out.empty());
}

}  // namespace
