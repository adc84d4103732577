/*
 * Keeps one process-wide table of effect descriptions and finds them by section or by file name.
 * BuildRegistry fills it from the settings file through Register; FindAndLoad turns a name into an
 * index with Find, then GetEffectFile loads the kit file on first demand. Clear has to come before
 * a rebuild, because BuildRegistry only adds, and it ends the life of the descriptions and kit
 * files handed out so far.
 */
#include "engine/anim/fx/pyro_manager.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "engine/core/base/text.h"
#include "engine/core/files/ini_cache.h"
#include "engine/render/pyro/pyro_library.h"

namespace FxManager {
namespace {

// An index is a description's place in descs. Descriptions are only appended or all dropped
// together, so the indexes in both sorted lists stay true.
struct Registry {
  std::vector<std::unique_ptr<CParticleDesc>> descs;
  // Description indexes ordered by section, and by file: both lookups are
  // proper bisections, so a name is never registered twice by a missed
  // search.
  std::vector<int32_t> bySection;
  std::vector<int32_t> byFile;
  std::string settingsFile;
};

// Never destroyed: descriptions still held at exit would give their kit
// textures back to a renderer that may already be gone. Clear empties it.
Registry& PyroRegistry() {
  static Registry* registry = new Registry;
  return *registry;
}

const std::string& KeyOf(int32_t index, bool byFile) {
  const CParticleDesc& desc = *PyroRegistry().descs[static_cast<size_t>(index)];
  return byFile ? desc.File() : desc.Section();
}

// The first position whose key is not below `key` (std::string compares
// bytes unsigned: byte order).
std::vector<int32_t>::iterator LowerBound(std::vector<int32_t>& index, std::string_view key,
                                          bool byFile) {
  return std::lower_bound(index.begin(), index.end(), key, [byFile](int32_t i, std::string_view k) {
    return std::string_view(KeyOf(i, byFile)) < k;
  });
}

}  // namespace

void CParticleDesc::LoadEffect() {
  effect_.reset();
  // Leaving here without the kit does not use up the one report of a missing file.
  if (file_.empty() || !GetPyroKitLibrary()) return;
  effect_ = LoadPyroEffect(file_.c_str(), missingReported_);
  if (!effect_) missingReported_ = true;
}

void cPyroManager::Reset() {
  LoadPyroLibrary();
  Clear();
}

void cPyroManager::Clear() {
  Registry& registry = PyroRegistry();
  registry.bySection.clear();
  registry.byFile.clear();
  registry.descs.clear();
  registry.settingsFile.clear();
  registry.descs.reserve(kReserved);
  registry.bySection.reserve(kReserved);
  registry.byFile.reserve(kReserved);
}

void cPyroManager::BuildRegistry() {
  Registry& registry = PyroRegistry();
  // cSimplePyro reads its delay and offsets only when this name is set.
  registry.settingsFile = kSettingsFile;
  const char* file = registry.settingsFile.c_str();
  // The names are copied first: registering reads keys, which must not
  // disturb the walk.
  std::vector<std::string> sections;
  if (gINI* ini = GetOrLoadIni(file)) {
    for (const gIniSection* section : ini->SaveOrder()) sections.emplace_back(section->GetName());
  }
  for (const std::string& section : sections) {
    if (section.empty()) break;
    if (CompareNoCase(section.c_str(), "main") == 0) continue;
    const std::string name = GetIniString(file, section.c_str(), "name", "");
    if (!name.empty()) Register(section.c_str(), name.c_str());
  }
}

int32_t cPyroManager::Register(const char* section, const char* file) {
  if (!section || !*section) return -1;
  Registry& registry = PyroRegistry();
  // Taken before the append, so it is the new description's own place.
  const auto index = static_cast<int32_t>(registry.descs.size());
  registry.descs.push_back(std::make_unique<CParticleDesc>(section, file ? file : ""));
  // The position is the first key not below the new one, so an equal key lands in front of older
  // ones and Find returns the newest. Sections B, A, B registered as 0, 1, 2 give the order 1, 2,
  // 0.
  registry.bySection.insert(LowerBound(registry.bySection, section, false), index);
  registry.byFile.insert(LowerBound(registry.byFile, registry.descs.back()->File(), true), index);
  return index;
}

int32_t cPyroManager::Find(const char* name, bool byFile) {
  Registry& registry = PyroRegistry();
  // An empty registry answers -1 for files too, so a name asked for before any registration is not
  // added as a file.
  if (!name || !*name || registry.descs.empty()) return -1;
  std::vector<int32_t>& index = byFile ? registry.byFile : registry.bySection;
  const auto at = LowerBound(index, name, byFile);
  // LowerBound may stop at a greater key, so equality is tested.
  if (at != index.end() && KeyOf(*at, byFile) == name) return *at;
  return byFile ? Register(name, name) : -1;
}

platform::PyroKitFile* cPyroManager::FindAndLoad(const char* name) {
  int32_t index = Find(name, false);
  // Only the search by file may register the name. It then becomes the section too, so the next
  // call already succeeds at the search by section.
  if (index < 0) index = Find(name, true);
  return GetEffectFile(index);
}

platform::PyroKitFile* cPyroManager::GetEffectFile(int32_t index) {
  Registry& registry = PyroRegistry();
  if (index < 0 || index >= Count()) return nullptr;
  CParticleDesc& desc = *registry.descs[static_cast<size_t>(index)];
  if (!desc.Effect()) desc.LoadEffect();
  return desc.Effect();
}

const std::string& cPyroManager::GetSettingsFile() {
  return PyroRegistry().settingsFile;
}

int32_t cPyroManager::Count() {
  return static_cast<int32_t>(PyroRegistry().descs.size());
}

const CParticleDesc* cPyroManager::GetDesc(int32_t index) {
  if (index < 0 || index >= Count()) return nullptr;
  return PyroRegistry().descs[static_cast<size_t>(index)].get();
}

int32_t cPyroManager::SortedAt(int32_t position) {
  const std::vector<int32_t>& index = PyroRegistry().bySection;
  if (position < 0 || static_cast<size_t>(position) >= index.size()) return -1;
  return index[static_cast<size_t>(position)];
}

}  // namespace FxManager
