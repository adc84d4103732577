#pragma once
// What keeps animation files that name one another from being read without
// end: the files being read on this thread, how deep node encodings nest and
// how many nested files one root has opened. Loading shares it with the
// copies that preparing a node makes and with images loaded again over a
// tree, since both read a node's image file again, outside any load.
//
// Inside the keyframe library only.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace keyframe_nesting {

// Node encodings (children, Symbol nodes, nested files, prepared copies)
// inside one another. Authored trees are a few levels deep; this keeps a
// hostile file from exhausting the stack.
inline constexpr int32_t kMaxNodeDepth = 64;
// Nested animation files opened while one root loads or is prepared. Files
// that name each other through different spellings would otherwise multiply
// the work at every level.
inline constexpr int32_t kMaxNestedFiles = 1024;

struct LoadNesting {
  int32_t depth = 0;
  int32_t nestedFiles = 0;
  std::vector<std::string> files;  // comparison keys of the files being read
  bool depthReported = false;      // a preparation cut at the depth limit was logged
  int64_t copiedElements = 0;      // nodes and keys the preparation's copies hold
  bool copiesReported = false;     // a preparation cut at that bound was logged
};

// This thread's.
LoadNesting& Nesting();

// One spelling per file for the self-reference check: letters lowered, one
// kind of separator, "." components dropped and ".." ones applied.
std::string FileKey(const std::string& path);

class DepthScope {
 public:
  DepthScope() { ++Nesting().depth; }
  ~DepthScope() { --Nesting().depth; }
  DepthScope(const DepthScope&) = delete;
  DepthScope& operator=(const DepthScope&) = delete;
};

// An empty key pushes nothing.
class FileScope {
 public:
  explicit FileScope(std::string key) : pushed_(!key.empty()) {
    if (pushed_) Nesting().files.push_back(std::move(key));
  }
  ~FileScope() {
    if (pushed_) Nesting().files.pop_back();
  }
  FileScope(const FileScope&) = delete;
  FileScope& operator=(const FileScope&) = delete;

 private:
  bool pushed_;
};

}  // namespace keyframe_nesting
