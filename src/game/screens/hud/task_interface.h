#pragma once
// The HUD's task panel (the panel "TaskInterface"): one row per level task,
// revealed one after the other as a keyframed animation plays one track per
// visible task ("1_Task", "2_Task", ...), each row shown when its track
// ends. A task shown later (event 5) plays the next track. The panel tells
// the game view where a task's row is, so that a flare can fly to its dot.
// Made once with the HUD; its rows are built at each level start and deleted
// when the level closes. Main thread only.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/anim/keyframe/animation_node.h"
#include "engine/core/base/int_pair.h"
#include "engine/core/base/name_id.h"
#include "engine/ui/ui_wnd.h"
#include "game/map/map_draw_context.h"
#include "game/rules/game_event.h"

namespace Task {
class UILevelTask;
}

namespace Core {
class UILayoutBase;
}  // namespace Core

namespace Interface {

inline constexpr char kTaskInterfaceFile[] = "data/interface/taskInterface.ini";
// Where the panel's animation is drawn from.
inline constexpr int kTaskAnimationX = 384, kTaskAnimationY = 512;

class UITaskInterface : public UIWnd, public Game::cObserver {
 public:
  ~UITaskInterface() override;

  // Nothing: the panel reads its own keys when it builds its rows.
  void Load(const char* iniFile, const char* section) override;
  int OnMouseMove(uint64_t wParam, int64_t lParam) override;
  // Only the rows take the pointer: a point of the panel's rectangle that
  // no shown row holds belongs to the map under it, so that the panel may
  // be as tall as its most rows need without covering the map between them.
  bool HitTest(int px, int py) override;
  // The reveal, the rows' refresh from their tasks, the table, the children.
  int Update(int dt) override;
  // The animation, then the children.
  int Draw() override;
  // Normal again: every row not in the panel's shown state returns to
  // normal (a hovered row is no longer hovered).
  void SetState(int newState) override;
  // Event 5: the visible tasks are counted again.
  void OnEvent(const GameEvent& event) override;

  // The rows of the level's task container, the animation at its first
  // track, the table arranging the rows; only while the HUD exists.
  void Rebuild();
  // Every row (and the table) deleted.
  void Reset() override;
  // For the row of the task: the green dot's left and middle, the text's
  // place and the row's size less 20 pixels across. Each output is written
  // only when the row and its child exist. False without such a row.
  bool GetTaskAnchor(NameId taskId, IntPair* dot, IntPair* text, IntPair* size) const;
  // The boxes of the screen the panel draws on now, each pushed: the pad's
  // pictures as it draws them at its moment and each shown row's band (what
  // the row draws and takes the pointer in, above the row's place rather
  // than below it). The panel's rectangle between and below them is the
  // map's.
  void CoveredBoxes(std::vector<ScreenBox>* boxes) const;
  int RowCount() const { return static_cast<int>(rows.size()); }
  Task::UILevelTask* Row(int index) const;

  std::vector<Task::UILevelTask*> rows;  // children of the panel
  int32_t visibleCount = 0;
  std::unique_ptr<N_Animation> animation;
  float animTime = 0.0f;
  int32_t animTaskNumber = 0;

 private:
  void CountVisible();
  void SelectTrack(int number);
  // The "Table" child when it is a layout (which arranges the rows without
  // owning them); null otherwise.
  Core::UILayoutBase* Table() const;
};

}  // namespace Interface
