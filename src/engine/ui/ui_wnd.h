#pragma once
// The window: the base of every element on the screen, from the root window
// and the screens to each button and text. A window is a node of a tree: it
// owns its children, knows its parent as its listener, keeps a position and
// size in logical screen pixels, a state, a text, a font, up to twelve
// sprites, a colour and an optional appear or disappear effect, and loads all
// of that from one section of an ini file.
//
// Input reaches a window through its parent and goes on to its active child
// only; clicks climb the other way, from the pressed child through the
// listeners until a window that knows the sender by name acts on it.
//
// The integer results of the operations: non-zero means the input was used,
// or that the caller must stop its loop over the children. A window that
// replaces or destroys itself inside an operation returns non-zero and
// touches nothing afterwards (see ui_root.h for when it is deleted).
//
// Main thread only.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CSprite;
class CGraphFont;
class UIWndEffect;

// Window states: ignore (never chosen), normal, active (hovered or selected by
// keys), press.
inline constexpr int kWndStateIgnore = 0;
inline constexpr int kWndStateNormal = 1;
inline constexpr int kWndStateActive = 2;
inline constexpr int kWndStatePress = 3;

// Bits of UIWnd::flags.
inline constexpr uint8_t kWndFlagHidden = 0x01;
inline constexpr uint8_t kWndFlagSelectMask = 0x06;  // the select value 0 to 3, shifted by 1
inline constexpr uint8_t kWndFlagEditSelected = 0x08;

// How a layout loader placed the window (screen_layout.h): its file position
// as it is, or an offset from the parent's position, or from a dock point of
// the parent. The edit tools write positions back the same way.
inline constexpr uint8_t kPlacedAbsolute = 0;
inline constexpr uint8_t kPlacedOffset = 1;
inline constexpr uint8_t kPlacedDocked = 2;

// Sprite slots 0 to 3 hold the sprites of the four states; 4 to 11 are free
// for the subclasses.
inline constexpr int kWndSpriteSlots = 12;
// Longest window name and state sound name, in bytes.
inline constexpr size_t kWndNameLength = 23;
inline constexpr size_t kWndSoundNameLength = 15;
// Longest window text, in UTF-16 units.
inline constexpr size_t kWndTextLength = 65535;

// Codes of OnValueChange: a drag or step begins, the value changes, it ends.
inline constexpr int kValueChangeBegin = 256;
inline constexpr int kValueChange = 0;
inline constexpr int kValueChangeEnd = 257;

// Outline colours of the bounds display.
inline constexpr uint32_t kBoundsColour = 0xFFFF00FF;
inline constexpr uint32_t kBoundsEditSelectedColour = 0xFFFFFFFF;

class UIWnd {
 public:
  // State normal, visible, white, no children, no active child.
  UIWnd();
  UIWnd(const UIWnd&) = delete;
  UIWnd& operator=(const UIWnd&) = delete;
  // Releases the sprites, destroys every child (depth first), releases the
  // font, leaves the input list and, when it is the root, the root reference.
  virtual ~UIWnd();

  // Subclasses load their own keys here; the base runs LoadFromIni.
  virtual void Load(const char* iniFile, const char* section);
  // The base keys of the section (ui_wnd.cpp lists them). With `reload` the
  // position comes from the file only as the loaded position, and the size,
  // the name and the effect stay.
  virtual void LoadFromIni(const char* iniFile, const char* section, bool reload);
  // Keys and mouse buttons (codes 1, 2, 4, the pointer packed in lParam).
  virtual int OnKeyDown(uint32_t key, int64_t lParam);
  virtual int OnKeyUp(uint32_t key, int64_t lParam);
  virtual int OnChar(uint32_t code, int64_t lParam);
  // Moves the children by the same delta, then the window itself. Result 0.
  virtual int MoveBy(int dx, int dy);
  // wParam: the buttons held (1 the left button alone); lParam: the pointer.
  // The base result is always 0.
  virtual int OnMouseMove(uint64_t wParam, int64_t lParam);
  // Starts the window's animation; the base hands it to the active child.
  virtual int Start(int a, int b, int c);
  // A click of `sender` climbing the tree; the base hands it to the listener.
  virtual int OnClick(UIWnd* sender);
  // A value change of `sender` (kValueChange* codes), climbing the same way.
  virtual int OnValueChange(UIWnd* sender, int code);
  // The active child changed; the base tells every child.
  virtual void UpdateSelection();
  // Reads the base keys again from the file and section it was loaded from.
  virtual void Reload();
  // `elapsedMs` of logic time; non-zero stops the caller's loop.
  virtual int Update(int elapsedMs);
  // Non-zero stops the caller's loop.
  virtual int Draw();
  // The window becomes the last child, the active child, takes this window
  // as its listener and its font. Returns it (null for null).
  virtual UIWnd* AddChild(UIWnd* window);
  // Takes every entry equal to the window out of the list and destroys the
  // window (null: nothing).
  virtual void RemoveChild(UIWnd* window);
  virtual void Reset();
  virtual bool HitTest(int px, int py);
  virtual void SetValue(float value);
  virtual float GetValue();
  // 0 clears the listener's active child when it is this window; plays the
  // state sound of the change.
  virtual void SetState(int newState);
  // At most kWndTextLength units are kept.
  virtual void SetText(const char16_t* text);
  virtual void SetTextUtf8(const char* text);
  virtual void GetPosition(int* outX, int* outY);
  // Moves to the point; each child moves by the same delta.
  virtual void MoveTo(int px, int py);
  virtual int OnMouseWheel(float notches, uint64_t wParam, int64_t lParam);
  virtual const char* GetTypeName() const;

  // The first child whose name equals `name` without regard to ASCII case.
  UIWnd* FindChild(const char* name) const;
  // The child list: entries up to the first null are the children, entries
  // after it are free. ChildAt grows the
  // storage to index + 10 when the index is at or beyond its last entry, so
  // the returned slot can be written; a negative index gives a null slot
  // whose writes are forgotten.
  UIWnd*& ChildAt(int index);
  // The entry at the index without growing; null outside the storage.
  UIWnd* PeekChild(int index) const;
  int GetChildCount() const;
  // Entries in the storage, free ones included.
  int ChildStorageSize() const { return static_cast<int>(children_.size()); }
  // The child at activeChild, or null.
  UIWnd* ActiveChild() const { return PeekChild(activeChild); }

  const std::string& GetName() const { return name_; }
  // Cut to kWndNameLength bytes at a whole UTF-8 character.
  void SetName(const char* name);
  void SetIniFile(const char* file);
  const std::u16string& Text() const { return text_; }
  // The text as UTF-8 into the buffer (capacity in bytes, terminator included).
  void GetTextUtf8(char* buffer, size_t capacity) const;
  // Formats at most 255 bytes (cut at a whole character), then SetTextUtf8.
  void SetTextF(const char* format, ...) __attribute__((format(printf, 2, 3)));

  // The colour (or only its alpha) of this window and every child below it.
  void SetColor(uint32_t argb);
  void SetAlpha(int alpha);
  // sndNormalActive from state 1 to 2, sndActivePress from 2 to 3, else none.
  void PlayStateSound(int oldState, int newState);

  // Joins or leaves the input list (ui_input.h).
  void CaptureInput();
  void ReleaseInput();

  // Selection of the active child (ui_selection.cpp). SelectChild looks for
  // a child in state 1 from `index` on, stepping by `direction` (0: towards
  // the index from the active child), wrapping; the found child becomes
  // active (state 2). SelectChildAt selects the child under the packed point
  // and keeps the selection when no child is under it.
  void SelectChild(int index, int direction);
  void SelectChildAt(int64_t point);

  // Takes every entry equal to the window out of the child list without
  // destroying it; the window keeps its listener. The active index is brought
  // back into range, and UpdateSelection runs when the active child changed.
  void DetachChild(UIWnd* window);

  bool IsHidden() const { return (flags & kWndFlagHidden) != 0; }
  void SetHidden(bool hidden);
  int GetSelect() const { return (flags & kWndFlagSelectMask) >> 1; }
  // The value modulo 4.
  void SetSelect(int value);
  bool IsEditSelected() const { return (flags & kWndFlagEditSelected) != 0; }
  // The effect gate: the window has an effect that is not applied now, so it
  // takes every input without passing it on.
  bool EffectBlocksInput() const;
  // True once the window was destroyed inside a dispatch, update or draw and
  // waits to be deleted (ui_root.h).
  bool IsDestroyPending() const { return destroyPending_; }

  // The window record. Positions and sizes are logical screen pixels; a
  // negative size counts by its magnitude in hit tests and mirrors a
  // stretched sprite.
  std::string iniFile;  // the file and section last loaded from
  std::string section;
  UIWnd* listener = nullptr;  // the parent; not owned
  int activeChild = -1;       // index in the child list, -1 for none
  int16_t x = 0, y = 0;
  int16_t loadedX = 0, loadedY = 0;  // the position as last read from the file
  int16_t xs = 0, ys = 0;
  uint8_t state = kWndStateNormal;
  int8_t xalign = 0, yalign = 0;  // below 0 left (top), 0 centre, above 0 right (bottom)
  uint8_t flip = 0;               // bit n mirrors the state-n sprite across, bit n + 4 down
  std::array<CSprite*, kWndSpriteSlots> sprites{};  // owned references
  CGraphFont* font = nullptr;                       // an owned reference, or null
  int32_t clock = 0;                                // milliseconds updated while visible
  std::string sndNormalActive, sndActivePress;
  uint8_t flags = 0;
  uint8_t placement = kPlacedAbsolute;
  uint32_t colour = 0xFFFFFFFF;
  std::unique_ptr<UIWndEffect> effect;

 protected:
  // Empties the child list without destroying anyone: for windows whose list
  // holds references they do not own.
  void ClearChildList();
  // The effect transform around the children when the effect is applied;
  // returns whether a transform was pushed (to be popped with PopEffect).
  bool PushEffect();
  static void PopEffect(bool pushed);
  // The window outline in bounds mode.
  void DrawBounds();

 private:
  friend void UIDestroyWindow(UIWnd* window);
  friend void MoveChildToSlot2(UIWnd* parent, UIWnd* child);

  // Writes the window into the first free entry and keeps a null at the end.
  void ChildListAppend(UIWnd* window);
  // Brings activeChild back into range after entries moved; `remembered` was
  // the active child before.
  void FixActiveChild(UIWnd* remembered);

  std::u16string text_;
  std::string name_;
  std::vector<UIWnd*> children_;   // always ends with a null entry
  UIWnd* scratchChild_ = nullptr;  // the slot ChildAt gives for negative indexes
  bool destroyPending_ = false;
};
