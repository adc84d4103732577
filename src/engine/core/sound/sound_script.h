#pragma once
// Sound scripts: ini files with one section per sound. A section names the
// sound's file with `music`, else `sound`, else `name`; a section without a
// file is a sound of up to eight variants named by its keys "event0"/"name0"
// and on, each variant read from the section of that name. [main] gives the
// defaults of every other key. Main thread only.
#include "engine/core/sound/sound.h"

// Loads every section except [main] as a sound of its own. An empty or null
// name does nothing.
void sndLoadScript(const char* file);
// Loads one section as a new sound in the table and returns it.
SoundHandle sndLoadScriptSection(const char* file, const char* section);
// Frees the sounds that loading this script made; copies handed out from them
// and sounds of other scripts stay.
void sndFreeScript(const char* file);
