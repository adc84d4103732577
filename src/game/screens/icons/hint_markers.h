#pragma once
// Two small map objects that point the player at things on the map.
//
// Icon::cObjectHintMarker (type "icon", subType "objectHintMarker"): one per
// map. A bobbing arrow beside each object it was asked to point at, for
// 3000 ms. Objects wanting attention ask with force and are pointed at at
// once; the game rules ask without force, and only the third request for
// the same object starts the arrow, so a single refused order does not
// nag. A record is forgotten when its arrow ends.
//
// Icon::cFocusMarker (type "icon", subType "focusMarker"): the pulsing
// marker under a selected worked-on object; its parent shows and hides it,
// and its picture follows the parent's operation state.
//
// Both hold their targets by id. Main thread only.
#include <cstdint>
#include <vector>

#include "engine/anim/interpolators.h"
#include "engine/anim/period_timer.h"
#include "game/map/map_interfaces.h"
#include "game/map/map_object.h"

namespace Icon {

class cObjectHintMarker : public Map::cObject, public IObjectHintMarker {
 public:
  static constexpr const char* kArrowAnimation = "ObjectHint_Arrow";
  static constexpr int32_t kShowMs = 3000;
  static constexpr int32_t kBobMs = 2000;
  static constexpr float kBobTurn = 6.28318f;
  static constexpr float kAmplitude = 30.0f;
  static constexpr int32_t kLayer = 100;
  // Left of this screen x the arrow stands right of its object.
  static constexpr int32_t kScreenMiddle = 512;

  struct Target {
    int32_t refCount = 0;
    int32_t objectId = -1;
    int32_t x = 0;
    int32_t y = 0;
    cPeriodTimer timer;  // running while the arrow shows
  };

  // Layer 100, the arrow animation current, shown, neither clickable nor
  // saved, bobbing.
  cObjectHintMarker();

  // IObjectHintMarker. Without force the third request for an object
  // starts its arrow; with force the request does. A request for an object
  // not in the map starts nothing.
  bool AddTarget(int32_t objectId, bool force) override;

  // The records' timers (a record whose arrow ends is dropped), the bob,
  // then the base.
  bool Animate(int32_t dt) override;
  // Never removed: false.
  bool Update(int32_t dt) override;
  // The arrow beside each pointed object, towards the screen's middle.
  void Draw(const MapDrawContext& context) override;
  Map::ObjectPtr Clone() const override;
  void* FindInterface(NameId interfaceId) override;

  const std::vector<Target>& Targets() const { return targets_; }
  const cRampTimer& Bob() const { return bob_; }

 protected:
  cObjectHintMarker(const cObjectHintMarker& source) = default;

 private:
  // Takes the object's position and starts the record's arrow; false when
  // the object is not in the map.
  bool StartArrow(Target& target);

  std::vector<Target> targets_;
  cRampTimer bob_;
  float amplitude_ = kAmplitude;
};

class cFocusMarker : public Map::cObject {
 public:
  static constexpr int32_t kPulseMs = 1000;
  static constexpr float kPulseTurn = 3.14f;
  static constexpr float kPulseAmplitude = 0.1f;
  // The state that draws nothing.
  static constexpr int32_t kNoState = 4;

  // Hidden, neither clickable nor saved, drawing nothing until a state.
  cFocusMarker();

  // The base record, then isSmall (int), scale (float), isGreen and
  // isSaveble (a byte each).
  bool LoadBinary(BinReader& reader) override;
  // The base keys, then isSmall, scale, isGreen and isSaveble.
  bool LoadFromIni(const char* file, const char* section) override;
  void SaveBinary(BinWriter& writer) override;
  void SaveToIni(const char* file) override;
  // Keeps isSmall and the scale; no state.
  Map::ObjectPtr Clone() const override;
  // The base's linking, then the pulse starts.
  void AfterLoad() override;
  // The base's removal fade, then, while shown, the parent's operation
  // state. Always false.
  bool Update(int32_t dt) override;
  // The base, then the pulse.
  bool Animate(int32_t dt) override;
  // Slot `state` (0..3 only) scaled down by the pulse.
  void Draw(const MapDrawContext& context) override;
  // Never an order.
  bool RequestOperation(bool byPlayer) override;

  bool IsSmall() const { return isSmall_; }
  int32_t State() const { return state_; }
  float Scale() const { return scale_; }
  const cRampTimer& Pulse() const { return pulse_; }
  // The scale both axes are drawn at now.
  float DrawScale() const;

 protected:
  cFocusMarker(const cFocusMarker& source);

 private:
  // A scale that is not a positive number draws at 1.0.
  static float SaneScale(float scale);

  bool isSmall_ = false;
  int32_t state_ = kNoState;
  float scale_ = 1.0f;
  cRampTimer pulse_;
  float pulseAmplitude_ = kPulseAmplitude;
};

}  // namespace Icon
