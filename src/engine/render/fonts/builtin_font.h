#pragma once
// The built-in font of the engine's debug texts: a texture font whose glyph
// table is part of the program and whose one page is the built-in image
// "qvengine0.xpm", so debug text needs no data file. It lives with the
// singletons: releases never delete it.
#include "engine/core/base/singleton.h"
#include "engine/render/fonts/texture_font.h"

class CBuiltInFont : public cFontNG, public cSingleton<CBuiltInFont> {
 public:
  CBuiltInFont();

  // The page by its name alone (no folder) with the default sprite quality.
  void LoadPage(int32_t n) override;
  // Fills the fixed tables; always succeeds.
  bool Load() override;

 protected:
  void OnLastRelease() override {}
};

// The built-in font, created and registered as a singleton on first use.
CBuiltInFont* GetBuiltInFont();
