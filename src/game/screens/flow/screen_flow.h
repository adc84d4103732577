#pragma once
// Which screen the player sees, and the game-wide steps between screens: the
// start-up stages behind the application loading screen (or all at once for
// the developers' road), the level menu, the comic pages between chapters
// and the road to the final screens. Every screen leaves through one of
// these functions; a screen that calls one returns at once (it may be gone).
//
// Screens of later parts of the game (main menu, comics, the win screen, the
// last pages) join through SetScreenMakers; without one the flow goes on to
// what would follow that screen. Main thread only.

inline constexpr char kLogoSoundsScript[] = "data/snd/logoSounds.ini";
inline constexpr char kLogoFile[] = "data/logo/logo.ini";
inline constexpr char kMainMenuFile[] = "data/menu/UIMainMenu.ini";
inline constexpr char kWinScreenFile[] = "data/menu/win.ini";
inline constexpr int kStartupStages = 9;

class UIWnd;

// Screens made elsewhere. Each maker makes its screen current (and loaded)
// and returns true; false (or no maker) lets the flow go on without it.
struct ScreenMakers {
  bool (*mainMenu)(bool withScores) = nullptr;
  bool (*comics)(int number) = nullptr;
  bool (*winScreen)() = nullptr;
  bool (*lastPage)(int page) = nullptr;
};
void SetScreenMakers(const ScreenMakers& makers);
const ScreenMakers& GetScreenMakers();

// The keywords of the game's screen widgets, registered after the engine's
// and the core set's: "resourceValue" (the HUD's resource values),
// "menuButton" and "gameLogo" (the main menu's), "caustic" and "fxcaustic"
// (water backgrounds, water_menu.h).
void RegisterGameWidgets();
// The keywords RegisterGameWidgets registers, ending with a null.
extern const char* const kGameWidgetKeywords[];

// The player list, sound on the engine window, the logo sounds, and the
// first logo current; with Game_Test_Level 1..52 that level is the profile's.
void ShowLogo();
// Frees the logo sounds and makes the application loading screen current;
// it runs the nine start-up stages, one per update, then ShowMainMenu.
void ShowApplicationLoading();
// One start-up stage 0..8: 0 volumes, the text font and the player's audio;
// 1 the animation catalogue; 2 nothing; 3..5 the game data; 6..7 the object
// factory and the fog; 8 the game cursor and the HUD.
void RunStartupStage(int stage);
// Every start-up stage at once for the developers' road (Game_No_Menu): the
// player list is loaded, a player "Test" added and chosen when missing, and
// Game_Test_Level 1..52 made the profile's level. With
// Game_Dump_Memory_Statistics the heap statistics go to the game log.
void OnAppInit();
// Stage 0 loads the game's text font (game/rules/game_text_font.h), which
// the map's flying messages draw with too.
// Gives back what the stages hold for the run (the text font).
void FreeScreenFlow();

void ShowMainMenu();
void ShowMainMenuWithScores();
// Comics 0 when the profile stands at level 1 never started, else the level
// menu.
void ShowIntroComicsOrLevelMenu();
// The global map current; the profile exists afterwards.
void ShowLevelMenu();
// After the level menu: comics 0 for level 1, comics 1 for level 2, else the
// level loading.
void StartChosenLevel();
// A won level left: the level closed, the map music, then the chapter's
// comics (levels 9, 20, 30, 41, 50 and the finale, 51) or the level menu.
// Only the finale's comics lead on to the win screen: the last level by
// number, 52, is a story level like the others and goes back to the map.
void ShowComicsAfterLevel(int level);
// Comics n current, or what follows them: 0, 1 the level loading; 2..6 the
// level menu; 7 the win screen.
void ShowComics(int number);
// The game won (after the finale's comics): the profile's level set to the
// last, the win music, the win screen (without one, the main menu with the
// scores).
void ShowWinScreen();
