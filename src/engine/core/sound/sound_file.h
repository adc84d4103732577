#pragma once
// Readers of sound files: raw PCM bytes in the file's own format, read through
// the file manager so that sounds come from language overlays and resource
// packs like any other data.
//
// A reader is used by one thread at a time (the sound library holds its mutex
// around every call). Once open, a reader touches only its own open file, so
// the streaming thread may read it: each open file has a stream of its own.
#include <cstdint>

#include "platform/sound/sound_device.h"

struct OggVorbis_File;
class cFileBase;

// The base reader: delivers nothing.
class CFileSND {
 public:
  virtual ~CFileSND() = default;
  // 0 on success, non-zero on failure (then no file stays open).
  virtual int Open(const char* name);
  // The next Read starts at the first data byte.
  virtual void Rewind() {}
  // Fills `buffer` with up to `count` bytes of PCM data from the current
  // position; with `loop` the data starts again at its end, without it the
  // rest of the buffer is silence. Returns the bytes delivered.
  virtual int Read(void* buffer, int count, bool loop);
  // Releases the file and returns `code` unchanged, so a failing Open can
  // end with `return Close(failure)`. The format and the data size stay;
  // reads give silence until the next Open.
  virtual int Close(int code) { return code; }
  // Whether a file is open to read from.
  virtual bool IsOpen() const { return false; }

  platform::PcmFormat format;
  uint32_t dataSize = 0;   // bytes of PCM data the file delivers
  uint32_t bytesRead = 0;  // bytes delivered since the last rewind
};

// RIFF WAVE files with PCM data.
class CFileWAV : public CFileSND {
 public:
  CFileWAV() = default;
  ~CFileWAV() override;
  CFileWAV(const CFileWAV&) = delete;
  CFileWAV& operator=(const CFileWAV&) = delete;

  int Open(const char* name) override;
  void Rewind() override;
  int Read(void* buffer, int count, bool loop) override;
  int Close(int code) override;
  bool IsOpen() const override { return file_ != nullptr; }

  struct RiffHeader {
    char chunkId[4] = {};
    uint32_t riffSize = 0;
    char formType[4] = {};
  };
  struct FormatChunk {
    char chunkId[4] = {};
    uint32_t chunkSize = 0;
    uint8_t pcm[16] = {};
  };
  RiffHeader riff;
  FormatChunk formatChunk;
  uint32_t dataStart = 0;  // file position of the first data byte

 private:
  cFileBase* file_ = nullptr;
};

// Ogg Vorbis files decoded into 16-bit little-endian PCM.
class CFileOGG : public CFileSND {
 public:
  CFileOGG();
  ~CFileOGG() override;
  CFileOGG(const CFileOGG&) = delete;
  CFileOGG& operator=(const CFileOGG&) = delete;

  int Open(const char* name) override;
  void Rewind() override;
  int Read(void* buffer, int count, bool loop) override;
  int Close(int code) override;
  bool IsOpen() const override { return decoderOpen_; }

 private:
  OggVorbis_File* decoder_;  // owned
  bool decoderOpen_ = false;
  cFileBase* file_ = nullptr;
};

// The text after the name's last "." when it equals `extension` without
// regard to ASCII case; null otherwise (also for a name without a dot).
const char* MatchExtension(const char* name, const char* extension);

// A new, unopened reader chosen by the name's extension ("wav" or "ogg");
// null for any other name.
CFileSND* CreateSoundFile(const char* name);

// PCM, 16 bits, the given rate and channels.
void MakePcmFormat(platform::PcmFormat* format, uint32_t samplesPerSecond, uint16_t channels);
