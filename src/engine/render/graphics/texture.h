#pragma once
// Textures: the device textures of the program behind one reference-counted
// class, the atlases that many sprite pieces share (allocated in 8 x 8-pixel
// cells), textures holding one image file, wrapped device surfaces, and the
// list of cached textures in the order they were last used.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/base/containers.h"
#include "engine/core/base/name_id.h"
#include "engine/render/graphics/ref_counter.h"
#include "engine/render/graphics/sprite_piece.h"
#include "engine/render/graphics/texture_format.h"
#include "engine/render/graphics/texture_slot_map.h"
#include "platform/graphics/graphics_device.h"

// What the texture cache asks of a texture. The base keeps the pixels always
// resident and counts no memory.
class CCachedTextureInterface {
 public:
  virtual ~CCachedTextureInterface() = default;
  // Makes the pixels resident when they are not and marks the texture as
  // the most recently used.
  virtual void Touch() {}
  virtual void Evict() {}
  virtual int64_t MemoryBytes() const { return 0; }
  virtual void MarkResident() {}
};

class CBaseTexture : public gRefCounter, public CCachedTextureInterface {
 public:
  // `format` may be null (a device surface); it is copied.
  CBaseTexture(int32_t width, int32_t height, const TextureFormat* format);
  ~CBaseTexture() override;

  virtual bool IsDeviceSurface() const { return false; }
  virtual bool IsAtlas() const { return false; }

  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  // Null for a texture without a format (a device surface).
  const TextureFormat* Format() const { return format_.format ? &format_ : nullptr; }
  bool SameFormat(const TextureFormat* format) const;

  platform::Texture* DeviceTexture() const { return device_.get(); }
  // Makes the device texture of this size and format; false when the device
  // refuses it (see CreateDeviceTexture).
  bool CreateDeviceObject();
  virtual void ReleaseDeviceObject() { device_.reset(); }

  gTextureSlotMap& SlotMap() { return slots_; }
  const gTextureSlotMap& SlotMap() const { return slots_; }

  // Reserves room for a sprite piece showing the frame pixels [x, endX) x
  // [y, endY) plus `padX`, `padY` of border on each side and fills the piece
  // record: the piece `pieceIndex` of frame `frameIndex` in `frames` (a
  // negative index appends a piece to the frame; missing frames and pieces
  // are added). An atlas finds a free place (and keeps it when `mark`); a
  // texture without a cell bitmap uses its corner. False when the atlas has
  // no room.
  bool AllocRect(int frameIndex, int pieceIndex, std::vector<SpriteFrame>& frames, int x, int y,
                 int endX, int endY, int padX, int padY, bool mark);
  // Frees the rectangle's cells (atlases) and drops one reference, which may
  // delete this texture.
  void ReleaseRect(const AtlasRect& rect);
  // Writes an image of the piece's size (4 bytes a pixel: red, green, blue,
  // alpha; rows top-down, tightly packed) into the piece, with the piece's
  // border filled by repeating the image's edge pixels. False when the piece
  // does not lie inside this texture or the texture cannot be locked.
  bool UploadPiece(const SpritePiece& piece, const uint8_t* rgba);
  // Writes the texture as a TGA file (8 bits a channel; alpha when the format
  // has it). False with a log line when it cannot.
  bool Dump(const char* fileName);

  // The texture library's bookkeeping (texture_lib.cpp).
  const std::string& LibraryName() const { return libraryName_; }

 protected:
  // Leaves the library, lets go of the device texture and deletes itself.
  void OnLastRelease() override;

 private:
  friend class TextureLibAccess;
  std::unique_ptr<platform::Texture> device_;
  gTextureSlotMap slots_;
  int32_t width_, height_;
  TextureFormat format_;
  std::string libraryName_;  // empty while not in the library
  uint64_t libraryOrder_ = 0;
};

// A device surface (the back buffer's colour or depth surface) seen as a
// texture. It has no format, cannot be locked and never enters the library.
class CSurfaceTexture final : public CBaseTexture {
 public:
  explicit CSurfaceTexture(std::unique_ptr<platform::Surface> surface);
  bool IsDeviceSurface() const override { return true; }
  void ReleaseDeviceObject() override { surface_.reset(); }
  platform::Surface* Surface() const { return surface_.get(); }

 private:
  std::unique_ptr<platform::Surface> surface_;
};

// A texture in the cache's list: linked at the tail when made, moved to the
// tail when touched, unlinked when destroyed.
class CCachedTexture : public CBaseTexture, public gDblListItem<CCachedTexture> {
 public:
  CCachedTexture(int32_t width, int32_t height, const TextureFormat* format);
  void Touch() override;
  // Width x height x 4 with alpha bits, else x 3.
  int64_t MemoryBytes() const override;
};

// The list of cached textures, least recently used first.
gDblList<CCachedTexture>& CachedTextureList();

// An atlas shared by many sprite pieces; the packer gives it a cell bitmap
// (or none, for a texture filled by one tile).
class CSoftwareAtlasTexture final : public CCachedTexture {
 public:
  using CCachedTexture::CCachedTexture;
  bool IsAtlas() const override { return true; }
};

// A texture holding one image file of its own (at its top-left corner).
class CRegularTexture final : public CCachedTexture {
 public:
  CRegularTexture(const char* fileName, int32_t width, int32_t height, const TextureFormat* format);
  bool IsAtlas() const override { return false; }
  // Reloads the image file (and its alpha image) when the pixels are not
  // resident.
  void Touch() override;
  void Evict() override { resident_ = false; }
  int64_t MemoryBytes() const override { return resident_ ? CCachedTexture::MemoryBytes() : 0; }
  void MarkResident() override { resident_ = true; }
  bool IsResident() const { return resident_; }
  const std::string& FileName() const { return fileName_; }
  NameId PathId() const { return pathId_; }

 private:
  bool LoadPixels();

  std::string fileName_;
  NameId pathId_;
  bool resident_ = false;
};

// Level 0's texels for writing (rows `*pitch` bytes apart); null for a
// texture without a device texture, a device surface, or one already locked.
uint8_t* LockTexture(CBaseTexture* texture, int32_t* pitch);
void UnlockTexture(CBaseTexture* texture);
