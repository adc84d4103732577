#pragma once
// The section names of the map.ini being loaded, read one by one by the
// staged map load. Main thread only.
#include "game/rules/ini_section_list.h"

// The one list; the map load fills it.
IniSectionList& GetMapSections();
// The cursor goes back before the first name.
void ResetMapSectionCursor();
// The next name, or null after the last.
const char* NextMapSection();
