#pragma once
// How the particle kit reads its effect files: through the engine's file
// manager, so search paths, the language overlay and the resource pack apply.
#include <cstdint>

#include "platform/particle_kit/particle_kit.h"

class cFileBase;

class QVEnginePyroFileIO final : public platform::PyroKitFileIO {
 public:
  // Opens the data file for reading and records its size. A file that
  // cannot be opened has size 0 and reads nothing.
  explicit QVEnginePyroFileIO(const char* fileName);
  // Closes the file through the file manager.
  ~QVEnginePyroFileIO() override;
  QVEnginePyroFileIO(const QVEnginePyroFileIO&) = delete;
  QVEnginePyroFileIO& operator=(const QVEnginePyroFileIO&) = delete;

  uint32_t Read(void* buffer, uint32_t bytes) override;
  // Effect files are never written: nothing, 0.
  uint32_t Write(const void* buffer, uint32_t bytes);
  // kBegin: to offset; kCurrent: by offset; kEnd: to size - offset. False for
  // another origin or a position the file cannot take.
  bool Seek(int64_t offset, Origin origin) override;
  int64_t Tell() override;

  bool IsOpen() const { return file_ != nullptr; }
  int64_t Size() const { return size_; }

 private:
  cFileBase* file_ = nullptr;
  int64_t size_ = 0;
};
