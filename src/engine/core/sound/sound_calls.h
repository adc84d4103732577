#pragma once
// Sounds by name. The game names sounds, not files: a name is looked up in the
// sound table (filled by the sound scripts) and every play gets a fresh copy,
// so a sound can overlap itself and the library frees the copy once it has
// finished. Names that end in "wav" or "ogg" and that no script defines load
// that file. Main thread only.
#include <string>

#include "engine/core/sound/sound.h"

// Byte by byte, ASCII letters without regard to case, "/" equal to "\"; both
// texts must end together. Null equals only null or the empty text.
bool SoundNameEquals(const char* a, const char* b);

// A sound ready to play, or null: a copy of the named sound in `group`; the
// named entry itself for a once sound (null while it plays); a new sound of
// the file for a "wav"/"ogg" name that the table does not know.
SoundHandle sndGetSound(const char* name, int group);
// Gets the sound, marks it to be freed once it has finished (unless it is a
// once sound) and starts it without loop. Null when the group's volume is
// below 0.01.
SoundHandle sndPlay(const char* name, int group);
// As sndPlay with a volume (when >= 0), a frequency factor (when >= 0) and a
// pan, which become the copy's own values applied at its start.
SoundHandle sndPlayEx(const char* name, int group, float volume, float pan, float frequency);
// Collects finished sounds, stops this one and marks it to be freed (unless
// it is a once sound).
void sndRelease(SoundHandle sound);
// Frees every sound marked to be freed that is not playing, from the last
// slot to the first.
void sndCollectFinished();

// Pan -1 ... 1 of the sound's current buffer; kept as the sound's pan for
// its next start.
void sndSetPan(SoundHandle sound, float pan);
// Frequency factor of the sound's current buffer; kept for its next start.
void sndSetFrequency(SoundHandle sound, float factor);
// Stops every playing sound of the group.
void sndStopGroup(int group);
// The name; empty for null.
std::string sndGetName(SoundHandle sound);
// The base volume, applied at every start and after a group volume change;
// 1.0 for null.
float sndGetVolume(SoundHandle sound);

// Internal, under the sound mutex. The first entry in table order with the
// name, or null.
struct SoundEntry;
SoundEntry* FindSound(const char* name);
// New entries in the table: one variant, or room for eight.
SoundHandle NewSound(const char* name, int group);
SoundHandle NewMultiSound(const char* name, int group);
// A new entry in the table with the source's flags, values and variants, each
// variant with a reader and voice of its own; the current variant picked at
// random.
SoundHandle CopySound(const SoundEntry& source, int group);
