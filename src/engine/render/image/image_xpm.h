#pragma once
// XPM pictures kept in the program as tables of text lines; the only one the
// engine knows is the built-in font sheet "qvengine0.xpm".
#include "engine/render/image/image.h"

inline constexpr const char* kBuiltInImageName = "qvengine0.xpm";

class cXPMImage : public cFileImage {
 public:
  // The built-in font sheet.
  cXPMImage();
  // Another table of `count` lines (kept by reference; it must outlive the
  // image).
  cXPMImage(const char* const* lines, int count);

  // Decodes the image's own line table; any data given are freed unread.
  int Load(char* data, int size) override;
  // The header line's width and height, whatever the name.
  bool ReadSize(const char* name, int* width, int* height) override;
  int CopyAlpha(const ImageRegion& region) override { return CopyAlphaOwn(region); }
  int CopyAlphaScaled(const ImageRegion& region, int w, int h) override {
    return CopyAlphaOwnScaled(region, w, h);
  }
  int CopyColour(const ImageRegion& region) override { return CopyColourOwn(region); }
  int CopyColourScaled(const ImageRegion& region, int w, int h) override {
    return CopyColourOwnScaled(region, w, h);
  }
  int Dither(int bits0, int bits1, int bits2) override {
    return DitherOwnPixels(bits0, bits1, bits2);
  }

 private:
  const char* const* lines_;
  int lineCount_;
};
