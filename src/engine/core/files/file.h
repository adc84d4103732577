#pragma once
// Open files: one interface whatever the place a file lives in (a disk file or
// an entry of the resource pack), and the stateless reader of disk files.
//
// Paths here are engine paths ("\" or "/" separators); only the platform layer
// turns them into Linux paths.
#include <cstdio>

#include "platform/system/paths.h"

// Open modes of the file manager. Write mode creates or empties the file and
// writes straight into it: it is for logs; files kept for the user are saved
// whole and atomically (cFileManager::SaveFile). Files are never changed in
// place, so any other mode opens nothing.
inline constexpr int kFileModeRead = 1;
inline constexpr int kFileModeWrite = 2;

// An open file. Counts, sizes and positions are bytes; game data files are far
// below 2 GiB.
class cFileBase {
 public:
  virtual ~cFileBase() = default;
  // Closes the underlying stream (the object stays until deleted).
  virtual bool Close() = 0;
  // Reads up to `count` bytes; returns the number read (0 at the end).
  virtual int Read(void* buffer, int count) = 0;
  // Writes `count` bytes; returns the number written.
  virtual int Write(const void* buffer, int count) = 0;
  virtual int GetSize() = 0;
  // Moves to an absolute position; false when that cannot be done.
  virtual bool Seek(int position) = 0;
  virtual bool SeekRelative(int delta) = 0;
  virtual int Tell() = 0;
  virtual bool IsEof() = 0;
  virtual void Flush() = 0;
};

class cFileBaseImpl : public cFileBase {
 public:
  // Seek(Tell() + delta); false when the sum leaves the int range.
  bool SeekRelative(int delta) override;
  // Close, then delete this object.
  void Release();
};

// A disk file on one stdio stream.
class cFileUsual : public cFileBaseImpl {
 public:
  explicit cFileUsual(FILE* stream) : stream_(stream) {}
  ~cFileUsual() override;
  cFileUsual(const cFileUsual&) = delete;
  cFileUsual& operator=(const cFileUsual&) = delete;

  bool Close() override;
  int Read(void* buffer, int count) override;
  int Write(const void* buffer, int count) override;
  int GetSize() override;
  bool Seek(int position) override;
  int Tell() override;
  bool IsEof() override;
  void Flush() override;

 private:
  FILE* stream_;
};

// Stateless reader of plain files on disk. A path that is not valid UTF-8
// counts as missing: it can be neither opened nor removed.
class cFileReader {
 public:
  // Opens with "rb" for read, "wb" for write. Null when the file cannot be
  // opened, and for any other mode.
  cFileUsual* Open(const char* path, int mode) const;
  // True for an existing file that is not a directory.
  bool Exists(const char* path) const;
  // True when anything at all (also a folder) stands at the path: a file that
  // is present but does not open is unreadable, not missing.
  bool Present(const char* path) const;
  // What stands at the path (see platform::KindOfPath).
  platform::PathKind Kind(const char* path, int* error = nullptr) const;
  // Size of the file; 0 when it cannot be opened.
  int Size(const char* path) const;
  // True when the file was removed.
  bool Remove(const char* path) const;
};
