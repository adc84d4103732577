#pragma once
// render_layout's work: a layout ini loaded into a screen as the game loads
// screens, run for a number of fixed 25 ms steps with scripted pointer and
// key input, and its last frame written as a PNG picture. Needs a graphics
// window (the offscreen video driver will do).
#include <cstdint>
#include <string>
#include <vector>

// One scripted event, sent before the update of its step.
struct ScriptedInput {
  enum class Kind { kMove, kClick, kKey, kReset };
  Kind kind = Kind::kMove;
  int x = 0, y = 0;   // pointer events
  uint32_t key = 0;   // key events
  std::string child;  // reset: the screen's child by name
  int step = 0;
};

// The screen's children a box or table layout of the screen arranges.
struct Arrangement {
  std::string layout;
  std::vector<std::string> children;
};

struct ViewerOptions {
  std::string layout;  // the ini file, a data path below the folder
  std::string output;  // the PNG, a path from where the tool was started
  std::string folder;  // the working folder; empty: the current one
  std::string screenSection = "Main";
  int steps = 1;
  std::vector<ScriptedInput> inputs;  // in command-line order
  std::vector<Arrangement> arrangements;
};

// The usage text.
const char* ViewerUsage();
// The options of the command line (without the program name); false with a
// message naming the bad argument.
bool ParseViewerArguments(const std::vector<std::string>& args, ViewerOptions* options,
                          std::string* error);
// Loads the layout, runs it and writes the picture. False with a message.
bool RenderLayout(const ViewerOptions& options, std::string* error);
// 0xAARRGGBB pixels, rows from the top, as a PNG file written atomically.
bool WritePngFile(const std::string& path, const std::vector<uint32_t>& argb, int width,
                  int height);
