#pragma once
// The first screens a player sees: the logos, then the application loading
// screen. Main thread only.

inline constexpr char kLogoSoundsScript[] = "data/snd/logoSounds.ini";
inline constexpr char kApplicationLoadingFile[] = "data/menu/applicationLoading.ini";

// The keywords of the game's screen widgets, registered after the engine's
// and the core set's: "resourceValue" (the HUD's resource values),
// "menuButton", "caustic", "fxcaustic" and "gameLogo". The classes of the
// last four come with the screens that use them; until then such a keyword
// makes nothing, and says so once.
void RegisterGameWidgets();
// The keywords RegisterGameWidgets registers, ending with a null.
extern const char* const kGameWidgetKeywords[];

// Loads the player list, starts sound on the engine window, loads the logo
// sounds and makes the first logo the current screen. The logo screen ends
// its sequence with ShowApplicationLoading (installed by the game's start).
void ShowLogo();
// Frees the logo sounds, makes the application loading screen current (made,
// made current, then loaded from data/menu/applicationLoading.ini) and runs
// the first start-up stage: the game's sound scripts and volumes, then the
// current player's audio options over them.
void ShowApplicationLoading();
