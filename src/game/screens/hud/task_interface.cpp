/*
 * Shows the level's tasks as rows that appear one by one, each at the end of its own numbered
 * track of a pad animation. Rebuild makes the rows, starts the animation and hands the rows to the
 * "Table" layout; Update plays the tracks, reveals the rows and copies each task's state into its
 * row. The panel owns the rows as children, while the rows list and the table only refer to them,
 * so Reset has to empty all three together.
 */
#include "game/screens/hud/task_interface.h"

#include <array>
#include <cmath>
#include <string>

#include "engine/core/files/ini_cache.h"
#include "engine/ui/core/layout_base.h"
#include "engine/ui/screen_layout.h"
#include "engine/ui/ui_input.h"
#include "game/levels/level_controllers.h"
#include "game/levels/tasks/level_task_container.h"
#include "game/screens/hud/hud_root.h"
#include "game/screens/hud/task_rows.h"

namespace Interface {

namespace {

Task::cLevelTaskContainer* Container() {
  return dynamic_cast<Task::cLevelTaskContainer*>(GetLevelTaskContainer());
}

}  // namespace

UITaskInterface::~UITaskInterface() = default;

// Reads nothing: the contents depend on the level's tasks, so Rebuild loads them from
// kTaskInterfaceFile itself.
void UITaskInterface::Load(const char*, const char*) {}

Task::UILevelTask* UITaskInterface::Row(int index) const {
  return index >= 0 && index < RowCount() ? rows[static_cast<size_t>(index)] : nullptr;
}

// Without a container the count is 0, which keeps Update from moving on to another track.
void UITaskInterface::CountVisible() {
  visibleCount = 0;
  if (const Task::cLevelTaskContainer* tasks = Container()) {
    for (int i = 0; i < tasks->Count(); ++i) {
      if (!tasks->At(i)->isHidden) ++visibleCount;
    }
  }
}

// Needs an animation. Number 2 selects "2_Task"; if no track is selected after that, the clock
// starts at 0 and Update plays to the whole animation's length.
void UITaskInterface::SelectTrack(int number) {
  animTaskNumber = number;
  const std::string track = std::to_string(number) + "_Task";
  animation->SelectTrack(track.c_str());
  animTime = animation->GetSelectedTrack() >= 0 ? animation->GetTrackStartTime() : 0.0f;
}

void UITaskInterface::Rebuild() {
  const Task::cLevelTaskContainer* tasks = Container();
  if (!tasks || !HudMarkerExists()) return;
  // The old rows go first, or a second build would list each task twice.
  if (!rows.empty()) Reset();
  for (int i = 0; i < tasks->Count(); ++i) {
    // A task for which no row was made is left out, so the loops over rows need no null test.
    if (Task::UILevelTask* row = Task::CreateTaskRow(*tasks->At(i), this)) rows.push_back(row);
  }
  CountVisible();
  const std::string anim = GetIniString(kTaskInterfaceFile, "Pad", "anim", "");
  if (!anim.empty()) {
    std::string folder = GetIniString(kTaskInterfaceFile, "Pad", "animationDirectory", "");
    if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
    animation = std::make_unique<N_Animation>();
    animation->LoadFile(anim.c_str(), folder.c_str());
  }
  if (animation) {
    animation->SetVisible(true);
    SelectTrack(1);
  }
  // Only a layout holds the rows it arranges as references: any other
  // window would own them beside this panel, and they would be destroyed
  // twice. The rows then stay where their own file puts them.
  LoadChildWindow(this, kTaskInterfaceFile, "Table", 1);
  if (Core::UILayoutBase* table = Table()) {
    for (Task::UILevelTask* row : rows) table->AddChild(row);
    table->Reset();
  }
}

Core::UILayoutBase* UITaskInterface::Table() const {
  return dynamic_cast<Core::UILayoutBase*>(FindChild("Table"));
}

void UITaskInterface::Reset() {
  // The active child is an index into the children removed below, so it is cleared with them.
  activeChild = -1;
  if (Core::UILayoutBase* table = Table()) {
    // The table must let go of the rows while it can still be found by name; it is itself one of
    // the children removed next.
    for (Task::UILevelTask* row : rows) table->RemoveChild(row);
  }
  while (GetChildCount() > 0) RemoveChild(PeekChild(0));
  rows.clear();
}

int UITaskInterface::Update(int dt) {
  if (animation && !rows.empty()) {
    const float end =
        animation->GetSelectedTrack() >= 0 ? animation->GetTrackEndTime() : animation->GetLength();
    if (animTime < end) animTime += static_cast<float>(dt) / 1000.0f;
    if (animTime >= end) {
      animTime = end;
      // Track n reveals the row at index n - 1: when track 3 ends, Row(2) is shown, and track 4
      // follows if at least four tasks are visible. The hidden test keeps Show from running again
      // on each later update.
      if (Task::UILevelTask* row = Row(animTaskNumber - 1); row && row->IsHidden()) row->Show();
      // The finished track is checked again on every update, so a count that grows later starts
      // the next track then.
      if (animTaskNumber < visibleCount) SelectTrack(animTaskNumber + 1);
    }
  }
  if (const Task::cLevelTaskContainer* tasks = Container()) {
    for (Task::UILevelTask* row : rows) {
      // Rows are matched by task id, not by position. A row whose task is no longer found keeps
      // its last look.
      if (const Task::cLevelTask* task = tasks->FindById(row->taskId)) row->Refresh(*task);
    }
  }
  // The rows are arranged again after Show and Refresh, either of which may have changed them.
  if (UIWnd* table = FindChild("Table")) table->Reset();
  return UIWnd::Update(dt);
}

int UITaskInterface::Draw() {
  if (IsHidden()) return 0;
  if (animation)
    animation->Draw(animTime, kTaskAnimationX, kTaskAnimationY, 1.0f, 1.0f, 1.0f, 0.0f);
  return UIWnd::Draw();
}

// Adds to the caller's list without clearing it. A hidden panel covers nothing.
void UITaskInterface::CoveredBoxes(std::vector<ScreenBox>* boxes) const {
  if (!boxes || IsHidden()) return;
  if (animation) {
    std::vector<std::array<float, 4>> drawn;
    // The time, place and scale have to match those in Draw, or the boxes would not lie where the
    // pad is drawn.
    animation->DrawnBoxes(animTime, kTaskAnimationX, kTaskAnimationY, 1.0f, 1.0f, 1.0f, 0.0f,
                          &drawn);
    for (const std::array<float, 4>& b : drawn) {
      // Edges are rounded outward so that partly covered pixels count: 10.2 to 19.6 becomes 10 to
      // 20.
      const ScreenBox box{
          static_cast<int32_t>(std::floor(b[0])), static_cast<int32_t>(std::floor(b[1])),
          static_cast<int32_t>(std::ceil(b[2])), static_cast<int32_t>(std::ceil(b[3]))};
      if (box.left < box.right && box.top < box.bottom) boxes->push_back(box);
    }
  }
  for (const Task::UILevelTask* row : rows) {
    if (const ScreenBox band = row->Band(); !row->IsHidden() && band.left < band.right)
      boxes->push_back(band);
  }
}

bool UITaskInterface::HitTest(int px, int py) {
  if (IsHidden()) return false;
  // Only the rows take the pointer; a point on the pad's picture between them does not hit the
  // panel.
  for (Task::UILevelTask* row : rows) {
    if (row->HitTest(px, py)) return true;
  }
  return false;
}

int UITaskInterface::OnMouseMove(uint64_t wParam, int64_t lParam) {
  SelectChildUnderMouse(this, lParam);
  // The child is looked up after the selection above, so the move goes to the one now under the
  // pointer.
  if (UIWnd* active = ActiveChild()) active->OnMouseMove(wParam, lParam);
  return 0;
}

void UITaskInterface::SetState(int newState) {
  if (newState == kWndStateNormal) {
    const int shown = IsHidden() ? 1 : 0;
    for (int i = 0; i < GetChildCount(); ++i) {
      UIWnd* child = PeekChild(i);
      if (child && child->state != shown) child->SetState(kWndStateNormal);
    }
  }
  UIWnd::SetState(newState);
}

void UITaskInterface::OnEvent(const GameEvent& event) {
  // Only the count follows the event; the rows themselves change in Rebuild.
  if (event.id == kEventTaskListChanged) CountVisible();
}

bool UITaskInterface::GetTaskAnchor(NameId taskId, IntPair* dot, IntPair* text,
                                    IntPair* size) const {
  // Each output is optional and stays untouched when its pointer is null or the row lacks that
  // child, yet the result is still true once the task's row is found. The dot is given by its left
  // edge and vertical middle: y 100 with a height of 20 gives 110.
  for (Task::UILevelTask* row : rows) {
    if (row->taskId != taskId) continue;
    if (const UIWnd* green = row->FindChild("DotGreen"); green && dot)
      *dot = {green->x, static_cast<int32_t>(green->y + green->ys / 2)};
    if (const UIWnd* label = row->FindChild("TaskText"); label && text)
      *text = {label->x, label->y};
    if (size) *size = {row->xs - 20, row->ys};
    return true;
  }
  return false;
}

}  // namespace Interface
