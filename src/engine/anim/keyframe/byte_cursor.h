#pragma once
// Reading the little-endian numbers and texts of the animation file formats
// from bytes in memory. The first read that cannot be done in full fails the
// cursor, and every read after it fails too, so a reader checks once where
// it must stop.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

class ByteCursor {
 public:
  ByteCursor(const uint8_t* data, size_t size) : data_(data), size_(data ? size : 0) {}

  bool U32(uint32_t* out) { return Raw(out, 4); }
  bool I32(int32_t* out) { return Raw(out, 4); }
  bool F32(float* out) { return Raw(out, 4); }
  bool Byte(uint8_t* out) { return Raw(out, 1); }
  // `n` bytes of text; the text ends at a 0 byte among them, as the file
  // functions that take it would read it.
  bool Text(size_t n, std::string* out) {
    if (!Take(n)) return false;
    const char* p = reinterpret_cast<const char*>(data_ + pos_ - n);
    out->assign(p, strnlen(p, n));
    return true;
  }
  bool Skip(size_t n) { return Take(n); }

  size_t Left() const { return size_ - pos_; }
  size_t Position() const { return pos_; }
  bool Failed() const { return failed_; }
  void Fail() { failed_ = true; }

 private:
  bool Take(size_t n) {
    if (failed_ || n > Left()) {
      failed_ = true;
      return false;
    }
    pos_ += n;
    return true;
  }
  // The file formats are little-endian, as is every machine this runs on.
  template <class T>
  bool Raw(T* out, size_t n) {
    if (!Take(n)) return false;
    std::memcpy(out, data_ + pos_ - n, n);
    return true;
  }

  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
  bool failed_ = false;
};
