#pragma once
// PNG files through libpng, every kind turned into 8-bit grey, red-green-blue
// or red-green-blue-alpha rows; the size probe reads only the file's start.
#include "engine/render/image/image.h"

class cPNGImage : public cFileImage {
 public:
  int Load(char* data, int size) override;
  // Width and height from the first 2048 bytes of the file.
  bool ReadSize(const char* name, int* width, int* height) override;
  int CopyAlpha(const ImageRegion& region) override { return CopyAlphaOwn(region); }
  int CopyAlphaScaled(const ImageRegion& region, int w, int h) override {
    return CopyAlphaOwnScaled(region, w, h);
  }
  int CopyColour(const ImageRegion& region) override { return CopyColourOwn(region); }
  int CopyColourScaled(const ImageRegion& region, int w, int h) override {
    return CopyColourOwnScaled(region, w, h);
  }
  int Dither(int bits0, int bits1, int bits2) override;

 protected:
  // The size in the header chunk decides before the file is read.
  int64_t UsableFileBytes(cFileBase* file, int64_t fileSize) override;
};
