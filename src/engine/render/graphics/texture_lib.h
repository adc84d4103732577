#pragma once
// The texture library: every texture of the program except device surfaces,
// by normalised name, kept in the order the textures were added (the packer
// searches atlases in that order and the developer dump numbers them so). The
// library owns its textures: a texture leaves it when its last reference is
// released, and the graphics device's loss and shutdown empty it.
#include <cstdint>
#include <functional>

#include "engine/render/graphics/texture.h"

// A new atlas texture of the given size and format under a generated name;
// null when the device texture cannot be made.
CSoftwareAtlasTexture* CreateAtlasTexture(int32_t width, int32_t height,
                                          const TextureFormat* format);
// Makes the device texture of a texture whose size and format are set and adds
// it under a generated name. On failure the texture is deleted and the result
// is null.
CBaseTexture* AttachDeviceTexture(CBaseTexture* texture);
// The library's texture of that name; else a new regular texture (device
// texture first; null when that fails), resident when asked, added under the
// name. No reference is added: the piece that uses the texture takes its own.
CBaseTexture* GetOrCreateRegularTexture(const char* name, int32_t width, int32_t height,
                                        const TextureFormat* format, bool resident);

// Adds under the normalised name; a null name takes the decimal text of a
// counter that counts every generated name from 0. False (and the texture
// not added) when the name is taken or the texture is already in the library.
bool TextureLibAdd(const char* name, CBaseTexture* texture);
CBaseTexture* TextureLibFind(const char* name);
// Erases the entry, lets go of the device texture and deletes the texture,
// but only when no piece references it any more: a texture still referenced
// stays whole (with a log line) and the result is false.
bool TextureLibRemove(CBaseTexture* texture);
int TextureLibCount();
// Every texture in the order it was added. `visit` may not add or remove.
void TextureLibForEach(const std::function<void(CBaseTexture*)>& visit);

// Device loss and shutdown: device surfaces let go of their device objects and
// every texture is destroyed, referenced or not, and the library is emptied.
void TextureLibReleaseAll();
// The developer dump: for each texture i, "TextureLib[i]: WxH" and its format
// to the engine log, and the texture to the file "%d%d%d.tga" (the hundreds,
// tens and units of i) in the working folder.
void TextureLibDump();

// Drops a texture's entry without deleting it (the texture's destructor
// calls it, so that a texture deleted by its owner leaves no dead entry).
void TextureLibForget(CBaseTexture* texture);

// The side of atlas textures: the renderer's texture side limit (512 until
// the renderer says otherwise).
void SetAtlasSide(int32_t side);
int32_t GetAtlasSide();

// Joins the textures to the graphics frame: device loss, reset and shutdown
// release and empty the library, the registered managed resources are
// unloaded and restored, the atlas side follows the device, and the developer
// dump writes the textures. Keeps the hooks other layers have set.
void InstallTextureHooks();
