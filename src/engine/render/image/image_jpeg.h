#pragma once
// JPEG files through libjpeg: 8-bit red, green, blue or grey rows.
#include "engine/render/image/image.h"

class cJPGImage : public cFileImage {
 public:
  int LoadFile(const char* name) override { return LoadWholeFile(name); }
  int Load(char* data, int size) override;
  int CopyColour(const ImageRegion& region) override { return CopyColourOwn(region); }
  int CopyColourScaled(const ImageRegion& region, int w, int h) override {
    return CopyColourOwnScaled(region, w, h);
  }
  int Dither(int bits0, int bits1, int bits2) override;

 protected:
  // The size in the frame header decides before the file is read.
  int64_t UsableFileBytes(cFileBase* file, int64_t fileSize) override;
};
