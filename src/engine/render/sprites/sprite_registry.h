#pragma once
// The sprite registry: one shared sprite per normalised name, counted by
// references, loaded on first use; the handle functions the rest of the
// program calls with sprite pointers (null accepted); the quality list that
// sprite libraries fill; the path helpers of sprites and fonts; and the
// sprites' part in the graphics device's loss, reset and shutdown.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/base/name_id.h"
#include "engine/render/graphics/texture_names.h"  // GetPathId
#include "engine/render/sprites/base_sprite.h"

// The registry key of a name (also the font manager's): bytes below 0x80
// lowered with ASCII rules, then '/' turned into '\'.
std::string NormaliseSpriteKey(std::string_view name);

// The sprite of an image: the resource catalogue's record may give its path;
// a registered sprite gains one reference; otherwise a new sprite is
// registered and loaded with the default sprite quality. Null for a null or
// empty name and when the image yields nothing.
CBaseSprite* GetSprite(const char* name, const char* alphaName = nullptr);
// The registered sprite without a new reference, else a new one registered
// and loaded with `quality` (negative: the default sprite quality) whose one
// reference belongs to the caller. Used for font pages.
CBaseSprite* FindOrLoadSprite(const char* name, const char* alphaName, int32_t quality);
// One reference more; returns the sprite.
CSprite* RetainSprite(CSprite* sprite);
// One reference less for a registered sprite; the last one removes it from
// the registry and deletes it. A sprite that is not registered is left alone.
void ReleaseSprite(CSprite* sprite);
const char* GetSpriteName(const CSprite* sprite);
// The period field; 0 for a null sprite.
uint16_t GetSpritePeriod(const CSprite* sprite);
// EnsureLoaded, then SplitFrames (file-backed sprites only).
void SetSpriteAnimation(CSprite* sprite, int32_t period, int32_t frameCount);

// Adds the entry under the normalised name, or under the decimal text of a
// counter (0, 1, ...) when the name is null or empty. An entry that exists
// under the key is kept and the sprite stays out of the registry: false.
bool RegisterSprite(const char* name, CBaseSprite* sprite);
// Removes the sprite's entry (no reference dropped); false when it has none.
bool UnregisterSprite(const CSprite* sprite);
// By normalised name, no reference added; null for a null name.
CBaseSprite* FindRegisteredSprite(const char* name);
bool IsSpriteRegistered(const CSprite* sprite);
int32_t SpriteRegistryCount();
// Registers the sprite under its name (the counter when it has none) and
// gives it the size w x h and one frame of one untextured piece covering it.
CBaseSprite* InitMemorySprite(CBaseSprite* sprite, int32_t width, int32_t height);
// RegisterSprite, SetNames, Prepare(quality) and EnsureLoaded. A sprite of
// zero width or frame height afterwards gives its reference back (a sprite
// left out of the registry is deleted) and the result is null.
CBaseSprite* RegisterAndLoadSprite(CBaseSprite* sprite, const char* name, const char* alphaName,
                                   int32_t quality);

// Sprite-library quality entries: a sprite whose image name ID is listed
// loads with the first listed quality instead of the one it is asked for.
void AddFontQuality(int32_t quality, NameId nameId);
bool FindFontQuality(NameId nameId, int32_t* quality);
void ClearFontQualityList();

// Graphics shutdown: the sprite libraries forget what they hold (deleting the
// sprites only they own), every registered sprite is deleted whatever its
// references, and the registry is emptied.
void DeleteAllSprites();
// The developer dump: each registered sprite, loaded, as one log line.
void DumpSprites();
// Joins the sprites to the graphics frame: every live sprite is unloaded
// before the device is reset or shut down and loaded again after a reset;
// shutdown deletes the registered ones; the developer dump lists them. Keeps
// the hooks other layers have set.
void InstallSpriteHooks();

// Path helpers of sprites and fonts ('\' and '/' alike), on owned texts.
// The path with the text after its last '.' replaced by `extension` when that
// '.' comes after the last separator, else with "." and the extension added.
std::string ChangeFileExt(std::string_view path, std::string_view extension);
// The path up to and including its last separator; "" when there is none or
// the path is null or empty.
std::string ExtractFilePath(const char* path);
// The text after the last separator (the whole path without one), pointing
// into `path`; null for a null or empty path or one that ends in a separator.
const char* FileNamePart(const char* path);
// The file-name part cut at its first '.'; "" when there is none.
std::string FileTitle(const char* path);
// A-Z turned into a-z in place.
void LowerCaseAscii(char* text);
void LowerCaseAscii(std::string* text);
