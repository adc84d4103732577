#pragma once
// Reference counting for the renderer's shared objects (textures, fonts,
// render targets): a count that starts at 0 and an operation run when a
// release brings it back to 0.
#include <cstdint>

class gRefCounter {
 public:
  gRefCounter() = default;
  gRefCounter(const gRefCounter&) = delete;
  gRefCounter& operator=(const gRefCounter&) = delete;
  virtual ~gRefCounter() = default;

  void Acquire() { ++references_; }
  // The release that brings the count to 0 runs OnLastRelease, which may
  // delete the object: the caller touches nothing of it afterwards. A release
  // without a reference is a caller's fault; it is ignored rather than run the
  // last-release operation twice.
  void Release() {
    if (references_ <= 0) return;
    if (--references_ == 0) OnLastRelease();
  }
  int32_t References() const { return references_; }

 protected:
  virtual void OnLastRelease() {}

 private:
  int32_t references_ = 0;
};
