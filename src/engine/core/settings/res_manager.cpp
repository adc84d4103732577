/*
 * Reads a resource XML into one catalogue per kind and answers lookups from them. Load fetches the
 * file's bytes, LoadFromMemory parses them and turns the child nodes into records, and AddRecord
 * files each under its path and name. Both maps hold indices into one record vector, so a record
 * reached by several keys is stored once. Events are filed without a path and found by name.
 */
#include "engine/core/settings/res_manager.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstdlib>

#include "engine/core/files/file_manager.h"

template <class Record>
void ResCatalogue<Record>::AddRecord(const std::string& path, const std::string& name,
                                     Record record) {
  // An example: path A with name x becomes record 0. Path A with name y adds no record, and y
  // points to 0. Path B with name x becomes record 1, and x now points to 1; path A still reaches
  // record 0.
  if (!path.empty()) {
    auto [it, added] = byPath_.emplace(path, records_.size());
    if (added) records_.push_back(std::move(record));
    if (!name.empty()) byName_[name] = it->second;
    return;
  }
  if (byName_.count(name)) return;
  byName_[name] = records_.size();
  records_.push_back(std::move(record));
}

template <class Record>
const Record* ResCatalogue<Record>::Find(const char* key) const {
  if (!key) return nullptr;
  auto it = byPath_.find(key);
  if (it == byPath_.end()) {
    it = byName_.find(key);
    if (it == byName_.end()) return nullptr;
  }
  // The pointer leads into the vector, so adding records later can invalidate it.
  return &records_[it->second];
}

template <class Record>
void ResCatalogue<Record>::Clear() {
  byPath_.clear();
  byName_.clear();
  records_.clear();
}

// The template bodies live in this source file, so the record types used elsewhere need their
// instantiation here.
template class ResCatalogue<SpriteRecord>;
template class ResCatalogue<FontRecord>;
template class ResCatalogue<SoundRecord>;
template class ResCatalogue<EventRecord>;
template class ResCatalogue<MusicRecord>;

namespace {

// Find compares exactly, so a path written as a/b.png is found by path only as a\b.png.
std::string BackslashPath(const pugi::xml_node& node) {
  std::string path = node.attribute("path").as_string();
  std::replace(path.begin(), path.end(), '/', '\\');
  return path;
}

}  // namespace

void cResManagerImpl::LoadFromMemory(const void* bytes, size_t size) {
  pugi::xml_document doc;
  if (!bytes || !size || !doc.load_buffer(bytes, size)) return;
  const pugi::xml_node root = doc.child("properties");

  // A missing group gives a null node without children, so its loop does nothing; missing
  // attributes read as empty, 0 or false.
  for (pugi::xml_node n : root.child("sprites_properties").children()) {
    SpriteRecord r{BackslashPath(n),
                   n.attribute("quality").as_int(),
                   n.attribute("localized").as_bool(),
                   n.attribute("anim").as_bool(),
                   n.attribute("frames").as_int(),
                   n.attribute("time").as_int()};
    // Copied first, because r is moved from in the call that needs its path.
    const std::string path = r.path;
    sprites_.AddRecord(path, n.attribute("name").as_string(), std::move(r));
  }
  for (pugi::xml_node n : root.child("fonts_properties").children()) {
    FontRecord r{BackslashPath(n), n.attribute("quality").as_int(),
                 n.attribute("localized").as_bool()};
    const std::string path = r.path;
    fonts_.AddRecord(path, n.attribute("name").as_string(), std::move(r));
  }
  for (pugi::xml_node n : root.child("sounds_properties").children()) {
    SoundRecord r{BackslashPath(n),
                  n.attribute("minVol").as_float(),
                  n.attribute("maxVol").as_float(),
                  n.attribute("minFrq").as_float(),
                  n.attribute("maxFrq").as_float(),
                  n.attribute("pan").as_float(),
                  n.attribute("once").as_bool()};
    const std::string path = r.path;
    sounds_.AddRecord(path, n.attribute("name").as_string(), std::move(r));
  }
  for (pugi::xml_node n : root.child("events_properties").children()) {
    EventRecord r{n.attribute("name").as_string(), {}};
    for (pugi::xml_node sound : n.children())
      r.names.emplace_back(sound.attribute("name").as_string());
    const std::string name = r.name;
    events_.AddRecord("", name, std::move(r));
  }
  for (pugi::xml_node n : root.child("music_properties").children()) {
    MusicRecord r{BackslashPath(n), n.attribute("minVol").as_float(),
                  n.attribute("maxVol").as_float()};
    const std::string path = r.path;
    music_.AddRecord(path, n.attribute("name").as_string(), std::move(r));
  }
}

void cResManagerImpl::Load() {
  char* bytes = nullptr;
  const int size = GetFileManager()->LoadFile("data/resources.xml", &bytes);
  if (size > 0 && bytes) LoadFromMemory(bytes, static_cast<size_t>(size));
  // free accepts null, so this also serves when no buffer was handed out.
  std::free(bytes);
}

cResManager* GetResManager() {
  return cSingleton<cResManager>::GetInstance<cResManagerImpl>();
}
