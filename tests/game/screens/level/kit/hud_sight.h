#pragma once
// What a person sees of the HUD and beside it on the finished frame (read
// from a FrameSight): the time bar's gold and silver flags each readable;
// no object a level places cut by a panel of the HUD; a flying message
// whole on the screen and clear of the panels while it can be read; the
// HUD's windows over none of its buttons and texts; a tip over nothing a
// person is to click; the lines of an object's hint window
// as a person reads them; the task rows on their slots, and what the panels
// draw in the boxes the HUD says it covers.
#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/curve_timer.h"
#include "engine/anim/period_timer.h"
#include "engine/ui/ui_wnd.h"
#include "frame_sight.h"
#include "game/levels/view/game_view.h"
#include "game/levels/view/tips.h"
#include "game/map/map.h"
#include "game/map/map_object.h"
#include "game/objects/effects/flying_message.h"
#include "game/objects/persons/person.h"
#include "game/rules/resource_values.h"
#include "game/screens/hud/hud_root.h"
#include "game/screens/hud/resource_interface.h"
#include "game/screens/hud/time_interface.h"
#include "game/screens/icons/hint_window.h"
#include "window_sight.h"

namespace catalogue_test {

// The panels that stay on the screen through play: the time bar, the
// resources and the level's caption, the tasks, the bonus bar and the menu
// button. (The start board, the pop-ups and the dialogs come and go.)
inline bool IsStayingPanel(const UIWnd& panel) {
  for (const char* name :
       {"TimeInterface", "ResourceInterface", "Level", "TaskInterface", "BonusInterface", "Menu"})
    if (panel.GetName() == name) return true;
  return false;
}

// The staying panel of the HUD whose draw `index` is, or null.
inline const UIWnd* StayingPanelOfDraw(const FrameSight& frame, int32_t index) {
  const std::vector<CapturedDraw>& draws = frame.Capture().Draws();
  if (index < 0 || static_cast<size_t>(index) >= draws.size()) return nullptr;
  const CapturedDraw& draw = draws[static_cast<size_t>(index)];
  const UIWnd* hud = GetGameInterface();
  if (!hud || draw.owner.kind != DrawOwnerKind::kWindow) return nullptr;
  for (auto* at = static_cast<const UIWnd*>(draw.owner.who); at; at = at->listener)
    if (at->listener == hud) return IsStayingPanel(*at) ? at : nullptr;
  return nullptr;
}

// A person tells the gold flag from the silver one, and both from the
// bar, where the level's times put them: each shows at least half of its
// picture on the frame (not under the other, the bars or the board), and
// rows of the bar part them (two flags that touch read as one). While the
// bar slides (or shows no flags, in the NoTime mode) there is nothing to
// read.
inline constexpr int32_t kFlagGapPixels = 4;
inline std::vector<std::string> TimeFlagFaults(const FrameSight& frame) {
  std::vector<std::string> faults;
  Interface::UIInterface* hud = GetGameInterface();
  Interface::UIGameTimeInterface* time = hud ? hud->TimePanel() : nullptr;
  if (!time || time->IsHidden() || !time->slideTimer.IsFinished()) return faults;
  std::vector<CapturedSight> seen;
  for (const char* name : {"ClawGold", "ClawSilver"}) {
    const UIWnd* flag = time->FindChild(name);
    if (!flag || flag->IsHidden()) continue;
    const CapturedSight sight = frame.OfWindow(*flag);
    if (!sight.picture.Shown()) {
      faults.push_back("the time bar's " + std::string(name) + " is not drawn");
    } else if (sight.seen * kFairShareDenominator < sight.picture.pixels * kFairShareNumerator) {
      faults.push_back(
          "a person sees only " + std::to_string(sight.seen * 100 / sight.picture.pixels) +
          "% of the time bar's " + name + ", the rest is under " + frame.MostlyUnder(sight));
    } else {
      seen.push_back(sight);
    }
  }
  if (seen.size() == 2) {
    const CapturedSight &a = seen[0], &b = seen[1];
    const int32_t gap = std::max(a.seenTop, b.seenTop) - std::min(a.seenBottom, b.seenBottom);
    if (gap < kFlagGapPixels)
      faults.push_back(
          "the time bar's gold and silver flags lie on each other: " + std::to_string(gap) +
          " rows between them (gold " + Rect(a.seenLeft, a.seenTop, a.seenRight, a.seenBottom) +
          ", silver " + Rect(b.seenLeft, b.seenTop, b.seenRight, b.seenBottom) + ")");
  }
  return faults;
}

// What a level places and a person looks at (a building, a sign, a tree,
// a creature at rest) is not cut by a staying panel of the HUD: none of its
// pixels lies under one. Left out: the workers, who walk anywhere, what is
// not placed by the level (effects, untagged layers) and what spans half
// the map or more (the ground, a fog, a cloud over the sky). (What flies or
// wanders may pass under a panel: HudCoverWatch tells only what stands
// there.)
struct UnderHud {
  const Map::cObject* object;
  std::string fault;
};
inline std::vector<UnderHud> UnderHudFaults(const FrameSight& frame) {
  std::vector<UnderHud> faults;
  cMap* map = GetMap();
  for (int32_t i = 0; map && i < map->Count(); ++i) {
    const Map::cObject* object = map->ObjectAt(i);
    if (object->GetTag() == 0 || object->HasFlag(Map::kFlagHidden | Map::kFlagDeleted) ||
        dynamic_cast<const Map::cPerson*>(object))
      continue;
    const CapturedSight sight = frame.AllOf(*object);
    const CapturedPicture& p = sight.picture;
    if (!p.Shown() || (p.right - p.left) * 2 >= 1024 || (p.bottom - p.top) * 2 >= 768) continue;
    int32_t under = 0;
    const UIWnd* panel = nullptr;
    for (int32_t y = p.top; y < p.bottom; ++y)
      for (int32_t x = p.left; x < p.right; ++x) {
        if (sight.At(x, y) != CapturedSight::kHidden) continue;
        if (const UIWnd* by = StayingPanelOfDraw(frame, sight.HiddenBy(x, y))) ++under, panel = by;
      }
    if (under > 0)
      faults.push_back({object, std::to_string(under) + " pixels of " + Named(object) +
                                    " lie under the HUD's " + panel->GetName() + " (its picture " +
                                    Rect(p.left, p.top, p.right, p.bottom) + ")"});
  }
  return faults;
}

// The objects that stand under a staying panel of the HUD: each under it
// at two looks in a row at the same place, told once.
class HudCoverWatch {
 public:
  void Forget() {
    under_.clear();
    told_.clear();
  }
  std::vector<std::string> Look(const FrameSight& frame) {
    std::vector<std::string> faults;
    std::map<int32_t, IntPair> now;
    for (const UnderHud& under : UnderHudFaults(frame)) {
      const int32_t id = under.object->GetId();
      const IntPair at = under.object->GetIntPosition();
      const auto before = under_.find(id);
      if (before != under_.end() && before->second.x == at.x && before->second.y == at.y &&
          told_.insert(id).second)
        faults.push_back(under.fault);
      now[id] = at;
    }
    under_.swap(now);
    return faults;
  }

 private:
  std::map<int32_t, IntPair> under_;
  std::set<int32_t> told_;
};

// A flying message while a person reads it (at least half opaque): every
// draw of it inside the screen, and nothing of it under a staying panel of
// the HUD. Empty when so.
inline std::string MessageFault(const FrameSight& frame, const Fx::cFlyingMessage& message) {
  if (message.Alpha() < 128) return "";
  std::string text;
  for (char16_t c : message.Text()) text.push_back(c < 0x80 ? static_cast<char>(c) : '?');
  const std::string name = "the flying message \"" + text + "\"";
  const DrawOwner owner{&message, DrawOwnerKind::kMapObject};
  float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
  for (const CapturedDraw& draw : frame.Capture().Draws()) {
    if (draw.owner != owner) continue;
    for (const sVertexXYZDST2& v : draw.vertices) {
      left = std::min(left, v.x), right = std::max(right, v.x);
      top = std::min(top, v.y), bottom = std::max(bottom, v.y);
    }
  }
  if (left > right) return "";
  const auto at = [&] {
    return " (drawn " +
           Rect(static_cast<int32_t>(left), static_cast<int32_t>(top), static_cast<int32_t>(right),
                static_cast<int32_t>(bottom)) +
           ")";
  };
  if (left < 0.0f || top < 0.0f || right > 1024.0f || bottom > 768.0f)
    return name + " runs off the screen" + at();
  const CapturedSight sight = frame.AllOf(message);
  for (int32_t y = sight.picture.top; y < sight.picture.bottom; ++y)
    for (int32_t x = sight.picture.left; x < sight.picture.right; ++x)
      if (sight.At(x, y) == CapturedSight::kHidden)
        if (const UIWnd* panel = StayingPanelOfDraw(frame, sight.HiddenBy(x, y)))
          return name + " is cut off under the HUD's " + panel->GetName() + at();
  return "";
}

// What is wrong with the flying messages a person reads now, each with the
// message's id.
struct MessageSeen {
  int32_t id;
  std::string fault;
};
inline std::vector<MessageSeen> MessageFaults() {
  std::vector<MessageSeen> faults;
  std::vector<const Fx::cFlyingMessage*> messages;
  cMap* map = GetMap();
  for (int32_t i = 0; map && i < map->Count(); ++i)
    if (const auto* message = dynamic_cast<const Fx::cFlyingMessage*>(map->ObjectAt(i));
        message && !message->IsDeleted() && message->Alpha() >= 128)
      messages.push_back(message);
  if (messages.empty()) return faults;
  const FrameSight frame;
  for (const Fx::cFlyingMessage* message : messages)
    if (std::string fault = MessageFault(frame, *message); !fault.empty())
      faults.push_back({message->GetId(), std::move(fault)});
  return faults;
}

// The HUD's resource values drawn at rest while it lasts, each swell and
// pulse given back after: a value swells to twice its size for half a
// second when it changes, over whatever is beside it by design.
class ResourceValuesAtRest {
 public:
  ResourceValuesAtRest() {
    Interface::UIInterface* hud = GetGameInterface();
    Interface::UIResourceInterface* panel = hud ? hud->ResourcePanel() : nullptr;
    for (int kind = 0; panel && kind < kResourceKindCount; ++kind) {
      Interface::UIResourceValue* value = panel->Value(kind);
      if (!value) continue;
      saved_.push_back({value, value->numberBump, value->incomeBump, value->imagePulse});
      for (cPeriodTimer* timer : {&value->numberBump.timer, &value->incomeBump.timer,
                                  &value->imagePulse.timer, &value->imagePulse.pause})
        timer->SetFlags(cPeriodTimer::kFinished, true);
    }
  }
  ~ResourceValuesAtRest() {
    for (const Saved& saved : saved_) {
      saved.value->numberBump = saved.number;
      saved.value->incomeBump = saved.income;
      saved.value->imagePulse = saved.pulse;
    }
  }
  ResourceValuesAtRest(const ResourceValuesAtRest&) = delete;
  ResourceValuesAtRest& operator=(const ResourceValuesAtRest&) = delete;

 private:
  struct Saved {
    Interface::UIResourceValue* value;
    cCurveTimer number, income;
    cRepeatCurveTimer pulse;
  };
  std::vector<Saved> saved_;
};

// What is wrong with the HUD's windows as window_sight.h tells it, on a
// frame of their own with the values at rest; nothing while the view's
// cinematic bars close over the HUD (a scene the level plays).
inline std::vector<std::string> HudWindowFaults() {
  auto* view = dynamic_cast<Game::cGameView*>(GetGameView());
  const UIWnd* hud = GetGameInterface();
  if (!view || !hud || view->Control().barsState != 0) return {};
  const ResourceValuesAtRest rest;
  const FrameSight frame;
  return window_sight::WindowFaults(frame.Capture(), *hud);
}

// What is wrong with the task panel's rows on the frame: each shown row
// lies wholly on its slot of the pad (window_sight::OffSlotFaults).
inline std::vector<std::string> TaskRowSlotFaults(const FrameSight& frame) {
  Interface::UIInterface* hud = GetGameInterface();
  const UIWnd* panel = hud ? hud->FindChild("TaskInterface") : nullptr;
  if (!panel || panel->IsHidden()) return {};
  std::vector<std::string> faults;
  for (std::string& fault : window_sight::OffSlotFaults(frame.Capture(), *panel))
    faults.push_back("the task panel: " + fault);
  return faults;
}

// What the staying panels of the HUD draw on the frame lies in the boxes
// the HUD says it covers (which what the map places keeps clear of): each
// draw of a panel, its pad, rows and parts as much as its board, wholly in
// one box (the sparks the particle kit draws aside). Empty when so.
inline std::vector<std::string> UncoveredHudFaults(const FrameSight& frame) {
  std::vector<std::string> faults;
  Interface::UIInterface* hud = GetGameInterface();
  if (!hud) return faults;
  std::vector<ScreenBox> boxes;
  hud->CoveredBoxes(&boxes);
  const std::vector<CapturedDraw>& draws = frame.Capture().Draws();
  for (size_t i = 0; i < draws.size(); ++i) {
    if (draws[i].origin == DrawOrigin::kRaw || !StayingPanelOfDraw(frame, static_cast<int32_t>(i)))
      continue;
    const CapturedPicture p =
        frame.Capture()
            .Sight([i](size_t j, const CapturedDraw&) { return j == i; },
                   [](size_t, const CapturedDraw&) { return false; }, 1024, 768)
            .picture;
    if (!p.Shown()) continue;
    bool held = false;
    for (const ScreenBox& b : boxes)
      held = held ||
             (b.left <= p.left && b.top <= p.top && p.right <= b.right && p.bottom <= b.bottom);
    if (!held)
      faults.push_back("the HUD's " + WindowPath(static_cast<const UIWnd*>(draws[i].owner.who)) +
                       " draws at " + Rect(p.left, p.top, p.right, p.bottom) +
                       ", in no box the HUD covers");
  }
  return faults;
}

// What is wrong with a tip as a person reads it on the frame: its panel
// covers a pixel of an object a person is to click or a task names
// (`objects`; its arrow points at its object from beside it), or a fault
// of its windows as window_sight.h tells them (the HUD over its text, a
// part of it lying partly on another).
inline std::vector<std::string> TipFaults(const FrameSight& frame, const Game::cTips& tips,
                                          const std::vector<Map::cObject*>& objects) {
  std::vector<std::string> faults;
  for (const Map::cObject* object : objects) {
    const CapturedSight sight = frame.AllOf(*object);
    const CapturedPicture& p = sight.picture;
    int32_t under = 0;
    for (int32_t y = p.top; y < p.bottom; ++y)
      for (int32_t x = p.left; x < p.right; ++x) {
        const int32_t by = sight.HiddenBy(x, y);
        if (by < 0) continue;
        const UIWnd* owner =
            window_sight::OwnerWindow(frame.Capture().Draws()[static_cast<size_t>(by)]);
        under += owner && owner != &tips && window_sight::Within(owner, &tips);
      }
    if (under > 0)
      faults.push_back("its panel covers " + std::to_string(under) + " pixels of " + Named(object) +
                       " (its picture " + Rect(p.left, p.top, p.right, p.bottom) + ")");
  }
  for (std::string& fault : window_sight::WindowFaults(frame.Capture(), tips))
    faults.push_back(std::move(fault));
  return faults;
}

// The hint window over the object pointed at as a person reads it on the
// frame: each of its parts that draws something seen (at least half of
// it), by the part's name ("Name", "Status", "OperationStatus", "Spend",
// "Food", ...) with its text and whether what it draws lies inside the
// window's frame, in the window's order; the frame aside.
struct HintLine {
  std::string name;
  std::string text;
  bool inFrame = false;
};
inline std::vector<HintLine> HintLinesSeen(const FrameSight& frame) {
  std::vector<HintLine> lines;
  const UIWnd* hint = nullptr;
  for (const CapturedDraw& draw : frame.Capture().Draws()) {
    if (draw.owner.kind != DrawOwnerKind::kWindow) continue;
    for (auto* at = static_cast<const UIWnd*>(draw.owner.who); at && !hint; at = at->listener)
      if (dynamic_cast<const Icon::cHintInfo*>(at)) hint = at;
    if (hint) break;
  }
  if (!hint) return lines;
  const UIWnd* board = hint->FindChild("Frame");
  // Each part is the window's own child, whatever box arranges it.
  for (int i = 0; i < hint->GetChildCount(); ++i) {
    const UIWnd* part = hint->PeekChild(i);
    if (!part || part->IsHidden() || part->GetName() == "Frame") continue;
    const DrawOwner owner{part, DrawOwnerKind::kWindow};
    const CapturedSight sight =
        frame.Capture().Sight([&](size_t, const CapturedDraw& draw) { return draw.owner == owner; },
                              [](size_t, const CapturedDraw&) { return true; }, 1024, 768);
    if (sight.seen == 0 || sight.seen * 2 < sight.picture.pixels) continue;
    std::string text;
    for (char16_t c : part->Text()) text.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    const CapturedPicture& p = sight.picture;
    const bool inFrame = board && p.left >= board->x && p.top >= board->y &&
                         p.right <= board->x + board->xs && p.bottom <= board->y + board->ys;
    lines.push_back({part->GetName(), text, inFrame});
  }
  return lines;
}

}  // namespace catalogue_test
