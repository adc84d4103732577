/*
 * Moves a short text with an optional icon up the map, fades it out and works out where on the
 * screen it may be drawn. SetMessage only stores the text and the icon's name; StartMessage looks
 * the icon up and hands both to Start, which sets up the hold, the fade and the rise. Update then
 * moves the object and steps the two timers: the hold's end restarts the fade, the fade's end
 * deletes the object. Draw leaves the object's position alone and draws at the point PlaceClear
 * returns.
 */
#include "game/objects/effects/flying_message.h"

#include <algorithm>

#include "engine/anim/animation_manager.h"
#include "engine/render/draw/sprite.h"
#include "engine/render/fonts/font_text.h"
#include "engine/render/fonts/graph_font.h"
#include "game/map/map_math.h"
#include "game/rules/game_text_font.h"

namespace Fx {

namespace {

constexpr uint8_t kOpModulate = 4, kOpDisable = 1;

}  // namespace

cFlyingMessage::cFlyingMessage() {
  SetLayer(kLayer);
  SetFlag(Map::kFlagClickable | Map::kFlagSaveable, false);
  fade_.Start(kFadeMs, 255.0f, 0.0f);
}

cFlyingMessage::~cFlyingMessage() = default;

void cFlyingMessage::Start(const char16_t* text, const Core::cAnimation* icon) {
  // The limit counts UTF-16 units: a text of 60 keeps its first 50.
  text_ = text ? std::u16string(text).substr(0, kMaxText) : std::u16string();
  hasIcon_ = !text_.empty() && icon;
  if (hasIcon_) {
    icon_.Assign(*icon);
  } else {
    icon_.Release();
  }
  holdTimer_.StartPeriod(kHoldMs);
  fade_.Start(kFadeMs, 255.0f, 0.0f);
  // Stopped right after its start, the fade waits at 255 until Update restarts it at the end of
  // the hold.
  fade_.timer.Stop();
  riseSpeed_ = kRiseSpeed;
  // The object must already stand in its place here, since Draw passes this height to PlaceClear
  // to tell which boxes the message started beside or below.
  startY_ = y_;
}

void cFlyingMessage::SetMessage(const char16_t* text, const char* iconAnimation) {
  pendingText_ = text ? text : u"";
  pendingIcon_ = iconAnimation ? iconAnimation : "";
}

void cFlyingMessage::StartMessage() {
  // The pending values are not cleared, so a second call starts the same message again.
  const Core::cAnimation* icon =
      pendingIcon_.empty() ? nullptr : Core::GetAnimationManager()->Get(pendingIcon_.c_str());
  Start(pendingText_.c_str(), icon);
}

bool cFlyingMessage::LoadBinary(BinReader& reader) {
  // The record is the base's: reading less would put every later record of
  // map.bin out of step.
  return cObject::LoadBinary(reader);
}

bool cFlyingMessage::LoadFromIni(const char* file, const char* section) {
  return cObject::LoadFromIni(file, section);
}

bool cFlyingMessage::Update(int32_t dt) {
  // The rise is a fixed step per call whatever dt is, so the height reached depends on the number
  // of steps.
  SetPosition(x_, y_ + riseSpeed_);
  // The fade steps from the step after the hold ends: 40 steps of hold and
  // 80 of fade, 120 steps of rise.
  if (fade_.UpdateOnce(dt)) {
    fade_.value = 0.0f;
    Delete();
  }
  if (holdTimer_.Update(dt)) fade_.Restart();
  return IsDeleted();
}

int32_t cFlyingMessage::Alpha() const {
  // Draw shifts this into the colour's top byte, where 256 would wrap round to 0, fully
  // transparent.
  return std::clamp(Map::RoundToInt(fade_.value), 0, 255);
}

int32_t cFlyingMessage::CentreOnScreen(int32_t x0, int32_t width) {
  const int32_t half = width / 2;
  // With a width of 100, an x0 of 990 would reach 1040 and gives 954, while 30 would reach -20 and
  // gives 70. The sums are 64-bit so that an extreme x0 cannot overflow.
  if (int64_t{x0} + half > kRightLimit) return kRightLimit - half;
  if (int64_t{x0} - half < kLeftLimit) return half + kLeftLimit;
  return x0;
}

IntPair cFlyingMessage::PlaceClear(int32_t x0, int32_t y0, int32_t startY, int32_t width,
                                   int32_t height, const std::vector<ScreenBox>* boxes) {
  const int64_t w = std::max(width, 0), h = std::max(height, 0);
  // The lower half takes the odd pixel: a height of 25 splits into 12 up and 13 down.
  const int64_t half = w / 2, up = h / 2, down = h - up;
  int64_t centre = CentreOnScreen(x0, width);
  // The middle's lowest and highest places: the picture's top on the
  // screen, its bottom too.
  int64_t highest = kTopLimit + up, lowest = kBottomLimit - down;
  // Level or below is judged from the starting height, not the present one, so rising alone never
  // changes the way round a box.
  const int64_t startTop = int64_t{startY} - up, startBottom = int64_t{startY} + down;
  // Reads centre by reference, so each later test sees the shifts made for earlier boxes.
  const auto across = [&](const ScreenBox& box) {
    const int64_t left = centre - half;
    return left + w > box.left - kClearMargin && left < box.right + kClearMargin;
  };
  if (boxes) {
    // Aside from (or above) the boxes it starts level with, where it
    // stays all its life.
    for (const ScreenBox& box : *boxes) {
      const int64_t top = int64_t{box.top} - kClearMargin,
                    bottom = int64_t{box.bottom} + kClearMargin;
      if (!across(box) || startBottom <= top || startTop >= bottom) continue;
      const int64_t left = centre - half;
      // For a box 100..200 across and 300..400 down, a 60 x 20 picture centred at 180 with startY
      // 310 needs 54 to the right, 114 to the left or a lift of 24. The lift wins and lowest
      // becomes 286.
      const int64_t toRight = box.right + kClearMargin - left;
      const int64_t toLeft = left + w - (box.left - kClearMargin);
      const int64_t lift = startBottom - top;
      int64_t best = -1;
      int choice = 0;
      const auto take = [&](int64_t move, bool fits, int which) {
        // On a tie the earlier candidate stays: right, then left, then lift. If none fits, choice
        // stays 0 and this box moves nothing.
        if (fits && (best < 0 || move < best)) best = move, choice = which;
      };
      take(toRight, left + toRight + w <= kRightLimit, 1);
      take(toLeft, left - toLeft >= kLeftLimit, 2);
      take(lift, top - h >= kTopLimit, 3);
      if (choice == 1) centre += toRight;
      if (choice == 2) centre -= toLeft;
      if (choice == 3) lowest = std::min(lowest, top - down);
    }
    // Under the boxes it rises towards.
    for (const ScreenBox& box : *boxes)
      if (across(box) && startTop >= int64_t{box.bottom} + kClearMargin)
        highest = std::max(highest, int64_t{box.bottom} + kClearMargin + up);
  }
  // Staying on the screen and under a panel wins over a lift.
  const int64_t y = std::max(std::min(int64_t{y0}, lowest), highest);
  return {static_cast<int32_t>(centre), static_cast<int32_t>(y)};
}

void cFlyingMessage::Draw(const MapDrawContext& context) {
  if (!context.target) return;
  CGraphFont* font = GetGameTextFont();
  const int32_t x0 = Map::ClampedSum(Map::RoundToInt(x_), context.dx);
  const int32_t y0 = Map::ClampedSum(Map::RoundToInt(y_), context.dy);
  // A message never started stands where it is.
  const float start = riseSpeed_ != 0.0f ? startY_ : y_;
  const int32_t startY = Map::ClampedSum(Map::RoundToInt(start), context.dy);
  const CSprite* picture = hasIcon_ ? icon_.GetSprite() : nullptr;
  // The text starts at the left end of the joint width: 30 of text and 20 of icon start it 25 left
  // of the centre, with the icon's point 10 right of it.
  const int32_t width = Map::ClampedSum(picture ? picture->GetWidth() : 0,
                                        GetTextWidth(font, text_.c_str(), kWholeText));
  const int32_t height = std::max(font ? GetFontHeight(font) : 0,
                                  picture ? static_cast<int32_t>(picture->GetHeight()) : 0);
  const IntPair at = PlaceClear(x0, y0, startY, width, height, context.covered);
  const int32_t centre = at.x;
  const int32_t alpha = Alpha();
  const uint32_t colour = static_cast<uint32_t>(alpha) << 24 | 0x00FFFFFFu;
  if (!text_.empty() && font) {
    const DrawState state = DrawState::Init(kOpModulate, kOpModulate, kOpDisable, kBlendAlpha);
    DrawFontText(state, font, Map::ClampedSum(centre, -(width / 2)), at.y, 1.0f, 1.0f,
                 text_.c_str(), colour, 1, -1, 0);
  }
  if (hasIcon_) {
    icon_.DrawScaledF(
        {static_cast<float>(Map::ClampedSum(centre, kIconOffset)), static_cast<float>(at.y)}, 1.0f,
        alpha);
  }
}

void* cFlyingMessage::FindInterface(NameId interfaceId) {
  // The cast comes before the conversion to void* because the interface is a second base, whose
  // address can differ from the object's.
  if (interfaceId == IFlyingMessage::kInterface) return static_cast<IFlyingMessage*>(this);
  return cObject::FindInterface(interfaceId);
}

}  // namespace Fx
