#pragma once
// What a person sees of a level on the finished frame. The frame's pass is
// drawn into a draw capture (nothing reaches the device): the map's layers
// and objects, their effects and smoke, the HUD and its windows, in the
// order the frame draws them, each draw with the map object or window it
// belongs to. From it a check reads what of an object's own picture shows
// over everything drawn after it, whether a click on each part of it
// reaches it, how far its hit area reaches past it, and what of a window's
// picture shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "engine/core/base/int_pair.h"
#include "engine/render/draw/draw_capture.h"
#include "engine/ui/ui_root.h"
#include "engine/ui/ui_wnd.h"
#include "game/levels/view/game_view.h"
#include "game/levels/view/tips.h"
#include "game/map/map.h"
#include "game/map/map_object.h"
#include "game/objects/subject_object.h"
#include "game/screens/hud/hud_messages.h"
#include "game/screens/hud/hud_root.h"
#include "game/screens/hud/quest_window.h"

namespace catalogue_test {

inline std::string Named(const Map::cObject* object) {
  if (!object) return "nothing";
  const std::string tag = object->GetTagName(), subType = object->GetSubTypeName();
  return (tag.empty() ? std::string("an untagged ") : tag + ", a ") + object->GetTypeName() +
         (subType.empty() ? "" : " " + subType);
}

// A window named with those above it: "TaskInterface/Task/Food"; the
// tip, the story window and the level's view by what they are.
inline std::string WindowPath(const UIWnd* window) {
  for (const UIWnd* at = window; at; at = at->listener) {
    if (dynamic_cast<const Game::cTips*>(at)) return "tip window";
    if (dynamic_cast<const Interface::UIQuestWnd*>(at)) return "story window";
  }
  if (dynamic_cast<const Game::cGameView*>(window)) return "level view (a flare or the bars)";
  std::string path;
  for (const UIWnd* at = window; at; at = at->listener) {
    if (at->GetName().empty()) continue;
    path = path.empty() ? at->GetName() : at->GetName() + "/" + path;
  }
  return path.empty() ? std::string("an unnamed window") : path;
}

// The part of the HUD that takes a click at the point, as a person would
// look for it: the panel's deepest shown window there that takes it
// ("TaskInterface/Task3"), or the panel itself.
inline std::string HudPartAt(IntPair point) {
  Interface::UIInterface* hud = GetGameInterface();
  if (!hud) return "the HUD";
  if (hud->blocked || hud->menuOpen) return "the HUD, shut to the map";
  UIWnd* part = nullptr;
  for (const char* name : {"TimeInterface", "BonusInterface", "ResourceInterface", "TaskInterface",
                           "Menu", "AchievementInterface"})
    if (UIWnd* panel = hud->FindChild(name); panel && panel->HitTest(point.x, point.y)) {
      part = panel;
      break;
    }
  if (!part) return "the HUD";
  for (bool deeper = true; deeper;) {
    deeper = false;
    for (int i = part->GetChildCount() - 1; i >= 0; --i)
      if (UIWnd* child = part->PeekChild(i); child && child->HitTest(point.x, point.y)) {
        part = child;
        deeper = true;
        break;
      }
  }
  return "the HUD's " + WindowPath(part);
}

// What left click at the point reaches through the view (null: the ground
// or the HUD).
inline Map::cObject* ObjectForClick(IntPair point) {
  auto* view = dynamic_cast<Game::cGameView*>(GetGameView());
  return view ? view->Control().ObjectForClick(point) : nullptr;
}

// The thresholds of "seen", for a person at the map's 1024 x 768:
// - a fair share: at least half of the object's own picture shows (a tree
//   or a house in front of a corner of it, a haze over it are fine; an
//   object mostly under a cloud, a board or another picture is not found
//   by a person who does not know it is there);
// - big enough: what shows covers at least 150 pixels and spans at least 8
//   both ways, the size of the smallest pick-up in the sample with room to
//   spare (a 3 x 3 dot or a sliver at a picture's edge is not seen).
inline constexpr int32_t kFairShareNumerator = 1, kFairShareDenominator = 2;
inline constexpr int32_t kSeenPixelsAtLeast = 150;
inline constexpr int32_t kSeenSpanAtLeast = 8;
// A hit area may reach past its picture's rectangle by a quarter of its
// size on each side (at least 8 pixels, the pointer's own slack); beyond
// that it may take no more than the picture's rectangle again (a hit area
// three times its picture takes over six times it there).
inline constexpr int32_t kHitSlackPixels = 8;

// The HUD's start board, while it shows, held at the top of its blink for
// one frame's draw, then given back its blink as it was.
class StartBoardAtItsPeak {
 public:
  StartBoardAtItsPeak() {
    Interface::UIInterface* hud = GetGameInterface();
    board_ = hud ? dynamic_cast<Interface::UIGameMessage*>(hud->FindChild("Message")) : nullptr;
    if (!board_ || board_->IsHidden()) {
      board_ = nullptr;
      return;
    }
    saved_ = board_->blink;
    board_->blink.timer.Start(board_->blink.timer.period / 2);
  }
  ~StartBoardAtItsPeak() {
    if (board_) board_->blink = saved_;
  }
  StartBoardAtItsPeak(const StartBoardAtItsPeak&) = delete;
  StartBoardAtItsPeak& operator=(const StartBoardAtItsPeak&) = delete;

 private:
  Interface::UIGameMessage* board_ = nullptr;
  cRepeatCurveTimer saved_;
};

class FrameSight {
 public:
  // The frame as the game's pass would draw it now (the pointer's cursor
  // aside), the start board, while it shows, at the top of its blink: what
  // it hides then is hidden from a person once every blink.
  FrameSight() {
    if (!capture_.IsOpen()) return;
    {
      const StartBoardAtItsPeak peak;
      UIDispatchScope frame;
      if (UIWnd* root = UIGetRootWindow()) root->Draw();
    }
    capture_.Close();
  }
  FrameSight(const FrameSight&) = delete;
  FrameSight& operator=(const FrameSight&) = delete;

  const DrawCapture& Capture() const { return capture_; }

  // Whether the draw may hide what is under it: anything but a one-shot
  // effect a moment of play spawned (dust, sparkles, a flying message; an
  // untagged "fx" object), which is gone within seconds. A smoke the level
  // places stays and hides.
  static bool MayHide(const CapturedDraw& draw) {
    if (draw.owner.kind != DrawOwnerKind::kMapObject) return true;
    const auto* object = static_cast<const Map::cObject*>(draw.owner.who);
    return object->GetTag() != 0 || std::string(object->GetTypeName()) != "fx";
  }
  // The sprites of the object's signs, which are not its picture.
  static bool IsSign(const Map::cObject& object, const CSprite* sprite) {
    const auto* worked = dynamic_cast<const Map::cSubjectObject*>(&object);
    if (!worked || !sprite) return false;
    return sprite == worked->yesSign.GetSprite() || sprite == worked->noSign.GetSprite() ||
           sprite == worked->forbiddenSign.GetSprite();
  }
  // The object's own picture (its look, the sprite of its current
  // animation; when that shows nothing, all its sprites but its signs) and
  // what of it shows on the frame under everything drawn after it but its
  // own sprites (its signs over it are its answer); its own smoke hides it
  // as any other (a troll in the cloud of its pipe is not seen).
  CapturedSight Of(const Map::cObject& object) const {
    const DrawOwner owner{&object, DrawOwnerKind::kMapObject};
    const auto mine = [&](const CapturedDraw& draw) {
      return draw.owner == owner && (kPictureOrigins & OriginBit(draw.origin));
    };
    const auto cover = [&](size_t, const CapturedDraw& draw) {
      return !mine(draw) && MayHide(draw);
    };
    auto& shown = const_cast<Map::cObject&>(object);
    if (const CSprite* look = shown.GetAnimation(shown.GetCurrentAnimation()).GetSprite()) {
      CapturedSight sight = capture_.Sight(
          [&](size_t, const CapturedDraw& draw) { return mine(draw) && draw.sprite == look; },
          cover, cMap::kWidth, cMap::kHeight);
      if (sight.picture.Shown()) return sight;
    }
    return AllOf(object);
  }
  // All the object's sprites but its signs (a cage's bars round the captive
  // that is its look), and what of them shows: the extent a click on the
  // object may fairly reach.
  CapturedSight AllOf(const Map::cObject& object) const {
    const DrawOwner owner{&object, DrawOwnerKind::kMapObject};
    return capture_.Sight(
        [&](size_t, const CapturedDraw& draw) {
          return draw.owner == owner && (kPictureOrigins & OriginBit(draw.origin)) &&
                 !IsSign(object, draw.sprite);
        },
        [&](size_t, const CapturedDraw& draw) {
          return !(draw.owner == owner && (kPictureOrigins & OriginBit(draw.origin))) &&
                 MayHide(draw);
        },
        cMap::kWidth, cMap::kHeight);
  }
  // The picture of the object's sign drawn with `sprite`, and what of it
  // shows under everything drawn after it.
  CapturedSight OfSign(const Map::cObject& object, const CSprite* sprite) const {
    const DrawOwner owner{&object, DrawOwnerKind::kMapObject};
    return capture_.Sight(
        [&](size_t, const CapturedDraw& draw) {
          return sprite && draw.owner == owner && draw.sprite == sprite;
        },
        [](size_t, const CapturedDraw& draw) { return MayHide(draw); }, cMap::kWidth,
        cMap::kHeight);
  }
  // The picture of the window's own sprites (its text and children aside),
  // and what of it shows under everything drawn after it.
  CapturedSight OfWindow(const UIWnd& window) const {
    const DrawOwner owner{&window, DrawOwnerKind::kWindow};
    return capture_.Sight(
        [&](size_t, const CapturedDraw& draw) {
          return draw.owner == owner && draw.sprite &&
                 std::find(window.sprites.begin(), window.sprites.end(), draw.sprite) !=
                     window.sprites.end();
        },
        [](size_t, const CapturedDraw&) { return true; }, 1024, 768);
  }
  // The picture of the window's own sprites, composed over clear pixels in
  // the rectangle of what shows of it.
  std::vector<uint32_t> ComposeWindow(const UIWnd& window, const CapturedSight& sight) const {
    const DrawOwner owner{&window, DrawOwnerKind::kWindow};
    const CapturedPicture& p = sight.picture;
    return capture_.Compose(
        [&](size_t, const CapturedDraw& draw) {
          return draw.owner == owner && draw.sprite &&
                 std::find(window.sprites.begin(), window.sprites.end(), draw.sprite) !=
                     window.sprites.end();
        },
        p.left, p.top, p.right - p.left, p.bottom - p.top);
  }
  // Whose draw `index` is, as a person would name it (`self`'s own by what
  // it is).
  std::string Whose(int32_t index, const void* self = nullptr) const {
    if (index < 0 || static_cast<size_t>(index) >= capture_.Draws().size()) return "nothing";
    const CapturedDraw& draw = capture_.Draws()[static_cast<size_t>(index)];
    const DrawOwner& owner = draw.owner;
    if (self && owner.who == self)
      return draw.origin == DrawOrigin::kRaw ? "its own smoke" : "its own picture";
    switch (owner.kind) {
      case DrawOwnerKind::kMapObject:
        return Named(static_cast<const Map::cObject*>(owner.who));
      case DrawOwnerKind::kWindow:
        return "the HUD's " + WindowPath(static_cast<const UIWnd*>(owner.who));
      default:
        return "an effect over the map";
    }
  }
  bool ByWindow(int32_t index) const {
    return index >= 0 && static_cast<size_t>(index) < capture_.Draws().size() &&
           capture_.Draws()[static_cast<size_t>(index)].owner.kind == DrawOwnerKind::kWindow;
  }
  // What hides most of the hidden part of the picture (of `self`).
  std::string MostlyUnder(const CapturedSight& sight, const void* self = nullptr) const {
    std::map<int32_t, int> byDraw;
    for (int32_t y = sight.picture.top; y < sight.picture.bottom; ++y)
      for (int32_t x = sight.picture.left; x < sight.picture.right; ++x)
        if (sight.At(x, y) == CapturedSight::kHidden) ++byDraw[sight.HiddenBy(x, y)];
    std::map<std::string, int> hidden;
    for (const auto& [draw, n] : byDraw) hidden[Whose(draw, self)] += n;
    std::string most = "nothing";
    int count = 0;
    for (const auto& [who, n] : hidden)
      if (n > count) most = who, count = n;
    return most;
  }

 private:
  DrawCapture capture_;
};

// A pixel of the picture a person would click: the picture's own (seen or
// not, by `seen`) and so are those 2 pixels away each way, not a pixel of
// its soft rim.
inline bool Inside(const CapturedSight& sight, int32_t x, int32_t y, bool seenOnly) {
  const auto ok = [&](int32_t px, int32_t py) {
    const CapturedSight::Pixel p = sight.At(px, py);
    return seenOnly ? p == CapturedSight::kSeen : p != CapturedSight::kNotThePicture;
  };
  return ok(x, y) && ok(x - 2, y) && ok(x + 2, y) && ok(x, y - 2) && ok(x, y + 2);
}

// Where a person clicks a picture: the middle of what shows of it (the
// pixel inside it nearest the middle of its rectangle, or any pixel seen
// when it is all rim). False when nothing of it shows.
inline bool ClickPointOn(const CapturedSight& sight, IntPair* at) {
  if (sight.seen == 0) return false;
  const int32_t cx = (sight.seenLeft + sight.seenRight - 1) / 2;
  const int32_t cy = (sight.seenTop + sight.seenBottom - 1) / 2;
  int64_t best = -1;
  for (bool rim : {false, true}) {
    for (int32_t y = sight.seenTop; y < sight.seenBottom; ++y)
      for (int32_t x = sight.seenLeft; x < sight.seenRight; ++x) {
        if (sight.At(x, y) != CapturedSight::kSeen || (!rim && !Inside(sight, x, y, true)))
          continue;
        const int64_t dx = x - cx, dy = y - cy, d = dx * dx + dy * dy;
        if (best < 0 || d < best) best = d, *at = {x, y};
      }
    if (best >= 0) return true;
  }
  return false;
}

// The points a person may click the picture at: the middle of each ninth
// of its rectangle that the picture fills a third of at least, each the
// pixel inside the picture nearest there (in that ninth), with the ninth's
// name; and where that pixel is hidden, the pixel inside what shows of the
// picture nearest there (in that ninth), if any: what a person clicks of
// that part beside what hides the rest.
struct PicturePoint {
  IntPair at;
  const char* where;
  bool seenBeside = false;
  IntPair beside{};
};
inline std::vector<PicturePoint> PointsAcross(const CapturedSight& sight) {
  static const char* const kNinths[9] = {"top left",    "top",    "top right",
                                         "left",        "middle", "right",
                                         "bottom left", "bottom", "bottom right"};
  std::vector<PicturePoint> points;
  const CapturedPicture& p = sight.picture;
  const int32_t w = p.right - p.left, h = p.bottom - p.top;
  for (int cell = 0; cell < 9; ++cell) {
    const int32_t x0 = p.left + w * (cell % 3) / 3, x1 = p.left + w * (cell % 3 + 1) / 3;
    const int32_t y0 = p.top + h * (cell / 3) / 3, y1 = p.top + h * (cell / 3 + 1) / 3;
    const int32_t cx = (x0 + x1 - 1) / 2, cy = (y0 + y1 - 1) / 2;
    int64_t best = -1, bestSeen = -1, covered = 0;
    IntPair at{}, seenAt{};
    for (int32_t y = y0; y < y1; ++y)
      for (int32_t x = x0; x < x1; ++x) {
        covered += sight.At(x, y) != CapturedSight::kNotThePicture;
        if (!Inside(sight, x, y, false)) continue;
        const int64_t dx = x - cx, dy = y - cy, d = dx * dx + dy * dy;
        if (best < 0 || d < best) best = d, at = {x, y};
        if (Inside(sight, x, y, true) && (bestSeen < 0 || d < bestSeen))
          bestSeen = d, seenAt = {x, y};
      }
    // A ninth the picture hardly reaches into (a twig, a wisp) is not a
    // part of it a person clicks.
    if (best >= 0 && covered * 3 >= int64_t{x1 - x0} * (y1 - y0)) {
      const bool hidden = sight.At(at.x, at.y) == CapturedSight::kHidden;
      points.push_back({at, kNinths[cell], hidden && bestSeen >= 0, seenAt});
    }
  }
  return points;
}

inline std::string Rect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  return std::to_string(left) + "," + std::to_string(top) + " to " + std::to_string(right) + "," +
         std::to_string(bottom);
}

// How far the object's hit area reaches past its picture's rectangle,
// probed over three times that rectangle each way: the rectangle around
// the points it takes, and the area it takes beyond the rectangle grown by
// the slack.
struct HitReach {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  int64_t beyond = 0;
  int64_t Percent(const CapturedPicture& p) const {
    const int64_t area = int64_t{p.right - p.left} * (p.bottom - p.top);
    return area > 0 ? beyond * 100 / area : 0;
  }
};
inline HitReach HitReachOf(const Map::cObject& object, const CapturedPicture& picture) {
  HitReach reach{picture.right, picture.bottom, picture.left, picture.top, 0};
  const int32_t w = picture.right - picture.left, h = picture.bottom - picture.top;
  const int32_t step = std::max(2, std::min(w, h) / 16);
  const int32_t slackX = std::max(kHitSlackPixels, w / 4),
                slackY = std::max(kHitSlackPixels, h / 4);
  for (int32_t y = picture.top - h; y < picture.bottom + h; y += step)
    for (int32_t x = picture.left - w; x < picture.right + w; x += step) {
      if (!object.ContainsPoint(IntPair{x, y})) continue;
      reach.left = std::min(reach.left, x), reach.right = std::max(reach.right, x + step);
      reach.top = std::min(reach.top, y), reach.bottom = std::max(reach.bottom, y + step);
      if (x < picture.left - slackX || x >= picture.right + slackX || y < picture.top - slackY ||
          y >= picture.bottom + slackY)
        reach.beyond += int64_t{step} * step;
    }
  return reach;
}

// What is wrong with what a person sees of the object on the frame and
// with a click on it, empty when nothing: its picture not drawn, too little
// of it showing or too small to see, a part of it under the HUD, a click on
// a part of it that shows reaching something else, its hit area reaching
// far past its picture. `at` is where a person clicks it; `unseen` tells a
// fault of what shows of it (not drawn, too little or too small).
inline std::string SightFault(const FrameSight& frame, const Map::cObject& object, IntPair* at,
                              bool* unseen = nullptr) {
  if (unseen) *unseen = true;
  const CapturedSight sight = frame.Of(object);
  const CapturedPicture& picture = sight.picture;
  const std::string name = Named(&object);
  if (!picture.Shown()) return name + " is not drawn";
  const std::string where =
      " (its picture " + Rect(picture.left, picture.top, picture.right, picture.bottom) + ")";
  if (sight.seen * kFairShareDenominator < picture.pixels * kFairShareNumerator)
    return "a person sees only " + std::to_string(sight.seen * 100 / picture.pixels) + "% of " +
           name + ", the rest is under " + frame.MostlyUnder(sight, &object) + where;
  const int32_t spanX = sight.seenRight - sight.seenLeft, spanY = sight.seenBottom - sight.seenTop;
  if (sight.seen < kSeenPixelsAtLeast || spanX < kSeenSpanAtLeast || spanY < kSeenSpanAtLeast)
    return "a person sees only a speck of " + name + ": " + std::to_string(sight.seen) +
           " pixels show, " + std::to_string(spanX) + " x " + std::to_string(spanY) + where;
  if (!ClickPointOn(sight, at)) return name + " shows no pixel to click" + where;
  if (unseen) *unseen = false;
  // A click on every part of it reaches it, but where another object's
  // picture or a cloud hides it: there a person clicks what they see. No
  // part of it lies under the HUD where the HUD takes the click.
  for (const PicturePoint& point : PointsAcross(sight)) {
    const Map::cObject* reached = ObjectForClick(point.at);
    if (reached == &object) continue;
    const std::string spot =
        " at " + std::to_string(point.at.x) + "," + std::to_string(point.at.y) + where;
    const bool hud = !reached && GetMap()->HitTest(point.at);
    if (sight.At(point.at.x, point.at.y) == CapturedSight::kHidden) {
      const int32_t by = sight.HiddenBy(point.at.x, point.at.y);
      if (hud && frame.ByWindow(by))
        return "the " + std::string(point.where) + " of " + name + " lies under " +
               frame.Whose(by) + ", which takes the click" + spot;
      // Beside what hides it, a click on what shows of that part reaches
      // it.
      if (!point.seenBeside) continue;
      const Map::cObject* besideReached = ObjectForClick(point.beside);
      if (besideReached == &object) continue;
      const bool besideHud = !besideReached && GetMap()->HitTest(point.beside);
      return "a click on the " + std::string(point.where) + " of " + name + ", beside " +
             frame.Whose(by) + " over it, reaches " +
             (besideHud ? HudPartAt(point.beside) + " over it" : Named(besideReached)) + " at " +
             std::to_string(point.beside.x) + "," + std::to_string(point.beside.y) + where;
    }
    return "a click on the " + std::string(point.where) + " of " + name + " reaches " +
           (hud ? HudPartAt(point.at) + " over it" : Named(reached)) + spot;
  }
  // The hit area is held to everything the object draws, not its look
  // alone: a click on a cage's bars round its captive is a click on it.
  const CapturedPicture whole = frame.AllOf(object).picture;
  const CapturedPicture& drawn = whole.Shown() ? whole : picture;
  const HitReach reach = HitReachOf(object, drawn);
  if (reach.beyond > int64_t{drawn.right - drawn.left} * (drawn.bottom - drawn.top))
    return name + " takes clicks far past its picture: its hit area reaches " +
           Rect(reach.left, reach.top, reach.right, reach.bottom) + " (its picture " +
           Rect(drawn.left, drawn.top, drawn.right, drawn.bottom) + "), " +
           std::to_string(reach.Percent(drawn)) +
           "% of the picture's size beyond it, where a person clicks the ground";
  return "";
}

}  // namespace catalogue_test
