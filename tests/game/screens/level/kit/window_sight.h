#pragma once
// What a person sees of a screen's windows on the finished frame (a draw
// capture of the frame's pass): every button and every text of the screen
// shows whole, nothing of another part of the screen, nor an effect or a
// window drawn after it, over it (over a text's letters not even light
// added by a burst); it and every part of the screen lie wholly on or
// wholly off each other part (a caption running into a glow, a button
// sticking out of its panel, two buttons on each other, a pad over the end
// of a panel are faults); and a press anywhere on a button's picture
// reaches it.
//
// The parts of a screen are its children, each with everything under it
// (a button with its caption, stars and glow is one part), and what the
// screen draws itself. A part that spans most of the screen (a background,
// a map) is one every window lies on, and what a later one (the dimming
// under a result or a dialog) lies over is put aside while it shows; what
// the particle kit draws (fireworks, sparks) is no board a window lies on,
// only what may be drawn over one.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/render/draw/draw_capture.h"
#include "engine/render/draw/draw_capture_raster.h"
#include "engine/ui/ui_root.h"
#include "engine/ui/ui_wnd.h"

namespace window_sight {

inline constexpr int32_t kScreenW = 1024, kScreenH = 768;
// A press on a button's picture is taken this far in from its edge (a
// button's soft rim or the slack of a round hit area aside).
inline constexpr int32_t kPressInset = 6;

// A window named with those above it below the screen: "Dialog/Create".
inline std::string PathOf(const UIWnd* window, const UIWnd& screen) {
  std::string path;
  for (const UIWnd* at = window; at && at != &screen; at = at->listener) {
    const std::string name = at->GetName().empty() ? "(unnamed)" : at->GetName();
    path = path.empty() ? name : name + "/" + path;
  }
  return path.empty() ? "the screen itself" : path;
}

// The child of the screen the window lies under (the window itself when it
// is one), the screen for the screen's own draws, null for a window
// outside the screen.
inline const UIWnd* PartOf(const UIWnd* window, const UIWnd& screen) {
  if (window == &screen) return &screen;
  for (const UIWnd* at = window; at; at = at->listener)
    if (at->listener == &screen) return at;
  return nullptr;
}

inline const UIWnd* OwnerWindow(const CapturedDraw& draw) {
  return draw.owner.kind == DrawOwnerKind::kWindow ? static_cast<const UIWnd*>(draw.owner.who)
                                                   : nullptr;
}

inline bool Within(const UIWnd* window, const UIWnd* top) {
  for (const UIWnd* at = window; at; at = at->listener)
    if (at == top) return true;
  return false;
}

// What the window draws itself (its picture and its text), not its
// children.
inline bool OwnDraw(const CapturedDraw& draw, const UIWnd& window) {
  return OwnerWindow(draw) == &window && draw.origin != DrawOrigin::kRaw;
}

// The screen's buttons (windows that take the pointer and draw a picture of
// their state) and texts (windows with a text), shown, in tree order.
struct Looked {
  const UIWnd* window;
  bool button;
};
inline void Collect(const UIWnd& window, const UIWnd& screen, std::vector<Looked>* out) {
  if (window.IsHidden()) return;
  if (&window != &screen) {
    const bool button = window.state != kWndStateIgnore && window.sprites[window.state] != nullptr;
    if (button || !window.Text().empty()) out->push_back({&window, button});
  }
  for (int i = 0; i < window.GetChildCount(); ++i)
    if (const UIWnd* child = window.PeekChild(i)) Collect(*child, screen, out);
}

// A rectangle of the screen: [left, right) x [top, bottom).
struct Box {
  int32_t left = kScreenW, top = kScreenH, right = 0, bottom = 0;
  bool Empty() const { return left >= right || top >= bottom; }
  void Add(const Box& b) {
    if (b.Empty()) return;
    left = std::min(left, b.left), top = std::min(top, b.top);
    right = std::max(right, b.right), bottom = std::max(bottom, b.bottom);
  }
  Box Meet(const Box& b) const {
    return {std::max(left, b.left), std::max(top, b.top), std::min(right, b.right),
            std::min(bottom, b.bottom)};
  }
  static Box Of(const CapturedPicture& p) { return {p.left, p.top, p.right, p.bottom}; }
  // Spans most of the screen: a backdrop every window lies on (a map, a
  // background, a dimmed screen), no button a person aims at.
  bool Backdrop() const {
    return int64_t{right - left} * (bottom - top) * 4 >= int64_t{kScreenW} * kScreenH * 3;
  }
};
// Where a draw may show: around its vertices, inside its clip and the
// screen; nowhere when no texel could show through its vertices' colours
// (a fade at rest, wholly clear).
inline Box SpanOf(const CapturedDraw& draw) {
  bool shows = false;
  for (const auto& v : draw.vertices)
    shows = shows || draw_capture_detail::Shows(draw.state, 0xFFFFFFFFu, v.diffuse);
  if (!shows) return {};
  float l = 1e9f, t = 1e9f, r = -1e9f, b = -1e9f;
  for (const auto& v : draw.vertices) {
    if (!std::isfinite(v.x) || !std::isfinite(v.y)) continue;
    l = std::min(l, v.x), t = std::min(t, v.y), r = std::max(r, v.x), b = std::max(b, v.y);
  }
  if (l > r) return {};
  const Box span{static_cast<int32_t>(std::floor(l)), static_cast<int32_t>(std::floor(t)),
                 static_cast<int32_t>(std::ceil(r)) + 1, static_cast<int32_t>(std::ceil(b)) + 1};
  return span.Meet({draw.clipLeft, draw.clipTop, draw.clipRight, draw.clipBottom})
      .Meet({0, 0, kScreenW, kScreenH});
}

// Whether a press at the point comes down to the window: it lies in the
// window's hit area and in that of each window above it below the screen
// that has a size.
inline bool Takes(const UIWnd& window, const UIWnd& screen, int32_t x, int32_t y) {
  if (!const_cast<UIWnd&>(window).HitTest(x, y)) return false;
  for (UIWnd* at = window.listener; at && at != &screen; at = at->listener)
    if (at->xs != 0 && at->ys != 0 && !at->HitTest(x, y)) return false;
  return true;
}

// The pixels a picture shows within a box (a mask row by row).
struct Shape {
  Box box;
  std::vector<uint8_t> in;
  bool At(int32_t x, int32_t y) const {
    if (x < box.left || x >= box.right || y < box.top || y >= box.bottom) return false;
    return in[static_cast<size_t>(y - box.top) * static_cast<size_t>(box.right - box.left) +
              static_cast<size_t>(x - box.left)] != 0;
  }
};
inline Shape ShapeOf(const CapturedSight& sight) {
  const CapturedPicture& p = sight.picture;
  Shape shape{Box::Of(p), {}};
  if (shape.box.Empty()) return shape;
  for (int32_t y = p.top; y < p.bottom; ++y)
    for (int32_t x = p.left; x < p.right; ++x)
      shape.in.push_back(sight.At(x, y) != CapturedSight::kNotThePicture);
  return shape;
}
// The draws `pick` picks, composed over the box: where they show.
inline Shape ShapeOf(const DrawCapture& capture, const DrawCapture::DrawFilter& pick, Box box) {
  Shape shape{box, {}};
  if (box.Empty()) return shape;
  for (const uint32_t pixel :
       capture.Compose(pick, box.left, box.top, box.right - box.left, box.bottom - box.top))
    shape.in.push_back((pixel >> 24) != 0);
  return shape;
}

// A press anywhere on the button's picture reaches it: every pixel of its
// shape far enough from its edge lies in its hit area and in that of each
// window above it that has one (the way a press comes down to it). Empty
// when so, else what is wrong.
inline std::string PressFault(const UIWnd& window, const UIWnd& screen, const Shape& shape,
                              const std::string& name) {
  const Box& b = shape.box;
  const auto inside = [&](int32_t x, int32_t y) {
    return shape.At(x, y) && shape.At(x - kPressInset, y) && shape.At(x + kPressInset, y) &&
           shape.At(x, y - kPressInset) && shape.At(x, y + kPressInset);
  };
  int32_t missed = 0;
  Box at;
  for (int32_t y = b.top; y < b.bottom; ++y)
    for (int32_t x = b.left; x < b.right; ++x) {
      if (!inside(x, y) || Takes(window, screen, x, y)) continue;
      ++missed;
      at.Add({x, y, x + 1, y + 1});
    }
  if (missed == 0) return "";
  return "a press on " + std::to_string(missed) + " pixels of " + name + " (" +
         std::to_string(at.left) + "," + std::to_string(at.top) + " to " +
         std::to_string(at.right) + "," + std::to_string(at.bottom) +
         ") does not reach it: its hit area is " + std::to_string(window.x) + "," +
         std::to_string(window.y) + " to " + std::to_string(window.x + window.xs) + "," +
         std::to_string(window.y + window.ys);
}

// Takes into `capture` the frame the game's pass would draw now; false,
// and nothing drawn, when the capture did not open (another was open).
inline bool CaptureFrame(DrawCapture* capture) {
  if (!capture->IsOpen()) return false;
  {
    UIDispatchScope pass;
    UIGetRootWindow()->Draw();
  }
  capture->Close();
  return true;
}

// What is wrong with what a person sees of the screen's buttons and texts,
// a line each, empty when nothing. `ignored` windows (with all under them)
// are neither looked at nor counted as over anything (what answers the
// pointer resting on a button, say); `named` names a window as the test
// knows it (empty: by its path).
using Namer = std::function<std::string(const UIWnd&)>;
inline std::vector<std::string> WindowFaults(const DrawCapture& capture, const UIWnd& screen,
                                             const std::vector<const UIWnd*>& ignored = {},
                                             const Namer& named = {}) {
  std::vector<std::string> faults;
  const std::vector<CapturedDraw>& draws = capture.Draws();
  const auto isIgnored = [&](const UIWnd* window) {
    for (const UIWnd* top : ignored)
      if (Within(window, top)) return true;
    return false;
  };
  // What lies under a curtain drawn over most of the screen (the dimming
  // under a result or a dialog) is put aside while it is drawn: only what
  // comes after the last one is looked at.
  size_t curtain = 0;
  for (size_t i = 0; i < draws.size(); ++i)
    if (draws[i].origin != DrawOrigin::kRaw && !isIgnored(OwnerWindow(draws[i])) &&
        SpanOf(draws[i]).Backdrop())
      curtain = i;
  // Where each part draws (what the particle kit draws aside), the
  // backdrops left out; a part's picture once something meets it.
  const auto partDraw = [&](size_t i, const CapturedDraw& d, const UIWnd* part) {
    const UIWnd* o = OwnerWindow(d);
    return i >= curtain && o && d.origin != DrawOrigin::kRaw && !isIgnored(o) &&
           PartOf(o, screen) == part;
  };
  std::map<const UIWnd*, Box> spans;
  for (size_t i = curtain; i < draws.size(); ++i)
    if (const UIWnd* o = OwnerWindow(draws[i]);
        o && draws[i].origin != DrawOrigin::kRaw && !isIgnored(o))
      if (const UIWnd* part = PartOf(o, screen)) spans[part].Add(SpanOf(draws[i]));
  for (auto at = spans.begin(); at != spans.end();)
    at = at->second.Empty() || at->second.Backdrop() ? spans.erase(at) : ++at;
  std::map<const UIWnd*, Shape> pictures;
  const auto pictureOf = [&](const UIWnd* part) -> const Shape& {
    auto found = pictures.find(part);
    if (found == pictures.end())
      found =
          pictures
              .emplace(part,
                       ShapeOf(capture.Sight(
                           [&](size_t i, const CapturedDraw& d) { return partDraw(i, d, part); },
                           [](size_t, const CapturedDraw&) { return false; }, kScreenW, kScreenH)))
              .first;
    return found->second;
  };

  // The parts lie wholly on each other (a caption on its board) or apart:
  // a pad that runs onto a panel is drawn over what the panel shows.
  for (auto a = spans.begin(); a != spans.end(); ++a)
    for (auto b = std::next(a); b != spans.end(); ++b) {
      if (a->first == &screen || b->first == &screen || a->second.Meet(b->second).Empty()) continue;
      const Shape& pa = pictureOf(a->first);
      const Shape& pb = pictureOf(b->first);
      int32_t on = 0, na = 0, nb = 0;
      for (const uint8_t in : pa.in) na += in;
      for (const uint8_t in : pb.in) nb += in;
      const Box both = pa.box.Meet(pb.box);
      for (int32_t y = both.top; y < both.bottom; ++y)
        for (int32_t x = both.left; x < both.right; ++x) on += pa.At(x, y) && pb.At(x, y);
      if (on > 0 && on < na && on < nb)
        faults.push_back(PathOf(a->first, screen) + " and " + PathOf(b->first, screen) +
                         " lie partly on each other: " + std::to_string(on) + " pixels (" +
                         std::to_string(both.left) + "," + std::to_string(both.top) + " to " +
                         std::to_string(both.right) + "," + std::to_string(both.bottom) + ")");
    }

  std::vector<Looked> looked;
  Collect(screen, screen, &looked);
  for (const Looked& item : looked) {
    const UIWnd& window = *item.window;
    if (isIgnored(&window)) continue;
    const UIWnd* part = PartOf(&window, screen);
    const auto own = [&](size_t, const CapturedDraw& d) { return OwnDraw(d, window); };
    // Where it draws, and where what else may lie over it or under it does.
    Box box, meets;
    size_t first = draws.size();
    for (size_t i = 0; i < draws.size(); ++i)
      if (OwnDraw(draws[i], window)) box.Add(SpanOf(draws[i])), first = std::min(first, i);
    if (box.Empty() || box.Backdrop() || first < curtain) continue;
    for (size_t i = first + 1; i < draws.size(); ++i) {
      const UIWnd* o = OwnerWindow(draws[i]);
      if (!o || (!isIgnored(o) && !Within(o, part))) meets.Add(SpanOf(draws[i]).Meet(box));
    }
    for (const auto& [other, span] : spans)
      if (other != part) meets.Add(span.Meet(box));
    std::string name = named ? named(window) : std::string();
    if (name.empty()) name = (item.button ? "the button " : "the text ") + PathOf(&window, screen);
    if (meets.Empty()) {
      if (item.button)
        if (std::string fault = PressFault(window, screen, ShapeOf(capture, own, box), name);
            !fault.empty())
          faults.push_back(fault);
      continue;
    }
    // Over it: whatever is drawn after it and is not of its own part.
    const CapturedSight sight = capture.Sight(
        own,
        [&](size_t, const CapturedDraw& d) {
          const UIWnd* o = OwnerWindow(d);
          return !o || (!isIgnored(o) && !Within(o, part));
        },
        kScreenW, kScreenH);
    const CapturedPicture& p = sight.picture;
    if (!p.Shown()) continue;
    const std::string where = " (drawn " + std::to_string(p.left) + "," + std::to_string(p.top) +
                              " to " + std::to_string(p.right) + "," + std::to_string(p.bottom) +
                              ")";
    // The other parts it lies on (how many of its pixels), and those that
    // lie wholly on it: a caption on a button, a mark on a board.
    std::map<const UIWnd*, int32_t> under;
    std::set<const UIWnd*> onIt;
    for (const auto& [other, span] : spans) {
      if (other == part || span.Meet(box).Empty()) continue;
      const Shape& picture = pictureOf(other);
      int32_t on = 0, all = 0;
      for (const uint8_t in : picture.in) all += in;
      for (int32_t y = p.top; y < p.bottom; ++y)
        for (int32_t x = p.left; x < p.right; ++x)
          on += sight.At(x, y) != CapturedSight::kNotThePicture && picture.At(x, y);
      if (on > 0 && on == all) {
        onIt.insert(other);
      } else if (on > 0) {
        under[other] = on;
      }
    }
    std::set<const UIWnd*> overIt;
    if (sight.seen < p.pixels) {
      std::map<std::string, int32_t> by;
      for (int32_t y = p.top; y < p.bottom; ++y)
        for (int32_t x = p.left; x < p.right; ++x) {
          const int32_t index = sight.HiddenBy(x, y);
          if (index < 0) continue;
          const UIWnd* o = OwnerWindow(draws[static_cast<size_t>(index)]);
          if (o && onIt.count(PartOf(o, screen))) continue;
          if (o) overIt.insert(PartOf(o, screen));
          ++by[o ? (o == &screen ? "what the screen draws over its windows" : PathOf(o, screen))
                 : "an effect"];
        }
      for (const auto& [over, n] : by)
        faults.push_back(std::to_string(n) + " of the " + std::to_string(p.pixels) + " pixels of " +
                         name + " lie under " + over + where);
    }
    // A text reads only where nothing the screen places is drawn over its
    // letters: light added over them (a burst, a sparkle) washes them out
    // as a board hides them. (What a window above the screen sends over it,
    // a flare flying to its row, is that window's.)
    if (!item.button) {
      size_t last = first;
      for (size_t i = first; i < draws.size(); ++i)
        if (OwnDraw(draws[i], window)) last = i;
      std::map<std::string, std::vector<size_t>> later;
      for (size_t i = last + 1; i < draws.size(); ++i) {
        const UIWnd* o = OwnerWindow(draws[i]);
        if (o && (isIgnored(o) || Within(o, part) || !PartOf(o, screen) ||
                  onIt.count(PartOf(o, screen)) || overIt.count(PartOf(o, screen))))
          continue;
        if (SpanOf(draws[i]).Meet(Box::Of(p)).Empty()) continue;
        later[o ? (o == &screen ? "what the screen draws over its windows" : PathOf(o, screen))
                : "an effect"]
            .push_back(i);
      }
      for (const auto& [over, indices] : later) {
        const Shape drawn = ShapeOf(capture.Sight(
            [&](size_t i, const CapturedDraw&) {
              return std::binary_search(indices.begin(), indices.end(), i);
            },
            [](size_t, const CapturedDraw&) { return false; }, kScreenW, kScreenH));
        int32_t n = 0;
        for (int32_t y = p.top; y < p.bottom; ++y)
          for (int32_t x = p.left; x < p.right; ++x)
            n += sight.At(x, y) == CapturedSight::kSeen && drawn.At(x, y);
        if (n > 0)
          faults.push_back(std::to_string(n) + " of the " + std::to_string(p.pixels) +
                           " pixels of " + name + " have " + over + " drawn over them" + where);
      }
    }
    // On the other parts: wholly or not at all (what lies over it told
    // once).
    for (const auto& [other, on] : under)
      if (on < p.pixels && !overIt.count(other))
        faults.push_back(name + " lies partly on " + PathOf(other, screen) + ": " +
                         std::to_string(on) + " of its " + std::to_string(p.pixels) + " pixels" +
                         where);
    if (item.button)
      if (std::string fault = PressFault(window, screen, ShapeOf(sight), name); !fault.empty())
        faults.push_back(fault + where);
  }
  return faults;
}

// What is wrong with the parts of a screen that stand in slots the screen
// draws itself (a panel's pad, one slot under each row), a line each: every
// shown part that draws lies wholly on one of the slots shown (a row drawn
// across two slots, half off its slot, with its letters' tails below it or
// beside every slot shows on the ground). Nothing when the screen draws no
// slot.
inline std::vector<std::string> OffSlotFaults(const DrawCapture& capture, const UIWnd& screen) {
  std::vector<std::string> faults;
  const std::vector<CapturedDraw>& draws = capture.Draws();
  const auto shapeOf = [&](const DrawCapture::DrawFilter& pick) {
    return ShapeOf(capture.Sight(
        pick, [](size_t, const CapturedDraw&) { return false; }, kScreenW, kScreenH));
  };
  std::vector<Shape> slots;
  for (size_t i = 0; i < draws.size(); ++i)
    if (OwnDraw(draws[i], screen) && !SpanOf(draws[i]).Empty())
      if (Shape slot = shapeOf([i](size_t j, const CapturedDraw&) { return j == i; });
          !slot.box.Empty())
        slots.push_back(std::move(slot));
  if (slots.empty()) return faults;
  const auto rect = [](const Box& b) {
    return std::to_string(b.left) + "," + std::to_string(b.top) + " to " + std::to_string(b.right) +
           "," + std::to_string(b.bottom);
  };
  // A draw's part: the nearest window above it that is the screen's child
  // (a row the screen owns, whatever table arranges it and hears it).
  std::set<const UIWnd*> children;
  for (int c = 0; c < screen.GetChildCount(); ++c) children.insert(screen.PeekChild(c));
  const auto childOf = [&](const UIWnd* window) -> const UIWnd* {
    for (const UIWnd* at = window; at && at != &screen; at = at->listener)
      if (children.count(at)) return at;
    return nullptr;
  };
  for (int c = 0; c < screen.GetChildCount(); ++c) {
    const UIWnd* part = screen.PeekChild(c);
    if (!part || part->IsHidden()) continue;
    const Shape drawn = shapeOf([&](size_t, const CapturedDraw& d) {
      const UIWnd* o = OwnerWindow(d);
      return o && d.origin != DrawOrigin::kRaw && childOf(o) == part;
    });
    if (drawn.box.Empty()) continue;
    int32_t all = 0, best = 0;
    const Shape* on = nullptr;
    for (const uint8_t in : drawn.in) all += in;
    for (const Shape& slot : slots) {
      const Box both = slot.box.Meet(drawn.box);
      int32_t n = 0;
      for (int32_t y = both.top; y < both.bottom; ++y)
        for (int32_t x = both.left; x < both.right; ++x) n += drawn.At(x, y) && slot.At(x, y);
      if (n > best) best = n, on = &slot;
    }
    if (!on)
      faults.push_back(PathOf(part, screen) + " (drawn " + rect(drawn.box) + ") lies on no slot");
    else if (best < all)
      faults.push_back(std::to_string(all - best) + " of the " + std::to_string(all) +
                       " pixels of " + PathOf(part, screen) + " (drawn " + rect(drawn.box) +
                       ") lie off its slot (drawn " + rect(on->box) + ")");
  }
  return faults;
}

}  // namespace window_sight
