#include "engine/core/sound/sound_script.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/base/app_messages.h"
#include "engine/core/files/ini_cache.h"
#include "engine/core/sound/sound_calls.h"
#include "engine/core/sound/sound_state.h"

namespace {

constexpr size_t kSectionNamesBytes = 32768;
constexpr char kMain[] = "main";

// The section names of a file, in save order.
std::vector<std::string> SectionNames(const char* file) {
  std::vector<char> buffer(kSectionNamesBytes);
  const size_t bytes = GetIniSectionNames(file, buffer.data(), buffer.size());
  std::vector<std::string> names;
  for (size_t at = 0; at < bytes && buffer[at];) {
    std::string name(&buffer[at]);
    at += name.size() + 1;
    names.push_back(std::move(name));
  }
  return names;
}

bool IsMain(const std::string& section) {
  return SoundNameEquals(section.c_str(), kMain);
}

// The file of a section: `music`, else `sound`, else `name`. Copied out of
// the ini cache's result ring.
std::string SectionFile(const char* file, const char* section) {
  const std::string name = GetIniString(file, section, "name", "");
  const std::string sound = GetIniString(file, section, "sound", name.c_str());
  return GetIniString(file, section, "music", sound.c_str());
}

int IntKey(const char* file, const char* section, const char* key, int fallback) {
  return GetIniInt(file, section, key, GetIniInt(file, kMain, key, fallback));
}

float FloatKey(const char* file, const char* section, const char* key, float fallback) {
  return GetIniFloat(file, section, key, GetIniFloat(file, kMain, key, fallback));
}

// The warnings of a script load. They are gathered under the sound mutex and
// shown once it is released: a box waits for the user, and the streaming
// thread must not wait with it.
using ScriptWarnings = std::vector<const char*>;

void ShowWarnings(const ScriptWarnings& warnings) {
  for (const char* text : warnings) appMessageBox(text, "Warning", kMessageBoxOk);
}

void ReadFlags(SoundEntry* entry, const char* file, const char* section) {
  entry->name = section;
  entry->SetGroup(IntKey(file, section, "mode", 0) & 3);
  entry->Set(sound_flags::kLoop, (IntKey(file, section, "loop", 0) & 1) != 0);
  entry->Set(sound_flags::kOnce, (IntKey(file, section, "once", 0) & 1) != 0);
}

// Reads a variant's file and values from a section and loads it. Out of range
// values are clamped so that the volume curve and the pan stay within their
// ranges; a pan or maxVolume above 1 also tells the script's author.
void ReadVariant(SoundVariant& variant, int group, const char* file, const char* section,
                 ScriptWarnings& warnings) {
  variant.fileName = SectionFile(file, section);
  float pan = FloatKey(file, section, "pan", 0.0f);
  if (pan > 1.0f) {
    warnings.push_back("Sounds script: pan>1");
    pan = 1.0f;
  }
  variant.pan = pan < -1.0f ? -1.0f : pan;
  float maxVolume = FloatKey(file, section, "maxvolume", 1.0f);
  if (maxVolume > 1.0f) {
    warnings.push_back("Sounds script: maxVolume>1");
    maxVolume = 1.0f;
  }
  variant.maxVolume = maxVolume < 0.0f ? 0.0f : maxVolume;
  const float minVolume = FloatKey(file, section, "minvolume", 0.0f);
  variant.minVolume = minVolume < 0.0f ? 0.0f : minVolume > 1.0f ? 1.0f : minVolume;
  variant.maxFrequency = FloatKey(file, section, "maxfrq", 0.0f);
  variant.minFrequency = FloatKey(file, section, "minfrq", 0.0f);
  if (variant.maxFrequency == 0.0f) variant.maxFrequency = variant.minFrequency = 1.0f;
  const int64_t r = IntKey(file, section, "r", 0);
  const int64_t square = r * r;
  variant.rSquared = square > INT32_MAX ? INT32_MAX : static_cast<int32_t>(square);
  variant.buffer.reset();
  variant.bufferSize = 0;
  LoadVariant(variant, group);
}

// The entry whose first variant plays `fileName`, or null.
SoundEntry* FindSoundOfFile(const std::string& fileName) {
  for (int slot = 0; slot < SoundTableSize(); ++slot) {
    SoundEntry* entry = SoundTableAt(slot);
    if (entry && !entry->variants.empty() &&
        SoundNameEquals(entry->variants[0].fileName.c_str(), fileName.c_str()))
      return entry;
  }
  return nullptr;
}

// The sound of a script section, made under the sound mutex.
SoundHandle LoadScriptSection(const char* file, const char* section, const std::string& fileName,
                              ScriptWarnings& warnings) {
  gSynchLock lock(SoundMutex());
  if (!fileName.empty()) {
    SoundEntry* known = FindSound(section);
    if (!known) known = FindSoundOfFile(fileName);
    const SoundHandle sound = known ? CopySound(*known, known->Group()) : NewSound(section, 0);
    SoundEntry* entry = SoundResolve(sound);
    ReadFlags(entry, file, section);
    if (SoundVariant* variant = entry->Current())
      ReadVariant(*variant, entry->Group(), file, section, warnings);
    ReleaseIdleStream(entry);
    return sound;
  }
  const SoundHandle sound = NewMultiSound(section, 0);
  SoundEntry* entry = SoundResolve(sound);
  ReadFlags(entry, file, section);
  for (int i = 0; i < kSoundMaxVariants; ++i) {
    char key[24];  // "event" and any int
    std::snprintf(key, sizeof key, "name%d", i);
    const std::string name = GetIniString(file, section, key, "");
    std::snprintf(key, sizeof key, "event%d", i);
    const std::string variantSection = GetIniString(file, section, key, name.c_str());
    if (variantSection.empty()) break;
    entry->SetVariantCount(i + 1);
    ReadVariant(entry->variants[static_cast<size_t>(i)], entry->Group(), file,
                variantSection.c_str(), warnings);
  }
  PickRandomVariant(entry);
  return sound;
}

}  // namespace

void sndLoadScript(const char* file) {
  if (!file || !*file) return;
  for (const std::string& section : SectionNames(file)) {
    if (IsMain(section)) continue;
    const SoundHandle sound = sndLoadScriptSection(file, section.c_str());
    gSynchLock lock(SoundMutex());
    if (SoundEntry* entry = SoundResolve(sound)) entry->script = file;
  }
}

SoundHandle sndLoadScriptSection(const char* file, const char* section) {
  if (!section) section = "";
  const std::string fileName = SectionFile(file, section);
  ScriptWarnings warnings;
  const SoundHandle sound = LoadScriptSection(file, section, fileName, warnings);
  ShowWarnings(warnings);
  return sound;
}

void sndFreeScript(const char* file) {
  if (!file || !*file) return;
  // The entries carry the script that made them, so the script itself is not
  // read again: quitting costs nothing however large (or gone) the file is.
  // Loading a script twice makes two of each; copies share the name but not
  // the mark.
  for (;;) {
    SoundHandle found;
    {
      gSynchLock lock(SoundMutex());
      for (int slot = 0; slot < SoundTableSize() && !found; ++slot) {
        SoundEntry* entry = SoundTableAt(slot);
        if (entry && SoundNameEquals(entry->script.c_str(), file)) found = SoundHandleOf(entry);
      }
    }
    if (!found) break;
    sndFree(found);
  }
}
