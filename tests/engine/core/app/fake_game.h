#pragma once
// A game for driving the engine in tests: it records what the engine calls.
#include <cstdint>
#include <functional>
#include <vector>

struct FakeGame {
  int inits = 0;
  int frames = 0;
  int dones = 0;
  int setupHooks = 0;
  int closeSaves = 0;
  struct Message {
    uint32_t message;
    uint64_t wParam;
    int64_t lParam;
  };
  std::vector<Message> messages;
  // Called each frame with the frame number (from 1); its result is the
  // frame's result (non-zero closes the window).
  std::function<int(int frame)> onFrame = [](int) { return 1; };
  // Called at the end of GameInit, when set.
  std::function<void()> onInit;
  // Called by GameCloseSaves after it counted, when set (an end that does
  // not return, such as the lost display's, can tell its parent here).
  std::function<void()> onCloseSaves;
  // What GameKeepsOutOfUserFiles answers.
  bool keepsOutOfUserFiles = false;
};

FakeGame& TheFakeGame();
