#pragma once
// The sprite window: the picture of its current state with its text over it.
// It is the engine's plain button and the base of every other widget here:
// a window in state 2 (active) that gets Enter, or the left button over it,
// goes to state 3 (press); the matching key-up returns it to state 2 and,
// when it was Enter or the button is released over the window, reports a
// click to its listener.
//
// Main thread only.
#include <cstdint>

#include "engine/render/draw/draw_state.h"
#include "engine/ui/ui_wnd.h"

// The state of every widget sprite and text draw: source-alpha blending; the
// texture as it is when the colour is exactly white, else multiplied by it.
DrawState WidgetDrawState(uint32_t colour);
// The nearest integer, halves away from zero; NaN gives 0 and values beyond
// the int range its ends.
int RoundToInt(float value);

class UIWndSprite : public UIWnd {
 public:
  // Reads "xsSpr", "ysSpr" (0: the sprite's own size), "xalignSpr" and
  // "yalignSpr" (below 0 left or top, 0 centred, above 0 right or bottom;
  // default -1) after the base keys.
  void LoadFromIni(const char* iniFile, const char* section, bool reload) override;
  // Hidden or in edit mode: 0. Presses in state 2 (see above).
  int OnKeyDown(uint32_t key, int64_t lParam) override;
  // Releases a press; in edit mode the children and then the edit keys
  // (edit_keys.h) have the key-up.
  int OnKeyUp(uint32_t key, int64_t lParam) override;
  // Inside the effect: the state sprite, the text, then the children from
  // the first to the last (the last ends on top). Result 0.
  int Draw() override;
  const char* GetTypeName() const override { return "sprite"; }

  // The sprite of the current state, placed and sized by the sprite keys
  // and mirrored by the flip bits; the outline in bounds mode.
  virtual void DrawSprite();
  // The text, cut into lines at every "<>"; lines stand two line heights
  // apart. Nothing without a font.
  virtual void DrawText();
  // The text the draws show: the window's own.
  virtual const char16_t* GetText();

  // Where DrawSprite puts the state sprite: left, top and the signed size
  // (negative when mirrored). False when the state has no sprite.
  bool StateSpriteRect(int* left, int* top, int* w, int* h) const;

  int16_t xsSpr = 0, ysSpr = 0;  // the drawn size of the state sprite, 0 for its own
  int8_t xalignSpr = -1, yalignSpr = -1;
  // A state for subclasses that draw with one kept state; this class's draws
  // build theirs from the colour each time.
  DrawState drawState = DrawState::Init(2, 2, 1, kBlendAlpha);

 protected:
  // The sprite in slot `firstSlot` + state; null for states above 3, which
  // SetState lets through.
  CSprite* StateSprite(int firstSlot = 0) const;
  // The flip bits of the current state.
  bool FlipX() const;
  bool FlipY() const;
  // The glyph page of the text: state plus select, modulo 4.
  int GlyphPage() const;
  // Whether the pointer packed in lParam is over the window (HitTest).
  bool PointerInside(int64_t lParam);
  // The state sprite at its own size at (x, y), or at a negative xs or ys
  // when set, mirrored by the flip bits; then the outline in bounds mode.
  void DrawStateSpriteOwnSize();
};
