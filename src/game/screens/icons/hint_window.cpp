/*
 * Fills, lays out and draws the hint board of one map object. Show chooses between the exchange
 * row and the resource groups, Place then writes the texts, size and position, and ApplyShortfall
 * comes last because Place hides the shortfall text. These steps mostly set texts and hidden flags
 * on named children; Draw reads those flags back, stacks the visible parts downwards from the top
 * edge and sizes the frame to fit. The work bar is set separately through SetBar and is painted
 * over the children.
 */
#include "game/screens/icons/hint_window.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "engine/anim/animation_manager.h"
#include "engine/core/files/ini_cache.h"
#include "engine/core/files/log.h"
#include "engine/render/draw/draw_calls.h"
#include "engine/render/draw/draw_state.h"
#include "engine/render/draw/sprite.h"
#include "engine/render/fonts/font_text.h"
#include "engine/ui/core/layout_base.h"
#include "engine/ui/screen_layout.h"
#include "game/rules/text_helpers.h"

namespace Icon {

namespace {

constexpr const char* kDockedChildren[] = {"Name",         "Status",        "OperationStatus",
                                           "ResourcesBox", "ResourcesBox2", "ExchangeBox",
                                           "ResourcesBox5"};
// Both tables are indexed by the kGroup constants. The two exchange groups have no label and share
// one box, so code that looks up a label must stay with the spend, get and will-get groups.
constexpr const char* kGroupLabels[] = {"Spend", "Get", nullptr, nullptr, "WillGet"};
constexpr const char* kGroupBoxes[] = {"ResourcesBox", "ResourcesBox2", "ExchangeBox",
                                       "ExchangeBox", "ResourcesBox5"};

// The icon's name in a group: the kind's name, then the group + 1 above 0.
std::string IconName(int kind, int group) {
  // A kind's icons differ only by this suffix: group 0 keeps the plain name, group 1 ends in 2 and
  // group 4 ends in 5. Load names the icons with it and ResourceIcon finds them by it.
  std::string name = ResourceNames::GetName(kind);
  if (group > 0) name += std::to_string(group + 1);
  return name;
}

bool IsEmpty(const char* key) {
  return !key || !*key;
}

// A key shows only with its text: "#" keys need one in the game's texts.
bool Shows(const char* key) {
  // A key that does not begin with "#" is taken as having text and is not looked up.
  return !IsEmpty(key) && (key[0] != '#' || HintKeyHasText(key));
}

bool IsShown(const UIWnd* window) {
  return window && !window->IsHidden();
}

void SetShown(UIWnd* window, bool shown) {
  if (window) window->SetHidden(!shown);
}

// Window coordinates and sizes are 16 bits wide. The sum is made in 64 bits and limited here, so
// 40000 becomes 32767 instead of wrapping to a negative number.
int16_t Clamp16(int64_t v) {
  return static_cast<int16_t>(std::clamp<int64_t>(v, INT16_MIN, INT16_MAX));
}

// The window's width follows its text in its own font.
void FitWidthToText(UIWnd* window) {
  if (!window) return;
  const std::u16string& text = window->Text();
  window->xs = Clamp16(GetTextWidth(window->font, text.c_str(), static_cast<int32_t>(text.size())));
}

void PlaceCentred(UIWnd* window, int32_t centreX, int32_t top) {
  // Uses the window's present width, so a text window has to be fitted to its text before this for
  // the text to look centred.
  MoveWindowTo(window, centreX - window->xs / 2, top);
}

// The window owns a copy of its own and leaves the manager's animation alone. Null when the
// manager or the animation is missing.
std::unique_ptr<Core::cAnimation> TakeAnimation(const char* name) {
  Core::cAnimationManager* manager = Core::GetAnimationManager();
  const Core::cAnimation* found = manager ? manager->Get(name) : nullptr;
  if (!found) return nullptr;
  auto copy = std::make_unique<Core::cAnimation>();
  copy->Assign(*found);
  return copy;
}

}  // namespace

cHintInfo::cHintInfo() {
  SetName("Hint");
  xs = 200;
  ys = 100;
  // The size above is only a start value: each Place writes a new one and shows the window.
  SetHidden(true);
}

void cHintInfo::Load(const char* iniFile, const char* sectionName) {
  if (!iniFile || !sectionName) return;
  SetIniFile(iniFile);
  section = sectionName;
  distanceFromUpperEdgeToName =
      Clamp16(GetIniInt(iniFile, sectionName, "distanceFromUpperEdgeToName", 0));
  distanceFromNameToStatus =
      Clamp16(GetIniInt(iniFile, sectionName, "distanceFromNameToStatus", 0));
  distanceFromStatusToRest =
      Clamp16(GetIniInt(iniFile, sectionName, "distanceFromStatusToRest", 0));
  const int32_t widening = GetIniInt(iniFile, "ShortFall", "sizeIncrease", 0);
  // Zero, which is also what a missing key gives, selects the default of 25, so the file cannot
  // turn the widening off with 0.
  shortfallWidening = widening == 0 ? kDefaultShortfallWidening : Clamp16(widening);
  exchangeOffsetX = Clamp16(GetIniInt(iniFile, "ResourcesBox", "x", 0));

  // The boxes have to exist before the labels and icons, because addTo finds them by name and
  // silently skips a box that is not there.
  for (const char* name : kDockedChildren) LoadChildWindowDocked(this, iniFile, name);
  // Only a layout holds the windows it arranges as references: any other
  // window would own them too, and they would be destroyed twice.
  const auto addTo = [&](const char* boxName, UIWnd* window) {
    if (auto* box = dynamic_cast<Core::UILayoutBase*>(FindChild(boxName)); box && window)
      box->AddChild(window);
  };
  addTo("ResourcesBox", LoadChildWindow(this, iniFile, "Spend", 0));
  addTo("ResourcesBox", LoadChildWindow(this, iniFile, "ShortFall", 0));
  addTo("ResourcesBox2", LoadChildWindow(this, iniFile, "Get", 0));
  addTo("ResourcesBox5", LoadChildWindow(this, iniFile, "WillGet", 0));
  const auto loadIcons = [&](int group) {
    for (int kind = 0; kind < kResourceKindCount; ++kind) {
      const char* kindName = ResourceNames::GetName(kind);
      if (!kindName || !*kindName) continue;
      UIWnd* icon = LoadChildWindow(this, kResourcesFile, kindName, 0);
      if (!icon) continue;
      // Every group loads the same section of a kind, so the icon is renamed at once to give each
      // group's icon a name of its own for FindChild.
      icon->SetName(IconName(kind, group).c_str());
      addTo(kGroupBoxes[group], icon);
    }
  };
  loadIcons(kGroupSpend);
  loadIcons(kGroupGet);
  loadIcons(kGroupGive);
  loadIcons(kGroupWillGet);
  // The arrow is added between the two icon groups, so the exchange box receives the given icons,
  // the arrow and the got icons in that order.
  addTo("ExchangeBox", LoadChildWindow(this, iniFile, "Arrow", 0));
  loadIcons(kGroupGot);
  LoadChildWindow(this, iniFile, "Frame", 1);

  bar_ = TakeAnimation("OperationBar");
  barFull_ = TakeAnimation("OperationBar_Full");
  barGreenFull_ = TakeAnimation("OperationBarGreen_Full");
  // All three pictures or none: DrawOperationBar tests only bar_ before it uses one of the other
  // two.
  if (!bar_ || !barFull_ || !barGreenFull_) {
    bar_.reset();
    barFull_.reset();
    barGreenFull_.reset();
  }
  SetHidden(true);
}

int cHintInfo::Update(int elapsedMs) {
  return UIWnd::Update(elapsedMs);
}

void cHintInfo::SetText(const char16_t* text) {
  UIWnd* name = Child("Name");
  if (!name) return;
  if (!text) {
    name->SetHidden(true);
    return;
  }
  name->SetText(text);
  name->SetHidden(false);
}

UIWnd* cHintInfo::ResourceIcon(int kind, int group) const {
  // The group is checked as well as the kind, since callers index the label and box tables with
  // the same numbers.
  if (kind < 0 || kind >= kResourceKindCount || group < 0 || group > kGroupWillGet) return nullptr;
  return Child(IconName(kind, group).c_str());
}

void cHintInfo::ResetBox(const char* name) const {
  if (UIWnd* box = Child(name)) box->Reset();
}

void cHintInfo::SetBar(bool shown, bool fullStyle, float fraction) {
  barShown = shown ? 1 : 0;
  barFullStyle = fullStyle ? 1 : 0;
  // A fraction that is not finite, such as the result of 0 / 0, counts as 0; 1.7 becomes 1.
  barFraction = std::isfinite(fraction) ? std::clamp(fraction, 0.0f, 1.0f) : 0.0f;
}

void cHintInfo::HideGroups(bool spend, bool get, bool willGet) {
  // The places of the two exchange groups are fillers that keep the array indexable by group
  // number; ResetExchange hides those icons.
  const bool groups[] = {spend, get, false, false, willGet};
  for (int group : {kGroupSpend, kGroupGet, kGroupWillGet}) {
    if (!groups[group]) continue;
    for (int kind = 0; kind < kResourceKindCount; ++kind)
      SetShown(ResourceIcon(kind, group), false);
    SetShown(Child(kGroupLabels[group]), false);
  }
}

void cHintInfo::ResetExchange() {
  for (int kind = 0; kind < kResourceKindCount; ++kind) {
    SetShown(ResourceIcon(kind, kGroupGive), false);
    SetShown(ResourceIcon(kind, kGroupGot), false);
  }
  SetShown(Child("Arrow"), false);
  SetShown(Child("ExchangeBox"), false);
}

void cHintInfo::HideResources() {
  HideGroups(true, true, true);
  ResetExchange();
  SetShown(Child("ShortFall"), false);
}

// Icons with an amount below 1 are skipped, not hidden, so ResetExchange must have run first or
// icons of the previous object would stay visible. Show does this.
void cHintInfo::ShowExchange(const ResourceAmounts& give, const ResourceAmounts& get) {
  HideGroups(true, true, true);
  UIWnd* box = Child("ExchangeBox");
  if (!box) return;
  const auto showSide = [&](const ResourceAmounts& amounts, int group) {
    for (int kind = 0; kind < kResourceKindCount; ++kind) {
      UIWnd* icon = ResourceIcon(kind, group);
      if (!icon || amounts[kind] < 1) continue;
      icon->SetHidden(false);
      icon->SetTextF("%d", amounts[kind]);
      icon->Start(0, 0, 0);
    }
  };
  showSide(give, kGroupGive);
  SetShown(Child("Arrow"), true);
  showSide(get, kGroupGot);
  box->SetHidden(false);
}

// Unlike ShowExchange, this hides the icons whose amount is below 1, so it needs no clearing
// beforehand. The label shows only when at least one icon does; with an empty key it keeps its
// earlier text.
void cHintInfo::ShowGroup(const char* labelKey, const ResourceAmounts& amounts, int group) {
  bool any = false;
  for (int kind = 0; kind < kResourceKindCount; ++kind) {
    UIWnd* icon = ResourceIcon(kind, group);
    if (!icon) continue;
    if (amounts[kind] < 1) {
      icon->SetHidden(true);
      continue;
    }
    icon->SetHidden(false);
    icon->SetTextF("%d", amounts[kind]);
    icon->Start(0, 0, 0);
    any = true;
  }
  if (UIWnd* label = Child(kGroupLabels[group])) {
    label->SetHidden(!any);
    if (any && !IsEmpty(labelKey)) {
      label->SetText(GetTranslationText(labelKey));
      FitWidthToText(label);
    }
  }
  SetShown(Child("ShortFall"), false);
  // The reset comes after the icons and the label have changed, so that the box arranges what is
  // visible now.
  ResetBox(kGroupBoxes[group]);
}

// In a shortfall the warning takes the place of the spend label while the spend icons stay,
// telling the player what is needed; what the work would give is hidden.
void cHintInfo::ApplyShortfall(bool isShortfall) {
  if (isShortfall) {
    HideGroups(false, true, true);
    SetShown(Child("Spend"), false);
  }
  if (UIWnd* shortfall = Child("ShortFall")) {
    shortfall->SetHidden(!isShortfall);
    FitWidthToText(shortfall);
  }
  ResetBox("ResourcesBox");
}

void cHintInfo::Show(IntPair centre, IntPair halfSize, int alpha, const Content& content) {
  ResetExchange();
  // A trader that is blocked or short of resources takes the ordinary path, so the board shows its
  // cost and not the exchange.
  if (content.isTrader && !content.isShortfall && !content.isBlocked) {
    ShowExchange(content.spend, content.get);
  } else {
    ShowGroup(content.spendLabelKey, content.spend, kGroupSpend);
    if (content.isAvailable) {
      ShowGroup(content.getLabelKey, content.get, kGroupGet);
      ShowGroup(content.willGetLabelKey, content.willGet, kGroupWillGet);
    } else {
      HideGroups(false, true, true);
    }
  }
  Place(centre, halfSize, alpha, content.name, content.statusKey, content.operationStatusKey,
        content.isBlocked);
  // Must follow Place, which hides the shortfall text on every call. An object that is not
  // available shows no shortfall.
  if (content.isAvailable) ApplyShortfall(content.isShortfall);
}

void cHintInfo::Place(IntPair centre, IntPair halfSize, int alpha, const char16_t* name,
                      const char* statusKey, const char* operationStatusKey, bool isBlocked) {
  SetHidden(false);
  isBlocked_ = isBlocked ? 1 : 0;
  // The height is provisional, as Draw replaces it with that of the content. A centre of (400,
  // 300) with half size (100, 50) gives a window of 200 x 100 at (300, 250).
  xs = Clamp16(2 * int64_t{halfSize.x});
  ys = Clamp16(2 * int64_t{halfSize.y});
  MoveWindowTo(this, Clamp16(int64_t{centre.x} - halfSize.x),
               Clamp16(int64_t{centre.y} - halfSize.y));
  SetText(name);
  if (UIWnd* status = Child("Status")) {
    // The status is either a "#" key, shown through its translation, or ready UTF-8 text shown as
    // it is.
    if (!Shows(statusKey)) {
      status->SetHidden(true);
    } else {
      status->SetHidden(false);
      if (statusKey[0] == '#')
        status->SetText(GetTranslationText(statusKey));
      else
        status->SetTextUtf8(statusKey);
    }
  }
  if (UIWnd* operationStatus = Child("OperationStatus")) {
    if (!Shows(operationStatusKey)) {
      operationStatus->SetHidden(true);
    } else {
      // An operation status replaces the resource groups, so their labels and icons are hidden
      // here even though Show has just filled them.
      HideGroups(true, true, true);
      operationStatus->SetHidden(false);
      operationStatus->SetText(GetTranslationText(operationStatusKey));
    }
  }
  SetAlpha(std::clamp(alpha, 0, 255));
  if (UIWnd* frame = Child("Frame")) {
    frame->SetHidden(false);
    frame->state = isBlocked ? 1 : 0;
  }
  if (UIWnd* shortfall = Child("ShortFall")) {
    shortfall->SetHidden(true);
    FitWidthToText(shortfall);
  }
  ResetBox("ResourcesBox");
}

// `at` is the running y of the next part, and each visible part moves it down by its height and
// gap. Below the name and status exactly one of three layouts is used: the operation status, the
// exchange, or the resource groups with the bar. The final `at` gives the height of the frame and
// the window.
int cHintInfo::Draw() {
  if (IsHidden()) return 0;
  const int16_t keptX = x, keptWidth = xs;
  int32_t left = x, width = xs;
  const int32_t top = y;
  bool content = false;
  barPlaced_ = false;
  if (IsShown(Child("ShortFall"))) {
    // The widening is applied to local values, so it does not add up from frame to frame. With x
    // 300, width 200 and a widening of 25, left is 275 and width 250, and the middle stays at 400.
    left -= shortfallWidening;
    width += 2 * shortfallWidening;
    content = true;
  }
  int32_t at = top + distanceFromUpperEdgeToName;
  const int32_t middle = left + width / 2;
  UIWnd* name = Child("Name");
  UIWnd* status = Child("Status");
  if (name && status) {
    PlaceCentred(name, middle, at);
    name->SetHidden(isBlocked_ != 0);
    if (!status->IsHidden()) {
      // A blocked object's status takes the hidden name's place. With the top at 100, an upper gap
      // of 10, a name 20 high and a gap of 5, the status stands at 135 normally and at 110 when
      // blocked.
      if (!isBlocked_) at += distanceFromNameToStatus + name->ys;
      PlaceCentred(status, middle, at);
      content = true;
      at += distanceFromStatusToRest + status->ys;
    } else if (!isBlocked_) {
      at += distanceFromStatusToRest + name->ys;
    }
  }
  UIWnd* operationStatus = Child("OperationStatus");
  UIWnd* exchange = Child("ExchangeBox");
  if (IsShown(operationStatus)) {
    // In this layout barPlaced_ stays false, so the work bar is not drawn even when barShown is
    // set; the status only moves up by 5.
    PlaceCentred(operationStatus, middle, barShown ? at - 5 : at);
    at +=
        operationStatus->ys + static_cast<int32_t>(std::lround(1.5 * distanceFromUpperEdgeToName));
  } else if (IsShown(exchange)) {
    MoveWindowTo(exchange, middle + exchangeOffsetX, at - exchange->ys / 2 + 2);
    exchange->Reset();
    // The arrow's shift is relative, so it has to follow the Reset that arranges the box again.
    if (UIWnd* arrow = Child("Arrow")) arrow->MoveBy(-5, 10);
    at += 30;
  } else {
    const auto placeBox = [&](const char* boxName) {
      if (UIWnd* box = Child(boxName)) {
        // The box is centred near the running y, not hung below it: a box 40 high at y 200 gets
        // its top at 182.
        MoveWindowTo(box, middle, at - box->ys / 2 + 2);
        box->Reset();
      }
    };
    // The bar of a running work replaces the cost, so the spend box is neither placed nor given
    // any height.
    if (!barShown) {
      placeBox("ResourcesBox");
      if (IsShown(Child("Spend")) || IsShown(Child("ShortFall"))) {
        if (UIWnd* spend = Child("Spend")) at += spend->ys;
        content = true;
      }
    }
    if (UIWnd* get = Child("Get"); IsShown(get)) {
      placeBox("ResourcesBox2");
      content = true;
      at += get->ys;
    }
    if (UIWnd* willGet = Child("WillGet"); IsShown(willGet)) {
      placeBox("ResourcesBox5");
      at += willGet->ys;
    }
    if (barShown) {
      // The bar takes a row 20 high, and the point is its middle.
      barPoint_ = {middle, at + 10};
      barPlaced_ = true;
      at += 20;
    }
    at += distanceFromUpperEdgeToName;
    // With no status, cost, shortfall or present gain the board would be very low, so it gets 10
    // more in height and the name moves down by 5.
    if (!content) {
      at += 10;
      if (name) name->MoveBy(0, 5);
    }
  }
  if (UIWnd* frame = Child("Frame")) {
    // The frame reaches past the content on both sides: left 275 and width 250 give a frame at 268
    // that is 265 wide.
    MoveWindowTo(frame, left - 7, top);
    frame->xs = Clamp16(int64_t{width} + 15);
    frame->ys = Clamp16(int64_t{at} - top);
  }
  // A board with nothing on it tells nothing: it is not drawn at all.
  const bool named = IsShown(name) && !name->Text().empty();
  bool anything = named || (barShown && barPlaced_);
  for (const char* part :
       {"Status", "OperationStatus", "ExchangeBox", "Spend", "Get", "WillGet", "ShortFall"})
    anything = anything || IsShown(Child(part));
  if (!anything) {
    // The height is stored even when nothing is drawn, so ys matches the layout on both ways out.
    ys = Clamp16(int64_t{at} - top);
    x = keptX;
    xs = keptWidth;
    return 0;
  }
  UIWnd::Draw();
  // Drawn after the children so that it lies over the frame. The window's alpha is the top byte of
  // its colour.
  if (barShown && barPlaced_) DrawOperationBar(barPoint_, static_cast<int>(colour >> 24));
  ys = Clamp16(int64_t{at} - top);
  x = keptX;
  xs = keptWidth;
  return 0;
}

void cHintInfo::DrawOperationBar(IntPair point, int alpha) {
  if (!bar_) return;
  alpha = std::clamp(alpha, 0, 255);
  bar_->DrawScaledXY({point.x, point.y}, alpha, 1.0f, 1.0f);
  CSprite* sprite = (barFullStyle ? barFull_ : barGreenFull_)->GetSprite();
  if (!sprite) return;
  const int32_t w = sprite->GetWidth(), h = sprite->GetHeight();
  const int32_t done = static_cast<int32_t>(std::lround(barFraction * static_cast<float>(w)));
  const uint32_t white = (static_cast<uint32_t>(alpha) << 24) | 0x00FFFFFFu;
  const DrawState state = DrawState::Init(4, 4, 1, kBlendAlpha);
  // For a sprite 100 wide and a fraction of 0.3, done is 30. The full style draws the 70 columns
  // from source x 30, starting 20 left of the point, so the bar empties from the left; the green
  // style draws the first 30 columns, starting 50 left of it. The source offset moves with the
  // target, so the picture is uncovered and not shifted.
  if (barFullStyle) {
    // At fraction 1 nothing is left to draw, and the region call is skipped rather than given a
    // width of 0.
    if (w - done > 0)
      grDrawSpriteRegion(state, point.x - w / 2 + done, point.y - h / 2, w - done, h, sprite, done,
                         0, white, 0);
  } else if (done > 0) {
    grDrawSpriteRegion(state, point.x - w / 2, point.y - h / 2, done, h, sprite, 0, 0, white, 0);
  }
}

// An empty key returns false without a log line, since having no key is an ordinary case; only a
// key that was given but has no text is reported.
bool HintKeyHasText(const char* key) {
  if (IsEmpty(key)) return false;
  const char16_t* text = GetTranslationText(key);
  if (text && *text) return true;
  // Once a run for each key: the window is filled every frame.
  static std::set<std::string> told;
  if (told.insert(key).second)
    LogPrintf("%s has no text in %s: the object hint shows nothing for it", key, kTranslationFile);
  return false;
}

std::unique_ptr<IObjectHintWindow> MakeHintWindow(const char* iniFile, const char* section) {
  auto window = std::make_unique<cHintInfo>();
  window->Load(iniFile, section);
  return window;
}

}  // namespace Icon
