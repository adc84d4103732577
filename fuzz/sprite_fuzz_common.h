#pragma once
// Shared by the fuzzers that load sprites: the run's own working folder with
// small images in it, and the renderer started on the recording device with
// the texture, batch and sprite hooks. libFuzzer's corpus paths are relative
// to the folder it started in, so each input goes into the working folder
// and back.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/render/graphics.h"
#include "engine/render/graphics_hooks.h"
#include "engine/render/render_batch.h"
#include "engine/render/sprite_registry.h"
#include "engine/render/texture_lib.h"
#include "platform/graphics_recording.h"
#include "platform/message_box.h"
#include "platform/paths.h"

namespace sprite_fuzz {

struct Folders {
  std::string work, home;
  // Into the working folder, and back to where the fuzzer started.
  void Enter() const {
    if (chdir(work.c_str()) != 0) std::abort();
    platform::InvalidatePathCache();
  }
  void Leave() const {
    if (chdir(home.c_str()) != 0) std::abort();
    platform::InvalidatePathCache();
  }
};

// Answers every message box, makes a fresh folder named from `pattern`
// (ending in XXXXXX) and enters it.
inline Folders MakeWorkFolder(const char* pattern) {
  platform::SetMessageBoxHook(
      [](const platform::MessageBoxRequest&) { return platform::MessageBoxResult::Ok; });
  char here[4096];
  std::vector<char> folder(pattern, pattern + std::char_traits<char>::length(pattern) + 1);
  if (!getcwd(here, sizeof here) || !mkdtemp(folder.data())) std::abort();
  Folders folders{folder.data(), here};
  folders.Enter();
  return folders;
}

inline void WriteBytes(const char* name, const std::vector<uint8_t>& bytes) {
  FILE* f = std::fopen(name, "wb");
  if (!f) std::abort();
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

// An uncompressed 24-bit TGA of w x h.
inline void WriteTga(const char* name, int w, int h) {
  std::vector<uint8_t> bytes = {
      0, 0,  2, 0, 0, 0, 0, 0, 0, 0, 0, 0, static_cast<uint8_t>(w), 0, static_cast<uint8_t>(h),
      0, 24, 0};
  for (int i = 0; i < w * h; ++i) bytes.insert(bytes.end(), {uint8_t(i), uint8_t(i * 3), 7});
  WriteBytes(name, bytes);
}

// grInit on the recording device's desktop driver with the sprite hooks;
// aborts when it fails.
inline void StartRecordingGraphics() {
  static int windowTag = 0;
  grSetDriverFactory([] { return platform::MakeDesktopRecordingDriver(); });
  GraphicsShellHooks shell;
  shell.applicationWindow = [] { return static_cast<platform::DeviceWindow>(&windowTag); };
  grSetShellHooks(shell);
  InstallTextureHooks();
  InstallRenderBatchHooks();
  InstallSpriteHooks();
  if (grInit(1024, 768, 32, false, 0) != kGrInitOk) std::abort();
}

}  // namespace sprite_fuzz
