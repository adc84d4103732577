#pragma once
// Sprite libraries: ini files whose sections load sprites (`font` 0, with an
// optional animation from `length` and `time`), add sprite-quality entries
// (`font` 2) or load fonts (any other `font`) in bulk. The game loads
// data/fonts/fonts.ini with its game-wide data.
//
// Each load keeps a record of exactly what it obtained, so that the unload
// gives back those references and no other owner's: a sprite section whose
// section name differs from its image name is released too, and a sprite
// that another owner registered under a section's name is left alone.
#include <cstdint>

class CGraphFont;

// What the font manager offers the libraries. Without hooks font sections are
// skipped with a log line.
struct SpriteLibraryFontHooks {
  // Loads the font file `name` (with its alpha image) and registers it under
  // the section name, with one reference that the library keeps. Null when
  // the font cannot be loaded.
  CGraphFont* (*GetFont)(const char* name, const char* alphaName,
                         const char* sectionName) = nullptr;
  // Gives back one reference of the font registered under the section name.
  void (*ReleaseFontByName)(const char* sectionName) = nullptr;
};
// Null removes the hooks. The hooks are copied.
void SetSpriteLibraryFontHooks(const SpriteLibraryFontHooks* hooks);

// Walks the file's sections in order (names beyond a 32 KB list are not
// seen). False when the file has no sections.
bool LoadSpriteLibrary(const char* iniName);
// Gives back what the latest load of that file obtained and still holds. A
// file that is not loaded is left with a log line.
void UnloadSpriteLibrary(const char* iniName);
// Loads of the file not yet unloaded.
int32_t SpriteLibraryLoadCount(const char* iniName);
// Graphics shutdown (before the registry deletes its sprites): the sprites
// that only the libraries own are deleted and every record is dropped; the
// fonts stay with the font manager.
void ForgetSpriteLibraries();
