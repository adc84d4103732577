#pragma once
// The game's entry under test: a working folder (a copy of the sample, or
// files of the test's own), the engine's clock in the test's hands, and the
// engine started and ended around GameInit and GameDone as the application
// shell does. Graphics run on the recording device unless a test asks for
// the offscreen window (pictures read back); sound runs on the recording
// device without its streaming thread.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/app/app_main.h"
#include "engine/core/app/app_state.h"
#include "engine/core/app/app_timer.h"
#include "engine/core/app/game_contract.h"
#include "engine/core/files/ini_cache.h"
#include "engine/core/files/log.h"
#include "engine/core/sound/sound.h"
#include "engine/render/graphics/graphics.h"
#include "engine/render/graphics/graphics_hooks.h"
#include "engine/ui/ui_root.h"
#include "game/entry/game_entry.h"
#include "game/rules/developer_flags.h"
#include "game/rules/game_log.h"
#include "game/rules/random.h"
#include "game/screens/flow/level_flow.h"
#include "platform/graphics/graphics_recording.h"
#include "platform/sound/recording_sound_device.h"
#include "platform/sound/sound_device.h"
#include "platform/system/paths.h"
#include "support/picture_checks.h"
#include "support/png_image.h"
#include "support/test_support.h"

namespace entry_test {

namespace fs = std::filesystem;

// How often a run draws: `perStep` frames after every `every`-th logic step
// (every 0: none), in the offscreen window (`window`) or on the recording
// device, which runs every Draw of the game and fills no pixel. The game's
// logic must not see the pace: the same input at the same logic steps gives
// the same game log and map at every pace.
struct FramePace {
  int every = 0;
  int perStep = 1;
  bool window = false;
  const char* name = "";
};
inline constexpr FramePace kNoFrames{0, 1, false, "no frames"};
inline constexpr FramePace kFrameEachStep{1, 1, false, "a frame each step"};
inline constexpr FramePace kFrameEveryFifthStep{5, 1, true, "a frame every fifth step, drawn"};
inline constexpr FramePace kThreeFramesEachStep{1, 3, false, "three frames each step"};
// The paces a scripted run is compared under, the headless one first.
inline constexpr FramePace kFramePaces[] = {kNoFrames, kFrameEachStep, kFrameEveryFifthStep,
                                            kThreeFramesEachStep};

inline uint64_t gNowMs = 0;
inline uint64_t TestClock() {
  return gNowMs;
}

class EntryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gNowMs = 1000;
    SetEngineClock(&TestClock);
    previousSound_ =
        platform::SetSoundDeviceFactory([](std::string*) -> std::unique_ptr<platform::SoundDevice> {
          return std::make_unique<platform::RecordingSoundDevice>();
        });
    sndSetStreamingThreadEnabled(false);
  }
  void TearDown() override {
    if (started_) StopGame();
    platform::SetSoundDeviceFactory(previousSound_);
    sndSetStreamingThreadEnabled(true);
    grSetDriverFactory(nullptr);
    grSetPresentOptions({});
    SetEngineClock(nullptr);
  }

  // The sample working folder, copied, with the files the test adds.
  void UseSample() {
    fs::copy(QV_SAMPLE_DIR, work_.Path(), fs::copy_options::recursive);
    platform::InvalidatePathCache();
  }
  void Put(const std::string& relative, const std::string& content) {
    ASSERT_TRUE(testing_support::WriteFile(Path(relative), content));
    platform::InvalidatePathCache();
    ClearIniCache();
  }
  std::string Path(const std::string& relative) const { return work_.Path() + "/" + relative; }

  // Graphics on the recording device (the default) or in the offscreen
  // window with every picture kept for reading back.
  void UseRecordingGraphics() {
    grSetDriverFactory([] { return platform::MakeDesktopRecordingDriver(); });
  }
  static void KeepPicturesForReadBack() {
    PresentOptions present;
    present.waitForDisplay = false;
    present.keepForReadBack = true;
    grSetPresentOptions(present);
  }

  // The engine's start-up and the game's init, as appWinMain runs them.
  void StartGame() {
    ResetAppState();
    ASSERT_EQ(appEngineInit(GameMessage), 0);
    GameInit();
    started_ = true;
  }
  // The game's done and the engine's shutdown, and the engine log closed as
  // the program's end closes it: the next start empties the temporary
  // folder, and a log left open would go on writing into the file removed.
  void StopGame() {
    started_ = false;
    GameDone();
    appShutdown();
    LogClose();
  }
  // The frames of `pace` after logic step `step` (counted from 1).
  static void DrawFrames(int step, const FramePace& pace) {
    if (pace.every <= 0 || step % pace.every != 0) return;
    for (int i = 0; i < pace.perStep; ++i) GameRender();
  }
  // A drawn run's frames: the frame of every twentieth logic step, two a
  // second of game time, so every phase of a run is drawn. Filling 1024 x
  // 768 in the software rasteriser is nearly all such a run costs (a level
  // drawn every fifth step took three times as long as its three undrawn
  // runs together, ten times in the sanitizer build), and no screen needs a
  // frame to move on: a Draw that changed the game's state shows in the log
  // from that frame on, at any pace. The paces compared frame by frame
  // (kFramePaces) draw every step on the recording device.
  static constexpr FramePace kDrawnRunPace{20, 1, true, "a frame every twentieth step, drawn"};
  static void DrawStep(int step) { DrawFrames(step, kDrawnRunPace); }
  // The graphics a run at `pace` draws with (before StartGame): the
  // offscreen window, presenting without waiting for the display, or the
  // recording device.
  void UseGraphicsOf(const FramePace& pace) {
    if (pace.window) {
      grSetDriverFactory(nullptr);
      PresentOptions present;
      present.waitForDisplay = false;
      grSetPresentOptions(present);
    } else {
      UseRecordingGraphics();
    }
  }
  // The frame drawn now, read back (pictures kept for reading back, in the
  // offscreen window): 1024 x 768 pixels, the map's; none, and the test
  // failed, when the window is of another size or the frame cannot be read.
  static std::vector<uint32_t> FrameNow() {
    std::vector<uint32_t> pixels;
    int32_t width = 0, height = 0;
    grGetClientSize(&width, &height);
    if (width != 1024 || height != 768) {
      ADD_FAILURE() << "the window is " << width << " x " << height << ", not 1024 x 768";
      return pixels;
    }
    GameRender();
    if (!grDevice()->ReadBackBuffer(&pixels, &width, &height) || width != 1024 || height != 768) {
      ADD_FAILURE() << "the frame was not read back at 1024 x 768";
      pixels.clear();
    }
    return pixels;
  }
  // A frame as <folder>/<name>, for people to look at; a frame of one or two
  // colours (nothing drawn, or a fill) fails.
  static void WritePicture(const std::string& folder, const std::string& name,
                           const std::vector<uint32_t>& frame) {
    ASSERT_EQ(frame.size(), size_t{1024} * 768) << name;
    EXPECT_TRUE(picture_checks::Varied(frame, 1024, {0, 0, 1024, 768}, 3)) << name;
    std::error_code error;
    fs::create_directories(folder, error);
    EXPECT_TRUE(testing_support::WritePng((fs::path(folder) / name).string(), frame, 1024, 768))
        << name;
  }
  // The frame drawn now, written so; its pixels (none when it could not be
  // read).
  static std::vector<uint32_t> SaveFrame(const std::string& folder, const std::string& name) {
    std::vector<uint32_t> frame = FrameNow();
    if (!frame.empty()) WritePicture(folder, name, frame);
    return frame;
  }
  // One pass of the main loop's frame after `frameMs` of wall time.
  static int Frame(uint64_t frameMs) {
    gNowMs += frameMs;
    return GameFrame();
  }

  testing_support::ScopedWorkingFolder work_{"game"};
  testing_support::MessageBoxRecorder boxes_;
  bool started_ = false;

 private:
  platform::SoundDeviceFactory previousSound_;
};

}  // namespace entry_test
