/*
 * Turns the command line into a ViewerOptions and plays it as a fixed-step run of a layout, ending
 * in one saved picture. ParseViewerArguments fills the options and checks them against each other,
 * and RenderLayout then fixes the paths, starts a ViewerSession, loads and arranges the screen,
 * and loops over inputs, update and frame. The window tree and the renderer are process-wide state
 * reached through free functions, so the session must outlive every use of a window. Pixels are
 * read back once, after the last frame has ended, and go to WritePngFile.
 */
#include "layout_viewer.h"

#include <png.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>

#include "engine/core/base/singleton.h"
#include "engine/core/base/text.h"
#include "engine/core/files/file_manager.h"
#include "engine/core/files/ini_cache.h"
#include "engine/render/draw/render_batch.h"
#include "engine/render/fonts/font_hooks.h"
#include "engine/render/graphics/graphics.h"
#include "engine/render/graphics/graphics_hooks.h"
#include "engine/render/graphics/texture_lib.h"
#include "engine/render/sprites/sprite_registry.h"
#include "engine/ui/animated/animated_widgets.h"
#include "engine/ui/core/core_widgets.h"
#include "engine/ui/screen_layout.h"
#include "engine/ui/ui_input.h"
#include "engine/ui/ui_root.h"
#include "engine/ui/ui_wnd.h"
#include "engine/ui/widgets/engine_widgets.h"
#include "platform/graphics/graphics_device.h"
#include "platform/system/atomic_file.h"
#include "platform/system/paths.h"
#include "platform/window/input_codes.h"

namespace {

namespace fs = std::filesystem;

constexpr int kScreenWidth = 1024, kScreenHeight = 768;
// Time advances by this fixed amount and not by a clock, so a run does not depend on the machine's
// speed. Forty steps make one second, hence the 40 in the limit below: 40 * 60 * 60 * 24 =
// 3456000, which fits an int.
constexpr int kStepMs = 25;
// A day of steps is more than any look at a layout needs.
constexpr int kMostSteps = 40 * 60 * 60 * 24;

const char kUsage[] =
    "usage: render_layout [options] <layout.ini> <picture.png>\n"
    "  Loads the layout's screen section and then every section with a \"type\"\n"
    "  in file order, runs fixed 25 ms steps (an update and a frame each) and\n"
    "  writes the last frame as a PNG picture.\n"
    "options:\n"
    "  -C <folder>              the working folder the layout and its data are\n"
    "                           read from (default: the current one)\n"
    "  --section <name>         the screen's own section (default Main)\n"
    "  --steps <n>              25 ms steps before the picture (default 1)\n"
    "  --arrange <l>=<a>,<b>... the screen adds its children a, b... to its\n"
    "                           box or table layout l\n"
    "  --move <x>,<y>[@<step>]  a pointer move before the update of step n\n"
    "                           (steps count from 0; default 0)\n"
    "  --click <x>,<y>[@<step>] a pointer move and a left button press and release\n"
    "  --key <key>[@<step>]     a key press and release: a virtual-key number, a\n"
    "                           letter or digit, or enter, escape, space, tab,\n"
    "                           backspace, left, right, up, down\n"
    "  --reset <child>[@<step>] the screen's child starts again (Reset): typing\n"
    "                           texts type, colour texts wait and fade in\n";

// The whole text must be a decimal number: "12x" fails because parsing stops before the end, and
// empty text, a leading space, a leading "+" and a value too big for int fail as well. A minus
// sign is accepted, so callers check the range themselves.
bool ParseInt(const std::string& text, int* value) {
  const char* end = text.data() + text.size();
  const auto result = std::from_chars(text.data(), end, *value);
  return result.ec == std::errc() && result.ptr == end;
}

// "<what>[@<step>]": the part before "@" and the step.
bool SplitStep(const std::string& text, std::string* what, int* step) {
  // The last "@" separates the step, so a name holding one can still be given with an explicit
  // step: "a@b@3" is "a@b" at step 3, while "a@b" alone fails because "b" is no number.
  const size_t at = text.rfind('@');
  *what = text.substr(0, at);
  *step = 0;
  return at == std::string::npos || (ParseInt(text.substr(at + 1), step) && *step >= 0);
}

// Both halves must be whole numbers, so "1,2,3" fails on "2,3". Negative coordinates pass.
bool ParsePoint(const std::string& text, int* x, int* y) {
  const size_t comma = text.find(',');
  return comma != std::string::npos && ParseInt(text.substr(0, comma), x) &&
         ParseInt(text.substr(comma + 1), y);
}

// Names are tried first, then single characters, then numbers. The order decides what a lone digit
// means: "5" is the digit key with code 53, while "05" falls through to the number branch and
// gives code 5.
bool ParseKey(const std::string& text, uint32_t* key) {
  static const std::map<std::string, uint32_t> names = {
      {"enter", platform::kKeyReturn},   {"escape", platform::kKeyEscape},
      {"space", platform::kKeySpace},    {"tab", platform::kKeyTab},
      {"backspace", platform::kKeyBack}, {"left", platform::kKeyLeft},
      {"right", platform::kKeyRight},    {"up", platform::kKeyUp},
      {"down", platform::kKeyDown}};
  std::string lower = text;
  for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  if (const auto it = names.find(lower); it != names.end()) {
    *key = it->second;
    return true;
  }
  // Letter keys are sent by their capital's code, so "a" and "A" both give 65. Digits sort below
  // 'a' and keep their own character code.
  if (text.size() == 1 &&
      ((lower[0] >= 'a' && lower[0] <= 'z') || (text[0] >= '0' && text[0] <= '9'))) {
    *key = static_cast<uint32_t>(lower[0] >= 'a' ? lower[0] - 'a' + 'A' : text[0]);
    return true;
  }
  int number = 0;
  if (!ParseInt(text, &number) || number <= 0 || number > 0xFF) return false;
  *key = static_cast<uint32_t>(number);
  return true;
}

std::vector<std::string> SplitList(const std::string& text) {
  std::vector<std::string> items;
  size_t start = 0;
  // The "<=" lets a trailing comma yield a last empty item: for "a," start becomes 2, equal to the
  // size, and one more pass adds "". Empty text likewise gives one empty item, which lets the
  // caller refuse both.
  while (start <= text.size()) {
    const size_t comma = text.find(',', start);
    items.push_back(
        text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return items;
}

// The renderer in a window of its own, and the window tree on it; all of it
// ends with the object.
class ViewerSession {
 public:
  // The window comes first because the shell hook hands it out, and the hooks and present options
  // are set before grInit. A false return may leave part of this done; the destructor then undoes
  // it.
  bool Start(std::string* error) {
    window_ = platform::CreateGraphicsWindow("render_layout", kScreenWidth, kScreenHeight, false);
    if (!window_) {
      *error = "no graphics window (is the offscreen video driver there?)";
      return false;
    }
    GraphicsShellHooks shell;
    shell.applicationWindow = [] { return window_; };
    grSetShellHooks(shell);
    grSetResourceHooks({});
    InstallTextureHooks();
    InstallRenderBatchHooks();
    InstallSpriteHooks();
    InstallFontHooks();
    // The last frame is read after its end; no frame waits for the display.
    PresentOptions present;
    present.waitForDisplay = false;
    present.keepForReadBack = true;
    grSetPresentOptions(present);
    if (grInit(kScreenWidth, kScreenHeight, 32, false, 0) != kGrInitOk) {
      *error = "graphics did not start";
      return false;
    }
    started_ = true;
    RegisterEngineWidgets();
    RegisterCoreWidgets();
    RegisterAnimatedWidgets();
    UISetRootWindow(new UIWnd);
    return true;
  }
  // Takes things down in reverse: the window tree while the renderer still runs, then the
  // renderer, then the platform window it drew in. Caches and singletons go last, after the code
  // above that may still use them. This also runs after a failed Start.
  ~ViewerSession() {
    UIDestroyWindow(UIGetRootWindow());
    if (started_) grDone(false);
    grSetShellHooks({});
    grSetResourceHooks({});
    grSetPresentOptions({});
    if (window_) platform::DestroyGraphicsWindow(window_);
    window_ = nullptr;
    ClearIniCache();
    DestroyAllSingletons();
  }

 private:
  // Static: the shell hook that hands it to the renderer captures nothing.
  static inline platform::DeviceWindow window_ = nullptr;
  // Set only once grInit has succeeded, so that grDone is not called for a renderer that never
  // started.
  bool started_ = false;
};

void Dispatch(const ScriptedInput& input, UIWnd* screen) {
  const int64_t point = platform::PackPoint(input.x, input.y);
  const int64_t release = platform::kKeyPreviousStateBit | platform::kKeyTransitionBit;
  switch (input.kind) {
    case ScriptedInput::Kind::kMove:
      UIDispatchMouseMove(0, point);
      break;
    case ScriptedInput::Kind::kClick:
      // The pointer moves to the point first, so the press does not arrive with the pointer still
      // at an earlier place. The second move, between press and release, carries the held-button
      // flag.
      UIDispatchMouseMove(0, point);
      UIDispatchKeyDown(platform::kKeyMouseLeft, point);
      UIDispatchMouseMove(platform::kMkLButton, point);
      UIDispatchKeyUp(platform::kKeyMouseLeft, point);
      break;
    case ScriptedInput::Kind::kKey:
      UIDispatchKeyDown(input.key, 0);
      UIDispatchKeyUp(input.key, release);
      break;
    case ScriptedInput::Kind::kReset:
      // The child is looked up again when the event is due, since the screen may have changed by
      // then. With no screen or no such child the event does nothing.
      if (UIWnd* child = screen ? screen->FindChild(input.child.c_str()) : nullptr) {
        UIDispatchScope scope;
        child->Reset();
      }
      break;
  }
}

}  // namespace

const char* ViewerUsage() {
  return kUsage;
}

// Options and the two file names may come in any order, files being told apart only by the missing
// "-". On failure the options may already be partly filled, so the caller should not use them.
bool ParseViewerArguments(const std::vector<std::string>& args, ViewerOptions* options,
                          std::string* error) {
  std::vector<std::string> files;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg.empty() || arg[0] != '-') {
      files.push_back(arg);
      continue;
    }
    if (i + 1 >= args.size()) {
      *error = arg + " needs a value";
      return false;
    }
    // The next argument is taken as the value even when it starts with "-", which is what lets
    // "--move -5,10" work.
    const std::string& value = args[++i];
    bool ok = true;
    ScriptedInput input;
    std::string what;
    if (arg == "-C") {
      options->folder = value;
    } else if (arg == "--section") {
      options->screenSection = value;
      ok = !value.empty();
    } else if (arg == "--steps") {
      ok = ParseInt(value, &options->steps) && options->steps >= 0 && options->steps <= kMostSteps;
    } else if (arg == "--arrange") {
      const size_t equals = value.find('=');
      ok = equals != std::string::npos && equals > 0;
      if (ok) {
        Arrangement arrangement{value.substr(0, equals), SplitList(value.substr(equals + 1))};
        // Keeps the first failure: "menu=a,,b" splits into "a", "" and "b", and the empty name
        // makes the whole option bad.
        for (const std::string& child : arrangement.children) ok = ok && !child.empty();
        options->arrangements.push_back(arrangement);
      }
    } else if (arg == "--move" || arg == "--click") {
      input.kind = arg == "--move" ? ScriptedInput::Kind::kMove : ScriptedInput::Kind::kClick;
      ok = SplitStep(value, &what, &input.step) && ParsePoint(what, &input.x, &input.y);
    } else if (arg == "--key") {
      input.kind = ScriptedInput::Kind::kKey;
      ok = SplitStep(value, &what, &input.step) && ParseKey(what, &input.key);
    } else if (arg == "--reset") {
      input.kind = ScriptedInput::Kind::kReset;
      ok = SplitStep(value, &input.child, &input.step) && !input.child.empty();
    } else {
      *error = "unknown option " + arg;
      return false;
    }
    if (!ok) {
      *error = "bad value for " + arg + ": \"" + value + "\"";
      return false;
    }
    if (arg == "--move" || arg == "--click" || arg == "--key" || arg == "--reset") {
      options->inputs.push_back(input);
    }
  }
  if (files.size() != 2) {
    *error = "a layout and a picture are needed";
    return false;
  }
  options->layout = files[0];
  options->output = files[1];
  // Checked only after all arguments are read, because --steps may follow the inputs. With 3 steps
  // the valid ones are 0, 1 and 2; with 0 steps one frame is still drawn, so step 0 remains valid.
  for (const ScriptedInput& input : options->inputs) {
    if (input.step >= std::max(options->steps, 1)) {
      *error = "input at step " + std::to_string(input.step) + " beyond the " +
               std::to_string(options->steps) + " steps";
      return false;
    }
  }
  return true;
}

bool RenderLayout(const ViewerOptions& options, std::string* error) {
  std::error_code fsError;
  // Must be resolved before the working folder changes, or a relative picture path would land
  // below the layout's folder.
  const fs::path output = fs::absolute(options.output, fsError);
  if (!options.folder.empty()) {
    fs::current_path(options.folder, fsError);
    if (fsError) {
      *error = "cannot work in " + options.folder + ": " + fsError.message();
      return false;
    }
    platform::InvalidatePathCache();
  }
  const char* file = options.layout.c_str();
  if (!FileExists(file)) {
    *error = "cannot read " + options.layout;
    return false;
  }
  // Declared before any window is made, so each return below, early or not, ends the session
  // through its destructor.
  ViewerSession session;
  if (!session.Start(error)) return false;

  UIWnd* screen = SetCurrentScreen(new UIWnd, 0);
  std::vector<std::string> unmade;
  LoadScreenFile(screen, file, options.screenSection.c_str(), &unmade);
  for (const std::string& name : unmade) {
    std::fprintf(stderr, "render_layout: [%s] makes no window of type \"%s\"\n", name.c_str(),
                 GetIniString(file, name.c_str(), "type", ""));
  }
  for (const Arrangement& arrangement : options.arrangements) {
    UIWnd* layout = screen->FindChild(arrangement.layout.c_str());
    if (!layout) {
      *error = "no layout " + arrangement.layout + " on the screen";
      return false;
    }
    for (const std::string& name : arrangement.children) {
      UIWnd* child = screen->FindChild(name.c_str());
      if (!child) {
        *error = "no window " + name + " on the screen";
        return false;
      }
      layout->AddChild(child);
    }
    // Reset comes once, after the last child is added, so the layout starts with its full list.
    layout->Reset();
  }
  // Dispatch passes over a missing child silently, so a mistyped name is caught here, before the
  // run starts.
  for (const ScriptedInput& input : options.inputs) {
    if (input.kind == ScriptedInput::Kind::kReset && !screen->FindChild(input.child.c_str())) {
      *error = "no window " + input.child + " on the screen";
      return false;
    }
  }

  // A screen may replace itself (or end the game) while it runs: the current
  // screen is looked up again before every input.
  auto current = [] { return UIGetRootWindow() ? UIGetRootWindow()->PeekChild(0) : nullptr; };
  std::vector<uint32_t> pixels;
  int32_t width = 0, height = 0;
  // Zero steps still make one pass, which sends the inputs of step 0 and draws, but skips the
  // update. That shows the layout before any time has passed.
  for (int step = 0; step < std::max(options.steps, 1); ++step) {
    // Going through the whole list at each step needs no sorting and keeps command-line order
    // among inputs of the same step.
    for (const ScriptedInput& input : options.inputs) {
      if (input.step == step) Dispatch(input, current());
    }
    UIWnd* root = UIGetRootWindow();
    if (root && options.steps > 0) {
      UIDispatchScope scope;
      root->Update(kStepMs);
    }
    // Looked up again because the update may have replaced or removed the root.
    root = UIGetRootWindow();
    UIDispatchScope frame;
    if (!grBeginFrame()) {
      *error = "no frame could be drawn";
      return false;
    }
    if (root) root->Draw();
    grEndFrame(nullptr, nullptr);
  }
  if (!grDevice()->ReadBackBuffer(&pixels, &width, &height)) {
    *error = "the frame could not be read back";
    return false;
  }
  // The screen is opaque, whatever alpha the draws left in the frame.
  for (uint32_t& pixel : pixels) pixel |= 0xFF000000u;
  if (!WritePngFile(output.string(), pixels, width, height)) {
    *error = "cannot write " + output.string();
    return false;
  }
  return true;
}

bool WritePngFile(const std::string& path, const std::vector<uint32_t>& argb, int width,
                  int height) {
  // The product is computed in size_t, so large sizes do not overflow int. A longer buffer is
  // accepted and its surplus ignored; a 1024 by 768 picture needs 786432 pixels.
  if (width <= 0 || height <= 0 || argb.size() < static_cast<size_t>(width) * height) return false;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_BGRA;  // 0xAARRGGBB in little-endian memory
  png_alloc_size_t size = 0;
  // With a null buffer libpng only reports the size needed. The second call does the writing and
  // sets size to the bytes actually used, which is why size and not bytes.size() is passed on. The
  // row stride of 0 means tightly packed rows.
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, argb.data(), 0, nullptr)) {
    return false;
  }
  std::vector<uint8_t> bytes(size);
  if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, argb.data(), 0, nullptr)) {
    return false;
  }
  return platform::WriteFileAtomic(path, bytes.data(), size);
}
