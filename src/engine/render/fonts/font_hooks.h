#pragma once
// Joins the fonts to the graphics frame and the sprite libraries: at graphics
// shutdown the fonts let go of the page sprites the registry is about to
// delete (they load again when next drawn), and the sprite libraries load and
// release their font sections through the font manager. Call after
// InstallSpriteHooks; keeps the hooks other layers have set.
void InstallFontHooks();
// The shutdown part alone: every font forgets its registry sprites.
void ForgetFontSprites();
