#pragma once
// TGA files: uncompressed and run-length-encoded true-colour, grey and
// colour-mapped images, and the writer used by the developer texture dump.
#include "engine/render/image/image.h"

class cTGAImage : public cFileImage {
 public:
  int LoadFile(const char* name) override { return LoadWholeFile(name); }
  int Load(char* data, int size) override;
  // Reads the header's width and height.
  bool ReadSize(const char* name, int* width, int* height) override;
  // Writes an uncompressed file (type 2, or 3 for 8-bit grey rows). A
  // negative height writes the rows top-down as given; otherwise they are
  // stored as given with a bottom-left origin.
  int Save(const char* name, const void* pixels, int bitsPerPixel, int width, int height) override;
  void Free() override;
  int CopyIndices(uint8_t* dest, ptrdiff_t pitch) override;
  // The file's colour map, or the grey ramp.
  const uint8_t* GetPalette() override;
  int CopyMaskAlpha(const ImageRegion& region) override;
  int CopyMaskAlphaScaled(const ImageRegion& region, int destWidth, int destHeight) override;
  // A run-length-encoded true-colour image copied whole (its colour, its
  // alpha or both in one copy) decodes its packets straight into the
  // destination, one pass each copy; every other copy reads rows decoded
  // once.
  int CopyAlpha(const ImageRegion& region) override;
  int CopyAlphaScaled(const ImageRegion& region, int w, int h) override;
  int CopyColour(const ImageRegion& region) override;
  int CopyColourScaled(const ImageRegion& region, int w, int h) override;
  int CopyColourAndAlpha(const ImageRegion& region) override;
  int Dither(int bits0, int bits1, int bits2) override;
  // How many times the run-length packets have been decoded: by a copy
  // straight from them, or into rows.
  int PacketPasses() const { return packetPasses_; }

 protected:
  // The header, the ID field, the colour map and the pixels (each pixel's
  // worst case when run-length encoded); nothing after them is read.
  int64_t UsableFileBytes(cFileBase* file, int64_t fileSize) override;
  void PreparePixels() override;

 private:
  // Decodes the kept packets straight into `region` when it is the whole
  // image and the destination's layout can take them; false otherwise.
  bool CopyFromPackets(const ImageRegion& region, RunChannels channels);

  bool hasColourMap_ = false;
  uint8_t colourMap_[768] = {};
  // A run-length-encoded true-colour image keeps its file, checked whole at
  // load, until a copy needs its pixels: a whole-image colour copy (a
  // texture's load) then writes the texels at once, with no rows between.
  MallocBuffer packetFile_;
  const uint8_t* packets_ = nullptr;
  size_t packetBytes_ = 0;
  PixelLayout packetLayout_ = {};
  bool packetsTopDown_ = false;
  int packetPasses_ = 0;
};
