#pragma once
// The game's side of the engine contract (engine/core/game_contract.h):
// GameInit and GameDone, the frame callback with its fixed 25 ms logic steps
// and its render pass, and the message callback. Everything the game does is
// reached from here: GameInit opens the first screen, and from then on the
// root window's update and draw carry every screen. Main thread only.
#include "engine/core/app/game_contract.h"

// The game's instance id: names its single-instance lock and raise channel.
inline constexpr char kGameInstanceId[] = "3f0c9e21-5a7d-4b18-9c62-d04e7a1b85f3";
// The border image drawn into the letter-box bars (mirrored on the right).
inline constexpr char kBorderImage[] = "data/interface/board_outborder.jpg";

// The render pass that ends every frame that has a root window: a pending
// screen-mode switch, the root window's draw, the frame end with the border.
void GameRender();
// One 25 ms logic step of the root window without a frame around it, as
// GameFrame runs each of its steps (headless runs step the game this way).
// False when there is no root window (nothing ran).
bool GameLogicStep();
// The next drawn frame switches between window and full screen.
void RequestScreenModeToggle();
// Whether a switch was requested; the request is taken (the render pass).
bool TakeScreenModeToggleRequest();
// Bit 0 of the engine's full-screen mode.
bool IsFullScreenMode();
// Minimises the window and opens the link (web and mail links only); nothing
// for a null or empty text.
void ShellOpenMinimised(const char* text);
// game.ini [main] "promo", read once by GameInit (0 before).
int GetPromoValue();
// Frame time not yet taken by logic steps, in ms (tests and log lines).
float GetLogicAccumulator();
void SetLogicAccumulator(float ms);
