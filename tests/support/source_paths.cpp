// The checkout's and the build folder's paths, compiled in here alone: they
// differ from clone to clone, so the file that holds them is compiled anew in
// each, and every other file of the tests stays the same for the compiler
// cache.
#include "support/source_paths.h"

#include <mutex>
#include <set>
#include <string>

namespace testing_support {
namespace {

// <root>/<relative>, kept until the process ends (the callers hold on to it).
const char* Below(const char* root, const char* relative) {
  static std::mutex made;
  static std::set<std::string> paths;
  std::lock_guard<std::mutex> lock(made);
  return paths.insert(std::string(root) + "/" + relative).first->c_str();
}

}  // namespace

const char* SourcePath(const char* relative) {
  return Below(QV_SOURCE_DIR, relative);
}
const char* BuildPath(const char* relative) {
  return Below(QV_BUILD_DIR, relative);
}

}  // namespace testing_support
