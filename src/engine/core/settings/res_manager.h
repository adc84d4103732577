#pragma once
// The resource catalogue: descriptions of sprites, fonts, sounds, sound events
// and music by name, read from data/resources.xml. The sprite and font loaders
// ask it first and take their other routes when it has no record.
#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/base/singleton.h"

struct SpriteRecord {
  std::string path;
  int32_t quality = 0;
  bool localized = false;
  bool anim = false;
  int32_t frames = 0;
  int32_t time = 0;
};

struct FontRecord {
  std::string path;
  int32_t quality = 0;
  bool localized = false;
};

struct SoundRecord {
  std::string path;
  float minVol = 0, maxVol = 0, minFrq = 0, maxFrq = 0, pan = 0;
  bool once = false;
};

struct EventRecord {
  std::string name;
  std::vector<std::string> names;  // the sounds that make up the event
};

struct MusicRecord {
  std::string path;
  float minVol = 0, maxVol = 0;
};

// One category: records in order of first appearance, found by path or name.
template <class Record>
class ResCatalogue {
 public:
  // Several names may share one record (the first record of a path wins); a
  // later entry with the same name and another path moves the name to it.
  // Without a path the first record of a name wins.
  void AddRecord(const std::string& path, const std::string& name, Record record);
  // The record stored under `key` as a path, else as a name; exact and
  // case-sensitive. Valid until the catalogue is loaded again or destroyed.
  const Record* Find(const char* key) const;
  void Clear();
  size_t Count() const { return records_.size(); }

 private:
  std::unordered_map<std::string, size_t> byPath_;
  std::unordered_map<std::string, size_t> byName_;
  std::vector<Record> records_;
};

class cResManager {
 public:
  virtual ~cResManager() = default;
  // Reads data/resources.xml into the catalogues.
  virtual void Load() = 0;
  virtual const SpriteRecord* FindSprite(const char* name) const = 0;
  virtual const FontRecord* FindFont(const char* name) const = 0;
  virtual const SoundRecord* FindSound(const char* name) const = 0;
  virtual const MusicRecord* FindMusic(const char* name) const = 0;
  virtual const EventRecord* FindEvent(const char* name) const = 0;
};

class cResManagerImpl : public cResManager, public cSingleton<cResManager> {
 public:
  void Load() override;
  // Adds the entries of a resources.xml document held in memory. A parse
  // failure adds nothing.
  void LoadFromMemory(const void* bytes, size_t size);
  const SpriteRecord* FindSprite(const char* name) const override { return sprites_.Find(name); }
  const FontRecord* FindFont(const char* name) const override { return fonts_.Find(name); }
  const SoundRecord* FindSound(const char* name) const override { return sounds_.Find(name); }
  const MusicRecord* FindMusic(const char* name) const override { return music_.Find(name); }
  const EventRecord* FindEvent(const char* name) const override { return events_.Find(name); }

 private:
  ResCatalogue<SpriteRecord> sprites_;
  ResCatalogue<FontRecord> fonts_;
  ResCatalogue<SoundRecord> sounds_;
  ResCatalogue<EventRecord> events_;
  ResCatalogue<MusicRecord> music_;
};

// The one catalogue, created (empty) and registered on first use.
cResManager* GetResManager();
