#pragma once
// Thread priorities, for the threads that keep sound going.

namespace platform {

// Asks the system to run the calling thread ahead of ordinary ones: the
// lowest real-time round-robin priority, else a lower nice value. A user
// without the right gets neither; the thread then runs as before. True when
// one was granted.
bool RaiseCurrentThreadPriority();

}  // namespace platform
