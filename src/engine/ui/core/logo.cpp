/*
 * Plays a chain of screens, each made by Create for one section of the logo file. Update waits for
 * the fade-in and the show time, then starts the fade-out; the fade's end report comes back
 * through the base as OnFadeOutDone, which creates the screen with the next index. A key press
 * takes the same step directly. The chain ends when a screen has no logo window, and Update then
 * calls the installed hook.
 */
#include "engine/ui/core/logo.h"

#include <string>
#include <vector>

#include "engine/core/files/ini_cache.h"
#include "engine/core/files/log.h"
#include "engine/core/sound/sound_calls.h"
#include "engine/ui/screen_layout.h"
#include "engine/ui/ui_ini.h"

namespace {

// Bytes of section names the logo list reads; names beyond are no logos.
constexpr size_t kSectionNamesBytes = 1024;
// Longest sound name used, in bytes.
constexpr size_t kSoundNameBytes = 99;

ShowApplicationLoadingHook gShowApplicationLoading = nullptr;

void ShowApplicationLoading() {
  if (gShowApplicationLoading) {
    gShowApplicationLoading();
    return;
  }
  // Update comes here again on every call while the last screen stays, so the flag keeps the log
  // to one line.
  static bool told = false;
  if (!told) DebugOutPrintf("UILogo: the logos are over, and no loading screen is installed");
  told = true;
}

// The name of section n of the file in file order; empty past the last.
std::string SectionAt(const char* file, int n) {
  std::vector<char> names(kSectionNamesBytes, '\0');
  GetIniSectionNames(file, names.data(), names.size());
  const char* name = names.data();
  // The names lie one after another, each closed by a zero byte, and an empty name ends the list.
  // With "Main" first, n = 1 skips 4 + 1 bytes to reach the second name.
  for (int i = 0; *name; ++i) {
    if (i == n) return name;
    name += std::string(name).size() + 1;
  }
  return std::string();
}

}  // namespace

ShowApplicationLoadingHook SetShowApplicationLoadingHook(ShowApplicationLoadingHook hook) {
  ShowApplicationLoadingHook previous = gShowApplicationLoading;
  gShowApplicationLoading = hook;
  return previous;
}

UILogo* UILogo::Create(int n) {
  auto* logo = new UILogo;
  logo->Load(kLogoFile, "Main");
  logo->logoIndex = n;
  const std::string section = n >= 0 ? SectionAt(kLogoFile, n) : std::string();
  // Such a screen has the fade but no logo window, which is what Update takes as the end of the
  // sequence.
  if (section.empty()) return logo;
  const char* S = section.c_str();
  logo->showTime = GetIniInt(kLogoFile, S, "show_time", 0);
  if (logo->showTime == 0) logo->showTime = kDefaultShowTime;
  LoadChildWindow(logo, kLogoFile, S, 1);
  const std::string soundName = CutUtf8(ReadIniText(kLogoFile, S, "sound"), kSoundNameBytes);
  if (!soundName.empty()) logo->sound = sndPlay(soundName.c_str(), kSoundGroupSounds);
  return logo;
}

UILogo::~UILogo() {
  if (sndIsPlaying(sound)) sndStop(sound);
  sndRelease(sound);
}

int UILogo::OnKeyDown(uint32_t, int64_t) {
  SetCurrentScreen(Create(logoIndex + 1), 0);
  return 1;
}

int UILogo::Update(int elapsedMs) {
  UIWnd::Update(elapsedMs);
  // A child that replaced the screen leaves nothing more to do here.
  if (IsDestroyPending()) return 1;
  // Child 0 is the fade that Load added, so the logo window, loaded after it, is child 1.
  if (!PeekChild(1)) {
    ShowApplicationLoading();
    return 1;
  }
  // Both conditions must hold: a show time of 300 still waits for the 500 ms fade-in to be
  // reported. StartFadeOut changes fadeState, so this branch is taken once.
  if (fadeState == kShown && clock > showTime) {
    StartFadeOut();
    return 1;
  }
  return 0;
}

int UILogo::Draw() {
  UIWnd::Draw();
  return 0;
}

void UILogo::OnFadeOutDone() {
  SetCurrentScreen(Create(logoIndex + 1), 0);
}
