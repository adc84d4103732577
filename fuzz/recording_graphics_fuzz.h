#pragma once
// Shared by the fuzzers that load data with the renderer running: a scratch
// working folder of their own for the files an input names, small files
// written into it, and the renderer started on the recording device.
// libFuzzer's corpus paths are relative to the folder it started in, so each
// input enters the scratch folder and leaves it again.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/render/font_hooks.h"
#include "engine/render/graphics.h"
#include "engine/render/render_batch.h"
#include "engine/render/sprite_registry.h"
#include "engine/render/texture_lib.h"
#include "platform/graphics_recording.h"
#include "platform/message_box.h"
#include "platform/paths.h"

namespace fuzz_graphics {

// The folder the fuzzer started in and its scratch folder.
inline std::string gHome, gWork;
inline int gWindowTag = 0;

inline void Enter(const std::string& folder) {
  if (chdir(folder.c_str()) != 0) std::abort();
  platform::InvalidatePathCache();
}

// Makes the scratch folder (mkdtemp pattern) and enters it; message boxes
// are answered at once.
inline void EnterScratchFolder(const char* pattern) {
  platform::SetMessageBoxHook(
      [](const platform::MessageBoxRequest&) { return platform::MessageBoxResult::Ok; });
  char here[4096];
  std::string folder = pattern;
  if (!getcwd(here, sizeof here) || !mkdtemp(folder.data())) std::abort();
  gHome = here;
  gWork = folder;
  Enter(gWork);
}

inline void WriteBytes(const char* name, const std::vector<uint8_t>& bytes) {
  FILE* f = std::fopen(name, "wb");
  if (!f) std::abort();
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

inline void WriteText(const char* name, const std::string& text) {
  WriteBytes(name, std::vector<uint8_t>(text.begin(), text.end()));
}

// An uncompressed 24-bit TGA of w x h.
inline void WriteTga(const char* name, int w, int h) {
  std::vector<uint8_t> bytes = {
      0, 0,  2, 0, 0, 0, 0, 0, 0, 0, 0, 0, static_cast<uint8_t>(w), 0, static_cast<uint8_t>(h),
      0, 24, 0};
  for (int i = 0; i < w * h; ++i) bytes.insert(bytes.end(), {uint8_t(i), uint8_t(i * 3), 7});
  WriteBytes(name, bytes);
}

// The renderer on the recording device with textures, batching, sprites and,
// when asked, fonts.
inline void StartRecordingGraphics(bool fonts) {
  grSetDriverFactory([] { return platform::MakeDesktopRecordingDriver(); });
  GraphicsShellHooks shell;
  shell.applicationWindow = [] { return static_cast<platform::DeviceWindow>(&gWindowTag); };
  grSetShellHooks(shell);
  InstallTextureHooks();
  InstallRenderBatchHooks();
  InstallSpriteHooks();
  if (fonts) InstallFontHooks();
  if (grInit(1024, 768, 32, false, 0) != kGrInitOk) std::abort();
}

}  // namespace fuzz_graphics
