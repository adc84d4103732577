#pragma once
// A game sound output that keeps what the rules played instead of playing
// it, for tests of whatever makes sounds; installed for its lifetime.
#include <string>
#include <vector>

#include "game/rules/game_sounds.h"

class RecordingGameSoundOutput final : public IGameSoundOutput {
 public:
  struct Played {
    std::string name;
    int group = 0;
    bool placed = false;  // PlayEx: volume, pan and frequency given
    float volume = -1.0f;
    float pan = 0.0f;
    float frequency = -1.0f;
  };

  RecordingGameSoundOutput() : previous_(SetGameSoundOutput(this)) {}
  ~RecordingGameSoundOutput() override { SetGameSoundOutput(previous_); }
  RecordingGameSoundOutput(const RecordingGameSoundOutput&) = delete;
  RecordingGameSoundOutput& operator=(const RecordingGameSoundOutput&) = delete;

  void Play(const char* name, int group) override {
    played.push_back({name ? name : "", group, false, -1.0f, 0.0f, -1.0f});
  }
  void PlayEx(const char* name, int group, float volume, float pan, float frequency) override {
    played.push_back({name ? name : "", group, true, volume, pan, frequency});
  }

  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const Played& p : played) names.push_back(p.name);
    return names;
  }
  void Clear() { played.clear(); }

  std::vector<Played> played;

 private:
  IGameSoundOutput* previous_;
};
