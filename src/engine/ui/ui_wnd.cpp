/*
 * Gives a tree node its default behaviour: loading from an ini section, passing input on,
 * updating, drawing and keeping the child list. The input handlers ask the effect gate first and
 * then forward to the active child, or, for keys and the wheel in edit mode, to the children in
 * turn. Update advances the clock that the gate and the effect transform both read. Update and
 * Draw go from the last child to the first, so child 0 is drawn on top. The first null entry ends
 * the list for these loops, while the destructor goes through the whole storage.
 */
#include "engine/ui/ui_wnd.h"

#include <algorithm>
#include <cstdarg>
#include <cstdlib>
#include <utility>

#include "engine/core/base/text.h"
#include "engine/core/base/utf.h"
#include "engine/core/files/ini_cache.h"
#include "engine/core/files/log.h"
#include "engine/core/sound/sound.h"
#include "engine/core/sound/sound_calls.h"
#include "engine/render/draw/draw_calls.h"
#include "engine/render/draw/draw_capture.h"
#include "engine/render/draw/transform.h"
#include "engine/render/fonts/font_manager.h"
#include "engine/render/sprites/sprite_registry.h"
#include "engine/ui/ui_effect.h"
#include "engine/ui/ui_ini.h"
#include "engine/ui/ui_input.h"
#include "engine/ui/ui_modes.h"
#include "engine/ui/ui_root.h"
#include "platform/window/input_codes.h"

namespace {

// Bytes of formatted text SetTextF keeps.
constexpr size_t kTextFormatLimit = 255;

// Indexed by window state, so the order must follow kWndStateIgnore to kWndStatePress. Each text
// is an ini key and also the start of the _alpha, _flip_x and _flip_y keys.
constexpr const char* kStateKeys[4] = {"ignore", "normal", "active", "press"};

// The range is applied before the narrowing: 40000 becomes 32767 instead of wrapping to -25536.
int16_t ReadInt16(const char* file, const char* section, const char* key) {
  return static_cast<int16_t>(ReadIniIntInRange(file, section, key, 0, INT16_MIN, INT16_MAX));
}

int8_t ReadInt8(const char* file, const char* section, const char* key) {
  return static_cast<int8_t>(ReadIniIntInRange(file, section, key, 0, INT8_MIN, INT8_MAX));
}

// Clock arithmetic that stops at the largest value instead of wrapping.
int32_t AddClock(int32_t clock, int elapsed) {
  // Widened before adding, since a 32-bit sum would overflow before the clamp saw it: 2147483600 +
  // 100 ends at 2147483647.
  const int64_t sum = static_cast<int64_t>(clock) + elapsed;
  return static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

}  // namespace

// One null entry from the start, so the list has its end mark before the first child comes.
UIWnd::UIWnd() : children_(1, nullptr) {}

// Virtual calls made here, RemoveChild among them, run this class's versions, because the subclass
// part is already gone. A subclass whose list holds windows it does not own must empty it with
// ClearChildList first, or they are destroyed here.
UIWnd::~UIWnd() {
  // Also for windows deleted without UIDestroyWindow.
  UIForgetInReferenceLists(this);
  for (CSprite*& sprite : sprites) {
    ReleaseSprite(sprite);
    sprite = nullptr;
  }
  while (UIWnd* first = PeekChild(0)) RemoveChild(first);
  // Entries left behind a hole are owned as well.
  for (UIWnd*& child : children_) {
    // The slot is emptied before the call, which may delete the child at once.
    if (UIWnd* orphan = std::exchange(child, nullptr)) UIDestroyWindow(orphan);
  }
  ReleaseFont(font);
  font = nullptr;
  effect.reset();
  UIRemoveInputWindow(this);
  if (UIGetRootWindow() == this) UISetRootWindow(nullptr);
}

void UIWnd::Load(const char* iniFile, const char* section) {
  LoadFromIni(iniFile, section, false);
}

void UIWnd::LoadFromIni(const char* file, const char* sectionName, bool reload) {
  // Copies first: the arguments may be this window's own fields.
  const std::string f = file ? file : "";
  const std::string s = sectionName ? sectionName : "";
  iniFile = f;
  section = s;
  const char* F = f.c_str();
  const char* S = s.c_str();
  // The section becomes the name that FindChild compares; a null section leaves the old name.
  if (!reload && sectionName) SetName(S);

  loadedX = ReadInt16(F, S, "x");
  loadedY = ReadInt16(F, S, "y");
  if (!reload) {
    x = loadedX;
    y = loadedY;
    xs = ReadInt16(F, S, "xs");
    ys = ReadInt16(F, S, "ys");
  }
  const std::u16string caption = GetIniText(F, S, "name", u"");
  // A reload without a caption keeps the text, which code may have set since; a first load without
  // one clears it.
  if (!reload || !caption.empty()) SetText(caption.c_str());
  SetSelect(GetIniInt(F, S, "select", 0));
  xalign = ReadInt8(F, S, "xalign");
  yalign = ReadInt8(F, S, "yalign");

  for (int n = 0; n < 4; ++n) {
    const std::string spriteName = ReadIniText(F, S, kStateKeys[n]);
    if (spriteName.empty()) continue;
    const std::string key = kStateKeys[n];
    const std::string alphaName = ReadIniText(F, S, (key + "_alpha").c_str());
    // The new reference first: a reload that names the same sprite keeps it
    // loaded instead of freeing and reading it again.
    CSprite* sprite = GetSprite(spriteName.c_str(), alphaName.c_str());
    ReleaseSprite(std::exchange(sprites[n], sprite));
    // For press, n is 3: flip_x sets 0x08 and flip_y sets 0x80, the top bit of the byte.
    if (GetIniInt(F, S, (key + "_flip_x").c_str(), 0) == 1) flip |= static_cast<uint8_t>(1 << n);
    if (GetIniInt(F, S, (key + "_flip_y").c_str(), 0) == 1) {
      flip |= static_cast<uint8_t>(1 << (n + 4));
    }
    if (sprite) {
      // A size of 0 means the sprite's own. Width and height are filled separately, so xs = 200
      // with no ys keeps 200 and takes only the height. Once filled, a size is not changed by the
      // sprites of later states.
      if (xs == 0) xs = sprite->GetWidth();
      if (ys == 0) ys = sprite->GetHeight();
    }
  }

  sndNormalActive = CutUtf8(ReadIniText(F, S, "sndNormalActive"), kWndSoundNameLength);
  sndActivePress = CutUtf8(ReadIniText(F, S, "sndActivePress"), kWndSoundNameLength);

  const std::string fontName = ReadIniText(F, S, "font");
  // GetFont runs as part of the argument, so the new font is in place before the old one is
  // released. Without a font key the window keeps what it has, such as the font AddChild passed
  // down.
  if (!fontName.empty())
    ReleaseFont(std::exchange(font, GetFont(fontName.c_str(), nullptr, nullptr)));

  const std::string effectSection = ReadIniText(F, S, "effect");
  // The key names another section of the same file. The clock is not reset here, so the effect is
  // measured against the time the window has already counted.
  if (!reload && !effectSection.empty()) {
    effect = std::make_unique<UIWndEffect>();
    effect->Load(F, effectSection.c_str());
  }
}

int UIWnd::OnKeyDown(uint32_t key, int64_t lParam) {
  if (EffectBlocksInput()) return 1;
  // Each child gets the key here and its result is dropped, so one child cannot keep it from the
  // next. OnKeyUp and OnMouseWheel differ: they go from the last child and stop at the first that
  // uses the input.
  if (UIIsEditMode()) {
    for (int i = 0; i < GetChildCount(); ++i) {
      if (UIWnd* child = PeekChild(i)) child->OnKeyDown(key, lParam);
    }
    return 0;
  }
  // A mouse press goes to the child under the pointer: the hover that would
  // have chosen it may never have come (the screen appeared under a pointer
  // that has not moved since).
  if (key == platform::kKeyMouseLeft || key == platform::kKeyMouseRight ||
      key == platform::kKeyMouseMiddle) {
    // Must come before ActiveChild is read below. With no child under the pointer, the earlier
    // selection still gets the press.
    SelectChildAt(lParam);
  }
  UIWnd* active = ActiveChild();
  return active ? active->OnKeyDown(key, lParam) : 0;
}

int UIWnd::OnKeyUp(uint32_t key, int64_t lParam) {
  if (EffectBlocksInput()) return 1;
  if (UIIsEditMode()) {
    for (int i = GetChildCount() - 1; i >= 0; --i) {
      UIWnd* child = PeekChild(i);
      if (child && child->OnKeyUp(key, lParam)) return 1;
    }
    return 0;
  }
  UIWnd* active = ActiveChild();
  return active ? active->OnKeyUp(key, lParam) : 0;
}

// Edit mode makes no difference here: characters go to the active child alone.
int UIWnd::OnChar(uint32_t code, int64_t lParam) {
  if (EffectBlocksInput()) return 1;
  UIWnd* active = ActiveChild();
  return active ? active->OnChar(code, lParam) : 0;
}

int UIWnd::MoveBy(int dx, int dy) {
  for (int i = 0; i < GetChildCount(); ++i) {
    if (UIWnd* child = PeekChild(i)) child->MoveBy(dx, dy);
  }
  // The sum is cut to 16 bits, so callers must keep positions within -32768 to 32767.
  x = static_cast<int16_t>(x + dx);
  y = static_cast<int16_t>(y + dy);
  return 0;
}

// Only the effect gate gives a non-zero result; what the active child returns is dropped.
int UIWnd::OnMouseMove(uint64_t wParam, int64_t lParam) {
  if (EffectBlocksInput()) return 1;
  if (UIWnd* active = ActiveChild()) active->OnMouseMove(wParam, lParam);
  return 0;
}

int UIWnd::Start(int a, int b, int c) {
  if (EffectBlocksInput()) return 1;
  UIWnd* active = ActiveChild();
  return active ? active->Start(a, b, c) : 0;
}

// Climbs one listener per call with the sender unchanged, so a window further up can still tell
// which one was clicked. A window without a listener ends the climb with 0.
int UIWnd::OnClick(UIWnd* sender) {
  return listener ? listener->OnClick(sender) : 0;
}

int UIWnd::OnValueChange(UIWnd* sender, int code) {
  return listener ? listener->OnValueChange(sender, code) : 0;
}

void UIWnd::UpdateSelection() {
  for (int i = 0; i < GetChildCount(); ++i) {
    if (UIWnd* child = PeekChild(i)) child->UpdateSelection();
  }
}

void UIWnd::Reload() {
  // A window without a file or section has nothing to read again, but its children may, so the
  // loop below still runs.
  if (!iniFile.empty() && !section.empty()) {
    const std::string file = iniFile, sectionName = section;
    LoadFromIni(file.c_str(), sectionName.c_str(), true);
  }
  for (int i = GetChildCount() - 1; i >= 0; --i) {
    if (UIWnd* child = PeekChild(i)) child->Reload();
  }
}

int UIWnd::Update(int elapsedMs) {
  // Stops the whole branch: neither this clock nor the children's advance, so an effect goes on
  // where it stopped once the window is shown.
  if (IsHidden()) return 0;
  clock = AddClock(clock, elapsedMs);
  for (int i = GetChildCount() - 1; i >= 0; --i) {
    UIWnd* child = PeekChild(i);
    // The child may have replaced this window as well, so no member is touched after a non-zero
    // result.
    if (child && child->Update(elapsedMs)) return 1;
  }
  return 0;
}

int UIWnd::Draw() {
  if (IsHidden()) return 0;
  // Pushed before DrawBounds, so the outline moves with the children.
  const bool pushed = PushEffect();
  DrawBounds();
  for (int i = GetChildCount() - 1; i >= 0; --i) {
    UIWnd* child = PeekChild(i);
    // A draw capture learns which window's draws come.
    const DrawCapture::OwnerScope owner({child, DrawOwnerKind::kWindow});
    if (child && child->Draw()) {
      // Needed on this exit too, or the transform would stay on for windows drawn later. PopEffect
      // is static and reads just the local flag, so it does not depend on this window's state.
      PopEffect(pushed);
      return 1;
    }
  }
  PopEffect(pushed);
  return 0;
}

UIWnd* UIWnd::AddChild(UIWnd* window) {
  if (!window) return nullptr;
  // Refused because the window is deleted when the outermost scope closes, which would leave a
  // dangling entry in this list.
  if (window->IsDestroyPending()) {
    DebugOutPrintf("UIWnd::AddChild: window \"%s\" was destroyed", window->GetName().c_str());
    return nullptr;
  }
  // The count before the append is the index the new child gets: with two children already there,
  // 2.
  activeChild = GetChildCount();
  window->listener = this;
  // Replaces a font the child loaded earlier, so a font from its own section lasts only when Load
  // comes after AddChild. The new reference is taken before the old one is released, in case both
  // are the same font.
  ReleaseFont(std::exchange(window->font, RetainFont(font)));
  ChildListAppend(window);
  return window;
}

// Detaching comes first, because UIDestroyWindow may delete the window at once. A window that is
// not in this list is destroyed all the same.
void UIWnd::RemoveChild(UIWnd* window) {
  if (!window) return;
  DetachChild(window);
  UIDestroyWindow(window);
}

void UIWnd::Reset() {
  if (UIWnd* active = ActiveChild()) active->Reset();
}

bool UIWnd::HitTest(int px, int py) {
  if (IsHidden()) return false;
  // The left and top edges count, the right and bottom do not: x = 10 with xs = 5 or -5 covers 10
  // to 14. A size of 0 is not hit anywhere.
  return px >= x && px < x + std::abs(static_cast<int>(xs)) && py >= y &&
         py < y + std::abs(static_cast<int>(ys));
}

void UIWnd::SetValue(float) {}

float UIWnd::GetValue() {
  return 0.0f;
}

void UIWnd::SetState(int newState) {
  // An ignored child must not stay active, or input would still reach it. No other child is chosen
  // in its place.
  if (newState == kWndStateIgnore && listener && listener->ActiveChild() == this) {
    listener->activeChild = -1;
  }
  // Has to run before the state is written, as it compares old with new.
  PlayStateSound(state, newState);
  state = static_cast<uint8_t>(newState);
}

void UIWnd::SetText(const char16_t* newText) {
  if (!newText) newText = u"";
  text_.assign(newText, std::min(WStrLen(newText), kWndTextLength));
}

void UIWnd::SetTextUtf8(const char* utf8) {
  std::u16string wide;
  // Text that fails to convert leaves the window empty instead of showing part of it; null gives
  // an empty text without a log line.
  if (utf8 && !UTF8ToWide(wide, utf8)) {
    DebugOutPrintf("UIWnd::SetTextUtf8: \"%s\" is not UTF-8", GetName().c_str());
    wide.clear();
  }
  SetText(wide.c_str());
}

void UIWnd::GetPosition(int* outX, int* outY) {
  if (outX) *outX = x;
  if (outY) *outY = y;
}

void UIWnd::MoveTo(int px, int py) {
  // Taken before anything moves. With x going from 10 to 50, a child at 15 is sent to 55.
  const int dx = px - x, dy = py - y;
  for (int i = 0; i < GetChildCount(); ++i) {
    if (UIWnd* child = PeekChild(i)) child->MoveTo(child->x + dx, child->y + dy);
  }
  x = static_cast<int16_t>(px);
  y = static_cast<int16_t>(py);
}

int UIWnd::OnMouseWheel(float notches, uint64_t wParam, int64_t lParam) {
  if (EffectBlocksInput()) return 1;
  if (UIIsEditMode()) {
    for (int i = GetChildCount() - 1; i >= 0; --i) {
      UIWnd* child = PeekChild(i);
      if (child && child->OnMouseWheel(notches, wParam, lParam)) return 1;
    }
    return 0;
  }
  UIWnd* active = ActiveChild();
  return active ? active->OnMouseWheel(notches, wParam, lParam) : 0;
}

const char* UIWnd::GetTypeName() const {
  return "not specified";
}

UIWnd* UIWnd::FindChild(const char* wanted) const {
  if (!wanted) return nullptr;
  for (int i = 0; i < GetChildCount(); ++i) {
    UIWnd* child = PeekChild(i);
    if (child && CompareNoCase(child->name_.c_str(), wanted) == 0) return child;
  }
  return nullptr;
}

// The reference points into the vector, so a later call that grows or shrinks the list can
// invalidate it. Writing a window through it sets neither listener nor font, unlike AddChild.
UIWnd*& UIWnd::ChildAt(int index) {
  if (index < 0) {
    scratchChild_ = nullptr;
    return scratchChild_;
  }
  // The last entry must stay null, so asking for it grows the storage too: with 11 entries, index
  // 10 resizes to 20, while index 9 changes nothing.
  if (static_cast<size_t>(index) + 1 >= children_.size()) {
    children_.resize(static_cast<size_t>(index) + 10, nullptr);
  }
  return children_[static_cast<size_t>(index)];
}

UIWnd* UIWnd::PeekChild(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= children_.size()) return nullptr;
  return children_[static_cast<size_t>(index)];
}

// Searches for the first null on each call, so loops that ask again notice children added or
// removed by a handler. A, B, null, C counts as 2.
int UIWnd::GetChildCount() const {
  const auto end = std::find(children_.begin(), children_.end(), nullptr);
  return static_cast<int>(end - children_.begin());
}

void UIWnd::SetName(const char* newName) {
  name_ = CutUtf8(newName ? newName : "", kWndNameLength);
}

void UIWnd::SetIniFile(const char* file) {
  iniFile = file ? file : "";
}

void UIWnd::GetTextUtf8(char* buffer, size_t capacity) const {
  WideToUTF8Copy(text_.c_str(), buffer, capacity);
}

void UIWnd::SetTextF(const char* format, ...) {
  // A few bytes beyond the 255 kept, so that the cut can tell whether the
  // character at the limit is whole.
  char buffer[kTextFormatLimit + 5];
  va_list args;
  va_start(args, format);
  FormatTextV(buffer, sizeof buffer, format ? format : "", args);
  va_end(args);
  SetTextUtf8(CutUtf8(buffer, kTextFormatLimit).c_str());
}

void UIWnd::SetColor(uint32_t argb) {
  colour = argb;
  for (int i = 0; i < GetChildCount(); ++i) {
    if (UIWnd* child = PeekChild(i)) child->SetColor(argb);
  }
}

void UIWnd::SetAlpha(int alpha) {
  // Only the low 8 bits count, so 256 acts as 0. An alpha of 128 turns 0xFFFFFFFF into 0x80FFFFFF,
  // and each child keeps its own red, green and blue.
  colour = (colour & 0x00FFFFFFu) | static_cast<uint32_t>(alpha & 0xFF) << 24;
  for (int i = 0; i < GetChildCount(); ++i) {
    if (UIWnd* child = PeekChild(i)) child->SetAlpha(alpha);
  }
}

void UIWnd::PlayStateSound(int oldState, int newState) {
  if (oldState == newState) return;
  if (oldState == kWndStateNormal && newState == kWndStateActive) {
    sndPlay(sndNormalActive.c_str(), kSoundGroupSounds);
  } else if (oldState == kWndStateActive && newState == kWndStatePress) {
    sndPlay(sndActivePress.c_str(), kSoundGroupSounds);
  }
}

void UIWnd::CaptureInput() {
  UIAddInputWindow(this);
}

void UIWnd::ReleaseInput() {
  UIRemoveInputWindow(this);
}

void UIWnd::DetachChild(UIWnd* window) {
  if (!window) return;
  // Kept as a pointer, because the erase shifts later entries down and the index may then mean
  // another child.
  UIWnd* remembered = ActiveChild();
  children_.erase(std::remove(children_.begin(), children_.end(), window), children_.end());
  if (children_.empty() || children_.back() != nullptr) children_.push_back(nullptr);
  FixActiveChild(remembered);
}

void UIWnd::SetHidden(bool hidden) {
  flags = static_cast<uint8_t>(hidden ? flags | kWndFlagHidden : flags & ~kWndFlagHidden);
}

void UIWnd::SetSelect(int value) {
  // Unsigned, so a negative value shifts cleanly: -1 is stored as 3. For 5, the shift gives 10,
  // the mask leaves 2, and GetSelect returns 1.
  const uint8_t bits =
      static_cast<uint8_t>((static_cast<unsigned>(value) << 1) & kWndFlagSelectMask);
  flags = static_cast<uint8_t>((flags & ~kWndFlagSelectMask) | bits);
}

bool UIWnd::EffectBlocksInput() const {
  return effect && !effect->IsApplied(clock);
}

void UIWnd::ClearChildList() {
  children_.assign(1, nullptr);
  activeChild = -1;
}

bool UIWnd::PushEffect() {
  if (!effect || !effect->IsApplied(clock)) return false;
  // Without a pushed entry the transform is not set, as nothing could take it back later.
  if (!grPushTransform()) return false;
  grSetTransform(effect->Transform(clock, x, y, xs, ys));
  return true;
}

void UIWnd::PopEffect(bool pushed) {
  if (pushed) grPopTransform();
}

void UIWnd::DrawBounds() {
  if (!UIIsBoundsMode()) return;
  grDrawRect(x, y, x + xs, y + ys, IsEditSelected() ? kBoundsEditSelectedColour : kBoundsColour);
}

void UIWnd::ChildListAppend(UIWnd* window) {
  // The first null may be a hole, which is filled first: A, null, C, null becomes A, new, C, null,
  // and C counts as a child again.
  const size_t free = static_cast<size_t>(GetChildCount());
  if (free == children_.size()) children_.push_back(nullptr);
  children_[free] = window;
  // The window took the last entry, so a new end mark is added.
  if (free + 1 == children_.size()) children_.push_back(nullptr);
}

void UIWnd::FixActiveChild(UIWnd* remembered) {
  const int count = GetChildCount();
  if (activeChild < count) return;
  // With three children and index 2 active, removing child 0 gives index 1, still the remembered
  // window, so no update runs. Removing child 2 also gives 1, but that is another window and
  // UpdateSelection runs. An emptied list gives -1.
  activeChild = count - 1;
  if (activeChild >= 0 && PeekChild(activeChild) != remembered) UpdateSelection();
}
