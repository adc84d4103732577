/*
 * Turns a level task into a row of the HUD and keeps that row in step with the task. CreateTaskRow
 * picks the row class from the type word and LoadRow builds the child windows; after that Refresh
 * copies the task's state into them. The row keeps no pointer to the task, just its ids, so each
 * Refresh must be handed the task again. Show and a hover only start timers; Update advances them,
 * so a row that gets no Update neither fades in nor blinks its objects a second time.
 */
#include "game/screens/hud/task_rows.h"

#include <algorithm>
#include <string_view>

#include "engine/core/base/text.h"
#include "engine/core/files/ini_cache.h"
#include "engine/core/settings/ini_keys.h"
#include "engine/ui/core/color_text.h"
#include "engine/ui/screen_layout.h"
#include "game/levels/level_controllers.h"
#include "game/levels/model/game_model.h"
#include "game/levels/tasks/level_task.h"
#include "game/rules/resource_values.h"
#include "game/rules/text_helpers.h"
#include "game/screens/hud/hud_root.h"
#include "platform/window/input_codes.h"

namespace Task {

namespace {

constexpr char kTaskInterfaceFile[] = "data/interface/taskInterface.ini";

// A separate flag, because no colour value could be set aside to mean "not read yet".
bool gCompletedColourRead = false;
uint32_t gCompletedColour = 0;

// Widens each byte to one UTF-16 unit, which is right for ASCII only; here it is given the digits
// of a number.
std::u16string Utf16(std::string_view text) {
  return std::u16string(text.begin(), text.end());
}

// Compares without regard to case; a null word matches nothing.
bool Is(const char* word, const char* name) {
  return word && CompareNoCase(word, name) == 0;
}

void SetChildText(UIWnd& row, const char* name, const std::u16string& text) {
  if (UIWnd* child = row.FindChild(name)) child->SetText(text.c_str());
}

}  // namespace

uint32_t TaskCompletedColour() {
  if (!gCompletedColourRead) {
    gCompletedColour = IniReadColor(kTaskInterfaceFile, "TaskCompletedColor");
    gCompletedColourRead = true;
  }
  return gCompletedColour;
}

// Clears the flag only: the old colour stays stored until the next TaskCompletedColour call
// overwrites it.
void ForgetTaskCompletedColour() {
  gCompletedColourRead = false;
}

UILevelTask::UILevelTask() = default;

// With a null task the windows are still built, but the ids keep their defaults and no "Parts"
// child is made. The overrides call this first, since they look for children made here.
void UILevelTask::LoadRow(const char* iniFile, const cLevelTask* task) {
  LoadFromIni(iniFile, "Task", false);
  LoadChildWindow(this, iniFile, "TaskText", 1);
  LoadChildWindow(this, iniFile, "DotRed", 1);
  // The red dot stays visible and the green one hidden until Refresh sets the pair from the task.
  if (UIWnd* green = LoadChildWindow(this, iniFile, "DotGreen", 1)) green->SetHidden(true);
  LoadChildWindow(this, iniFile, "DotEmpty", 1);
  if (task) {
    taskId = task->nameId;
    objectTypeId = task->objectTypeId;
    objectTagId = task->objectTagId;
    if (task->parts > 0) LoadChildWindow(this, iniFile, "Parts", 1);
  }
  SetHidden(true);
}

void UILevelTask::SetTitle(const char* iniFile, const char* titleSection) {
  const std::string key = GetIniString(iniFile, titleSection, "name", "");
  title = GetTranslationText(key.c_str());
}

// Finished wins over hovered, and the completed colour is taken whole, with its own alpha.
// Otherwise the alpha of the row's colour is kept: a colour of 0x80112233 gives the texts
// 0x80FFFFFF, or 0x80FFF080 while hovered.
void UILevelTask::Refresh(const cLevelTask& task) {
  isFinished = task.isFinished;
  if (UIWnd* red = FindChild("DotRed")) red->SetHidden(isFinished != 0);
  if (UIWnd* green = FindChild("DotGreen")) green->SetHidden(isFinished == 0);
  const uint32_t alpha = colour & 0xFF000000u;
  const uint32_t textColour = isFinished                 ? TaskCompletedColour()
                              : state == kWndStateActive ? alpha | kHoverColour
                                                         : alpha | 0x00FFFFFFu;
  // The cast picks out the text children; dots and pictures keep their own colour.
  for (int i = 0; i < GetChildCount(); ++i) {
    if (auto* text = dynamic_cast<Core::UIColorText*>(PeekChild(i))) text->colour = textColour;
  }
  if (task.parts > 0) {
    if (UIWnd* parts = FindChild("Parts")) parts->SetTextF("%d/%d", task.progressCount, task.parts);
  }
}

void UILevelTask::Show() {
  SetHidden(false);
  // Alpha goes to 0 together with the unhiding, so the row cannot flash fully opaque before the
  // first Update of the fade.
  SetAlpha(0);
  appearTimer.StartPeriod(kRowAppearMs);
}

// The timer's Update returns true on the call that ends the period, and there the alpha is set to
// exactly 255. Before that it follows the elapsed time: 250 of 500 ms gives 127.
int UILevelTask::Update(int dt) {
  if (appearTimer.Update(dt)) {
    SetAlpha(255);
  } else if (!appearTimer.IsFinished()) {
    SetAlpha(static_cast<int>(static_cast<float>(appearTimer.current) / kRowAppearMs * 255.0f));
  }
  highlightTimer.Update(dt);
  return UIWnd::Update(dt);
}

int UILevelTask::Draw() {
  if (IsHidden()) return 0;
  return UIWnd::Draw();
}

// A negative xs still spans its size to the right of x. With x 300, y 100 and xs -200 the band is
// 300 to 500 across and 90 to 106 down.
ScreenBox UILevelTask::Band() const {
  const int width = xs < 0 ? -xs : xs;
  return {x, y - 10, x + width, y + 6};
}

bool UILevelTask::HitTest(int px, int py) {
  if (IsHidden()) return false;
  const ScreenBox band = Band();
  // The right and bottom edges are outside, so two bands that touch never both claim a point.
  return px >= band.left && px < band.right && py >= band.top && py < band.bottom;
}

// The timer limits a hover to one blink per kRowHighlightMs, however many mouse moves arrive;
// without a game model there is nothing to blink.
bool UILevelTask::MayHighlight() const {
  return highlightTimer.IsFinished() && GetGameModel() != nullptr;
}

int UILevelTask::OnMouseMove(uint64_t wParam, int64_t lParam) {
  if (!isFinished && MayHighlight()) {
    Game::HighlightTaskObjects(objectTypeId, objectTagId);
    highlightTimer.StartPeriod(kRowHighlightMs);
  }
  return UIWnd::OnMouseMove(wParam, lParam);
}

// With 5 objects and 3 done the number is 2; with all 5 done the remainder is 0, so 5 is shown
// instead of "0". A task of one object gets no number.
std::u16string CounterRowText(const std::u16string& title, const cLevelTask& task) {
  std::u16string text = title + u" ";
  if (task.objectsMax > 1) {
    const int left = task.objectsMax - task.objectsCount;
    text += Utf16(std::to_string(left > 0 ? left : task.objectsMax)) + u" ";
  }
  text += GetTranslationText(task.GetObjectsNameKey());
  return text;
}

void UICounterTask::LoadRow(const char* iniFile, const cLevelTask* task) {
  UILevelTask::LoadRow(iniFile, task);
  SetTitle(iniFile, titleSection.c_str());
}

// The text is rebuilt on each refresh because its number changes with the task's count.
void UICounterTask::Refresh(const cLevelTask& task) {
  UILevelTask::Refresh(task);
  SetChildText(*this, "TaskText", CounterRowText(title, task));
}

void UIRemoveObstacle::LoadRow(const char* iniFile, const cLevelTask* task) {
  UILevelTask::LoadRow(iniFile, task);
  // isPick must be known before the title is chosen; a task of another class leaves it 0 and gets
  // the "RemoveObstacle" title.
  if (const auto* remove = dynamic_cast<const cRemoveObstacle*>(task)) isPick = remove->isPick;
  SetTitle(iniFile, isPick ? "Pick" : "RemoveObstacle");
}

void UIRemoveObstacle::Refresh(const cLevelTask& task) {
  UILevelTask::Refresh(task);
  SetChildText(*this, "TaskText", CounterRowText(title, task));
}

void UITitleTask::LoadRow(const char* iniFile, const cLevelTask* task) {
  UILevelTask::LoadRow(iniFile, task);
  SetTitle(iniFile, titleSection.c_str());
  // The text never depends on progress, so it is set once here and the class needs no Refresh of
  // its own.
  SetChildText(*this, "TaskText", title);
}

namespace {

// What the store holds towards the amount, over the amount: "4/25" while it
// is short, "25/25" once it is there (more held counts as the amount). The
// amount the task asks for stays on the row, so its number never changes
// meaning as the task is done.
void ShowCollected(UIWnd* value, const cCollectResource& collect) {
  if (!value) return;
  // An amount of 25 with 21 missing shows "4/25"; the lower bound keeps a shortfall larger than
  // the amount from showing a negative number.
  const int held = std::max(collect.resourceAmount - collect.GetMissing(), 0);
  value->SetTextF("%d/%d", held, collect.resourceAmount);
}

}  // namespace

// A task of another class ends up as a plain row, with resourceKind left at its default. A kind
// without a name gets no picture, but its value is still shown.
void UICollectResource::LoadRow(const char* iniFile, const cLevelTask* task) {
  UILevelTask::LoadRow(iniFile, task);
  const auto* collect = dynamic_cast<const cCollectResource*>(task);
  if (!collect) return;
  LoadChildWindow(this, iniFile, "CollectResource", 1);
  resourceKind = collect->resourceKind;
  if (const char* kindName = ResourceNames::GetName(resourceKind); kindName && *kindName)
    LoadChildWindow(this, iniFile, kindName, 1);
  ShowCollected(LoadChildWindow(this, iniFile, "ResourceValue", 1), *collect);
}

void UICollectResource::Refresh(const cLevelTask& task) {
  if (const auto* collect = dynamic_cast<const cCollectResource*>(&task))
    ShowCollected(FindChild("ResourceValue"), *collect);
  UILevelTask::Refresh(task);
}

int UICollectResource::OnMouseMove(uint64_t wParam, int64_t lParam) {
  // The sources of the kind blink also when the task is done: the player may
  // need more of it.
  if (MayHighlight()) {
    // The highlight sends its event on the bus: the hover is an input the
    // game log records.
    RecordHudAction(Game::kActionTaskRowHover, platform::PointX(lParam), platform::PointY(lParam),
                    resourceKind);
    ResourceAmounts wanted;
    wanted[resourceKind] = 1;
    Game::HighlightResourceSources(wanted);
    highlightTimer.StartPeriod(kRowHighlightMs);
  }
  return UIWnd::OnMouseMove(wParam, lParam);
}

// The first match wins and whole words are compared, so "PutOutFire" does not catch
// "PutOutFireDrums". An unmatched word returns before the parent is touched.
UILevelTask* CreateTaskRow(const cLevelTask& task, UIWnd* parent) {
  static constexpr const char* kCounters[][2] = {
      {"repair", "RepairObject"}, {"destroy", "DestroyObject"}, {"remove", "RemoveObject"},
      {"build", "Build"},         {"PutOutFire", "PutOutFire"}, {"rescue", "RescueObject"}};
  static constexpr const char* kTitled[] = {
      "SummerDaughter", "AutumnDaughter",  "WinterDaughter",     "PickaQuill",
      "PickaHeart",     "PickaMask",       "PickaHydra",         "SaveWolf",
      "FeedWolf",       "FindForester",    "FindWinterDaughter", "OpenADoor",
      "DefeatMerman",   "PutOutFireDrums", "DefeatFireUnfaced",  "DefeatDragon",
      "ActivateTotems"};
  const char* word = task.type.c_str();
  std::unique_ptr<UILevelTask> row;
  if (Is(word, "collectResource")) row = std::make_unique<UICollectResource>();
  if (Is(word, "pick")) row = std::make_unique<UIRemoveObstacle>();
  for (const auto& counter : kCounters) {
    if (!row && Is(word, counter[0])) row = std::make_unique<UICounterTask>(counter[1]);
  }
  for (const char* titled : kTitled) {
    if (!row && Is(word, titled)) row = std::make_unique<UITitleTask>(titled);
  }
  if (!row) return nullptr;
  UILevelTask* made = row.get();
  // release empties row as ownership passes to the parent; made still points at the object for the
  // calls below.
  if (parent) parent->AddChild(row.release());
  made->LoadRow(kTaskRowFile, &task);
  made->SetName(word);
  // Without a parent, row still owns the object here, and the caller takes over its deletion.
  return parent ? made : row.release();
}

}  // namespace Task
