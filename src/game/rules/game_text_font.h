#pragma once
// The game's text font: the font of the texts the game draws over the map
// (flying messages), named by data/fonts/fonts.ini [TextFont] "name" and
// loaded at start-up. Main thread only.

class CGraphFont;

inline constexpr char kGameFontsFile[] = "data/fonts/fonts.ini";
inline constexpr char kGameTextFontSection[] = "TextFont";

// Loads the font named by [TextFont] "name" and keeps it as the text font
// (the one held before is given back). An empty name or a font that cannot
// be loaded leaves no text font, with a log line for the latter.
void LoadGameTextFont();
// The text font, or null: texts are then not drawn.
CGraphFont* GetGameTextFont();
// Gives the font back (the game's end).
void ReleaseGameTextFont();
