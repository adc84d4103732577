// Layout files are outside data: any bytes must load as a screen (its "Main"
// section and every section with a "type"), live through updates, draws and
// input on the recording device, replace itself from its own handlers, and
// be destroyed, without a fault and giving back every sprite, font and input
// list entry it took.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/files/ini_cache.h"
#include "engine/core/sound/sound.h"
#include "engine/render/draw/transform.h"
#include "engine/render/fonts/font_manager.h"
#include "engine/ui/animated/animated_widgets.h"
#include "engine/ui/core/core_widgets.h"
#include "engine/ui/core/layout_base.h"
#include "engine/ui/core/logo.h"
#include "engine/ui/screen_layout.h"
#include "engine/ui/ui_input.h"
#include "engine/ui/ui_modes.h"
#include "engine/ui/ui_root.h"
#include "engine/ui/ui_wnd.h"
#include "engine/ui/widget_factory.h"
#include "engine/ui/widgets/engine_widgets.h"
#include "platform/window/input_codes.h"
#include "recording_graphics_fuzz.h"

namespace {

using namespace fuzz_graphics;

constexpr const char* kLayout = "layout.ini";
CSprite* gHeld[2] = {};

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

// Every section with a "type" under the screen, by the three loaders in turn;
// then each box or table layout among them arranges every other child, as
// screens have their layouts arrange their windows.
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
  for (int i = 0; i < screen->GetChildCount(); ++i) {
    auto* layout = dynamic_cast<Core::UILayoutBase*>(screen->PeekChild(i));
    if (!layout) continue;
    for (int k = 0; k < screen->GetChildCount(); ++k) {
      UIWnd* child = screen->PeekChild(k);
      if (!dynamic_cast<Core::UILayoutBase*>(child)) layout->AddChild(child);
    }
    layout->Reset();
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
  UIDispatchChar(0xD83D, 0);  // half a surrogate pair, then a whole one
  UIDispatchChar(0xD83D, 0);
  UIDispatchChar(0xDE00, 0);
  UIDispatchKeyDown(platform::kKeyRight, 0);
  UIDispatchKeyDown(platform::kKeyBack, 0);
  UIDispatchKeyUp(platform::kKeyRight, 0);
  UIDispatchKeyDown(platform::kKeyMouseLeft, point);
  UIDispatchMouseMove(1, platform::PackPoint(static_cast<int>(seed % 700), 10));
  UIDispatchKeyUp(platform::kKeyMouseLeft, point);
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
  AnswerMessageBoxes();
  PutTga("a.tga", 16, 8);
  PutTga("b.tga", 4, 30);
  PutTga("f.tga", 20, 40);
  PutText("f.fh", "20 20\n2\n65 0 0 10\n97 10 0 1 8 1\n");
  StartRecordingGraphics(true);
  // Held for the whole run, so that the atlas texture behind them (and the
  // font's page) is made once and not for every input.
  gHeld[0] = GetSprite("a.tga");
  gHeld[1] = GetSprite("b.tga");
  if (!gHeld[0] || !gHeld[1]) std::abort();
  // No state sound plays: the library is not started.
  sndSetGroupVolume(0.0f, kSoundGroupSounds);
  RegisterEngineWidgets();
  RegisterCoreWidgets();
  RegisterAnimatedWidgets();
  RegisterWidgetClass<UIWnd>("wnd");
  RegisterWidgetClass<ReplacerWnd>("replacer");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PutBytes(kLayout, data, size);
  ClearIniCache();
  const int32_t sprites = SpriteRegistryCount(), live = CSprite::LiveSpriteCount();
  const int32_t fonts = FontCount();
  uint32_t seed = 2166136261u;
  for (size_t i = 0; i < size; ++i) seed = (seed ^ data[i]) * 16777619u;
  UISetBoundsMode((seed & 1) != 0);
  UISetEditMode((seed & 6) == 6);

  UISetRootWindow(new UIWnd);
  if (seed & 8) {
    // The same bytes as the logo list: the logo screens follow each other
    // (and end at a loading screen that is not there).
    PutBytes("data/logo/logo.ini", data, size);
    ClearIniCache();
    SetCurrentScreen(UILogo::Create(static_cast<int>(seed >> 4 & 3)), 0);
  } else {
    UIWnd* screen = new UIWnd;
    screen->Load(kLayout, "Main");
    SetCurrentScreen(screen, 0);
    LoadChildren(screen);
  }
  for (int i = 0; i < 3; ++i) Step(seed >> (i * 3));
  UIDestroyWindow(UIGetRootWindow());

  if (UIGetRootWindow() || UIPendingDestroyCount() != 0 || UIInputWindowCount() != 0 ||
      SpriteRegistryCount() != sprites || CSprite::LiveSpriteCount() != live ||
      FontCount() != fonts || grTransformDepth() != 0) {
    std::abort();
  }
  return 0;
}
