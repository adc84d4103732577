#include "engine/render/sprites/sprite_library.h"

#include <map>
#include <string>
#include <vector>

#include "engine/core/files/ini_cache.h"
#include "engine/core/files/log.h"
#include "engine/render/sprites/base_sprite.h"
#include "engine/render/sprites/sprite_registry.h"

namespace {

// The file's section names are read into a list of this many bytes.
constexpr size_t kSectionListBytes = 32 * 1024;
// Names and alpha names are used up to this many characters.
constexpr size_t kMaxValueLength = 255;

// What one load obtained: the sprites whose reference it keeps and the
// sections whose font it keeps.
struct LibraryLoad {
  std::vector<CBaseSprite*> sprites;
  std::vector<std::string> fontSections;
};

struct Libraries {
  std::map<std::string, std::vector<LibraryLoad>> loads;  // by normalised file name
  SpriteLibraryFontHooks fontHooks;
};

Libraries& Libs() {
  static Libraries libraries;
  return libraries;
}

std::string IniValue(const char* file, const char* section, const char* key) {
  std::string value = GetIniString(file, section, key, "");
  if (value.size() > kMaxValueLength) value.resize(kMaxValueLength);
  return value;
}

// Gives back the library's reference of a sprite: through the registry when
// the sprite is registered, else the library is the only owner there is.
void GiveBack(CBaseSprite* sprite) {
  if (IsSpriteRegistered(sprite)) {
    ReleaseSprite(sprite);
  } else if (sprite->DropReference() == 0) {
    delete sprite;
  }
}

}  // namespace

void SetSpriteLibraryFontHooks(const SpriteLibraryFontHooks* hooks) {
  Libs().fontHooks = hooks ? *hooks : SpriteLibraryFontHooks{};
}

bool LoadSpriteLibrary(const char* iniName) {
  if (!iniName || !*iniName) return false;
  std::vector<char> names(kSectionListBytes);
  const size_t written = GetIniSectionNames(iniName, names.data(), names.size());
  LibraryLoad load;
  const SpriteLibraryFontHooks hooks = Libs().fontHooks;
  int sections = 0;
  for (size_t pos = 0; pos < written && names[pos]; ++sections) {
    const std::string section(&names[pos]);
    pos += section.size() + 1;
    const char* s = section.c_str();
    const std::string name = IniValue(iniName, s, "name");
    const std::string alpha = IniValue(iniName, s, "alpha");
    const int font = GetIniInt(iniName, s, "font", 0);
    const int quality = GetIniInt(iniName, s, "quality", 0);
    if (font == 0) {
      const int length = GetIniInt(iniName, s, "length", 0);
      const int time = GetIniInt(iniName, s, "time", 0);
      // A name registered already gives a separate sprite that stays out of
      // the registry.
      CBaseSprite* sprite =
          RegisterAndLoadSprite(new CBaseSprite, name.c_str(), alpha.c_str(), quality);
      if (!sprite) continue;
      if (length != 0 && time != 0) {
        sprite->EnsureLoaded();
        sprite->SplitFrames(time, length);
      }
      load.sprites.push_back(sprite);
    } else if (font == 2) {
      AddFontQuality(quality, GetPathId(s));
    } else if (!hooks.GetFont) {
      LogPrintf("Sprite library %s: font section %s skipped, no font manager", iniName, s);
    } else if (hooks.GetFont(name.c_str(), alpha.c_str(), s)) {
      load.fontSections.push_back(section);
    }
  }
  Libs().loads[NormaliseSpriteKey(iniName)].push_back(std::move(load));
  return sections > 0;
}

void UnloadSpriteLibrary(const char* iniName) {
  if (!iniName) return;
  Libraries& libs = Libs();
  const auto it = libs.loads.find(NormaliseSpriteKey(iniName));
  if (it == libs.loads.end() || it->second.empty()) {
    LogPrintf("Sprite library %s is not loaded", iniName);
    return;
  }
  const LibraryLoad load = std::move(it->second.back());
  it->second.pop_back();
  if (it->second.empty()) libs.loads.erase(it);
  for (CBaseSprite* sprite : load.sprites) GiveBack(sprite);
  for (const std::string& section : load.fontSections) {
    if (libs.fontHooks.ReleaseFontByName) libs.fontHooks.ReleaseFontByName(section.c_str());
  }
}

int32_t SpriteLibraryLoadCount(const char* iniName) {
  if (!iniName) return 0;
  const auto& loads = Libs().loads;
  const auto it = loads.find(NormaliseSpriteKey(iniName));
  return it == loads.end() ? 0 : static_cast<int32_t>(it->second.size());
}

void ForgetSpriteLibraries() {
  Libraries& libs = Libs();
  std::map<std::string, std::vector<LibraryLoad>> loads;
  loads.swap(libs.loads);
  for (auto& [file, list] : loads) {
    for (LibraryLoad& load : list) {
      for (CBaseSprite* sprite : load.sprites) {
        if (!IsSpriteRegistered(sprite)) delete sprite;
      }
    }
  }
}
