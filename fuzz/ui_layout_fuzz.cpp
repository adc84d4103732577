// Layout files are outside data: any bytes must load as a screen (its "Main"
// section and every section with a "type"), live through updates, draws and
// input on the recording device, replace itself from its own handlers, and
// be destroyed, without a fault and giving back every sprite, font and input
// list entry it took.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/ini_cache.h"
#include "engine/core/sound.h"
#include "engine/render/font_hooks.h"
#include "engine/render/font_manager.h"
#include "engine/render/graphics.h"
#include "engine/render/render_batch.h"
#include "engine/render/sprite_registry.h"
#include "engine/render/texture_lib.h"
#include "engine/render/transform.h"
#include "engine/ui/screen_layout.h"
#include "engine/ui/ui_input.h"
#include "engine/ui/ui_modes.h"
#include "engine/ui/ui_root.h"
#include "engine/ui/ui_wnd.h"
#include "engine/ui/widget_factory.h"
#include "platform/graphics_recording.h"
#include "platform/input_codes.h"
#include "platform/message_box.h"
#include "platform/paths.h"

namespace {

int gWindowTag = 0;
// The run's own working folder holds the images and the font; libFuzzer's
// corpus paths are relative to the folder it started in, so each input goes
// there and back.
std::string gWork, gHome;
CSprite* gHeld[2] = {};

constexpr const char* kLayout = "layout.ini";

void WriteBytes(const char* name, const std::vector<uint8_t>& bytes) {
  FILE* f = std::fopen(name, "wb");
  if (!f) std::abort();
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

// An uncompressed 32-bit TGA of w x h.
void WriteTga(const char* name, int w, int h) {
  std::vector<uint8_t> bytes = {
      0, 0,  2, 0, 0, 0, 0, 0, 0, 0, 0, 0, static_cast<uint8_t>(w), 0, static_cast<uint8_t>(h),
      0, 32, 8};
  for (int i = 0; i < w * h; ++i) bytes.insert(bytes.end(), {uint8_t(i), uint8_t(i * 3), 7, 255});
  WriteBytes(name, bytes);
}

void WriteText(const char* name, const std::string& text) {
  WriteBytes(name, std::vector<uint8_t>(text.begin(), text.end()));
}

// A window that replaces the current screen from one of its operations, as
// the game's screens do: "replaceOn" 1 key down, 2 update, 3 draw, 4 pointer
// move; "replaceEnd" 1 ends the game instead; "capture" 1 joins the input
// list when loaded.
class ReplacerWnd : public UIWnd {
 public:
  void Load(const char* file, const char* sectionName) override {
    UIWnd::Load(file, sectionName);
    on_ = GetIniInt(file, sectionName, "replaceOn", 0);
    end_ = GetIniInt(file, sectionName, "replaceEnd", 0) != 0;
    if (GetIniInt(file, sectionName, "capture", 0) != 0) CaptureInput();
  }
  int OnKeyDown(uint32_t key, int64_t lParam) override {
    return on_ == 1 ? Replace() : UIWnd::OnKeyDown(key, lParam);
  }
  int Update(int elapsedMs) override { return on_ == 2 ? Replace() : UIWnd::Update(elapsedMs); }
  int Draw() override { return on_ == 3 ? Replace() : UIWnd::Draw(); }
  int OnMouseMove(uint64_t wParam, int64_t lParam) override {
    if (on_ == 4) return Replace();
    SelectChildUnderMouse(this, lParam);
    return UIWnd::OnMouseMove(wParam, lParam);
  }

 private:
  int Replace() {
    const bool end = end_;
    SetCurrentScreen(end ? nullptr : new UIWnd, end ? 1 : 0);
    // The window may be gone once the dispatch ends; it still is valid here.
    on_ = 0;
    return 1;
  }
  int on_ = 0;
  bool end_ = false;
};

// Every section with a "type" under the screen, by the three loaders in turn.
void LoadChildren(UIWnd* screen) {
  static std::vector<char> names(1 << 16);
  names[0] = 0;
  GetIniSectionNames(kLayout, names.data(), names.size());
  int loader = 0;
  for (const char* name = names.data(); *name; name += std::string(name).size() + 1) {
    const std::string keyword = GetIniString(kLayout, name, "type", "");
    if (keyword.empty()) continue;
    switch (loader++ % 3) {
      case 0:
        LoadChildWindow(screen, kLayout, name, 0);
        break;
      case 1:
        LoadChildWindow(screen, kLayout, name, 1);
        break;
      default:
        LoadChildWindowDocked(screen, kLayout, name);
        break;
    }
  }
}

void Step(uint32_t seed) {
  {
    UIDispatchScope step;
    if (UIWnd* root = UIGetRootWindow()) root->Update(25);
  }
  {
    UIDispatchScope frame;
    if (grBeginFrame()) {
      if (UIWnd* root = UIGetRootWindow()) root->Draw();
      grEndFrame(nullptr, nullptr);
    }
  }
  const int64_t point =
      platform::PackPoint(static_cast<int>(seed % 1024), static_cast<int>(seed % 768));
  UIDispatchMouseMove(1, point);
  UIDispatchKeyDown(platform::kKeyMouseLeft, point);
  UIDispatchKeyUp(platform::kKeyMouseLeft, point);
  UIDispatchKeyDown(platform::kKeyReturn, 0);
  UIDispatchKeyUp(platform::kKeyReturn, 0);
  UIDispatchChar('a', 0);
  UIDispatchMessage(platform::kMsgMouseWheel, 0xFF880000u, point);
  {
    UIDispatchScope edit;
    if (UIWnd* root = UIGetRootWindow()) {
      if (UIWnd* screen = root->ActiveChild()) {
        screen->SelectChild(static_cast<int>(seed % 7) - 3, static_cast<int>(seed % 3) - 1);
        screen->Reload();
      }
    }
  }
}

int32_t FontCount() {
  cFontManager* fonts = cFontManager::PeekInstance();
  return fonts ? fonts->Count() : 0;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  platform::SetMessageBoxHook(
      [](const platform::MessageBoxRequest&) { return platform::MessageBoxResult::Ok; });
  char here[4096];
  char folder[] = "/tmp/ui_layout_fuzz_XXXXXX";
  if (!getcwd(here, sizeof here) || !mkdtemp(folder) || chdir(folder) != 0) std::abort();
  gHome = here;
  gWork = folder;
  platform::InvalidatePathCache();
  WriteTga("a.tga", 16, 8);
  WriteTga("b.tga", 4, 30);
  WriteTga("f.tga", 20, 40);
  WriteText("f.fh", "20 20\n2\n65 0 0 10\n97 10 0 1 8 1\n");
  grSetDriverFactory([] { return platform::MakeDesktopRecordingDriver(); });
  GraphicsShellHooks shell;
  shell.applicationWindow = [] { return static_cast<platform::DeviceWindow>(&gWindowTag); };
  grSetShellHooks(shell);
  InstallTextureHooks();
  InstallRenderBatchHooks();
  InstallSpriteHooks();
  InstallFontHooks();
  if (grInit(1024, 768, 32, false, 0) != kGrInitOk) std::abort();
  // Held for the whole run, so that the atlas texture behind them (and the
  // font's page) is made once and not for every input.
  gHeld[0] = GetSprite("a.tga");
  gHeld[1] = GetSprite("b.tga");
  if (!gHeld[0] || !gHeld[1]) std::abort();
  // No state sound plays: the library is not started.
  sndSetGroupVolume(0.0f, kSoundGroupSounds);
  RegisterWidgetClass<UIWnd>("wnd");
  RegisterWidgetClass<ReplacerWnd>("replacer");
  if (chdir(gHome.c_str()) != 0) std::abort();
  platform::InvalidatePathCache();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (chdir(gWork.c_str()) != 0) std::abort();
  platform::InvalidatePathCache();
  WriteBytes(kLayout, std::vector<uint8_t>(data, data + size));
  ClearIniCache();
  const int32_t sprites = SpriteRegistryCount(), live = CSprite::LiveSpriteCount();
  const int32_t fonts = FontCount();
  uint32_t seed = 2166136261u;
  for (size_t i = 0; i < size; ++i) seed = (seed ^ data[i]) * 16777619u;
  UISetBoundsMode((seed & 1) != 0);
  UISetEditMode((seed & 6) == 6);

  UISetRootWindow(new UIWnd);
  UIWnd* screen = new UIWnd;
  screen->Load(kLayout, "Main");
  SetCurrentScreen(screen, 0);
  LoadChildren(screen);
  for (int i = 0; i < 3; ++i) Step(seed >> (i * 3));
  UIDestroyWindow(UIGetRootWindow());

  if (UIGetRootWindow() || UIPendingDestroyCount() != 0 || UIInputWindowCount() != 0 ||
      SpriteRegistryCount() != sprites || CSprite::LiveSpriteCount() != live ||
      FontCount() != fonts || grTransformDepth() != 0) {
    std::abort();
  }
  if (chdir(gHome.c_str()) != 0) std::abort();
  platform::InvalidatePathCache();
  return 0;
}
