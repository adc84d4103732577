#pragma once
// The values of the user's settings that the start reads before its window
// opens (profgame.ini over game.ini): the window's size, place and full
// screen, the sprite quality and the language. A
// stored value the start cannot use (no number, out of its range, a window
// larger than the display or off it, a language the game does not have) is
// repaired, said in the log and saved (RepairStoredSetting): it never keeps
// the game from starting.
#include <string>

struct AppState;

// The largest window side taken from the settings when the display's size
// is not known.
inline constexpr int kMaxStoredWindowSide = 16384;

// The window's size and full screen and the sprite quality, each checked
// (the place is read as it stands: only the display tells whether it can be
// used).
void appReadStartSettings(AppState& app);
// With the display's size known (0 x 0: not known): a size larger than the
// display is cut to it, a place off the display becomes the centre (-1 is
// the game's own word for the centre and is not said).
void appFitStartWindow(AppState& app, int screenWidth, int screenHeight);
// The language code the start uses: the setting's, else the system's.
std::string appStartLanguageCode();
