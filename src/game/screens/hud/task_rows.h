#pragma once
// The rows of the HUD's task panel: one per level task, made by
// CreateTaskRow from the task's type word. A row shows the task's text, a
// red dot that turns green when the task is done, optionally the parts done
// ("2/3") and, for a collect task, the kind's picture with how much of the
// amount the store holds ("4/25"). Rows start hidden; the panel shows them one by one and they fade
// in. Hovering an unfinished row makes the task's objects blink. Every row
// reads its layout from data/interface/task.ini. Main thread only.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/anim/period_timer.h"
#include "engine/core/base/name_id.h"
#include "engine/ui/ui_wnd.h"
#include "game/map/map_draw_context.h"

namespace Task {

class cLevelTask;

inline constexpr char kTaskRowFile[] = "data/interface/task.ini";
inline constexpr int kRowAppearMs = 500;
inline constexpr int kRowHighlightMs = 1000;
// The colour text of a hovered row.
inline constexpr uint32_t kHoverColour = 0x00FFF080;

// The colour a finished task's texts take ([TaskCompletedColor] of
// data/interface/taskInterface.ini), read once for the run.
uint32_t TaskCompletedColour();
// Forgets the colour read, so the next row reads it again (tests).
void ForgetTaskCompletedColour();

class UILevelTask : public UIWnd {
 public:
  UILevelTask();
  int OnMouseMove(uint64_t wParam, int64_t lParam) override;
  // The fade-in, the highlight blocker, then the children.
  int Update(int dt) override;
  int Draw() override;
  // False while hidden; true in the row's band.
  bool HitTest(int px, int py) override;
  // The band the row is drawn in and takes the pointer in: from 10 pixels
  // above its place (the line its text stands on) to 6 below it, across its
  // width.
  ScreenBox Band() const;

  // The row's window from [Task], its dots and text, "Parts" for a task with
  // parts; hidden at the end.
  virtual void LoadRow(const char* iniFile, const cLevelTask* task);
  // The dots and text colours from the task (and the parts done).
  virtual void Refresh(const cLevelTask& task);
  // Shown, fading in over 500 ms.
  void Show();
  // The title from the section's "name" key, looked up in
  // data/translation.ini.
  void SetTitle(const char* iniFile, const char* titleSection);

  NameId taskId = static_cast<NameId>(-1);
  cPeriodTimer highlightTimer;
  NameId objectTypeId = 0;
  NameId objectTagId = 0;
  uint8_t isFinished = 0;
  cPeriodTimer appearTimer;
  std::u16string title;

 protected:
  // Whether a hover may blink the task's objects now.
  bool MayHighlight() const;
};

// repair, destroy, remove, build, PutOutFire, rescue: "title n objects".
class UICounterTask : public UILevelTask {
 public:
  explicit UICounterTask(std::string section) : titleSection(std::move(section)) {}
  void LoadRow(const char* iniFile, const cLevelTask* task) override;
  void Refresh(const cLevelTask& task) override;
  std::string titleSection;
};

// pick: the same text, titled "Pick" or "RemoveObstacle".
class UIRemoveObstacle : public UILevelTask {
 public:
  void LoadRow(const char* iniFile, const cLevelTask* task) override;
  void Refresh(const cLevelTask& task) override;
  uint8_t isPick = 0;
};

// The story tasks: a fixed title.
class UITitleTask : public UILevelTask {
 public:
  explicit UITitleTask(std::string section) : titleSection(std::move(section)) {}
  void LoadRow(const char* iniFile, const cLevelTask* task) override;
  std::string titleSection;
};

// collectResource: the kind's picture and how much of the amount the store
// holds.
class UICollectResource : public UILevelTask {
 public:
  int OnMouseMove(uint64_t wParam, int64_t lParam) override;
  void LoadRow(const char* iniFile, const cLevelTask* task) override;
  void Refresh(const cLevelTask& task) override;
  int32_t resourceKind = 4;
};

// The row of the task's type word, loaded from data/interface/task.ini and
// named after the word; null for PickBerries and unknown words. With a
// parent the row is its child before it loads (its texts take the parent's
// font) and the parent owns it; the pointer returned is then not owning.
UILevelTask* CreateTaskRow(const cLevelTask& task, UIWnd* parent);

// "title n objects": the title, a blank, for a task of more than one object
// the number still to do (all of them once done) and a blank, then the text
// of the objects' name key.
std::u16string CounterRowText(const std::u16string& title, const cLevelTask& task);

}  // namespace Task
