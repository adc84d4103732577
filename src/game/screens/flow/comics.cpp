#include "game/screens/flow/comics.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/anim/keyframe/animation_node.h"
#include "engine/core/base/text.h"
#include "engine/core/files/file_manager.h"
#include "engine/core/files/ini_cache.h"
#include "engine/core/files/log.h"
#include "engine/ui/core/fade.h"
#include "engine/ui/screen_layout.h"
#include "engine/ui/ui_input.h"
#include "engine/ui/ui_root.h"
#include "game/rules/game_sounds.h"
#include "game/screens/flow/flow_common.h"
#include "game/screens/flow/level_flow.h"
#include "game/screens/flow/screen_flow.h"
#include "platform/window/input_codes.h"

namespace Menu {

using flow::kAnimX;
using flow::kAnimY;
using flow::kClickSound;
using flow::kFadeName;
using flow::kScreenWidth;
using flow::Named;

namespace {

constexpr int kScreenHeight = 768;

std::string TrackName(int p) {
  return "track" + std::to_string(p);
}

std::string WithSeparator(std::string folder) {
  if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
  return folder;
}

}  // namespace

UIComics::UIComics(int comicsNumber) : number(comicsNumber) {}

UIComics::~UIComics() {
  if (animation) animation->StopSounds(true);
}

bool UIComics::Create(int comicsNumber) {
  auto* comics = new UIComics(comicsNumber);
  // The screen joins the tree before it loads, so its children find their
  // parent's font as members of the tree.
  // Without a root window the screen is destroyed there.
  if (!SetCurrentScreen(comics, 0)) return false;
  comics->Load(kComicsFile, "Main");
  return true;
}

void UIComics::Load(const char* iniFile, const char* sectionName) {
  UIWnd::Load(iniFile, sectionName);
  auto* fade = new Core::UIFade;
  fade->x = 0;
  fade->y = 0;
  fade->xs = kScreenWidth;
  fade->ys = kScreenHeight;
  fade->startAlpha = 255;
  fade->finAlpha = 0;
  fade->StartFade(kFadeMs, true, true);
  fade->SetName(kFadeName);
  AddChild(fade);
  for (const char* name : {"Prev", "Next", "Skip"}) LoadChildWindow(this, iniFile, name, 0);

  const std::string section = "Comics" + std::to_string(number);
  animFolder = GetIniString(iniFile, section.c_str(), "animationDirectory", "");
  animFile = GetIniString(iniFile, section.c_str(), "anim", "");
  if (!animFile.empty()) {
    animation = std::make_unique<N_Animation>();
    if (!animation->LoadFile(animFile.c_str(), WithSeparator(animFolder).c_str()))
      LogPrintf("Comics %d: the animation \"%s\" was not read whole", number, animFile.c_str());
    animation->SetVisible(true);
  }
  page = 1;
  if (!ShowPage(page)) {
    // Nothing to show and, most likely, no button to leave by: the story
    // goes on at the next update, as after the comics' end.
    if (!FileExists(iniFile)) {
      LogPrintf("%s is missing: comics %d is skipped", iniFile, number);
    } else if (animFile.empty()) {
      LogPrintf("%s [%s] anim is missing: comics %d is skipped", iniFile, section.c_str(), number);
    } else {
      LogPrintf("%s [%s] anim \"%s\" has no first page (track1): comics %d is skipped", iniFile,
                section.c_str(), animFile.c_str(), number);
    }
    done = 1;
  }
  SetName("Comics");
}

bool UIComics::HasPage(int p) const {
  return animation && animation->HasTrack(TrackName(p).c_str());
}

bool UIComics::ShowPage(int p) {
  if (!HasPage(p)) return false;
  animation->StopSounds(true);
  animation->SelectTrack(TrackName(p).c_str());
  time = animation->GetTrackStartTime();
  // The sound keys at the page's first moment belong to it.
  soundTime = std::nextafter(time, -std::numeric_limits<float>::infinity());
  if (UIWnd* prev = FindChild("Prev"))
    prev->Start(p > 1 ? kButtonAvailable : kButtonUnavailable, 0, 0);
  if (UIWnd* next = FindChild("Next"))
    next->Start(HasPage(p + 1) ? kButtonAvailable : kButtonUnavailable, 0, 0);
  return true;
}

float UIComics::PageSpeed() {
  if (!animation) return 0.0f;
  const float end = animation->GetTrackEndTime();
  const float start = animation->GetTrackStartTime();
  const float span = end - start;
  return span > 0.0f ? span / std::max(span, kShortestPage) : 0.0f;
}

void UIComics::EndComics() {
  if (UIWnd* fade = FindChild(kFadeName)) fade->Start(0, 1, 0);
  if (animation) animation->StopSounds(true);
  state = kFadingOut;
}

int UIComics::Update(int dt) {
  if (done) {
    // The next screen replaces this one: nothing of it may be touched after.
    if (number == 0 || number == 1) {
      ShowLevelLoading();
    } else if (number == kComicsCount - 1) {
      ShowWinScreen();
    } else {
      ShowLevelMenu();
    }
    return 1;
  }
  if (state == kPlaying && animation) {
    const float start = animation->GetTrackStartTime();
    const float end = animation->GetTrackEndTime();
    time += PageSpeed() * static_cast<float>(dt) / 1000.0f;
    // A page that does not last (its end not after its start) ends at once
    // rather than standing still.
    if (time >= end || end <= start) {
      ++page;
      if (!ShowPage(page)) EndComics();
    }
  }
  return UIWnd::Update(dt);
}

int UIComics::Draw() {
  if (IsHidden()) return 0;
  if (animation) {
    // Each key plays once: a page's start sets soundTime just before it.
    animation->PlaySoundKeys(soundTime, time);
    soundTime = time;
    animation->Draw(time, kAnimX, kAnimY, 1.0f, 1.0f, 1.0f, 0.0f);
  }
  return UIWnd::Draw();
}

int UIComics::OnClick(UIWnd* sender) {
  if (Named(sender, "Prev")) {
    // The page number never points at a page that is not there.
    if (ShowPage(page - 1)) --page;
    return 1;
  }
  if (Named(sender, "Next")) {
    if (ShowPage(page + 1)) ++page;
    return 1;
  }
  if (Named(sender, "Skip") || Named(sender, "Play")) {
    if (state == kPlaying) EndComics();
    return UIWnd::OnClick(sender);
  }
  if (Named(sender, kFadeName)) {
    if (state == kFadingIn) {
      state = kPlaying;
    } else if (state == kFadingOut) {
      done = 1;
      return 1;
    }
  }
  return UIWnd::OnClick(sender);
}

int UIComics::OnKeyUp(uint32_t key, int64_t lParam) {
  if (state == kPlaying) {
    if (key == platform::kKeyEscape) {
      // The last page there is stands still while the screen fades out.
      int last = page;
      while (HasPage(last + 1)) ++last;
      if (last != page && ShowPage(last)) page = last;
      EndComics();
    }
    PlayGameSound(kClickSound);
  }
  return UIWnd::OnKeyUp(key, lParam);
}

int UIComics::OnMouseMove(uint64_t wParam, int64_t lParam) {
  SelectChildUnderMouse(this, lParam);
  return UIWnd::OnMouseMove(wParam, lParam);
}

}  // namespace Menu
