#pragma once
// Fx::cFlyingMessage ("fx"/"flyingMessage"): the short text, or "+5" beside
// a resource icon, that rises from a map object when something happens
// there and fades away. The game model makes one through the factory for
// each such moment (ShowFlyingMessage), starts it and adds it to the map;
// it removes itself once faded.
//
// Life: started -> rising, fully visible for 1000 ms -> fading over 2000
// ms, still rising -> deleted; 1.5 pixels up per 25 ms step, 180 pixels in
// all. A message that was never started (one placed in a map file) stands
// still and stays. It is drawn whole on the screen and clear of what the
// screen draws over the map (the HUD's panels): it stops rising under a
// panel it rises towards, and one that starts beside a panel stands aside
// from it, or above it, for its whole life (where it is drawn changes only
// the picture; the message itself rises as ever). Main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/anim/animation.h"
#include "engine/anim/interpolators.h"
#include "engine/anim/period_timer.h"
#include "engine/core/base/int_pair.h"
#include "game/map/map_interfaces.h"
#include "game/map/map_object.h"

namespace Fx {

class cFlyingMessage : public Map::cObject, public IFlyingMessage {
 public:
  static constexpr int32_t kLayer = 100;
  static constexpr size_t kMaxText = 50;
  static constexpr int32_t kHoldMs = 1000;
  static constexpr int32_t kFadeMs = 2000;
  static constexpr float kRiseSpeed = -1.5f;
  // The text keeps clear of the screen's sides; the icon stands right of
  // the centre.
  static constexpr int32_t kRightLimit = 1004;
  static constexpr int32_t kLeftLimit = 20;
  static constexpr int32_t kIconOffset = 10;
  static constexpr int32_t kTopLimit = 4;
  static constexpr int32_t kBottomLimit = 764;
  static constexpr int32_t kClearMargin = 4;

  // Layer 100, neither clickable nor saved, timers stopped.
  cFlyingMessage();
  ~cFlyingMessage() override;

  // The text (at most 50 characters; null: empty) and, with a text, the
  // icon (null: none); the hold starts, the fade waits, the rise begins.
  void Start(const char16_t* text, const Core::cAnimation* icon);

  // IFlyingMessage: the icon by its catalogue name.
  void SetMessage(const char16_t* text, const char* iconAnimation) override;
  void StartMessage() override;

  // The base record (a message has no fields of its own in the files).
  bool LoadBinary(BinReader& reader) override;
  bool LoadFromIni(const char* file, const char* section) override;
  // Rises, holds, fades; true once deleted.
  bool Update(int32_t dt) override;
  // The text in the game's text font and the icon, white at the fade's
  // alpha, kept clear of the screen's sides.
  void Draw(const MapDrawContext& context) override;
  void* FindInterface(NameId interfaceId) override;

  // Where the text of `width` pixels anchored at x0 is centred.
  static int32_t CentreOnScreen(int32_t x0, int32_t width);
  // A message's picture `width` x `height` (its text centred on y) where
  // it is drawn: its centre x from the anchor x0 kept off the screen's
  // sides (CentreOnScreen), its middle y from y0; then inside the screen's
  // height and clear of the boxes: of a box it started below (its middle at
  // startY then) it stops under it, of one it started level with it stands
  // aside (the nearer way) or lifts above it, whichever moves it less, and
  // one it started above it leaves. The margin keeps it off each box.
  static IntPair PlaceClear(int32_t x0, int32_t y0, int32_t startY, int32_t width, int32_t height,
                            const std::vector<ScreenBox>* boxes);

  const std::u16string& Text() const { return text_; }
  bool HasIcon() const { return hasIcon_; }
  const Core::cAnimation& Icon() const { return icon_; }
  // 255 down to 0.
  int32_t Alpha() const;
  bool IsFading() const { return !fade_.timer.IsFinished(); }

 private:
  std::u16string text_;
  float riseSpeed_ = 0.0f;
  // Where it stood when started.
  float startY_ = 0.0f;
  cRampTimer fade_;
  cPeriodTimer holdTimer_;
  Core::cAnimation icon_;
  bool hasIcon_ = false;
  // SetMessage's text and icon, until StartMessage.
  std::u16string pendingText_;
  std::string pendingIcon_;
};

}  // namespace Fx
