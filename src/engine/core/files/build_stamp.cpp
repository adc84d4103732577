// The compiler's date and time differ at every compile, so a file that names
// them is compiled anew each time and the compiler cache keeps nothing of
// it: they stay alone here, out of the folder's unity batches, and the rest
// of the folder is taken from the cache.
#include "engine/core/files/build_stamp.h"

const char* BuildDate() {
  return __DATE__;
}
const char* BuildTime() {
  return __TIME__;
}
