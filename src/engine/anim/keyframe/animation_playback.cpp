// Playing a keyframed animation tree: key evaluation, the transform of each
// node from its parent's, images as textured quads, text layers, per-character
// text through the Symbol node, sound keys, random spreads and tracks.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/keyframe/animation_nesting.h"
#include "engine/anim/keyframe/animation_node.h"
#include "engine/anim/keyframe/matrix4f.h"
#include "engine/anim/keyframe/text_box.h"
#include "engine/anim/keyframe/text_container.h"
#include "engine/anim/keyframe/text_layout.h"
#include "engine/core/files/log.h"
#include "engine/core/sound/sound_calls.h"
#include "engine/render/draw/draw_calls.h"
#include "engine/render/draw/sprite.h"
#include "engine/render/draw/transform.h"
#include "engine/render/fonts/font_text.h"
#include "engine/render/graphics/graphics.h"
#include "engine/render/sprites/sprite_registry.h"

namespace {

// Key spans no longer than this count as a step: interpolating over them would divide by almost
// nothing.
constexpr float kTimeEpsilon = 0.00001f;
// The channels a random spread applies to, in the order they draw from the
// random state; colour, sound and corner channels never spread.
constexpr int32_t kSpreadChannels[] = {1, 2, 3, 4, 8, 7, 5, 13, 6, 11, 12};

// Multiplies the row vector (x, y, 1) by m, so in a product of matrices the leftmost one acts on
// the point first. Inputs are taken by value, which lets a caller pass the same variables as
// outputs.
void Transform(const Matrix3f& m, float x, float y, float* outX, float* outY) {
  float w = x * m.m[0][2] + y * m.m[1][2] + m.m[2][2];
  // A zero divisor becomes 1, so a degenerate matrix gives finite results from finite input.
  if (w == 0) w = 1;
  *outX = (x * m.m[0][0] + y * m.m[1][0] + m.m[2][0]) / w;
  *outY = (x * m.m[0][1] + y * m.m[1][1] + m.m[2][1]) / w;
}

// The keys around t: `b` is null when one key alone decides. Before the
// first key the first key holds (also between time 0 and a first key that
// lies later), after the last key the last one. Of keys at the same time the
// later one counts, the first key's time included.
struct KeySpan {
  const N_Key* a = nullptr;
  // The first key strictly later than t. Its `desc`, not that of `a`, shapes the stretch between
  // the two.
  const N_Key* b = nullptr;
};

// Needs the keys sorted by time, as it searches by bisection. With keys at 0, 1, 1 and 2, t = 1
// finds the key at 2 as the later one, steps back to the second key at 1 and returns it alone; t =
// 1.5 returns that same key paired with the one at 2.
KeySpan FindKeys(const std::vector<N_Key>& keys, float t) {
  if (keys.empty()) return {};
  // A t equal to the first key's time falls through, so that duplicates at that time resolve to
  // the last of them. Every other t before the first key stops here, which also guarantees that
  // `later - 1` below exists.
  if ((t <= 0 || t < keys.front().time) && t != keys.front().time) {
    return {&keys.front(), nullptr};
  }
  auto later = std::upper_bound(keys.begin(), keys.end(), t,
                                [](float time, const N_Key& key) { return time < key.time; });
  if (later == keys.end()) return {&keys.back(), nullptr};
  const N_Key& before = *(later - 1);
  if (before.time == t) return {&before, nullptr};
  return {&before, &*later};
}

// Real roots of u^3 + a2 u^2 + a1 u + a0 = 0; returns how many were written.
int SolveCubic(double a2, double a1, double a0, double roots[3]) {
  const double q = (a2 * a2 - 3 * a1) / 9;
  const double r = (2 * a2 * a2 * a2 - 9 * a2 * a1 + 27 * a0) / 54;
  const double q3 = q * q * q;
  // Three distinct real roots, found through the cosine and returned unsorted. For u^3 - u = 0, q
  // is 1/3, r is 0 and theta is pi/2, which gives -1, 1 and 0 in that order.
  if (q3 > r * r) {
    const double theta = std::acos(r / std::sqrt(q3));
    const double offsets[3] = {0, 2 * std::numbers::pi, -2 * std::numbers::pi};
    for (int j = 0; j < 3; ++j) {
      roots[j] = -2 * std::sqrt(q) * std::cos((theta + offsets[j]) / 3) - a2 / 3;
    }
    return 3;
  }
  const double sign = r > 0 ? 1.0 : -1.0;
  const double d = -sign * std::cbrt(std::fabs(r) + std::sqrt(r * r - q3));
  // When d is almost 0 all three roots coincide at -a2/3; e is then set to 0 instead of dividing
  // by d.
  const double e = std::fabs(d) > 0.00001 ? q / d : 0;
  roots[0] = d + e - a2 / 3;
  // This is the size of the imaginary part of the other two roots. Near 0 they merge into one real
  // double root, written once; otherwise they are complex and only roots[0] counts.
  if (std::sqrt(3.0) / 2 * std::fabs(d - e) < 0.00001) {
    roots[1] = -(d + e) / 2 - a2 / 3;
    return 2;
  }
  return 1;
}

uint8_t TruncByte(float v) {
  // Clamping comes before the cast because converting a float outside the byte's range is
  // undefined. The fraction is dropped: 127.9 gives 127.
  return static_cast<uint8_t>(std::clamp(v, 0.0f, 255.0f));
}

// Red, green and blue times `alpha`, capped at 255, alpha byte 255: how
// additive nodes weigh their colour, as their blend ignores its alpha.
uint32_t Premultiply(uint32_t colour, float alpha) {
  uint32_t out = 0xFF000000u;
  // Blue, green, then red. 0xFF8040 at alpha 0.5 gives 127, 64 and 32, so the result is
  // 0xFF7F4020.
  for (int shift = 0; shift <= 16; shift += 8) {
    out |= static_cast<uint32_t>(TruncByte(static_cast<float>((colour >> shift) & 0xFF) * alpha))
           << shift;
  }
  return out;
}

// Works on a copy of the caller's state: filters, stage operations, blend and write mask are
// overwritten, and every other field passes through unchanged.
DrawState NodeDrawState(DrawState state, uint8_t blendNormal) {
  for (uint8_t* filter :
       {&state.magFilter0, &state.minFilter0, &state.magFilter1, &state.minFilter1}) {
    *filter = 1;
  }
  state.alphaOp0 = blendNormal ? 4 : 2;
  state.colorOp0 = 4;
  state.colorOp1 = 1;
  state.blend = blendNormal ? kBlendAlpha : kBlendAdditive;
  state.colorWriteMask = 15;
  return state;
}

DrawState TextDrawState(uint8_t blendNormal) {
  return NodeDrawState(DrawState::Init(1, 1, 1, kBlendAlpha), blendNormal);
}

}  // namespace

// The curve is a cubic in a parameter u for time as well as for value. The method first finds the
// u at which the time curve reaches f, then evaluates the value curve there. With both time
// tangents 1 and both value tangents 0, f = 0.25 gives u = 0.25 and a weight of 0.15625 for p1, a
// slow start.
float C_FilterDesc::EvaluateCurve(float p0, float p1, float f) const {
  if (f <= 0) return p0;
  if (f >= 1) return p1;
  const double m0 = startTimeTangent, m1 = endTimeTangent;
  // The coefficient of u^3 in the time curve k u^3 + (3 - 2 m0 - m1) u^2 + m0 u. The solver wants
  // a leading 1, so the other coefficients are divided by k. With both tangents 1, k is 0, the
  // time curve is a straight line and u = f is exact.
  const double k = m0 + m1 - 2;
  double u = f;
  if (std::fabs(k) > 0.00001) {
    double roots[3];
    const int count = SolveCubic((3 - 2 * m0 - m1) / k, m0 / k, -f / k, roots);
    bool found = false;
    for (int i = 0; i < count; ++i) {
      // Roots outside 0 to 1 lie off this span. Steep tangents can make the time curve fold back
      // and cross f several times; the root nearest f is then taken.
      if (!(roots[i] >= 0 && roots[i] <= 1)) continue;
      if (!found || std::fabs(roots[i] - f) < std::fabs(u - f)) u = roots[i];
      found = true;
    }
    if (!found) u = f;
  }
  const float v = static_cast<float>(u);
  const float v2 = v * v, v3 = v2 * v;
  // The value tangents are in value units over the whole span and are not scaled by its duration,
  // so moving a key in time keeps the curve's shape.
  return (2 * v3 - 3 * v2 + 1) * p0 + (3 * v2 - 2 * v3) * p1 +
         (v3 - 2 * v2 + v) * startValueTangent + (v3 - v2) * endValueTangent;
}

float N_Animation::EvaluateChannel(int32_t channel, float t) const {
  const std::vector<N_Key>* keys = GetChannel(channel);
  if (!keys) return 0;
  const KeySpan span = FindKeys(*keys, t);
  if (!span.a) return 0;
  const N_Key& a = *span.a;
  // One deciding key, or a span too short to divide by, gives the earlier key's value.
  if (!span.b || span.b->time - a.time <= kTimeEpsilon) return a.value;
  const N_Key& b = *span.b;
  const float f = (t - a.time) / (b.time - a.time);
  // The later key picks the shape: 0 is a straight line, 1 holds the earlier value until the later
  // key is reached, anything else is the curve. A line from 10 at 0 s to 20 at 2 s gives f = 0.25
  // and 12.5 at t = 0.5.
  switch (b.desc.kind) {
    case 0:
      return a.value + (b.value - a.value) * f;
    case 1:
      return a.value;
    default:
      return b.desc.EvaluateCurve(a.value, b.value, f);
  }
}

uint32_t N_Animation::EvaluateColour(float t) const {
  const KeySpan span = FindKeys(channels[kChannelColour - 1], t);
  if (!span.a) return 0;
  const N_Key& a = *span.a;
  auto word = [](uint8_t alphaByte, uint8_t r, uint8_t g, uint8_t b) {
    return (uint32_t{alphaByte} << 24) | (uint32_t{r} << 16) | (uint32_t{g} << 8) | b;
  };
  if (!span.b || span.b->time == a.time) return word(0, a.colour[0], a.colour[1], a.colour[2]);
  const N_Key& b = *span.b;
  // A very short span holds the earlier colour through f = 0 instead of returning early, so the
  // alpha byte is still 255.
  const float f = b.time - a.time <= kTimeEpsilon ? 0.0f : (t - a.time) / (b.time - a.time);
  uint8_t rgb[3];
  for (int i = 0; i < 3; ++i) {
    const float from = a.colour[i], to = b.colour[i];
    switch (b.desc.kind) {
      case 0:
        rgb[i] = TruncByte(from + (to - from) * f);
        break;
      case 1:
        rgb[i] = a.colour[i];
        break;
      default:
        // A curve may overshoot both end colours; TruncByte keeps the result within a byte.
        rgb[i] = TruncByte(b.desc.EvaluateCurve(from, to, f));
    }
  }
  return word(255, rgb[0], rgb[1], rgb[2]);
}

// A node with a parent reads the parent's stored results, so the parent has to be evaluated at the
// same time first. The placement arguments then matter only for `offset`. Alpha, the base values
// and both matrices are written on every call; the remaining results only when the node is
// visible, has alpha above 0 and is of kind 0, and otherwise keep their earlier values.
void N_Animation::Evaluate(float t, float xArg, float yArg, float alphaArg, float scaleXArg,
                           float scaleYArg, float rotationArg, bool offset) {
  // Wraps the time for this node's own channels only; t is a local copy, and Draw hands children
  // the unwrapped time. With a period of 2, t = 5 becomes 1 and t = 4 becomes 0, while t = 2 is
  // not past the period and still shows the end.
  if (loop && t > loopLength && loopLength != 0) {
    t = t - std::trunc(t / loopLength) * loopLength;
  }
  Matrix3f base;
  if (parent) {
    base = parent->world;
    baseX = parent->x;
    baseY = parent->y;
    baseRotation = parent->rotation;
    baseAlpha = parent->drawnAlpha;
    baseScaleX = parent->scaleX;
    baseScaleY = parent->scaleY;
  } else {
    // Scales first, then rotates, then moves, so the placement's x and y are not scaled or turned.
    base = Matrix3f::Scale(scaleXArg, scaleYArg) * Matrix3f::RotationZ(rotationArg) *
           Matrix3f::Translation(xArg, yArg);
    baseX = xArg;
    baseY = yArg;
    baseRotation = rotationArg;
    baseAlpha = alphaArg;
    baseScaleX = scaleXArg;
    baseScaleY = scaleYArg;
  }
  alpha = EvaluateChannel(kChannelAlpha, t) * baseAlpha;
  // A node that skips the block below keeps this plain base matrix, so its inverse at the end
  // belongs to the current placement too.
  world = base;

  if (visible && alpha > 0 && kind == 0) {
    const float r = EvaluateChannel(kChannelRotation, t);
    rotation = r + baseRotation;
    const float sx = EvaluateChannel(kChannelScaleX, t);
    const float sy = EvaluateChannel(kChannelScaleY, t);
    scaleX = sx * baseScaleX;
    scaleY = sy * baseScaleY;
    const float w = EvaluateChannel(kChannelWidth, t);
    const float h = EvaluateChannel(kChannelHeight, t);
    const float hw = w * 0.5f, hh = h * 0.5f;
    width = w * sx * baseScaleX;
    height = h * sy * baseScaleY;
    // The alpha byte is clamped: alpha keys times a parent alpha can pass 1,
    // and a wrapped byte would turn a brighter node nearly transparent.
    const uint32_t alphaByte = TruncByte(alpha * 255);
    // The alpha byte from EvaluateColour only tells whether one or two keys were used, so it is
    // masked off and replaced by the node's real alpha.
    const uint32_t word = (EvaluateColour(t) & 0x00FFFFFFu) | (alphaByte << 24);
    float px = EvaluateChannel(kChannelPosX, t);
    float py = EvaluateChannel(kChannelPosY, t);
    if (offset) {
      px += xArg;
      py += yArg;
    }
    pivotX = EvaluateChannel(kChannelPivotX, t);
    pivotY = EvaluateChannel(kChannelPivotY, t);
    drawnAlpha = alpha;
    // Dividing by the base scale cancels it once `base` is applied: with sx = 1, a base scale of 2
    // and no rotation, the matrix holds 0.5 and the result is drawn at 1. Only the matrix changes;
    // width, height, scaleX and scaleY above still include the base scale.
    const float mx = ignoreParentScaleX ? sx / baseScaleX : sx;
    const float my = ignoreParentScaleY ? sy / baseScaleY : sy;
    // Scaling and rotation leave the local point (-pivotX, -pivotY) in place. With pivotX = 10,
    // position 0 and scale 2, local -10 goes to 0, stays 0 and returns to -10, while the centre 0
    // goes to 10, 20 and then 10.
    world = Matrix3f::Translation(pivotX, pivotY) * Matrix3f::Scale(mx, my) *
            Matrix3f::RotationZ(r) * Matrix3f::Translation(px - pivotX, py - pivotY) * base;

    // Order matters: from the top left through top right and bottom right to bottom left. Draw
    // takes entries 0 and 2 as opposite corners for clipping, and DrawImage pairs the same order
    // with its source points.
    const float local[4][2] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
    float sumX = 0, sumY = 0;
    for (int i = 0; i < 4; ++i) {
      float cx, cy;
      Transform(world, local[i][0], local[i][1], &cx, &cy);
      // The corner channels are added after the transform, so they displace corners in screen
      // units, unaffected by the node's scale or rotation.
      cx += EvaluateChannel(kChannelCorner0X + i, t);
      cy += EvaluateChannel(kChannelCorner0Y + i, t);
      corners[static_cast<size_t>(2 * i)] = cx;
      corners[static_cast<size_t>(2 * i + 1)] = cy;
      sumX += cx;
      sumY += cy;
    }
    x = sumX / 4;
    y = sumY / 4;
    // From here on the pivot is in world coordinates. This must follow the building of `world`,
    // which needs the local values.
    Transform(world, pivotX, pivotY, &pivotX, &pivotY);
    colour = blendNormal ? word : Premultiply(word, alpha);
    phaseValue = EvaluateChannel(kChannelPhase, t);
    frameTime = 0;
    // Taking the floor makes the phase cycle in both directions: 1.25 gives 0.25 and -0.25 gives
    // 0.75. With a period of 800 ms, 0.25 becomes a frame time of 200.
    const float fraction = phaseValue - std::floor(phaseValue);
    if (frameCount > 0) {
      frameTime = std::trunc(static_cast<float>(GetSpritePeriod(sprite)) * fraction);
    }
  }
  world.Invert(&worldInverse);
}

void N_Animation::EvaluateAt(float t) {
  // The stored base values go in as the placement and are written back unchanged, so repeated
  // calls do not drift. `offset` is false, since the base position is already part of the matrix.
  Evaluate(t, baseX, baseY, baseAlpha, baseScaleX, baseScaleY, baseRotation, false);
}

// Overwrites the node's evaluation results with those for t. If the node is hidden or transparent
// at t, the width returned is the one from its last visible evaluation.
float N_Animation::GetWidth(float t) {
  EvaluateAt(t);
  return width;
}

float N_Animation::GetHeight(float t) {
  EvaluateAt(t);
  return height;
}

void N_Animation::Draw(float t, float xArg, float yArg, float alphaArg, float scaleXArg,
                       float scaleYArg, float rotationArg) {
  Evaluate(t, xArg, yArg, alphaArg, scaleXArg, scaleYArg, rotationArg, false);
  // The same condition under which Evaluate fills in corners, colour and scale; past this point
  // those results are current.
  if (!visible || !(alpha > 0) || kind != 0) return;
  DrawImage();
  DrawTextLayer(t);

  int32_t clip[4] = {};
  // The current clip rectangle is saved and put back right after the children, so the node's own
  // image and text, drawn before, and its copies, drawn after, are not clipped by it. The
  // rectangle comes from two opposite corners, whatever the rotation.
  if (clipChildren) {
    grGetClipRect(&clip[0], &clip[1], &clip[2], &clip[3]);
    grSetClipRect(TruncToInt32(corners[0]), TruncToInt32(corners[1]), TruncToInt32(corners[4]),
                  TruncToInt32(corners[5]));
  }
  for (const std::unique_ptr<N_Animation>& child : children) {
    // A child whose `parent` is set reads these values from the parent itself; the arguments serve
    // a child without one.
    child->Draw(t, x, y, alpha, scaleX, scaleY, rotation);
  }
  if (clipChildren) grSetClipRect(clip[0], clip[1], clip[2], clip[3]);
  if (prepared) {
    for (const std::unique_ptr<N_Animation>& copy : copies) {
      // Copies get the placement this node was given, not its evaluated centre: they stand beside
      // the node rather than below it.
      copy->Draw(t, xArg, yArg, 1.0f, 1.0f, 1.0f, rotationArg);
    }
  }
}

// Follows the structure of Draw, so a change to the conditions or the order there has to be made
// here as well. It appends to `boxes` without clearing it, and leaves the evaluation results of
// the visited nodes set for t.
void N_Animation::DrawnBoxes(float t, float xArg, float yArg, float alphaArg, float scaleXArg,
                             float scaleYArg, float rotationArg,
                             std::vector<std::array<float, 4>>* boxes) {
  if (!boxes) return;
  Evaluate(t, xArg, yArg, alphaArg, scaleXArg, scaleYArg, rotationArg, false);
  if (!visible || !(alpha > 0) || kind != 0) return;
  if (sprite || (font && textIndex >= 0)) {
    // Starting from corner 0 and growing over the other three keeps left <= right and top <=
    // bottom even for a rotated or mirrored node.
    std::array<float, 4> box{corners[0], corners[1], corners[0], corners[1]};
    for (size_t i = 1; i < 4; ++i) {
      box[0] = std::min(box[0], corners[2 * i]), box[1] = std::min(box[1], corners[2 * i + 1]);
      box[2] = std::max(box[2], corners[2 * i]), box[3] = std::max(box[3], corners[2 * i + 1]);
    }
    boxes->push_back(box);
  }
  for (const std::unique_ptr<N_Animation>& child : children)
    child->DrawnBoxes(t, x, y, alpha, scaleX, scaleY, rotation, boxes);
  if (prepared) {
    for (const std::unique_ptr<N_Animation>& copy : copies)
      copy->DrawnBoxes(t, xArg, yArg, 1.0f, 1.0f, 1.0f, rotationArg, boxes);
  }
}

void N_Animation::DrawImage() {
  if (!sprite) return;
  const float w = sprite->GetWidth(), h = sprite->GetHeight();
  // Cuts one pixel from each side of the source while the screen corners stay the same: a 64 pixel
  // wide image is sampled from 1 to 63 and stretched over the full quad.
  const float in = insetBorder ? 1.0f : 0.0f;
  const FPoint source[4] = {{in, in}, {w - in, in}, {w - in, h - in}, {in, h - in}};
  FPoint points[4];
  for (size_t i = 0; i < 4; ++i) points[i] = {corners[2 * i], corners[2 * i + 1]};
  const uint32_t colours[4] = {colour, colour, colour, colour};
  const uint32_t speculars[4] = {0xFF000000u, 0xFF000000u, 0xFF000000u, 0xFF000000u};
  grDrawSpriteQuad(NodeDrawState(DrawState{}, blendNormal), points, sprite, source, colours,
                   speculars, TruncToInt32(frameTime));
}

void N_Animation::DrawTextLayer(float t) {
  if (!font || textIndex < 0) return;
  const char16_t* text = CGlobalTextContainer::Current()->GetText(textIndex);
  if (!text || !text[0]) return;
  // Without a Symbol node the whole text is drawn as one box around the centre of the corners.
  // With the flag set, nothing appears until `symbolStart` is reached, nor when there is no Symbol
  // node.
  if (!hasSymbol) {
    const uint32_t textColour = blendNormal ? colour : Premultiply(colour, alpha);
    const float cx = (corners[0] + corners[2] + corners[4] + corners[6]) / 4;
    const float cy = (corners[1] + corners[3] + corners[5] + corners[7]) / 4;
    DrawTextBox(font, text, cx, cy, width, height, 1.0f, TextDrawState(blendNormal), textColour,
                alignH, alignV, wrap != 0, rotation, phaseValue, lineCountFactor);
  } else if (symbol && t >= symbolStart) {
    DrawSymbolText(t, font, text);
  }
}

void N_Animation::DrawSymbolText(float t, CGraphFont* textFont, const char16_t* text) {
  const float elapsed = t - symbolStart;
  int64_t n = static_cast<int64_t>(std::char_traits<char16_t>::length(text));
  // Used to hold each character at its final pose once its animation is over. The call also stores
  // the length in the Symbol node's `loopLength`.
  const float symbolLength = symbol->GetLength();
  // A character appears only after its whole delay has passed. With a delay of 0.1 and 0.35
  // elapsed, n is 3 and the local times are 0.35, 0.25 and 0.15. A delay of 0 shows all characters
  // at once.
  if (symbolDelay != 0) n = std::min<int64_t>(n, TruncToInt32(elapsed / symbolDelay));

  std::vector<std::u16string> lines;
  // Passed to LayoutText by pointer; the characters below use whatever scale it leaves here.
  float s = scaleX;
  LayoutText(text, &lines, &s, textFont, width, height, scaleX, lineCountFactor);

  // The scale of the last character drawn. DrawSymbolChar leaves both untouched for a character it
  // does not draw, so spacing then continues with the previous values, or with 1 at the start.
  float gx = 1.0f, gy = 1.0f;
  float lineY = -height / 2;
  int64_t k = 0;
  const float lineHeight = static_cast<float>(GetFontHeight(textFont));
  for (const std::u16string& line : lines) {
    const int32_t length = static_cast<int32_t>(line.size());
    const float w = static_cast<float>(GetTextWidth(textFont, line.c_str(), length));
    // The line's indent inside the box. For a box 200 wide and a line of 80 it is 60 when centred,
    // 120 for alignment 1 and 0 for any other value.
    const float a = alignH == 0 ? (width - w) / 2 : alignH == 1 ? width - w : 0.0f;
    // k counts the characters shown on earlier lines. With n = 7 and lines of 5 and 4 characters,
    // the first shows 5 and the second 2.
    const int64_t shown = std::clamp<int64_t>(n - k, 0, length);
    float pen = 0;
    for (int64_t j = 0; j < shown; ++j) {
      float ct = elapsed - symbolDelay * static_cast<float>(k + j);
      if (ct < 0) return;  // this character and the later ones have not started
      ct = std::min(ct, symbolLength);
      const char16_t character = line[static_cast<size_t>(j)];
      // Positions are relative to the centre of the text box, hence the -width / 2; lineY likewise
      // begins at -height / 2.
      DrawSymbolChar(character, textFont, -width / 2 + pen + a, lineY, alpha, s, rotation, ct, &gx,
                     &gy);
      pen += static_cast<float>(GetTextWidth(textFont, &line[static_cast<size_t>(j)], 1)) * s * gx;
    }
    lineY += scaleLineAdvance ? lineHeight * gy * s : lineHeight;
    k += shown;
  }
}

void N_Animation::DrawSymbolChar(char16_t character, CGraphFont* textFont, float xArg, float yArg,
                                 float alphaArg, float s, float rotationArg, float ct, float* gx,
                                 float* gy) {
  // One Symbol node serves all characters and is evaluated anew for each, so its results are valid
  // only until the next call.
  N_Animation& node = *symbol;
  node.Evaluate(ct, xArg, yArg, alphaArg, s, s, rotationArg, true);
  if (!node.visible || !(node.alpha > 0)) return;
  if (node.kind == 0 && character != 0 && textFont) {
    *gx = node.scaleX;
    *gy = node.scaleY;
    const uint32_t textColour =
        node.blendNormal ? node.colour : Premultiply(node.colour, node.alpha);
    const float cx = (node.corners[0] + node.corners[2] + node.corners[4] + node.corners[6]) / 4;
    const float cy = (node.corners[1] + node.corners[3] + node.corners[5] + node.corners[7]) / 4;
    Matrix4f scale = Matrix4f::Identity();
    scale.m[0][0] = node.scaleX * s;
    scale.m[1][1] = node.scaleY * s;
    // Dropping the fractions puts the glyph's origin on whole coordinates, so it moves in whole
    // steps.
    const Matrix4f m = scale * Matrix4fRotationZ(node.rotation) *
                       Matrix4fTranslation(std::trunc(cx), std::trunc(cy));
    // Drawing and popping happen only when the push succeeded, which keeps the transform stack
    // balanced.
    if (grPushTransform()) {
      grMultiplyTransform(m);
      const char16_t glyph[2] = {character, 0};
      // Drawn at 0, 0 because the pushed matrix already carries the position, scale and rotation.
      DrawFontText(TextDrawState(node.blendNormal), textFont, 0, 0, 1.0f, 1.0f, glyph, textColour,
                   TruncToInt32(ct), -1, -1);
      grPopTransform();
    }
  }
  for (const std::unique_ptr<N_Animation>& child : node.children) {
    child->Draw(ct, node.x, node.y, node.alpha, node.scaleX, node.scaleY, node.rotation);
  }
  if (node.prepared) {
    for (const std::unique_ptr<N_Animation>& copy : node.copies) {
      copy->Draw(ct, xArg, yArg, 1.0f, 1.0f, 1.0f, rotationArg);
    }
  }
}

void N_Animation::PlaySoundKeys(float from, float to) {
  if (kind == 1) {
    for (const N_Key& key : channels[kChannelSound - 1]) {
      // The interval is open at `from` and closed at `to`, so passing each call's `to` as the next
      // call's `from` plays a key once. A key at time 0 therefore needs a `from` below 0.
      if (!(from < key.time && key.time <= to)) continue;
      if (SoundHandle sound = sndGetSound(key.text.c_str(), 0)) {
        sndPlaySound(sound, -1);
        sounds.push_back(sound);
      }
    }
  }
  // Runs for nodes of every kind. Each finished handle is released once, as it leaves the list.
  std::erase_if(sounds, [](SoundHandle sound) {
    if (sndIsPlaying(sound)) return false;
    sndRelease(sound);
    return true;
  });
  for (const std::unique_ptr<N_Animation>& child : children) child->PlaySoundKeys(from, to);
}

void N_Animation::StopSounds(bool recursive) {
  for (SoundHandle sound : sounds) {
    sndStop(sound);
    sndRelease(sound);
  }
  // The handles were just released; clearing the list prevents a second release by a later call.
  sounds.clear();
  if (!recursive) return;
  for (const std::unique_ptr<N_Animation>& copy : copies) copy->StopSounds(true);
  for (const std::unique_ptr<N_Animation>& child : children) child->StopSounds(true);
}

void RandomizeKeyList(std::vector<N_Key>* keys, uint32_t* state) {
  if (!keys || !state) return;
  for (N_Key& key : *keys) {
    // Keys without a spread do not step the state, so giving one key a spread changes every random
    // value drawn after it.
    if (key.spread == 0) continue;
    // Must be saved before the change. A second run without a restore would save the already
    // spread value; Prepare's `prepared` check prevents that.
    key.savedValue = key.value;
    *state = *state * 214013u + 2531011u;
    // 15 bits of the state, 0 to 32767. For value 100 and spread 10, 0 gives 90, 16384 gives 100
    // and 32767 gives just under 110.
    const float r = static_cast<float>((*state >> 16) & 0x7FFF);
    key.value = r * (2 * key.spread) * (1.0f / 32768.0f) - key.spread + key.value;
  }
}

namespace {

// The nodes and keys of a subtree (its copies and Symbol nodes included).
int64_t ElementCount(const N_Animation& node) {
  int64_t count = 1;
  for (const std::vector<N_Key>& keys : node.channels) count += static_cast<int64_t>(keys.size());
  if (node.symbol) count += ElementCount(*node.symbol);
  for (const std::unique_ptr<N_Animation>& child : node.children) count += ElementCount(*child);
  for (const std::unique_ptr<N_Animation>& copy : node.copies) count += ElementCount(*copy);
  return count;
}

}  // namespace

void RestoreKeyList(std::vector<N_Key>* keys) {
  if (!keys) return;
  for (N_Key& key : *keys) {
    if (key.spread != 0) key.value = key.savedValue;
  }
}

// The order is part of the result: copies are cloned first, then prepared, then this node's keys
// are spread, then the children are prepared. Cloning after the spread would make copies vary
// around values that are already random, and any reordering changes what a given random state
// produces.
uint32_t* N_Animation::Prepare(uint32_t* state) {
  using namespace keyframe_nesting;
  if (!state || prepared) return state;
  LoadNesting& nesting = Nesting();
  // Only the outermost call resets the counters. The calls for copies and children below it share
  // one budget and log each limit at most once.
  if (nesting.depth == 0) {
    nesting.nestedFiles = 0;
    nesting.depthReported = false;
    nesting.copiedElements = 0;
    nesting.copiesReported = false;
  }
  const DepthScope depth;
  if (nesting.depth > kMaxNodeDepth) {
    if (!std::exchange(nesting.depthReported, true)) {
      LogPrintf("Animation node \"%s\": copies nested deeper than %d; not prepared", name.c_str(),
                kMaxNodeDepth);
    }
    // Marked as prepared even though no copies or spreads were made, so later calls return at once
    // instead of trying again.
    prepared = 1;
    return state;
  }
  copies.clear();
  const int32_t count = std::min(copyCount, kMaxAnimationCopies);
  for (int32_t i = 0; i < count; ++i) {
    // Tested before each clone and counted after it, so the total can pass the limit by the size
    // of one copy: at 32767 elements one more is still made.
    if (nesting.copiedElements >= kMaxCopiedElements) {
      if (!std::exchange(nesting.copiesReported, true)) {
        LogPrintf(
            "Animation node \"%s\": copies would hold more than %lld nodes and keys; no "
            "more are made",
            name.c_str(), static_cast<long long>(kMaxCopiedElements));
      }
      break;
    }
    copies.push_back(Clone(objectCounter, true, true));
    nesting.copiedElements += ElementCount(*copies.back());
  }
  {
    // Each copy read this node's animation file again (a file that names
    // itself was refused while it was read); the copies' own copies may not.
    const bool nested = !folder.empty() && imageFile.find(".anm2") != std::string::npos;
    const FileScope file(nested ? FileKey(folder + imageFile) : std::string());
    for (const std::unique_ptr<N_Animation>& copy : copies) copy->Prepare(state);
  }
  prepared = 1;
  for (int32_t channel : kSpreadChannels) RandomizeKeyList(GetChannel(channel), state);
  for (const std::unique_ptr<N_Animation>& child : children) child->Prepare(state);
  return state;
}

void N_Animation::Reset() {
  // Has to come before the copies are deleted, since it reaches the sounds they track through
  // `copies`.
  StopSounds(true);
  prepared = 0;
  for (int32_t channel : kSpreadChannels) RestoreKeyList(GetChannel(channel));
  copies.clear();
  for (const std::unique_ptr<N_Animation>& child : children) child->Reset();
}

float N_Animation::GetLength() {
  float length = 0;
  // Clamped so that the loop stays within the channel array whatever the field holds.
  const int32_t last = std::clamp(lengthChannels, 0, kChannelCount);
  for (int32_t channel = 1; channel <= last; ++channel) {
    const std::vector<N_Key>& keys = channels[static_cast<size_t>(channel - 1)];
    // The last key is the latest because the lists are sorted by time.
    if (!keys.empty()) length = std::max(length, keys.back().time);
  }
  for (const std::unique_ptr<N_Animation>& child : children) {
    length = std::max(length, child->GetLength());
  }
  // Replaces any loop period set before, so calling this can change how a looping node wraps its
  // time. Copies and the Symbol node do not count towards the length.
  loopLength = length;
  return length;
}

int32_t N_Animation::SelectTrack(const char* trackName) {
  // Cleared first, so a null or unknown name leaves no track selected. With duplicate names the
  // first one wins.
  selectedTrack = -1;
  for (size_t i = 0; trackName && i < tracks.size(); ++i) {
    if (tracks[i].name == trackName) {
      selectedTrack = static_cast<int32_t>(i);
      break;
    }
  }
  return selectedTrack;
}

bool N_Animation::HasTrack(const char* trackName) const {
  if (!trackName) return false;
  return std::any_of(tracks.begin(), tracks.end(),
                     [&](const PlayTrack& track) { return track.name == trackName; });
}

float N_Animation::GetTrackStartTime() const {
  return IsTrackIndex(selectedTrack) ? tracks[static_cast<size_t>(selectedTrack)].start : 0.0f;
}

// Not const because the fallback, GetLength, stores lengths in the nodes.
float N_Animation::GetTrackEndTime() {
  return IsTrackIndex(selectedTrack) ? tracks[static_cast<size_t>(selectedTrack)].end : GetLength();
}

float N_Animation::GetTrackLastFrameTime() {
  if (!IsTrackIndex(selectedTrack)) return GetLength();
  const PlayTrack& track = tracks[static_cast<size_t>(selectedTrack)];
  // Steps to the neighbouring float toward the start, which also suits a track whose end lies
  // before its start. From 1 to 2 this gives about 1.9999999, so a key at 2 does not yet take
  // effect.
  return track.end == track.start ? track.end : std::nextafter(track.end, track.start);
}

int32_t N_Animation::SelectTrackIndex(int32_t index) {
  selectedTrack = IsTrackIndex(index) ? index : -1;
  return selectedTrack;
}

// The getters check the stored index again through this, so a selection that no longer fits
// `tracks` behaves like no selection.
bool N_Animation::IsTrackIndex(int32_t index) const {
  return index >= 0 && static_cast<size_t>(index) < tracks.size();
}
