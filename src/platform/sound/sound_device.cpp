// Which sound device the program opens: the SDL one, or what a test installs.
#include "platform/sound/sound_device.h"

#include <mutex>
#include <utility>

namespace platform {
namespace {

// Hands out sound devices through a replaceable factory: a mutex and a factory object, both
// function-local statics built on first use, hold the shared choice, and creating a device copies
// that choice under the lock before acting on it.
std::mutex& FactoryMutex() {
  static std::mutex mutex;
  return mutex;
}

SoundDeviceFactory& Factory() {
  static SoundDeviceFactory factory;
  return factory;
}

}  // namespace

PcmFormat PrimaryPcmFormat() {
  return PcmFormat{};
}

const char* SoundResultName(SoundResult result) {
  switch (result) {
    case SoundResult::Ok:
      return "Ok";
    case SoundResult::BufferLost:
      return "BufferLost";
    case SoundResult::InvalidParam:
      return "InvalidParam";
    case SoundResult::InvalidCall:
      return "InvalidCall";
    case SoundResult::Failed:
      return "Failed";
  }
  return "?";
}

std::unique_ptr<SoundDevice> CreateDefaultSoundDevice(std::string* error) {
  SoundDeviceFactory factory;
  {
    // The factory is copied so that it runs after the lock is released; one that itself calls
    // SetSoundDeviceFactory would otherwise deadlock on this mutex.
    std::lock_guard<std::mutex> lock(FactoryMutex());
    factory = Factory();
  }
  return factory ? factory(error) : CreateSdlSoundDevice(error);
}

SoundDeviceFactory SetSoundDeviceFactory(SoundDeviceFactory factory) {
  std::lock_guard<std::mutex> lock(FactoryMutex());
  return std::exchange(Factory(), std::move(factory));
}

}  // namespace platform
