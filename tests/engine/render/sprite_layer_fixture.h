#pragma once
// The render tests' fixture up to the sprite layer: the batch fixture, whose
// InstallLayers then also installs the sprite hooks when a test asks for them.
#include "engine/render/batch_fixture.h"
#include "engine/render/sprites/sprite_registry.h"

namespace render_test {

inline const bool gSpriteLayerSet = (gInstallSpriteLayer = InstallSpriteHooks, true);

}  // namespace render_test
