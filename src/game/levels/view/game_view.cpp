#include "game/levels/view/game_view.h"

#include <vector>

#include "engine/anim/fx/fx_manager.h"
#include "engine/render/draw/draw_calls.h"
#include "engine/render/draw/draw_capture.h"
#include "game/levels/view/level_links.h"
#include "game/levels/view/view_common.h"
#include "game/map/map.h"
#include "game/rules/developer_flags.h"
#include "game/rules/progress/game_modes.h"
#include "game/rules/progress/player_list.h"

namespace Game {

namespace {

constexpr uint32_t kBarsColour = 0xFF000000;
constexpr int kScreenWidth = 1024, kScreenHeight = 768;
constexpr char kRestartButton[] = "StatisticsRestart";

ILevelView* MakeGameView() {
  return new cGameView;
}

}  // namespace

cGameView::cGameView() {
  xs = kScreenWidth;
  ys = kScreenHeight;
  control_.SetTips(&tips_);
  if (const auto make = GetViewFlow().makeStoryWindow) questWnd_ = make();
  if (questWnd_) AddChild(questWnd_->Window());
}

bool cGameView::QuestShown() const {
  return questWnd_ && !questWnd_->Window()->IsHidden();
}

bool cGameView::QuestTakesInput() const {
  return QuestShown() && questWnd_->TakesPresses();
}

cGameView::~cGameView() = default;

void cGameView::SetModel(ILevelModel* model) {
  adapted_.reset();
  IViewModel* viewModel = dynamic_cast<IViewModel*>(model);
  if (auto* levelModel = dynamic_cast<cGameModel*>(model); !viewModel && levelModel) {
    adapted_ = std::make_unique<cModelForView>(*levelModel);
    viewModel = adapted_.get();
  }
  control_.SetModel(viewModel);
}

void cGameView::SetInterface(UIWnd* hud) {
  hud_ = hud;
  control_.SetHud(hud, dynamic_cast<IViewHud*>(hud));
}

void cGameView::OnEvent(const GameEvent& event) {
  tips_.OnEvent(event);
  if (event.id == kEventOpenDialog && questWnd_) {
    // Told first: a dialog with nothing to play closes inside its opening.
    control_.SetStoryShown(true);
    questWnd_->OpenDialog(event.value1);
  }
  control_.OnEvent(event);
}

int cGameView::OnKeyDown(uint32_t key, int64_t lParam) {
  // A story dialog that opened mid-play a moment ago has not been seen yet:
  // the click goes on to what lies under it, and the dialog plays on.
  if (QuestTakesInput() &&
      !(control_.IsMidPlayClick(key) && questWnd_->OpenedWithin(view::kUnseenWindowMs)))
    return questWnd_->Window()->OnKeyDown(key, lParam);
  const int result = control_.OnKeyDown(key, lParam);
  return result == kViewPassKey ? UIWnd::OnKeyDown(key, lParam) : result;
}

int cGameView::OnKeyUp(uint32_t key, int64_t lParam) {
  if (QuestTakesInput()) return questWnd_->Window()->OnKeyUp(key, lParam);
  if (control_.BlocksInput()) return 0;
  if (tips_.IsShown()) tips_.OnKeyUp(key, lParam);
  return UIWnd::OnKeyUp(key, lParam);
}

int cGameView::OnMouseMove(uint64_t wParam, int64_t lParam) {
  if (QuestTakesInput()) return questWnd_->Window()->OnMouseMove(wParam, lParam);
  control_.OnMouseMove(wParam, lParam);
  return UIWnd::OnMouseMove(wParam, lParam);
}

int cGameView::OnClick(UIWnd* sender) {
  if (!hud_) return 0;
  if (sender && sender->GetName() == kRestartButton) {
    control_.LeaveLevel();
    const ViewFlow& flow = GetViewFlow();
    const auto again =
        IsDeveloperFlagSet(Game_No_Menu) ? flow.startLevelDirect : flow.showLevelLoading;
    if (again) again();
    return 1;
  }
  // The story window closed: the level goes on.
  if (sender && questWnd_ && sender == questWnd_->Window()) {
    control_.SetStoryShown(false);
    return 1;
  }
  return UIWnd::OnClick(sender);
}

int cGameView::Update(int dt) {
  if (QuestShown()) {
    questWnd_->Window()->Update(dt);
    return 0;
  }
  if (control_.Model()) tips_.Update(dt);
  if (control_.Update(dt) == kViewLevelLeft) return 1;
  return UIWnd::Update(dt);
}

int cGameView::Draw() {
  if (cMap* map = GetMap(); map && control_.Model()) {
    // The texts drawn on the map keep clear of the HUD over it.
    std::vector<ScreenBox> covered;
    if (!IsDeveloperFlagSet(Game_Hide_Interface)) control_.HudCover(&covered);
    map->Draw(&covered);
  }
  if (IsDeveloperFlagSet(Game_Hide_Interface)) return 0;
  // The fireworks of a won level, under the HUD.
  FxManager::DrawFireWorks();
  {
    // A draw capture learns that the tip's draws come.
    const DrawCapture::OwnerScope owner({&tips_, DrawOwnerKind::kWindow});
    tips_.Draw();
  }
  // The story window is drawn last, over the HUD, the flares and the bars.
  const bool quest = QuestShown();
  if (quest) questWnd_->Window()->SetHidden(true);
  UIWnd::Draw();
  if (quest) questWnd_->Window()->SetHidden(false);
  // The task flares fly over the HUD to its task rows.
  if (!control_.HudBlocksFlares()) FxManager::DrawTaskFlares();
  if (control_.barsState != 0) {
    const cPeriodTimer& bars = control_.barsTimer;
    const int h = bars.period > 0 ? bars.current * 100 / bars.period : 0;
    grFillRect(0, 0, kScreenWidth, h, kBarsColour);
    grFillRect(0, kScreenHeight - h, kScreenWidth, kScreenHeight, kBarsColour);
  }
  if (quest) {
    const DrawCapture::OwnerScope owner({questWnd_->Window(), DrawOwnerKind::kWindow});
    questWnd_->Window()->Draw();
  }
  return 0;
}

void cGameView::RecordUserAction(int kind, int x, int y, int objectId) {
  // Through the view's own path: logged, then handed to the model, which
  // leaves the HUD's kinds alone.
  control_.ApplyAction({kind, 0, x, y, objectId, 0});
}

void cGameView::SetupTips(int level) {
  const PlayerProfile& profile = GetPlayerProfile();
  const bool seen = IsLevelNumber(level) && profile.tips[level - 1] != 0;
  if (profile.tipsOn && (IsDeveloperFlagSet(Game_Tips_Always) || (level < kLevelCount && !seen)))
    tips_.tipLevel = level;
  if (!profile.tipsOn || profile.exacttip[kClockTip]) tips_.shown[kClockTip] = 1;
}

namespace {
ViewFlow gViewFlow;
}  // namespace

void SetViewFlow(const ViewFlow& flow) {
  gViewFlow = flow;
}

const ViewFlow& GetViewFlow() {
  return gViewFlow;
}

void InstallGameView() {
  InstallLevelLinks();
  LevelControllerMakers makers = GetLevelControllerMakers();
  makers.view = &MakeGameView;
  SetLevelControllerMakers(makers);
}

}  // namespace Game
