/*
 * Drives two icons that show a hint window obtained from the object factory. SetHidden leads to
 * Show or Hide, which only set flags and timers; Update then runs the delay and the fade, and Draw
 * turns their state into an alpha, calls FillHint to put the parent's present state into the
 * window and draws it. The parent is looked up by id at each fill, and no pointer to it is kept.
 */
#include "game/screens/icons/object_info.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/levels/level_controllers.h"
#include "game/map/load/object_factory.h"
#include "game/map/load/object_types.h"
#include "game/map/map.h"
#include "game/map/map_math.h"
#include "game/objects/buildings/building.h"
#include "game/rules/text_helpers.h"
#include "game/screens/icons/hint_window.h"

namespace Icon {

namespace {

template <class T>
Map::ObjectPtr MakeWithWindow(cArenaAllocator* arena, cObjectFactory& factory) {
  Map::ObjectPtr object = Map::MakeMapObject<T>(arena);
  // The cast gives null if the factory has no window of this type; FillHint and Draw test for
  // that.
  static_cast<T*>(object.get())->SetHintWindow(dynamic_cast<cHintInfo*>(factory.HintWindow()));
  return object;
}

}  // namespace

cObjectInfo::cObjectInfo() {
  SetFlag(Map::kFlagClickable, false);
  SetFlag(Map::kFlagHidden, true);
}

Map::ObjectPtr cObjectInfo::Make(cArenaAllocator* arena, cObjectFactory& factory) {
  return MakeWithWindow<cObjectInfo>(arena, factory);
}

Map::ObjectPtr cObjectInfo::Clone() const {
  Map::ObjectPtr copy(new cObjectInfo(*this));
  // Make takes its memory from the arena but this copy comes from new, so the flag is set whatever
  // the source had. The window pointer is copied too: both icons use one window.
  copy->SetFlag(Map::kFlagHeapOwned, true);
  return copy;
}

void* cObjectInfo::FindInterface(NameId interfaceId) {
  // The cast to the interface must come before the conversion to void*: with two bases, that part
  // need not start at the address of this.
  if (interfaceId == Map::IObjectInfoHint::kInterface)
    return static_cast<Map::IObjectInfoHint*>(this);
  return cIcon::FindInterface(interfaceId);
}

void cObjectInfo::Show() {
  delayTimer_.StartPeriod(kShowDelayMs);
  // Update restarts the fade when the delay ends. A fade still running from an earlier show would
  // raise the alpha during the wait.
  fade_.Stop();
  fade_.SetPeriod(kFadeMs);
  fadeFrom_ = 0.0f;
  fadeTo_ = 255.0f;
  // 255 over 300 ms gives 0.85 per millisecond.
  fadeRate_ = (fadeTo_ - fadeFrom_) / static_cast<float>(kFadeMs);
  alpha_ = 0.0f;
  SetFlag(Map::kFlagHidden, false);
  hiding_ = false;
  showPending_ = true;
}

void cObjectInfo::Hide(bool) {
  // A show stays pending until the next hide, so every hide that follows a
  // show takes the window away at once: no fade-out is ever started.
  if (showPending_) {
    SetFlag(Map::kFlagHidden, true);
    hiding_ = false;
    showPending_ = false;
    return;
  }
  showPending_ = false;
}

void cObjectInfo::SetHidden(bool hidden) {
  if (!hidden) {
    // A window already showing is left alone; restarting the delay on repeated calls would keep it
    // from appearing.
    if (IsHidden() || hiding_) Show();
    return;
  }
  Hide(false);
}

void cObjectInfo::FadeOut(int32_t) {
  Hide(true);
}

bool cObjectInfo::Update(int32_t dt) {
  // The step that ends the delay only starts the fade, and its dt does not count towards it. From
  // there 100 ms bring the alpha to 85.
  if (delayTimer_.Update(dt)) {
    fade_.Restart();
    alpha_ = fadeFrom_;
  } else if (!fade_.IsFinished()) {
    alpha_ += static_cast<float>(dt) * fadeRate_;
    if (fade_.Update(dt)) {
      // Sets the exact end value, since the last step may be longer than the time left.
      alpha_ = fadeTo_;
      if (alpha_ < kHiddenAlpha) SetFlag(Map::kFlagHidden, true);
    }
  }
  cIcon::Update(dt);
  return false;
}

int cObjectInfo::DrawAlpha() const {
  if (fade_.IsFinished()) return 255;
  return std::clamp(static_cast<int>(std::lround(alpha_)), 0, 255);
}

Map::cSubjectObject* cObjectInfo::ParentSubject() const {
  const cMap* map = GetMap();
  if (!map || parentId_ == -1) return nullptr;
  return dynamic_cast<Map::cSubjectObject*>(map->FindById(parentId_));
}

IntPair cObjectInfo::HalfSize() const {
  const IntPair bounds = GetBoundSize();
  return {bounds.x, drawnHeight_ > 0 ? drawnHeight_ : bounds.y};
}

void cObjectInfo::FillProgress(Map::cSubjectObject& parent) {
  int32_t shown = 0, extra = 0;
  float fraction = 0.0f;
  parent.GetProgress(shown, fraction, extra);
  hintWindow_->SetBar(shown != 0, extra != 0, fraction);
}

bool cObjectInfo::FillReason(Map::cSubjectObject& parent, IntPair point, int alpha) {
  if (!parent.hintShown) return false;
  const char* reason = parent.GetCantStartHint();
  // A reason the texts lack would take the name's place with nothing: the
  // hint shows what it shows without one.
  if (!reason || !*reason || !HintKeyHasText(reason)) return false;
  hintWindow_->HideResources();
  hintWindow_->Place(point, HalfSize(), alpha, parent.GetDisplayName(), parent.GetWaitingHint(),
                     reason, true);
  return true;
}

void cObjectInfo::FillHint(IntPair point, int alpha) {
  Map::cSubjectObject* parent = ParentSubject();
  if (!parent || !hintWindow_ || !GetWorkersController()) return;
  // The bar is set first because a reason ends the fill early: both forms of the hint need it.
  FillProgress(*parent);
  if (FillReason(*parent, point, alpha)) return;
  cHintInfo::Content content;
  parent->GetHintKeys(content.getLabelKey, content.spendLabelKey, content.willGetLabelKey);
  // The call also receives the content's three resource sets, so it stands apart from the
  // hintShown test below, which would skip it while the signs are off.
  const bool covered =
      parent->HasResourcesForOperation(content.get, content.spend, content.willGet);
  content.isShortfall = parent->hintShown && !covered;
  // A shortfall blocks too, and so does an unavailable operation whose resources are covered;
  // neither counts while hintShown is false.
  content.isBlocked = content.isShortfall || (parent->hintShown && !parent->IsOperationAvailable());
  content.name = parent->GetDisplayName();
  content.statusKey = parent->GetWaitingHint();
  content.operationStatusKey = parent->GetCantStartHint();
  content.isAvailable = parent->IsAvailable();
  content.isTrader = parent->IsTrader();
  hintWindow_->Show(point, HalfSize(), alpha, content);
}

void cObjectInfo::Draw(const MapDrawContext& context) {
  if (!context.target || IsHidden()) return;
  if (!delayTimer_.IsFinished() && !hiding_) return;
  const IntPair point = ClampToScreen(Map::RoundToInt(GetX()), Map::RoundToInt(GetY()));
  FillHint(point, DrawAlpha());
  if (!hintWindow_) return;
  hintWindow_->Draw();
  // This height reaches HalfSize only at the next draw; the first one uses the bounds.
  drawnHeight_ = hintWindow_->ys;
}

// ---------------------------------------------------------------------------
// The upgrade hint

Map::ObjectPtr cUpgradeInfo::Make(cArenaAllocator* arena, cObjectFactory& factory) {
  return MakeWithWindow<cUpgradeInfo>(arena, factory);
}

Map::ObjectPtr cUpgradeInfo::Clone() const {
  Map::ObjectPtr copy(new cUpgradeInfo(*this));
  copy->SetFlag(Map::kFlagHeapOwned, true);
  return copy;
}

void cUpgradeInfo::SetHidden(bool hidden) {
  if (!hidden) {
    // Must come before Show, which clears the hidden flag: the signs go only on the change from
    // hidden to shown.
    if (IsHidden()) {
      if (Map::cSubjectObject* parent = ParentSubject()) parent->ShowSign(false);
    }
    if (IsHidden() || hiding_) Show();
    return;
  }
  Hide(false);
}

bool cUpgradeInfo::OnSelect(int32_t) {
  return true;
}

void cUpgradeInfo::FillHint(IntPair point, int alpha) {
  Map::cSubjectObject* parent = ParentSubject();
  if (!parent || !hintWindow_ || !GetWorkersController()) return;
  // Clears a bar left in the window by another object, since progress is filled in below only
  // during an upgrade.
  hintWindow_->SetBar(false, false, 0.0f);
  if (FillReason(*parent, point, alpha)) return;
  auto* building = dynamic_cast<Map::cBuilding*>(parent);
  if (!building) return;
  if (building->GetState() == Map::kBuildingUpgrading) FillProgress(*parent);
  // The window shows the upgrade itself (it would otherwise keep the
  // content of the object last pointed at).
  const int kind = building->UpgradeKind();
  cHintInfo::Content content;
  building->GetOperationCost(kind, content.spend, true);
  // The result is used as an amount: 2 enters 2 under the building's resource index, 0 enters
  // nothing.
  if (const int added = building->IsWorkerHome(); added > 0)
    content.willGet[building->GetResourceIndex()] = added;
  const char16_t* name = building->GetDisplayName();
  // A name of one character or less counts as missing and gives way to the general upgrade title,
  // unless the upgrade is already running.
  const bool shortName = !name || std::char_traits<char16_t>::length(name) <= 1;
  // Kept here: a translated text lasts only a few further reads.
  const std::u16string title = shortName && building->GetState() != Map::kBuildingUpgrading
                                   ? std::u16string(GetTranslationText("#OBJECT_HINT_UPGRADE"))
                                   : std::u16string(name ? name : u"");
  // The content holds only a pointer into title, so title must live until Show returns.
  content.name = title.c_str();
  content.spendLabelKey = "#OBJECT_HINT_SPEND";
  content.willGetLabelKey = "#OBJECT_HINT_WILLGET";
  content.isShortfall = !building->CanAffordOperation(kind);
  hintWindow_->Show(point, HalfSize(), alpha, content);
}

}  // namespace Icon
