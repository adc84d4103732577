#pragma once
// What start-up says when game.ini gives the game no title.

// Says on standard error why game.ini gives no title (read from the working
// folder) and, when the game cannot run at all because the file is missing,
// unreadable or damaged (no [main] section, or a section header that stops
// it), says it in a box too, naming the folder; true in that case. A whole
// game.ini without [main] `name` is a run without a window, as the engine
// allows: false.
bool appGameIniCannotStart();
