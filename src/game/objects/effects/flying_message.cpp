#include "game/objects/effects/flying_message.h"

#include <algorithm>

#include "engine/anim/animation_manager.h"
#include "engine/render/font_text.h"
#include "engine/render/graph_font.h"
#include "engine/render/sprite.h"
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
  text_ = text ? std::u16string(text).substr(0, kMaxText) : std::u16string();
  hasIcon_ = !text_.empty() && icon;
  if (hasIcon_) {
    icon_.Assign(*icon);
  } else {
    icon_.Release();
  }
  holdTimer_.StartPeriod(kHoldMs);
  fade_.Start(kFadeMs, 255.0f, 0.0f);
  fade_.timer.Stop();
  riseSpeed_ = kRiseSpeed;
}

void cFlyingMessage::SetMessage(const char16_t* text, const char* iconAnimation) {
  pendingText_ = text ? text : u"";
  pendingIcon_ = iconAnimation ? iconAnimation : "";
}

void cFlyingMessage::StartMessage() {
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
  return std::clamp(Map::RoundToInt(fade_.value), 0, 255);
}

int32_t cFlyingMessage::CentreOnScreen(int32_t x0, int32_t width) {
  const int32_t half = width / 2;
  if (int64_t{x0} + half > kRightLimit) return kRightLimit - half;
  if (int64_t{x0} - half < kLeftLimit) return half + kLeftLimit;
  return x0;
}

void cFlyingMessage::Draw(const MapDrawContext& context) {
  if (!context.target) return;
  CGraphFont* font = GetGameTextFont();
  const int32_t x0 = Map::ClampedSum(Map::RoundToInt(x_), context.dx);
  const int32_t y0 = Map::ClampedSum(Map::RoundToInt(y_), context.dy);
  const CSprite* picture = hasIcon_ ? icon_.GetSprite() : nullptr;
  const int32_t width = Map::ClampedSum(picture ? picture->GetWidth() : 0,
                                        GetTextWidth(font, text_.c_str(), kWholeText));
  const int32_t centre = CentreOnScreen(x0, width);
  const int32_t alpha = Alpha();
  const uint32_t colour = static_cast<uint32_t>(alpha) << 24 | 0x00FFFFFFu;
  if (!text_.empty() && font) {
    const DrawState state = DrawState::Init(kOpModulate, kOpModulate, kOpDisable, kBlendAlpha);
    DrawFontText(state, font, Map::ClampedSum(centre, -(width / 2)), y0, 1.0f, 1.0f, text_.c_str(),
                 colour, 1, -1, 0);
  }
  if (hasIcon_) {
    icon_.DrawScaledF(
        {static_cast<float>(Map::ClampedSum(centre, kIconOffset)), static_cast<float>(y0)}, 1.0f,
        alpha);
  }
}

void* cFlyingMessage::FindInterface(NameId interfaceId) {
  if (interfaceId == IFlyingMessage::kInterface) return static_cast<IFlyingMessage*>(this);
  return cObject::FindInterface(interfaceId);
}

}  // namespace Fx
