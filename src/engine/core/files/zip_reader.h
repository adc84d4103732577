#pragma once
// The resource pack: one zip archive whose entries are all stored without
// compression, so that an entry is read straight from the pack file like a
// slice of a plain file. The directory is read once, with minizip, when the
// pack is opened; after that reading an entry costs a seek and a read.
#include <cstdint>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/files/file.h"

class cBaseReader {
 public:
  virtual ~cBaseReader() = default;
};

// One open pack entry. It reads through a stream of its own on the pack file,
// so entries held by different threads never share a file position.
class cFileArchive : public cFileBaseImpl {
 public:
  // `dataOffset` is the absolute position of the entry's first byte in the
  // pack file.
  cFileArchive(FILE* stream, int64_t dataOffset, int size)
      : stream_(stream), dataOffset_(dataOffset), size_(size) {}
  ~cFileArchive() override;
  cFileArchive(const cFileArchive&) = delete;
  cFileArchive& operator=(const cFileArchive&) = delete;

  bool Close() override;
  // Reads at most up to the end of the entry; 0 once the position is at or
  // past the end.
  int Read(void* buffer, int count) override;
  // Pack entries are read-only: writes nothing.
  int Write(const void* buffer, int count) override;
  int GetSize() override { return size_; }
  // Any position from 0 on (past the end is allowed; reads there give 0).
  bool Seek(int position) override;
  int Tell() override { return stream_ ? position_ : 0; }
  bool IsEof() override { return position_ >= size_; }
  void Flush() override {}

 private:
  FILE* stream_;
  int64_t dataOffset_;
  int size_;
  int position_ = 0;
  int64_t streamAt_ = -1;  // where the stream stands, so sequential reads need no seek
};

class cZipReader : public cBaseReader {
 public:
  // Reads the archive directory into the index. A null or empty packName
  // keeps the current pack path ("data.zip" at first); a relative path is
  // joined to the working folder. A zero baseOffset or size keeps the current
  // value; a size of 0 means up to the end of the file. The archive is the
  // window [baseOffset, baseOffset + size) of the pack file.
  //
  // A pack that cannot be read, holds a compressed entry or has entries that
  // cannot be read is reported with a line in the log that names the pack and
  // says why (the box alone is not seen without a display), and a "Respack
  // error" box; entries indexed before a compressed one stay. Returns true
  // when the whole directory was read and indexed.
  bool Open(const char* packName, int64_t baseOffset, int64_t size);

  // Lookups by a relative path such as data\menu\main.ini (ASCII case and
  // "/" versus "\" do not matter).
  bool Contains(const char* relativePath) const;
  int EntrySize(const char* relativePath) const;
  // A new handle on the entry, or null when the pack lacks it or the pack
  // file cannot be opened again.
  cFileArchive* OpenEntry(const char* relativePath) const;

  // The indexed keys, sorted.
  std::vector<std::string> EntryKeys() const;
  const std::string& PackPath() const { return packPath_; }

  // The index key of an entry name: ASCII letters lowered, "/" turned into
  // "\".
  static std::string EntryKey(const char* name);

 private:
  struct Entry {
    int64_t dataOffset;  // relative to baseOffset_
    int size;
  };
  // What the archive I/O layer shows minizip: the window of the pack file.
  struct Window {
    int64_t baseOffset = 0;
    int64_t size = 0;
  };

  // The "Respack error" box and its debug line; `detail`, when given, says
  // what failed.
  void Fail(const char* shownName, const char* detail = nullptr) const;
  const Entry* Find(const char* relativePath) const;

  Window window_;
  std::string packPath_ = "data.zip";
  std::string diskPath_;  // packPath_ as a Linux path, worked out by Open
  std::unordered_map<std::string, Entry> index_;
};
