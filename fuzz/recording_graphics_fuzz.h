#pragma once
// Shared by the fuzzers that load data with the renderer running: the files
// an input names (and the input itself) as memory files behind the file
// manager, and the renderer started on the recording device.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/render/draw/render_batch.h"
#include "engine/render/fonts/font_hooks.h"
#include "engine/render/graphics/graphics.h"
#include "engine/render/graphics/texture_lib.h"
#include "engine/render/sprites/sprite_registry.h"
#include "platform/graphics/graphics_recording.h"
#include "platform/system/memory_files.h"
#include "platform/system/message_box.h"

namespace fuzz_graphics {

inline int gWindowTag = 0;

// Message boxes are answered at once.
inline void AnswerMessageBoxes() {
  platform::SetMessageBoxHook(
      [](const platform::MessageBoxRequest&) { return platform::MessageBoxResult::Ok; });
}

inline void PutBytes(const char* name, const uint8_t* data, size_t size) {
  platform::SetMemoryFile(name, std::string(reinterpret_cast<const char*>(data), size));
}

inline void PutText(const char* name, const std::string& text) {
  platform::SetMemoryFile(name, text);
}

// An uncompressed 24-bit TGA of w x h.
inline void PutTga(const char* name, int w, int h) {
  std::vector<uint8_t> bytes = {
      0, 0,  2, 0, 0, 0, 0, 0, 0, 0, 0, 0, static_cast<uint8_t>(w), 0, static_cast<uint8_t>(h),
      0, 24, 0};
  for (int i = 0; i < w * h; ++i) bytes.insert(bytes.end(), {uint8_t(i), uint8_t(i * 3), 7});
  PutBytes(name, bytes.data(), bytes.size());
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
