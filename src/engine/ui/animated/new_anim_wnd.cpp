/*
 * Plays a keyframed animation on a clock kept in seconds. Load reads the acts, Update moves the
 * time through the current act and picks the next one at its end, and Draw shows the picture for
 * that time. These methods share the time, the previous time and the act index. The span between
 * the two times decides which sound keys Draw plays, so a jump to another act sets both and the
 * skipped span stays silent.
 */
#include "engine/ui/animated/new_anim_wnd.h"

#include "engine/anim/game_services.h"
#include "engine/core/files/ini_cache.h"
#include "engine/ui/ui_ini.h"

namespace {

constexpr size_t kAnimTextLength = 99;

}  // namespace

// Both output strings are written even when the result is null, and the folder is handed back as
// read, without the separator added below.
std::unique_ptr<N_Animation> LoadKeyframedAnimation(const char* iniFile, const char* section,
                                                    std::string* name, std::string* folder) {
  *folder = CutUtf8(ReadIniText(iniFile, section, "animationDirectory"), kAnimTextLength);
  *name = CutUtf8(ReadIniText(iniFile, section, "anim"), kAnimTextLength);
  if (name->empty()) return nullptr;
  // The node joins the folder and its file names directly.
  std::string nodeFolder = *folder;
  if (!nodeFolder.empty() && nodeFolder.back() != '\\' && nodeFolder.back() != '/') {
    nodeFolder += '\\';
  }
  auto node = std::make_unique<N_Animation>(nullptr);
  node->LoadFile(name->c_str(), nodeFolder.c_str());
  node->SetVisible(true);
  return node;
}

namespace Core {

void UINewAnimWnd::Load(const char* file, const char* sectionName) {
  UIWndSprite::Load(file, sectionName);
  const char* F = iniFile.c_str();
  const char* S = section.c_str();
  animation = LoadKeyframedAnimation(F, S, &animationName, &animationFolder);
  animX = GetIniInt(F, S, "animX", 0);
  animY = GetIniInt(F, S, "animY", 0);
  loop = GetIniInt(F, S, "isLoop", 1) > 0 ? 1 : 0;
  for (int i = 0; i < 3; ++i) {
    const std::string n = std::to_string(i);
    Act& act = acts[static_cast<size_t>(i)];
    // Milliseconds become seconds here: a start of 2000 and an end of 500 give 2.0 and 0.5 with
    // direction -1, so that act plays backwards.
    act.start = GetIniFloat(F, S, ("act_start" + n).c_str(), 0.0f) / 1000.0f;
    act.end = GetIniFloat(F, S, ("act_end" + n).c_str(), 0.0f) / 1000.0f;
    act.direction = act.end < act.start ? -1.0f : 1.0f;
  }
  actPercent = GetIniInt(F, S, "actPercent", 0);
}

UINewAnimWnd::Act UINewAnimWnd::CurrentAct() {
  const Act& act = acts[static_cast<size_t>(actIndex)];
  if (act.Defined()) return act;
  return {0, animation ? animation->GetLength() : 0.0f, 1};
}

int UINewAnimWnd::Start(int last, int, int) {
  // The picture holds until Reset, or a click that starts act 2, clears this.
  stopped = 1;
  if (animation) {
    time = previousTime = last > 0 ? animation->GetLength() : 0.0f;
    animation->StopSounds(true);
  } else {
    time = 0;
    previousTime = -1.0f;
  }
  return 0;
}

int UINewAnimWnd::OnClick(UIWnd* sender) {
  if (acts[2].Defined() && actIndex != 2) {
    stopped = 0;
    actIndex = 2;
    if (animation) animation->StopSounds(true);
    time = previousTime = acts[2].start;
  }
  return UIWndSprite::OnClick(sender);
}

int UINewAnimWnd::Update(int elapsedMs) {
  if (!stopped) {
    // Held as a copy because the act index changes below, while stopping needs the end of the act
    // that has just finished.
    const Act act = CurrentAct();
    time += act.direction * static_cast<float>(elapsedMs) / 1000.0f;
    const bool ended = act.direction > 0 ? time >= act.end : time <= act.end;
    if (animation && ended) {
      if (listener) listener->OnClick(this);
      if (actIndex == 0) {
        // Drawn at the end of every idle act, also when act 1 cannot play, so
        // that replays see the same draws.
        const int r = GameLogicRandomPeriod(0, 100);
        if (r < actPercent && acts[1].Defined()) actIndex = 1;
      } else {
        actIndex = 0;
      }
      if (loop) {
        animation->StopSounds(true);
        // The overshoot past the old end is dropped, so the next act begins exactly at its own
        // start.
        time = previousTime = CurrentAct().start;
      } else {
        // The last step may have passed the end; the picture is the end's.
        stopped = 1;
        time = act.end;
      }
    }
  }
  return UIWnd::Update(elapsedMs);
}

int UINewAnimWnd::Draw() {
  if (IsHidden()) return 0;
  if (animation) {
    // A previous time of -1 opens the span before 0, so that sound keys at time 0 can fall inside
    // it.
    if (time == 0) previousTime = -1.0f;
    animation->PlaySoundKeys(previousTime, time);
    previousTime = time;
    animation->Draw(time, static_cast<float>(x + animX), static_cast<float>(y + animY), 1.0f, 1.0f,
                    1.0f, 0.0f);
  }
  return UIWndSprite::Draw();
}

void UINewAnimWnd::Reset() {
  stopped = 0;
  time = 0;
  previousTime = -1.0f;
  if (animation) animation->StopSounds(true);
}

}  // namespace Core
