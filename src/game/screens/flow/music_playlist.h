#pragma once
// The game's music playlist: a cycle of three tracks, "music1" to "music3",
// each faded in and out by its position; the end of one starts the next.
// Main thread only.

inline constexpr int kPlaylistFadeTimeMs = 2000;
inline constexpr int kPlaylistTrackCount = 3;
// Fade in by position, fade out before the end, fade-done at the end.
inline constexpr int kPlaylistMusicFlags = 35;

// Sets the fade time and plays the playlist's next track.
void PlayMusicPlaylist();
// The name of the track the next PlayMusicPlaylist plays.
const char* NextPlaylistTrack();
