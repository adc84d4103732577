/*
 * Plays a short celebration over an upgraded building: a frame, level marks, an animation and a
 * particle effect. SetHidden(false) takes the mark count and starts everything together; Update
 * then fades the icon in, waits for the show timer, starts the fade out and hides the icon when
 * that ends. The position must be set before the show, because the effect receives it only then.
 */
#include "game/screens/icons/upgrade_trumpets.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/fx/simple_pyro.h"
#include "game/map/map.h"
#include "game/map/map_math.h"
#include "game/objects/buildings/building.h"

namespace Icon {

// Two marks stand at x -8 and 12, and a third goes above them at (2, -10). A count of 5 uses the
// row of three, and a mark past the row's end gets the last place.
IntPair cUpgradeTrumpets::MarkOffset(int32_t count, int32_t mark) {
  // Past three marks the three-mark row stands: nothing reads beyond it.
  static constexpr IntPair kOne[1] = {{2, -5}};
  static constexpr IntPair kTwo[2] = {{-8, -5}, {12, -5}};
  static constexpr IntPair kThree[3] = {{-8, -5}, {12, -5}, {2, -10}};
  const int32_t row = std::clamp(count, 1, 3);
  const int32_t i = std::clamp(mark, 0, row - 1);
  if (row == 1) return kOne[0];
  if (row == 2) return kTwo[i];
  return kThree[i];
}

cUpgradeTrumpets::cUpgradeTrumpets() {
  SetFlag(Map::kFlagClickable, false);
  SetFlag(Map::kFlagHidden, true);
  trumpetsFx_.reset(new FxManager::cSimplePyro(kEffectName));
}

// The copy makes its own effect: an effect belongs to one icon.
cUpgradeTrumpets::cUpgradeTrumpets(const cUpgradeTrumpets& source)
    : cIcon(source),
      fade_(source.fade_),
      alpha_(source.alpha_),
      fadeFrom_(source.fadeFrom_),
      fadeTo_(source.fadeTo_),
      fadeRate_(source.fadeRate_),
      showTimer_(source.showTimer_),
      markCount_(source.markCount_) {
  trumpetsFx_.reset(new FxManager::cSimplePyro(kEffectName));
}

Map::ObjectPtr cUpgradeTrumpets::Clone() const {
  Map::ObjectPtr copy(new cUpgradeTrumpets(*this));
  copy->SetFlag(Map::kFlagHeapOwned, true);
  return copy;
}

// Serves both directions: from 255 to 0 the rate is negative, so Update can add it either way.
void cUpgradeTrumpets::StartFade(float from, float to) {
  fadeFrom_ = from;
  fadeTo_ = to;
  fadeRate_ = (to - from) / static_cast<float>(kFadeMs);
  alpha_ = from;
  fade_.StartPeriod(kFadeMs);
}

void cUpgradeTrumpets::SetHidden(bool hidden) {
  if (hidden) {
    SetFlag(Map::kFlagHidden, true);
    // The effect has its own running state, so setting the hidden flag does not stop it.
    if (trumpetsFx_) trumpetsFx_->Stop(false);
    return;
  }
  const cMap* map = GetMap();
  const auto* building = map && parentId_ != -1
                             ? dynamic_cast<const Map::cBuilding*>(map->FindById(parentId_))
                             : nullptr;
  // Upgrade level 0 gives one mark, as does a missing building. The count is taken once and stays
  // fixed for the whole show.
  markCount_ = (building ? building->upgradeLevel : 0) + 1;
  StartFade(0.0f, 255.0f);
  showTimer_.StartPeriod(kShowMs);
  if (trumpetsFx_) {
    const IntPair at = GetIntPosition();
    trumpetsFx_->SetPosition(static_cast<float>(at.x), static_cast<float>(at.y));
    trumpetsFx_->Start();
  }
  // Starts the animation from its beginning, so a second show does not go on from where the first
  // one ended.
  GetAnimation(1).Timer().Restart();
  SetFlag(Map::kFlagHidden, false);
}

void cUpgradeTrumpets::SetPositionFromPoint(IntPair point) {
  cIcon::SetPositionFromPoint(ClampToScreen(point.x, point.y));
}

bool cUpgradeTrumpets::Animate(int32_t dt) {
  Core::cAnimation& trumpets = GetAnimation(1);
  // Only slot 1 is advanced here; without the loop flag its timer is not restarted at the end.
  if (trumpets.Timer().Update(dt) && (trumpets.GetFlags() & Core::cAnimation::isLoop) != 0)
    trumpets.Timer().Restart();
  return false;
}

bool cUpgradeTrumpets::Update(int32_t dt) {
  if (!fade_.IsFinished()) {
    alpha_ += static_cast<float>(dt) * fadeRate_;
    if (fade_.Update(dt)) {
      alpha_ = fadeTo_;
      // Only the end of the fade out, at 0, falls below 10; the fade in ends at 255. The flag must
      // be set in this same step, because DrawAlpha returns 255 once the fade is finished and the
      // icon would flash up again.
      if (alpha_ < 10.0f) SetFlag(Map::kFlagHidden, true);
    }
  }
  // Comes after the fade step, so a fade out begun here starts at the full 255 and loses nothing
  // to this dt.
  if (showTimer_.Update(dt)) {
    StartFade(255.0f, 0.0f);
    if (trumpetsFx_) trumpetsFx_->Stop(false);
  }
  if (trumpetsFx_) trumpetsFx_->Update(static_cast<float>(dt));
  return cIcon::Update(dt);
}

int cUpgradeTrumpets::DrawAlpha() const {
  if (fade_.IsFinished()) return 255;
  return std::clamp(static_cast<int>(alpha_), 0, 255);
}

void cUpgradeTrumpets::Draw(const MapDrawContext& context) {
  if (!context.target || IsHidden()) return;
  // The draw order is the stacking order: the effect at the back, then the frame, the marks and
  // the animation on top.
  if (trumpetsFx_) trumpetsFx_->Draw();
  const int alpha = DrawAlpha();
  const IntPair point{Map::RoundToInt(GetX() + static_cast<float>(context.dx)),
                      Map::RoundToInt(GetY() + static_cast<float>(context.dy))};
  GetAnimation(0).DrawScaledXY({point.x, point.y}, alpha, 1.0f, 1.0f);
  Core::cAnimation& mark = GetAnimation(2);
  // The limited count picks the row as well as ending the loop, so the marks drawn fit the row's
  // places.
  const int32_t marks = std::min(markCount_, 3);
  for (int32_t i = 0; i < marks; ++i) {
    const IntPair offset = MarkOffset(marks, i);
    mark.DrawScaledXY({Map::ClampedSum(point.x, offset.x), Map::ClampedSum(point.y, offset.y)},
                      alpha, 1.0f, 1.0f);
  }
  const IntPair delta = GetAnimationDelta(1);
  GetAnimation(1).DrawScaledXY(
      {Map::ClampedSum(point.x, delta.x), Map::ClampedSum(point.y, delta.y)}, alpha, 1.0f, 1.0f);
}

bool cUpgradeTrumpets::RequestOperation(bool) {
  return false;
}

}  // namespace Icon
