#pragma once
// The one catalogue of named sprite animations, read once from
// data/animations.xml: an entry per "Animation" element (any letter case, at
// any depth), sorted by the name ID of its id. Lookups hand out the entry's
// animation, whose sprite is loaded the first time it is asked for or when
// its group is acquired (the level build acquires a group of worker
// animations, a "skin", and releases the previous one). Instances copied
// from an entry with cAnimation::Assign count references on it; the release
// that brings the count from 1 to 0 unloads the sprite. Lengths and frame
// counts come from the file, so FindEntry answers them without loading a
// sprite (headless game logic).
//
// Main thread only. The catalogue does not change after loading, so the
// pointers it hands out stay valid for the rest of the run.
#include <tinyxml.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/anim/animation.h"
#include "engine/core/base/name_id.h"
#include "engine/core/base/singleton.h"

namespace Core {

struct cAnimationDesc {
  static constexpr size_t kPathSize = 100;  // at most 99 characters used
  static constexpr size_t kAlphaSize = 255;
  static constexpr size_t kIdSize = 50;
  static constexpr size_t kGroupSize = 10;

  // Each stores the text only when it is not empty and fits; SetId also
  // names the animation and SetGroup sets the group's name ID.
  void SetId(const char* text);
  void SetGroup(const char* text);
  void SetPath(const char* text);
  // Cut to 254 characters.
  void SetAlphaPath(const char* text);
  // Null without an "alpha" attribute.
  const char* AlphaPath() const { return hasAlpha ? alphaPath.c_str() : nullptr; }
  bool IsLoaded() const { return anim.GetSprite() != nullptr; }
  // Loads the sprite when the handle is empty and splits it into the
  // animation's frames over its period; a sprite that cannot be loaded
  // leaves the handle empty (the next call tries again).
  void EnsureLoaded();

  char path[kPathSize] = {};
  std::string alphaPath;
  bool hasAlpha = false;
  NameId groupId = 0;
  // Named after the id. It holds no reference and owns no sprite, so
  // destroying an entry changes no count and gives back no sprite (the
  // renderer deletes what is left at shutdown).
  cAnimation anim;
  int32_t refCount = 0;  // instances copied from the entry, and group acquisitions
  char id[kIdSize] = {};
  char group[kGroupSize] = {};
};

class cAnimationManager : public TiXmlVisitor, public cSingleton<cAnimationManager> {
 public:
  static constexpr const char* kFileName = "data/animations.xml";
  static constexpr size_t kReserved = 2000;
  // Periods are held to 1 ms .. one hour when read: the frame arithmetic
  // takes one from a period and scales times by it.
  static constexpr int32_t kMaxPeriodMs = 3600000;

  cAnimationManager();
  ~cAnimationManager() override = default;

  // Reads data/animations.xml and sorts the entries, unless the catalogue
  // already holds some. A missing file leaves it empty (the next call tries
  // again). Always true.
  bool Load();
  // The same from bytes in memory (the file's contents).
  bool LoadFromText(const char* bytes, size_t size);

  // The entry's animation, its sprite loaded on demand (with the developer
  // flag Game_Dump_Animations each such load goes to the game log); null
  // without an entry. The pointer carries no reference: an owner that keeps
  // the animation copies it with Assign.
  cAnimation* Get(const char* name);
  cAnimation* GetByHash(NameId nameId);
  // The id of the first entry with that name ID, or null.
  const char* GetName(NameId nameId) const;
  // The index of an entry with that name ID (the first of duplicates), or
  // -1; also for 0, which names no entry.
  int32_t FindIndex(NameId nameId) const;
  // The entry, or an empty one for an index outside the catalogue.
  cAnimationDesc& EntryAt(int32_t index);
  // The entry, or null; no sprite is loaded.
  cAnimationDesc* FindEntry(NameId nameId);
  cAnimationDesc* FindEntry(const char* name);
  // One reference more on the entry; false when there is none.
  bool AddRefByHash(NameId nameId);
  // One reference less; the release from 1 to 0 gives the sprite back.
  void ReleaseByHash(NameId nameId);
  // Every entry of the group (in catalogue order) loads its sprite and gains
  // one reference; ReleaseGroup takes one from each, unloading the sprites
  // whose count reaches 0. A null or empty group name does nothing.
  void AcquireGroup(const char* group);
  void ReleaseGroup(const char* group);
  // The catalogue report in the game log: every entry with a loaded sprite
  // and its count, then the loaded and total numbers.
  void Dump() const;

  int32_t Count() const { return static_cast<int32_t>(entries_.size()); }
  // Graphics shutdown: every entry forgets its sprite, which the renderer is
  // about to delete; the counts stay.
  void ForgetSprites();

  // The element visit of the file's walk: an "Animation" element becomes an
  // entry. The other visits keep the walk going.
  using TiXmlVisitor::VisitEnter;
  bool VisitEnter(const TiXmlElement& element, const TiXmlAttribute* first) override;

 private:
  void AddEntry(const TiXmlElement& element);
  // An entry's sprite given back and forgotten.
  static void UnloadSprite(cAnimationDesc& entry);

  std::vector<cAnimationDesc> entries_;
};

// The catalogue, made on first use.
inline cAnimationManager* GetAnimationManager() {
  return cAnimationManager::GetInstance();
}

}  // namespace Core

// Joins the catalogue to the graphics frame: at graphics shutdown the entries
// forget the sprites the registry is about to delete. Call after
// InstallSpriteHooks; keeps the hooks other layers have set.
void InstallAnimationHooks();
