#pragma once
// The sound library on the recording sound device for the animation tests
// whose scripts and shows play sounds: started for the object's lifetime,
// with the sound group at full volume and no streaming thread, and a
// screen-pan service that records where sounds were placed.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/game_services.h"
#include "engine/core/app/app_timer.h"
#include "engine/core/sound/sound.h"
#include "support/sound_library_fixture.h"

namespace anim_test {

// The screen x of every pan asked for, in order.
inline std::vector<int> gPanAsked;

class ScopedSoundLibrary {
 public:
  // Replaces the game services' sound pan (the others stay): x 0 .. 1024
  // gives -1 .. 1.
  ScopedSoundLibrary() {
    gPanAsked.clear();
    GameServices hooks = GetGameServices();
    hooks.soundPan = [](int x) {
      gPanAsked.push_back(x);
      return static_cast<float>(x - 512) / 512.0f;
    };
    SetGameServices(hooks);
    sound_library_fixture::gNow = 5000;
    SetEngineClock(&sound_library_fixture::FakeClock);
    InitTimer();
    previous_ =
        platform::SetSoundDeviceFactory([](std::string*) -> std::unique_ptr<platform::SoundDevice> {
          return std::make_unique<sound_library_fixture::TrackedDevice>();
        });
    sndSetStreamingThreadEnabled(false);
    sndInit(nullptr);
    sndSetGroupVolume(1.0f, kSoundGroupSounds);
  }
  ~ScopedSoundLibrary() {
    sndDone();
    platform::SetSoundDeviceFactory(previous_);
    SetEngineClock(nullptr);
  }
  ScopedSoundLibrary(const ScopedSoundLibrary&) = delete;
  ScopedSoundLibrary& operator=(const ScopedSoundLibrary&) = delete;

  // What the device was told, in order (see RecordingSoundDevice::Calls).
  std::vector<std::string> Calls() const {
    return sound_library_fixture::gDevice ? sound_library_fixture::gDevice->Calls()
                                          : std::vector<std::string>{};
  }
  void ClearCalls() const {
    if (sound_library_fixture::gDevice) sound_library_fixture::gDevice->ClearCalls();
  }
  // Calls that end in `suffix` ("play once": sounds started).
  int Count(const std::string& suffix) const {
    const std::vector<std::string> calls = Calls();
    return static_cast<int>(std::count_if(
        calls.begin(), calls.end(), [&](const std::string& c) { return c.ends_with(suffix); }));
  }

 private:
  platform::SoundDeviceFactory previous_;
};

}  // namespace anim_test
