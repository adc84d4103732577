#pragma once
// The HUD's entries of the sample's animation catalogue
// (sample/data/animations.xml, made by sample_level_files.h).
namespace sample_hud {

// The game cursor's animation: one frame drawn from its top-left corner.
inline constexpr char kAnimationsBlock[] =
    R"(  <Animation id="Cursor_Normal" path="data/interface/cursor.png" frames="1" isNoCenter="1"/>
)";

}  // namespace sample_hud
