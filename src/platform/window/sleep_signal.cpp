/*
 * Turns a D-Bus signal into window messages over a private bus connection, which Open makes, Poll
 * drains and Close ends. Open drops an earlier connection first and stores the new one only after
 * its match rule is added, so connection_ stays null when a step fails. Poll reads without waiting
 * and closes the connection itself once the bus is gone; from then on Fd gives -1.
 */
#include "platform/window/sleep_signal.h"

#include <dbus/dbus.h>

#include "platform/window/input_codes.h"

namespace platform {
namespace {

constexpr const char* kInterface = "org.freedesktop.login1.Manager";
constexpr const char* kMember = "PrepareForSleep";
// Only logind itself is heard: another program on the bus cannot pause the
// game by sending the same signal.
constexpr const char* kMatch =
    "type='signal',sender='org.freedesktop.login1',interface='org.freedesktop.login1.Manager',"
    "member='PrepareForSleep'";

DBusConnection* Bus(void* connection) {
  return static_cast<DBusConnection*>(connection);
}

}  // namespace

bool SleepSignal::Open(const std::string& address) {
  Close();
  DBusError error;
  dbus_error_init(&error);
  DBusConnection* bus = nullptr;
  if (address.empty()) {
    bus = dbus_bus_get_private(DBUS_BUS_SYSTEM, &error);
  } else if ((bus = dbus_connection_open_private(address.c_str(), &error)) &&
             !dbus_bus_register(bus, &error)) {
    // A private connection must be closed before its last reference is dropped; libdbus does not
    // do it.
    dbus_connection_close(bus);
    dbus_connection_unref(bus);
    bus = nullptr;
  }
  if (!bus) {
    dbus_error_free(&error);
    return false;
  }
  // A bus that goes away must not end the game.
  dbus_connection_set_exit_on_disconnect(bus, FALSE);
  // Given an error to fill, this call waits for the bus's answer, so a refused rule is known here.
  dbus_bus_add_match(bus, kMatch, &error);
  if (dbus_error_is_set(&error)) {
    dbus_error_free(&error);
    dbus_connection_close(bus);
    dbus_connection_unref(bus);
    return false;
  }
  connection_ = bus;
  return true;
}

void SleepSignal::Poll(std::vector<WindowMessage>& out) {
  if (!connection_) return;
  DBusConnection* bus = Bus(connection_);
  if (!dbus_connection_read_write(bus, 0)) {
    Close();
    return;
  }
  while (DBusMessage* message = dbus_connection_pop_message(bus)) {
    dbus_bool_t sleeping = FALSE;
    DBusError error;
    dbus_error_init(&error);
    // The bus also sends messages no rule asked for, such as NameAcquired; these are only
    // released.
    if (dbus_message_is_signal(message, kInterface, kMember) &&
        dbus_message_get_args(message, &error, DBUS_TYPE_BOOLEAN, &sleeping, DBUS_TYPE_INVALID)) {
      out.push_back({kWmPowerBroadcast, sleeping ? kPowerSuspend : kPowerResumeAutomatic, 0});
    }
    dbus_error_free(&error);
    dbus_message_unref(message);
  }
}

int SleepSignal::Fd() const {
  int fd = -1;
  if (!connection_ || !dbus_connection_get_unix_fd(Bus(connection_), &fd)) return -1;
  return fd;
}

void SleepSignal::Close() {
  if (!connection_) return;
  dbus_connection_close(Bus(connection_));
  dbus_connection_unref(Bus(connection_));
  connection_ = nullptr;
}

}  // namespace platform
