/*
 * Turns the animation XML into a vector of entries sorted by name ID and answers lookups from it
 * by binary search. LoadFromText parses the text and walks the document with the manager as
 * visitor; VisitEnter passes matching elements to AddEntry, and the sort comes last because
 * FindIndex depends on it. Sprites are attached lazily by EnsureLoaded and given back when a
 * release takes the count from 1 to 0. At graphics shutdown the hook installed at the end of the
 * file clears the handles before the renderer's own deletion runs.
 */
#include "engine/anim/animation_manager.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/anim/game_services.h"
#include "engine/anim/tinyxml_guard.h"
#include "engine/core/base/text.h"
#include "engine/core/files/file_manager.h"
#include "engine/core/files/log.h"
#include "engine/render/graphics/graphics_hooks.h"
#include "engine/render/sprites/sprite_registry.h"

namespace Core {

namespace {

// Stores text into the fixed field when it is not empty and fits.
bool StoreText(char* field, size_t size, const char* text) {
  // The terminator needs a place too, so a 50-byte field takes at most 49 characters. A longer
  // text is refused whole and the field keeps its former content, since a cut id or path would
  // name something else.
  if (!text || !*text || std::strlen(text) >= size) return false;
  StrCopyN(field, text, size);
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// Entries

void cAnimationDesc::SetId(const char* text) {
  if (StoreText(id, kIdSize, text)) anim.nameId_ = GetNameId(id);
}

// The name ID is taken from the stored copy and only after a successful store, so group and
// groupId agree. A group name of 10 characters or more leaves groupId at 0, and AcquireGroup then
// does not reach the entry.
void cAnimationDesc::SetGroup(const char* text) {
  if (StoreText(group, kGroupSize, text)) groupId = GetNameId(group);
}

void cAnimationDesc::SetPath(const char* text) {
  StoreText(path, kPathSize, text);
}

void cAnimationDesc::SetAlphaPath(const char* text) {
  // Set even for an empty text: AlphaPath then returns "" and not null, so GetSprite can tell an
  // empty attribute from an absent one.
  hasAlpha = true;
  alphaPath.assign(text ? text : "");
  if (alphaPath.size() > kAlphaSize - 1) alphaPath.resize(kAlphaSize - 1);
}

void cAnimationDesc::EnsureLoaded() {
  if (anim.sprite_) return;
  CSprite* sprite = ::GetSprite(path, AlphaPath());
  if (!sprite) return;
  anim.sprite_ = sprite;
  // Period and frame count are read here, once per load, so AddEntry has to have set both before
  // the first load. Changing them while the sprite is loaded does not reach the sprite through
  // this method.
  SetSpriteAnimation(sprite, anim.GetPeriod(), anim.GetFrameCount());
}

// ---------------------------------------------------------------------------
// Loading

cAnimationManager::cAnimationManager() {
  entries_.reserve(kReserved);
}

bool cAnimationManager::Load() {
  // Reading again would append to the vector and re-sort it, moving entries that callers already
  // point to.
  if (!entries_.empty()) return true;
  char* bytes = nullptr;
  const int size = FileLoad(kFileName, &bytes);
  if (size <= 0) {
    LogPrintf("Animations: %s cannot be read", kFileName);
    return true;
  }
  LoadFromText(bytes, static_cast<size_t>(size));
  // The entries hold their own copies of the texts, so nothing refers to the buffer once the parse
  // is over.
  std::free(bytes);
  return true;
}

bool cAnimationManager::LoadFromText(const char* bytes, size_t size) {
  if (!entries_.empty()) return true;
  TinyXmlScan scan;
  const std::string text = PrepareTinyXmlText(bytes, size, {}, &scan);
  if (scan.cut) {
    LogPrintf("Animations: %s is nested too deeply or has too many attributes; read up to byte %zu",
              kFileName, scan.end);
  }
  TiXmlDocument document;
  document.Parse(text.c_str(), nullptr, TIXML_DEFAULT_ENCODING);
  if (document.Error()) {
    LogPrintf("Animations: %s: %s (row %d, column %d)", kFileName, document.ErrorDesc(),
              document.ErrorRow(), document.ErrorCol());
  }
  // A malformed document is walked as far as it was read.
  document.Accept(this);
  // Stable, so entries sharing a name ID stay in file order and the lower bound lands on the
  // first. With IDs 7, 3, 7 in the file the order becomes 3, 7, 7 and FindIndex(7) gives 1, the
  // earlier of the two. Groups still reach the later duplicate.
  std::stable_sort(entries_.begin(), entries_.end(),
                   [](const cAnimationDesc& a, const cAnimationDesc& b) {
                     return a.anim.GetNameId() < b.anim.GetNameId();
                   });
  return true;
}

bool cAnimationManager::VisitEnter(const TiXmlElement& element, const TiXmlAttribute*) {
  if (CompareNoCase(element.Value(), "Animation") == 0) AddEntry(element);
  // True lets the walk go on into the children, which is how elements at any depth are found, even
  // inside another "Animation".
  return true;
}

void cAnimationManager::AddEntry(const TiXmlElement& element) {
  // The entry is added before its attributes are read, so an element without a usable id still
  // counts in Count and can be reached by index or group.
  entries_.emplace_back();
  cAnimationDesc& entry = entries_.back();
  entry.SetId(element.Attribute("id"));
  entry.SetGroup(element.Attribute("group"));
  entry.SetPath(element.Attribute("path"));
  if (const char* alpha = element.Attribute("alpha")) entry.SetAlphaPath(alpha);

  cAnimation& anim = entry.anim;
  int period = 0;
  element.QueryIntAttribute("period", &period);
  // An absent or non-numeric attribute leaves 0, which becomes one second without a log line.
  // Other values outside the range are logged and clamped: -5 gives 1, and 4000000 gives 3600000.
  if (period == 0) period = 1000;
  if (period < 1 || period > kMaxPeriodMs) {
    const int held = std::clamp(period, 1, kMaxPeriodMs);
    LogPrintf("Animations: %s: the period %d of \"%s\" is out of range; %d is used", kFileName,
              period, entry.id, held);
    period = held;
  }
  anim.SetPeriod(period);
  int frames = 1;
  element.QueryIntAttribute("frames", &frames);
  anim.SetFrameCount(frames);

  // Each flag attribute defaults to 0; the timer's hold follows StickOnEnd.
  const struct {
    const char* name;
    uint8_t flag;
  } kFlags[] = {{"isFlipX", cAnimation::isFlipX},
                {"isFlipY", cAnimation::isFlipY},
                {"StickOnEnd", cAnimation::StickOnEnd},
                {"isLoop", cAnimation::isLoop},
                {"isReverse", cAnimation::isReverse},
                {"isNoCenter", cAnimation::centred},
                {"isAdd", cAnimation::isAdd}};
  for (const auto& f : kFlags) {
    int value = 0;
    element.QueryIntAttribute(f.name, &value);
    const bool on = value != 0;
    // "isNoCenter" is the one attribute with reversed sense: absent or 0 sets the centred flag,
    // and 1 clears it.
    anim.SetFlag(f.flag, f.flag == cAnimation::centred ? !on : on);
  }
}

// ---------------------------------------------------------------------------
// Lookups

int32_t cAnimationManager::FindIndex(NameId nameId) const {
  // 0 names no entry: entries without an id are not reached by a missing
  // name (an object without an animation stores 0).
  if (nameId == 0) return -1;
  // The comparison must match the order used by the sort in LoadFromText; otherwise existing
  // entries would be missed.
  const auto at = std::lower_bound(
      entries_.begin(), entries_.end(), nameId,
      [](const cAnimationDesc& entry, NameId key) { return entry.anim.GetNameId() < key; });
  if (at == entries_.end() || at->anim.GetNameId() != nameId) return -1;
  return static_cast<int32_t>(at - entries_.begin());
}

cAnimationDesc& cAnimationManager::EntryAt(int32_t index) {
  if (index < 0 || index >= Count()) {
    // One object serves every index out of range and keeps whatever is written to it, so callers
    // should only read from it.
    static cAnimationDesc empty;
    return empty;
  }
  return entries_[static_cast<size_t>(index)];
}

cAnimationDesc* cAnimationManager::FindEntry(NameId nameId) {
  const int32_t index = FindIndex(nameId);
  return index < 0 ? nullptr : &entries_[static_cast<size_t>(index)];
}

cAnimationDesc* cAnimationManager::FindEntry(const char* name) {
  return FindEntry(GetNameId(name));
}

const char* cAnimationManager::GetName(NameId nameId) const {
  const int32_t index = FindIndex(nameId);
  return index < 0 ? nullptr : entries_[static_cast<size_t>(index)].id;
}

cAnimation* cAnimationManager::Get(const char* name) {
  return GetByHash(GetNameId(name));
}

cAnimation* cAnimationManager::GetByHash(NameId nameId) {
  cAnimationDesc* entry = FindEntry(nameId);
  if (!entry) return nullptr;
  // The flag changes only the logging. The line is written before the load, so it also appears for
  // a sprite that then fails to load; in that case the animation is still returned, with an empty
  // sprite handle.
  if (GameDeveloperFlag(kDevFlagDumpAnimations) != 0) {
    if (entry->IsLoaded()) return &entry->anim;
    GameLogLine("[cAnimationManager] %s loaded on demand refNum : %d", entry->id, entry->refCount);
  }
  entry->EnsureLoaded();
  return &entry->anim;
}

// ---------------------------------------------------------------------------
// References

void cAnimationManager::UnloadSprite(cAnimationDesc& entry) {
  ReleaseSprite(entry.anim.sprite_);
  entry.anim.sprite_ = nullptr;
}

bool cAnimationManager::AddRefByHash(NameId nameId) {
  cAnimationDesc* entry = FindEntry(nameId);
  if (!entry) return false;
  ++entry->refCount;
  return true;
}

void cAnimationManager::ReleaseByHash(NameId nameId) {
  cAnimationDesc* entry = FindEntry(nameId);
  if (!entry) return;
  // Compares the count before the decrement: 2 to 1 keeps the sprite, 1 to 0 unloads it.
  if (entry->refCount-- == 1) UnloadSprite(*entry);
}

void cAnimationManager::AcquireGroup(const char* group) {
  const NameId groupId = GetNameId(group);
  // Entries without a group carry groupId 0, so going on with 0 would acquire all of them.
  if (groupId == 0) return;
  for (cAnimationDesc& entry : entries_) {
    if (entry.groupId != groupId) continue;
    entry.EnsureLoaded();
    // Counted even when the sprite failed to load, so that the matching ReleaseGroup stays
    // balanced.
    ++entry.refCount;
  }
}

void cAnimationManager::ReleaseGroup(const char* group) {
  const NameId groupId = GetNameId(group);
  if (groupId == 0) return;
  for (cAnimationDesc& entry : entries_) {
    if (entry.groupId != groupId) continue;
    // Instances still holding the entry keep its sprite alive. Acquiring a group before releasing
    // the same one takes a count through 1, 2, 1 without a reload; the opposite order would unload
    // and load again.
    if (--entry.refCount == 0) UnloadSprite(entry);
  }
}

void cAnimationManager::Dump() const {
  static const char kRule[] = "[cAnimationManager::Dump]------------------------------------";
  GameLogLine("%s", kRule);
  int loaded = 0;
  for (const cAnimationDesc& entry : entries_) {
    if (!entry.IsLoaded()) continue;
    GameLogLine("[cAnimationManager] %s - refNum: %d", entry.id, entry.refCount);
    ++loaded;
  }
  GameLogLine("[cAnimationManager] loaded %d", loaded);
  GameLogLine("[cAnimationManager] total %d", Count());
  GameLogLine("%s", kRule);
}

void cAnimationManager::ForgetSprites() {
  // The sprites are not released here because the renderer deletes them itself. A handle left in
  // place would dangle, and EnsureLoaded would take it for a loaded sprite.
  for (cAnimationDesc& entry : entries_) entry.anim.sprite_ = nullptr;
}

}  // namespace Core

namespace {

void (*gPreviousDeleteSprites)() = nullptr;

void DeleteSpritesAfterAnimations() {
  if (Core::cAnimationManager* catalogue = Core::cAnimationManager::PeekInstance()) {
    // Must come before the previous hook, which may delete the sprites these handles point to.
    catalogue->ForgetSprites();
  }
  if (gPreviousDeleteSprites) gPreviousDeleteSprites();
}

}  // namespace

void InstallAnimationHooks() {
  GraphicsResourceHooks hooks = grResourceHooks();
  // A second installation would save this function as its own predecessor, and the hook would then
  // call itself without end.
  if (hooks.deleteSprites == DeleteSpritesAfterAnimations) return;
  gPreviousDeleteSprites = hooks.deleteSprites;
  hooks.deleteSprites = DeleteSpritesAfterAnimations;
  grSetResourceHooks(hooks);
}
