// render_layout: draws a layout ini as the game would show it and writes the
// frame as a PNG picture (see layout_viewer.h and the README for the usage).
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "layout_viewer.h"

int main(int argc, char** argv) {
  // Headless unless told otherwise: the picture is read back from the frame.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  const std::vector<std::string> args(argv + 1, argv + argc);
  for (const std::string& arg : args) {
    if (arg == "--help" || arg == "-h") {
      std::fputs(ViewerUsage(), stdout);
      return 0;
    }
  }
  ViewerOptions options;
  std::string error;
  if (!ParseViewerArguments(args, &options, &error)) {
    std::fprintf(stderr, "render_layout: %s\n\n%s", error.c_str(), ViewerUsage());
    return 2;
  }
  if (!RenderLayout(options, &error)) {
    std::fprintf(stderr, "render_layout: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
