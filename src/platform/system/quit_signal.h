#pragma once
// The system's requests to end the program (SIGTERM from a session manager,
// a service supervisor or `kill`; SIGINT from Ctrl+C in a terminal; SIGHUP
// when the terminal it runs in is closed; SIGQUIT from Ctrl+\, which would
// otherwise end it at once, unsaved) become a close request in the
// window message stream, like the window's close button, so the program
// shuts down in order: the game saves and flushes its logs, and the process
// ends with its normal exit code.
namespace platform {

// Installs the handlers; a request that arrives before the message stream is
// read waits for it. Calling it again changes nothing. A write past the
// process's file-size limit (ulimit -f), or into a socket or pipe nobody
// reads any more (the display's connection after the X server ended), fails
// (EFBIG, EPIPE) like any other refused write, for its caller to report,
// instead of ending the process by SIGXFSZ or SIGPIPE with nothing saved.
void InstallQuitSignalHandlers();
// Takes a pending request: true once per request (async-signal-safe flag).
bool TakeQuitSignal();
// Whether a request waits, without taking it.
bool IsQuitSignalPending();
// A descriptor that turns readable when a request comes (once the handlers
// stand; -1 before), for a wait that blocks in poll() to wake on: the flag
// alone would be seen only at the wait's end. TakeQuitSignal empties it.
int QuitSignalWakeFd();

}  // namespace platform
