#pragma once
// The render tests' fixture with every layer of the renderer: the sprite
// layer fixture, whose InstallLayers then also installs the font hooks when a
// test asks for them.
#include "engine/render/fonts/font_hooks.h"
#include "engine/render/sprite_layer_fixture.h"

namespace render_test {

inline const bool gFontLayerSet = (gInstallFontLayer = InstallFontHooks, true);

}  // namespace render_test
