#pragma once
// The sound library's state, shared by its source files.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/sound/sound_internal.h"

struct PendingFadeDone {
  SoundFadeDone callback;
  SoundHandle sound;
};

struct SoundLibrary {
  // Ends a streaming thread still running: a process that ends without
  // sndDone (exit() called from a library's fatal-error handler) destroys
  // the library while the thread waits on its members.
  ~SoundLibrary();

  gSynchMutex mutex;  // the sound mutex

  // Guarded by `mutex`.
  bool libraryLoaded = false;
  bool inited = false;
  platform::Window* window = nullptr;
  std::unique_ptr<platform::SoundDevice> device;
  std::vector<std::unique_ptr<SoundEntry>> table;
  uint32_t nextGeneration = 1;
  float groupVolume[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  int fadeTime = 1000;
  uint32_t random = 125423;
  std::vector<PendingFadeDone> fadeDoneQueue;
  bool outputPaused = false;  // the device's output, paused while inactive

  // The streaming thread and its stop request.
  bool threadEnabled = true;
  std::thread thread;
  std::mutex stopMutex;
  std::condition_variable stopSignal;
  bool stopRequested = false;
  // Set while the output is paused: the thread waits for the output (or
  // the stop) instead of a service pass every 100 ms.
  bool threadResting = false;

  std::atomic<int64_t> lastPass{0};  // engine ms of the last service pass
};

SoundLibrary& Sound();
// True on the streaming thread.
bool OnSoundThread();
