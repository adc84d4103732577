#include "game/screens/hud/hud_root.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "engine/core/base/text.h"
#include "engine/ui/edit/wnd_manager.h"
#include "engine/ui/screen_layout.h"
#include "engine/ui/ui_input.h"
#include "engine/ui/ui_root.h"
#include "game/rules/progress/achievements.h"
#include "game/rules/progress/game_modes.h"
#include "game/rules/progress/player_list.h"
#include "game/screens/hud/achievement_interface.h"
#include "game/screens/hud/bonus_interface.h"
#include "game/screens/hud/game_cursor.h"
#include "game/screens/hud/hud_messages.h"
#include "game/screens/hud/level_statistics.h"
#include "game/screens/hud/lose_screen.h"
#include "game/screens/hud/resource_interface.h"
#include "game/screens/hud/start_board_place.h"
#include "game/screens/hud/task_interface.h"
#include "game/screens/hud/task_rows.h"
#include "game/screens/hud/time_interface.h"

namespace Interface {

namespace {

// How a panel is made and where its keys come from.
enum class Source {
  kMaker,       // its own class reads what it needs; Load gets the HUD's
                // file and the panel's name
  kOwnFile,     // made by its maker or class, loaded from its own file
  kHudPlace,    // its place from the HUD's section of its name, then its file
  kHudSection,  // a widget of the HUD file's section, by its "type"
};

struct PanelLayout {
  const char* name;
  Source source;
  const char* file;  // its own file (kOwnFile, kHudPlace)
  const char* section;
  bool hidden;
};

// The panels in the order they are added: the first is drawn on top and is
// the first the pointer finds.
constexpr PanelLayout kPanels[] = {
    {"LoseScreen", Source::kOwnFile, kLoseScreenFile, "Main", true},
    {"Statistics", Source::kOwnFile, kStatisticsFile, "Main", true},
    {"LevelUp", Source::kMaker, nullptr, nullptr, true},
    {"GameMenu", Source::kMaker, nullptr, nullptr, true},
    {"Fade", Source::kHudSection, nullptr, nullptr, false},
    {"ResourceInterface", Source::kHudPlace, kResourceFile, "ResourceInterface", false},
    {"AchievementInterface", Source::kOwnFile, kAchievementsInterfaceFile, "Main", false},
    {"TaskInterface", Source::kHudPlace, kTaskInterfaceFile, "TaskInterface", false},
    {"TimeInterface", Source::kHudPlace, kGameTimeFile, "TimeInterface", false},
    {"Menu", Source::kHudSection, nullptr, nullptr, false},
    {"BonusInterface", Source::kHudPlace, kBonusesFile, "BonusInterface", false},
    {"Message", Source::kOwnFile, kMessageFile, "Main", true},
    {"Level", Source::kHudSection, nullptr, nullptr, false},
};

// The panels whose points belong to the HUD, in the order they are asked.
constexpr const char* kPointPanels[] = {"TimeInterface", "BonusInterface", "ResourceInterface",
                                        "TaskInterface", "Menu",           "AchievementInterface"};

// The panels that stay over the map through play.
constexpr const char* kCoverPanels[] = {"TimeInterface", "ResourceInterface", "Level",
                                        "TaskInterface", "BonusInterface",    "Menu"};

// The panels that hear the root's events, in the order they hear them.
constexpr const char* kForwardedPanels[] = {"ResourceInterface", "AchievementInterface",
                                            "TaskInterface"};

std::map<std::string, HudPanelMaker>& Makers() {
  static std::map<std::string, HudPanelMaker> makers;
  return makers;
}

UIWnd* MakePanel(const char* name) {
  if (CompareNoCase(name, "ResourceInterface") == 0) return new UIResourceInterface;
  if (CompareNoCase(name, "TaskInterface") == 0) return new UITaskInterface;
  if (CompareNoCase(name, "TimeInterface") == 0) return new UIGameTimeInterface;
  if (CompareNoCase(name, "LoseScreen") == 0) return new UILoseScreen;
  if (CompareNoCase(name, "Statistics") == 0) return new UILevelStatistics;
  if (CompareNoCase(name, "LevelUp") == 0) return new UIFlyingMessage;
  if (CompareNoCase(name, "Message") == 0) return new UIGameMessage;
  if (CompareNoCase(name, "BonusInterface") == 0) return new UIBonusInterface;
  if (CompareNoCase(name, "AchievementInterface") == 0) return new UIAchievementInterface;
  const auto found = Makers().find(name);
  return found != Makers().end() && found->second ? found->second() : nullptr;
}

UIInterface* gHud = nullptr;
bool gMarker = false;

void Register(UIWnd* window, const char* file) {
  if (Core::cWndManager* editor = Core::cWndManager::GetInstance(); editor && window)
    editor->RegisterWindow(window, file, 1, 0);
}

}  // namespace

void SetHudPanelMaker(const char* name, HudPanelMaker maker) {
  if (!name) return;
  if (maker) {
    Makers()[name] = maker;
  } else {
    Makers().erase(name);
  }
}

UIInterface* UIInterface::Create() {
  auto* hud = new UIInterface;
  hud->Load(kHudFile, kHudSection);
  Register(hud, kHudFile);
  return hud;
}

void UIInterface::Load(const char* iniFile, const char* sectionName) {
  UIWnd::Load(iniFile, sectionName);
  for (const PanelLayout& panelLayout : kPanels) {
    UIWnd* panel = nullptr;
    if (panelLayout.source == Source::kHudSection) {
      panel = LoadChildWindow(this, iniFile, panelLayout.name, 0);
    } else if ((panel = MakePanel(panelLayout.name))) {
      // A member of the tree before it loads, so that its children find the
      // HUD's font.
      AddChild(panel);
      if (panelLayout.source == Source::kHudPlace)
        panel->LoadFromIni(iniFile, panelLayout.name, false);
      if (panelLayout.source == Source::kMaker) {
        panel->Load(iniFile, panelLayout.name);
      } else {
        panel->Load(panelLayout.file, panelLayout.section);
      }
      panel->SetName(panelLayout.name);
    }
    if (!panel) continue;
    if (panelLayout.hidden) panel->SetHidden(true);
    if (panelLayout.source == Source::kHudPlace) Register(panel, panelLayout.file);
  }
  for (const char* name : kForwardedPanels) {
    if (auto* observer = dynamic_cast<Game::cObserver*>(FindChild(name))) AddHandler(observer);
  }
  achievementPanel = FindChild("AchievementInterface");
  // The HUD file's own section names no child to start with.
  activeChild = -1;
}

UIGameTimeInterface* UIInterface::TimePanel() const {
  return dynamic_cast<UIGameTimeInterface*>(FindChild("TimeInterface"));
}

UIResourceInterface* UIInterface::ResourcePanel() const {
  return dynamic_cast<UIResourceInterface*>(FindChild("ResourceInterface"));
}

UITaskInterface* UIInterface::TaskPanel() const {
  return dynamic_cast<UITaskInterface*>(FindChild("TaskInterface"));
}

void UIInterface::StartLevel() {
  // Nothing a closed level left open blocks the new one.
  blocked = menuOpen = resultShown = messageWanted = tipShown = storyShown = 0;
  if (UITaskInterface* tasks = TaskPanel()) tasks->Rebuild();
  if (UIGameTimeInterface* time = TimePanel()) time->StartLevel();
  if (auto* bonuses = dynamic_cast<IHudLevelPanel*>(FindChild("BonusInterface")))
    bonuses->OnLevelStart();
  if (UIWnd* menu = FindChild("Menu")) menu->Reset();
  if (UIResourceInterface* resources = ResourcePanel()) resources->StartFadeIn();
  if (UIWnd* caption = FindChild("Level"))
    caption->SetText(GetLevelTitle(GetPlayerProfile().Current().levelLabel));
  if (UIWnd* levelUp = FindChild("LevelUp")) levelUp->SetHidden(true);
  if (UIWnd* fade = FindChild("Fade")) fade->Start(0, 0, 0);
}

void UIInterface::CloseLevel() {
  if (UITaskInterface* tasks = TaskPanel()) tasks->Reset();
  if (auto* bonuses = dynamic_cast<IHudLevelPanel*>(FindChild("BonusInterface")))
    bonuses->OnLevelClose();
}

void UIInterface::ShowAchievements() {
  if (achievementPanel) achievementPanel->SetHidden(false);
}

void UIInterface::HideAchievements() {
  if (achievementPanel) achievementPanel->SetHidden(true);
}

void UIInterface::ShowLevelUp() {
  if (UIWnd* levelUp = FindChild("LevelUp")) levelUp->Reset();
}

void UIInterface::ShowMessage(bool shown) {
  // Under a story dialog the prompt waits: the dialog's words are what the
  // player reads there, and a click moves the dialog on, not the day.
  UIWnd* message = FindChild("Message");
  if (!message) return;
  const bool hidden = !shown || storyShown;
  if (!hidden) PlaceMessage(*message);
  message->SetHidden(hidden);
}

void UIInterface::PlaceMessage(UIWnd& message) {
  // The board blinks over the map until the day starts: it stands off the
  // panels (those still to slide in too) and off what the player came to
  // click, near its own place.
  std::vector<ScreenRect> panels;
  for (const char* name : {"TimeInterface", "BonusInterface", "ResourceInterface", "TaskInterface",
                           "Menu", "AchievementInterface", "Level"})
    if (const UIWnd* panel = FindChild(name)) {
      panels.push_back(RectOf(*panel));
      panels.push_back(RestingRectOf(*panel));
    }
  // The task rows reach below their panel's place as the level shows more.
  if (const UITaskInterface* tasks = TaskPanel())
    for (int i = 0; i < tasks->RowCount(); ++i) panels.push_back(RectOf(*tasks->Row(i)));
  const IntPair place =
      ChooseBoardPlace({message.loadedX, message.loadedY}, {message.xs, message.ys},
                       {std::abs(xs), std::abs(ys)}, panels, ObjectsTheBoardLeavesClear());
  message.MoveTo(place.x, place.y);
}

void UIInterface::SetMessageVisible(bool visible) {
  messageWanted = visible ? 1 : 0;
  ShowMessage(visible && !tipShown);
}

void UIInterface::SetStoryShown(bool shown) {
  storyShown = shown ? 1 : 0;
  ShowMessage(messageWanted && !tipShown);
}

void UIInterface::SlideTimePanel(bool up) {
  if (UIGameTimeInterface* time = TimePanel()) {
    if (up) {
      time->SlideUp();
    } else {
      time->SlideDown();
    }
  }
}

void UIInterface::ResultOpened() {
  SetBlocked(true, true);
  resultShown = 1;
  blocked = 0;
}

void UIInterface::ShowStatistics(int, int, const char* player, const LevelStatistics& result) {
  if (auto* statistics = dynamic_cast<UILevelStatistics*>(FindChild("Statistics")))
    statistics->SetResults(player, result);
  ResultOpened();
}

void UIInterface::ShowLoseScreen(const char* player) {
  if (auto* lose = dynamic_cast<UILoseScreen*>(FindChild("LoseScreen"))) lose->Show(player);
  ResultOpened();
}

void UIInterface::OpenGameMenu() {
  UIWnd* menu = FindChild("GameMenu");
  if (menuOpen || blocked || resultShown || !menu) return;
  menu->Reset();
  menuOpen = 1;
  SetBlocked(true, true);
}

bool UIInterface::GetTaskAnchor(int32_t taskId, IntPair* dot) {
  const UITaskInterface* tasks = TaskPanel();
  return tasks && tasks->GetTaskAnchor(static_cast<NameId>(taskId), dot, nullptr, nullptr);
}

void UIInterface::SetCursorNumber(int cursor) {
  if (cGameCursor* gameCursor = GetGameCursor()) gameCursor->state = cursor;
}

void UIInterface::SetBlocked(bool block, bool fade) {
  blocked = block ? 1 : 0;
  if (fade) {
    if (UIWnd* darkness = FindChild("Fade")) darkness->Start(block ? 1 : 0, block ? 1 : 0, 0);
  }
  if (cGameCursor* cursor = GetGameCursor()) {
    if (block) {
      cursor->savedState = cursor->state;
      cursor->state = 0;
    } else {
      cursor->state = cursor->savedState;
    }
  }
  // A move to the corner closes the bonus panel's hover hints.
  if (UIWnd* bonuses = FindChild("BonusInterface")) bonuses->OnMouseMove(0, 0);
  GameEvent event(kEventBookToggled);
  event.value1 = block ? 1 : 0;
  SendGameEvent(event);
  // The resource panel hears it also outside a level, and is not among the
  // event's observers.
  if (UIResourceInterface* resources = ResourcePanel()) resources->OnEvent(event);
}

void UIInterface::CoveredBoxes(std::vector<ScreenBox>* boxes) const {
  if (!boxes) return;
  const auto add = [&](const UIWnd& window) {
    const int xs = std::abs(static_cast<int>(window.xs)),
              ys = std::abs(static_cast<int>(window.ys));
    if (xs > 0 && ys > 0) boxes->push_back({window.x, window.y, window.x + xs, window.y + ys});
  };
  for (const char* name : kCoverPanels) {
    const UIWnd* panel = FindChild(name);
    if (!panel || panel->IsHidden()) continue;
    // The task panel draws its pad itself and its rows above their places.
    if (const auto* tasks = dynamic_cast<const UITaskInterface*>(panel)) {
      tasks->CoveredBoxes(boxes);
      continue;
    }
    const bool ownPicture = std::any_of(panel->sprites.begin(), panel->sprites.end(),
                                        [](const CSprite* sprite) { return sprite != nullptr; });
    if (ownPicture || panel->GetChildCount() == 0) add(*panel);
    for (int i = 0; i < panel->GetChildCount(); ++i)
      if (const UIWnd* part = panel->PeekChild(i); part && !part->IsHidden()) add(*part);
  }
}

bool UIInterface::HitTest(int px, int py) {
  if (blocked || menuOpen) return true;
  for (const char* name : kPointPanels) {
    if (UIWnd* panel = FindChild(name); panel && panel->HitTest(px, py)) return true;
  }
  return false;
}

int UIInterface::OnMouseMove(uint64_t wParam, int64_t lParam) {
  SelectChildUnderMouse(this, lParam);
  if (UIWnd* active = ActiveChild()) active->OnMouseMove(wParam, lParam);
  return blocked || menuOpen ? 1 : 0;
}

int UIInterface::OnClick(UIWnd* sender) {
  const std::string name = sender ? sender->GetName() : std::string();
  if (CompareNoCase(name.c_str(), "GameMenu") == 0) {
    menuOpen = 0;
    SetBlocked(false, true);
  } else if (CompareNoCase(name.c_str(), "Menu") == 0) {
    if (!blocked) OpenGameMenu();
  } else if (CompareNoCase(name.c_str(), "StatisticsOK") == 0 ||
             CompareNoCase(name.c_str(), "StatisticsRestart") == 0) {
    SetBlocked(false, true);
    if (UIWnd* statistics = FindChild("Statistics")) statistics->SetHidden(true);
    resultShown = 0;
  }
  return UIWnd::OnClick(sender);
}

void UIInterface::OnEvent(const GameEvent& event) {
  Game::cObserver::OnEvent(event);
  switch (event.id) {
    case kEventFirstWorkerOut:
      messageWanted = 1;
      ShowMessage(!tipShown);
      break;
    case kEventLevelRunning:
      messageWanted = 0;
      ShowMessage(false);
      if (UIGameTimeInterface* time = TimePanel()) time->OnLevelStarted();
      break;
    case kEventTipShown:
      tipShown = 1;
      ShowMessage(false);
      break;
    case kEventTipClosed:
      tipShown = 0;
      if (messageWanted) ShowMessage(true);
      break;
    default:
      break;
  }
}

}  // namespace Interface

void CreateGameInterface() {
  if (Interface::gMarker) return;
  SetGameCursor(new cGameCursor);
  Interface::gHud = Interface::UIInterface::Create();
  SetLevelInterface(Interface::gHud);
  // Achievements reached from now on pop up in the HUD while it shows them.
  SetAchievementPopupHook(&Interface::PopUpAchievement);
  Interface::gMarker = true;
}

void DestroyGameInterface() {
  if (cGameCursor* cursor = GetGameCursor()) {
    SetGameCursor(nullptr);
    delete cursor;
  }
  SetAchievementPopupHook(nullptr);
  if (Interface::UIInterface* hud = Interface::gHud) {
    SetLevelInterface(nullptr);
    Interface::gHud = nullptr;
    if (hud->listener) DetachChildWindow(hud->listener, hud);
    UIDestroyWindow(hud);
  }
  Interface::gMarker = false;
}

Interface::UIInterface* GetGameInterface() {
  return Interface::gHud;
}

void RecordHudAction(int kind, int x, int y, int objectId) {
  if (Game::ILevelView* view = GetGameView()) view->RecordUserAction(kind, x, y, objectId);
}

bool HudMarkerExists() {
  return Interface::gMarker;
}
